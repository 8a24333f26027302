#pragma once

// The "Account Wizard": five pages (display name, address, server, logon, closing page) turned only by
// Next and Back. Finished stores the account with a unique alias, refills the account list and closes.

#include <QDialog>

#include "forms/Forms.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

class wizardFrm : public QDialog, public platform::FormEvents {
    Q_OBJECT

public:
    wizardFrm();

    // Loads the wizard afresh, shows it modally over `owner` and unloads it once it is closed.
    static void showModal(QWidget* owner);

    void Form_Load() override;
    // Runs when the wizard is shown, not on every activation of its window.
    void Form_Activate();
    void Command4_Click();  // Back
    void Command5_Click();  // Next / Finished
    void Command6_Click();  // Cancel
    void Check2_Click();    // Use MAPI
    void Text1_Change();
    void Text2_Change();
    void Text4_Change();
    void Text5_Change();
    void Text6_Change();
    // Refills the account list under the wizard and closes the wizard.
    void unloader();

    int page() const { return page_; }

    QTabWidget* SSTab1;
    QLineEdit* Text1;   // display name
    QLineEdit* Text2;   // address
    QLineEdit* Text3;   // POP3 server (hidden)
    QLineEdit* Text4;   // SMTP server
    QLineEdit* Text5;   // logon name
    QLineEdit* Text6;   // password
    QCheckBox* Check1;  // Remember Password
    QCheckBox* Check2;  // Use MAPI
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;

protected:
    // Escape is Cancel: it asks before the entries are thrown away.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPage(int page);
    void keepEntries();
    // Stores the account; false (after telling the user) when it could not be stored.
    bool saveNewAccount();

    QString displayName_;
    QString address_;
    QString pop_;
    QString smtp_;
    QString logon_;
    QString password_;
    qint16 remember_ = 1;
    qint16 page_ = 0;
};
