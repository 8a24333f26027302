#pragma once

// The about box: the program's picture, name and version, the credits and a link to the maker's web page.

#include <QDialog>

#include "forms/Forms.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class frmAbout : public QDialog, public platform::FormEvents {
    Q_OBJECT

public:
    frmAbout();

    // Loads the about box afresh, shows it modally over `owner` and unloads it once it is closed.
    static void showModal(QWidget* owner);

    void Form_Load() override;
    void cmdOK_Click();
    void Label1_Click();
    // The link's hovered look: underlined, blue, the knife pointer.
    void Label1_MouseMove();
    // The link's look at rest, as soon as the pointer leaves it.
    void linkAtRest();

    QLabel* picIcon;
    QPlainTextEdit* Text1;
    QLabel* lblVersion;
    QLabel* Label1;
    QPushButton* cmdOK;
    QFrame* Line1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setLinkLook(bool hovered);
};
