/*
 * Lists the mail accounts and lets the user add, remove, edit or choose the default one. The items
 * are a copy of the stored accounts: fill() adds them, and relistMyStuff() clears and reads them
 * again after a change. Remove and Set as Default turn the selected item back into a row by
 * looking up its column texts in the database. The properties window depends on this one staying
 * loaded, as it reads selectedColumns() and calls relistMyStuff() when it unloads.
 */
#include "inet_Accts_FRM.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

#include "MailAccounts.h"
#include "MailWidgets.h"
#include "core/dbRoutines.h"
#include "dialogs/Dialogs.h"
#include "emailPropFRM.h"
#include "email_RecipeFRM.h"
#include "forms/VbError.h"
#include "wizardFrm.h"

using MailWidgets::placed;
using platform::VbError;

namespace {

// Holds the row id on column 0. It serves to find the selection again after a refill; the commands
// look the row up by its texts.
constexpr int rowIdRole = Qt::UserRole;

struct Column {
    const char* header;
    int width;  // twips; 0 hides the column
};
// The order must match MailAccount::columns(), since showAccount() fills the cells by position.
// Hidden columns still carry text that selectedColumns() passes to find(). A change in their
// number also affects the literal 9 used in this class.
const Column columns[] = {{"email_Number", 0}, {"Account", 1500},   {"Email", 3000},
                          {"rec_Pop", 0},      {"rec_SMTP", 0},     {"Type", 1200},
                          {"rec_UserName", 0}, {"rec_Password", 0}, {"rememb_Password", 0}};

}  // namespace

inet_Accts_FRM::inet_Accts_FRM()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("inet_Accts_FRM"));
    setWindowTitle(QStringLiteral("Internet Mail Accounts"));
    setFixedSize(platform::twips(7425), platform::twips(4260));
    MailWidgets::useDialogFont(this);

    ListView1 = placed(new QTreeWidget(this), 120, 120, 5775, 3375);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    platform::reportView(ListView1);
    ListView1->setSortingEnabled(false);
    ListView1->setColumnCount(9);
    QStringList headers;
    for (const Column& c : columns) {
        headers << QString::fromLatin1(c.header);
    }
    ListView1->setHeaderLabels(headers);
    // Lets the columns of width 0 disappear completely.
    ListView1->header()->setMinimumSectionSize(0);
    // The last column is a hidden one; stretched, it would show in the space left over. The
    // visible widths add up to 1500 + 3000 + 1200 = 5700 of the list's 5775 twips.
    ListView1->header()->setStretchLastSection(false);
    for (int i = 0; i < 9; ++i) {
        ListView1->setColumnWidth(i, platform::twips(columns[i].width));
    }

    Command1 = placed(new QPushButton(QStringLiteral("Add  \u00bb"), this), 6000, 240, 1335, 375);
    Command2 = placed(new QPushButton(QStringLiteral("Remove"), this), 6000, 720, 1335, 375);
    Command3 = placed(new QPushButton(QStringLiteral("Properties"), this), 6000, 1200, 1335, 375);
    Command4 = placed(new QPushButton(QStringLiteral("Set as Default"), this), 6000, 1680, 1335, 375);
    Command5 = placed(new QPushButton(QStringLiteral("Close"), this), 6000, 3720, 1335, 375);
    MailWidgets::etchedLine(this, 120, 3600, 7080);
    for (QPushButton* b : {Command1, Command2, Command3, Command4, Command5}) {
        // Buttons in a QDialog are auto-default, so without this Return in the list would press
        // one of them.
        b->setAutoDefault(false);
    }

    connect(Command1, &QPushButton::clicked, this, &inet_Accts_FRM::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &inet_Accts_FRM::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &inet_Accts_FRM::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &inet_Accts_FRM::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &inet_Accts_FRM::Command5_Click);
    // A double-click on an account opens its properties, as Properties does for the selected one.
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { Command3_Click(); });
}

