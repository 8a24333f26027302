#pragma once

#include <QDialog>
#include <QImage>

class QLabel;

// The about box: the player's picture, its version and the template's texts.
class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kBuild = 102;

    explicit CAboutDlg(QWidget* parent = nullptr);

    // "version 1.2" for build 102.
    QString m_strVersion;

    QLabel* VersionLabel() const { return m_version; }

    // Picture 158: a fretboard with a fingered chord on a dark panel.
    static QImage AboutPicture();

private:
    void OnInitDialog();

    QLabel* m_version;
};
