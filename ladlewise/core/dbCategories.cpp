/*
 * Shows the book's categories in a sorted list and deletes the selected one. Loading fills the
 * list from recipeDB; a delete goes through Categories::remove, after which the list is read again
 * and the main window, if loaded, is told. Both OK and the close box end in closeEvent, which
 * hides the window and leaves the unloading to the event loop.
 */
#include "dbCategories.h"

#include <QApplication>
#include <QCloseEvent>
#include <QListWidget>
#include <QPushButton>

#include "Categories.h"
#include "CategoryListItem.h"
#include "dbRoutines.h"
#include "dialogs/Dialogs.h"
#include "forms/VbError.h"
#include "mainBookFRM.h"

using platform::MsgButtons;
using platform::MsgIcon;
using platform::twips;
using platform::twipsRect;
using platform::Dialogs::message;

namespace {
const QString kTitle = QStringLiteral("Ladlewise");
}

dbCategories::dbCategories() {
    setWindowTitle(QStringLiteral("Categories"));
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips(1815), twips(3210));
    if (const mainBookFRM* main = platform::forms::loaded<mainBookFRM>()) {
        setFont(main->font());  // the book's windows share one look
    }
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twipsRect(0, 0, 1815, 2565));
    // Switched on before the list is filled, so items added later are put in their sorted place.
    List1->setSortingEnabled(true);
    Command2 = new QPushButton(QStringLiteral("Delete"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twipsRect(120, 2760, 735, 375));
    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(960, 2760, 735, 375));
    connect(Command2, &QPushButton::clicked, this, &dbCategories::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &dbCategories::Command1_Click);
}

void dbCategories::Form_Load() {
    listCategories();
}

void dbCategories::listCategories() {
    // The list owns its items and clear deletes them, so no item pointer taken before this call
    // may be used after it.
    List1->clear();
    try {
        for (const QString& name : Categories::names(dbRoutines::recipeDB)) {
            List1->addItem(new CategoryListItem(name));
        }
    } catch (const platform::VbError&) {
        // No book open: the list stays empty.
    }
}

void dbCategories::Command2_Click() {
    const QListWidgetItem* selected = List1->currentItem();
    // In Qt the current item need not be selected, so having one is not enough.
    if (!selected || !selected->isSelected()) {
        return;  // without a choice the empty name would be deleted: a category the user never chose
    }
    const QString name = selected->text();
    const QString lastItem = QStringLiteral("You can not delete the last item in Categories.");
    try {
        // LastRow means the delete was refused; the list and the main window then need no refresh.
        if (Categories::remove(dbRoutines::recipeDB, name) == Categories::RemoveOutcome::LastRow) {
            message(kTitle, lastItem, MsgButtons::Ok, MsgIcon::None, this);
            return;
        }
    } catch (const platform::VbError& e) {
        message(kTitle, QStringLiteral("The category could not be deleted.\n\n%1").arg(e.description()),
                MsgButtons::Ok, MsgIcon::Exclamation, this);
    }
    // Also reached after a failed delete, so the list shows what the book holds now.
    listCategories();
    if (mainBookFRM* main = platform::forms::loaded<mainBookFRM>()) {
        main->addNewCategories();
    }
}

void dbCategories::Command1_Click() {
    close();
}

void dbCategories::closeEvent(QCloseEvent* event) {
    // Unloaded once the event that closes it is over, so no handler of its own runs on a deleted window.
    event->ignore();
    // Ignoring the event keeps Qt from closing the window itself, so it is hidden here and
    // disappears at once, before the queued unload runs.
    hide();
    // The call is bound to the application object, not to this window, and runs when control is
    // back in the event loop.
    QMetaObject::invokeMethod(
        qApp, [] { platform::forms::unload<dbCategories>(); }, Qt::QueuedConnection);
}