void inet_Accts_FRM::showModal(QWidget* owner) {
    platform::forms::unload<inet_Accts_FRM>();
    inet_Accts_FRM* window = platform::forms::instance<inet_Accts_FRM>();
    if (owner) {
        window->setParent(owner, window->windowFlags());
    }
    platform::Dialogs::execModal(window);
    platform::forms::unload<inet_Accts_FRM>();
    // An open mail window offers the accounts as they are now, not as they were when it opened.
    if (auto* mail = platform::forms::loaded<email_RecipeFRM>(); mail && mail != owner) {
        // When the mail window is the owner, its accountSetupFailure() fills the chooser itself
        // after this returns.
        mail->refillChooser();
    }
}

void inet_Accts_FRM::Form_Load() {
    fill();
}

// Only adds items, so the list must be empty beforehand: Form_Load() runs on a new window, and
// relistMyStuff() clears first.
void inet_Accts_FRM::fill() {
    // A refill that fails keeps the items it added and says nothing.
    try {
        const auto repaired =
            MailAccounts(dbRoutines::recipeDB).refill([this](const MailAccount& a) { addItem(a); });
        if (repaired && ListView1->topLevelItemCount() > 0) {
            // The first item was added before refill() returned this account, so its texts and row
            // id are overwritten in place.
            showAccount(ListView1->topLevelItem(0), *repaired);
        }
    } catch (const VbError&) {
    }
}

QTreeWidgetItem* inet_Accts_FRM::addItem(const MailAccount& account) {
    auto* item = new QTreeWidgetItem(ListView1);
    showAccount(item, account);
    return item;
}

void inet_Accts_FRM::showAccount(QTreeWidgetItem* item, const MailAccount& account) {
    const QStringList values = account.columns();
    for (int i = 0; i < values.size(); ++i) {
        item->setText(i, values[i]);
    }
    item->setData(0, rowIdRole, account.rowId);
}

// The row id is read before clear(), which deletes the items. Matching by id keeps an account
// selected even if its alias was just changed; after a removal no id matches and nothing is
// selected.
void inet_Accts_FRM::relistMyStuff() {
    QVariant selected;
    // The current item need not be selected, so both are checked.
    if (QTreeWidgetItem* item = ListView1->currentItem(); item && item->isSelected()) {
        selected = item->data(0, rowIdRole);
    }
    ListView1->clear();
    fill();
    for (int i = 0; selected.isValid() && i < ListView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListView1->topLevelItem(i);
        if (item->data(0, rowIdRole) == selected) {
            ListView1->setCurrentItem(item);
            item->setSelected(true);
            break;
        }
    }
}

std::optional<QStringList> inet_Accts_FRM::selectedColumns() const {
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    QStringList values;
    for (int i = 0; i < 9; ++i) {
        values << selected.front()->text(i);
    }
    return values;
}

// Empty both when nothing is selected and when the stored row no longer matches the listed texts;
// the callers then do nothing. A VbError from the database passes through, so callers have to
// catch it.
std::optional<qint64> inet_Accts_FRM::selectedRow() {
    const auto listed = selectedColumns();
    if (!listed) {
        return std::nullopt;
    }
    return MailAccounts(dbRoutines::recipeDB).find(*listed);
}

void inet_Accts_FRM::Command1_Click() {
    wizardFrm::showModal(this);
}

void inet_Accts_FRM::Command2_Click() {
    try {
        if (const auto row = selectedRow()) {
            MailAccounts(dbRoutines::recipeDB).remove(*row);
            relistMyStuff();
        }
    } catch (const VbError& e) {
        platform::Dialogs::message(
            QStringLiteral("Ladlewise"),
            QStringLiteral("The account could not be removed.\n\n%1").arg(e.description()),
            platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, this);
    }
}

void inet_Accts_FRM::Command3_Click() {
    // No refill is needed here, because the properties window does it in its Form_Unload().
    emailPropFRM::showModal(this);
}

void inet_Accts_FRM::Command4_Click() {
    try {
        if (const auto row = selectedRow()) {
            MailAccounts(dbRoutines::recipeDB).setDefault(*row);
            relistMyStuff();
        }
    } catch (const VbError& e) {
        MailWidgets::reportFailure(QStringLiteral("The default account"), e.description(), this);
        // Read again after a failure too, so that the list shows the default as it is stored now.
        relistMyStuff();
    }
}

void inet_Accts_FRM::Command5_Click() {
    accept();
}
