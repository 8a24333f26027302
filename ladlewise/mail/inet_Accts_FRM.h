#pragma once

// The account list "Internet Mail Accounts": one item per row of email_Info, in stored order, with Add
// (the wizard), Remove, Properties, Set as Default and Close. Shown modally and loaded afresh each time.

#include <QDialog>
#include <optional>

#include "MailAccount.h"
#include "forms/Forms.h"

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class inet_Accts_FRM : public QDialog, public platform::FormEvents {
    Q_OBJECT

public:
    inet_Accts_FRM();

    // Loads the window afresh, shows it modally over `owner` and unloads it once it is closed.
    static void showModal(QWidget* owner);

    void Form_Load() override;
    void Command1_Click();  // Add
    void Command2_Click();  // Remove
    void Command3_Click();  // Properties
    void Command4_Click();  // Set as Default
    void Command5_Click();  // Close
    // Empties the list and fills it again from the table; the account selected before stays selected.
    void relistMyStuff();

    // The selected item's nine values, or nothing when no item is selected.
    std::optional<QStringList> selectedColumns() const;

    QTreeWidget* ListView1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;

private:
    // Fills the (empty) list from the table.
    void fill();
    QTreeWidgetItem* addItem(const MailAccount& account);
    void showAccount(QTreeWidgetItem* item, const MailAccount& account);
    // The selected item's row, or nothing (silently) when none is selected or its row is not found.
    std::optional<qint64> selectedRow();
};
