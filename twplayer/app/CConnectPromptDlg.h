#pragma once

#include <QDialog>

class QCheckBox;

// The reminder shown before a web link is opened: the user confirms that the computer is online and may
// switch the reminder off for good.
class CConnectPromptDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDontShowAgainId = 1038;

    explicit CConnectPromptDlg(QWidget* parent = nullptr);

    // The state of "Don't show me this reminder again." when the dialog ended.
    bool m_bDontShowAgain = false;

    void done(int result) override;

    QCheckBox* DontShowAgainBox() const { return m_dontShowAgain; }

private:
    QCheckBox* m_dontShowAgain;
};

// Asks before a web link is opened, unless the user switched the reminder off ("LinkConnectPrompted").
// True when the link may be opened. Ticking the box stores the choice whichever button closed the box.
bool ConfirmInternetConnection(QWidget* parent = nullptr);
