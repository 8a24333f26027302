#pragma once

// The "Email Recipe" window: From (the account chooser), To, Subject and the body, and the menu-bar command
// Send, which hands the mail to the account's SMTP server or to the desktop mail client. A sent mail closes
// the window; a failed one keeps it with everything typed.

#include <QMainWindow>

#include "forms/Forms.h"

class DesktopMailHandOff;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class SmtpDialogue;
struct MailAccount;

class email_RecipeFRM : public QMainWindow, public platform::FormEvents {
    Q_OBJECT

public:
    email_RecipeFRM();

    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Form_Resize();
    void mnuSend_Click();
    // Finds the chosen account and hands the mail to the sender its server value names.
    void getUserNFO();
    void Text2_Change();
    // Starts the SMTP dialogue; its outcome is reported when it ends.
    void sendToMail(const QString& smtpserver, const QString& ownerEmail, const QString& ownerName,
                    const QString& memberEmail, const QString& TextSubject, const QString& TextMessage);
    // Hands the mail to the desktop mail client; false when the client could not be started. Its outcome
    // is reported when the hand-off ends.
    bool sendMailUsingMapi(const QString& txtSendTo, const QString& txtSubject, const QString& txtMessage);

    // Fills the chooser again from the accounts as they now stand; the chosen account stays chosen while
    // it is listed, otherwise the default account is chosen.
    void refillChooser();

    // Whether an SMTP dialogue or a hand-off to the desktop mail client is running.
    bool sending() const;

    QComboBox* Combo1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QPlainTextEdit* Text4;
    QLabel* Image1[2];
    QAction* mnuSend;
    SmtpDialogue* SockEmail;
    DesktopMailHandOff* MAPISession1;

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Closing the window unloads it: the next mail starts afresh.
    void closeEvent(QCloseEvent* event) override;

private:
    void fillChooser();
    // Send disabled and a busy pointer while a send runs.
    void showBusy();
    void sendFinished(bool sent, const QString& text);
    void handOffFinished(bool handedOver, const QString& text);
    // A failed send: its message over the window, which keeps everything typed.
    void reportNotSent(const QString& text);
    // The account-setup message, the account list over this window, then the chooser filled again.
    void accountSetupFailure();
    // Closes the window once the current event is done with it.
    static void unloadSoon();

    QWidget* client_;
};
