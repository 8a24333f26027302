#pragma once

// "<alias> Properties": edits the account selected in the account list. The row is found when the window
// loads and written by that identity on Apply; nothing is held open meanwhile, so other writes go on.
// However the window closes, the account list is refilled.

#include <QDialog>
#include <optional>

#include "forms/Forms.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class emailPropFRM : public QDialog, public platform::FormEvents {
    Q_OBJECT

public:
    emailPropFRM();

    // Loads the window for the account selected in the list and shows it modally over `owner`; with no
    // selection, or when that account's row is not found, nothing opens. Unloads it once it is closed.
    static void showModal(QWidget* owner);

    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    void Check2_Click();    // Use MAPI
    bool Command1_Click();  // Apply; false when nothing could be written
    void Command2_Click();  // Cancel
    void Command3_Click();  // OK

    // Whether the load found the account.
    bool hasAccount() const { return rowId_.has_value(); }

    QLineEdit* Text6;   // alias
    QLineEdit* Text1;   // address
    QLineEdit* Text2;   // user name
    QLineEdit* Text3;   // password
    QCheckBox* Check1;  // Remember Password
    QCheckBox* Check2;  // Use MAPI
    QLabel* Label4;     // "POP3 Server"
    QLineEdit* Text4;   // POP3 server (hidden)
    QLineEdit* Text5;   // SMTP server
    QPushButton* Command3;
    QPushButton* Command2;
    QPushButton* Command1;

private:
    std::optional<qint64> rowId_;
};
