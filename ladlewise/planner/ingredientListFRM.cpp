/*
 * Shows the day's ingredient lines in List2 and lets the user move them to List1, whose lines are
 * then printed as the shopping list. buildFrom fills List2 recipe by recipe, and the buttons and
 * double-clicks move lines between the lists. A line is in one list at a time, because each move
 * adds it to the one and deletes it from the other.
 */
#include "ingredientListFRM.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

#include "MenuPrintouts.h"
#include "PlannerWindows.h"
#include "ShoppingList.h"
#include "core/dbRoutines.h"
#include "forms/VbError.h"
#include "print/modMultiPgPreview.h"

using platform::twipsRect;

namespace {

QListWidget* lineList(QWidget* parent, const char* name, int left) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setGeometry(twipsRect(left, 120, 3015, 3975));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Lines of one height: adding lines does not measure every line again.
    list->setUniformItemSizes(true);
    return list;
}

// Adds the selected lines of `from` at the end of `to`, in their order, and takes them out of `from`.
void moveSelected(QListWidget* from, QListWidget* to) {
    // Copying runs forward to keep the order; removal is a second pass from the end, so that
    // taking out row 3 does not shift row 1, still to be visited. takeItem gives up ownership of
    // the item, hence the delete.
    for (int i = 0; i < from->count(); ++i) {
        if (from->item(i)->isSelected()) {
            to->addItem(from->item(i)->text());
        }
    }
    for (int i = from->count() - 1; i >= 0; --i) {
        if (from->item(i)->isSelected()) {
            delete from->takeItem(i);
        }
    }
}

}  // namespace

ingredientListFRM::ingredientListFRM() : QWidget(PlannerWindows::owner(), PlannerWindows::dialogFlags) {
    setObjectName(QStringLiteral("ingredientListFRM"));
    setWindowTitle(QStringLiteral("Ingredient List"));
    PlannerWindows::useBookFont(this);
    setFixedSize(platform::twips(7695), platform::twips(4215));
    List2 = lineList(this, "List2", 120);
    List1 = lineList(this, "List1", 4560);
    // The table holds references to the button members, so the loop below sets the members
    // themselves. They must be set before the tab order and the connections use them.
    const struct {
        QPushButton*& button;
        const char* name;
        const char* caption;
        int top;
    } buttons[] = {{Command1, "Command1", ">>", 600},
                   {Command2, "Command2", "<<", 1080},
                   {Command3, "Command3", "All", 1560},
                   {Command4, "Command4", "Print", 3000}};
    for (const auto& b : buttons) {
        b.button = new QPushButton(QString::fromLatin1(b.caption), this);
        b.button->setObjectName(QString::fromLatin1(b.name));
        b.button->setGeometry(twipsRect(3360, b.top, 975, 375));
    }
    // The keyboard goes as the eye does: the candidates, the buttons from the top, the chosen lines.
    QWidget* const order[] = {List2, Command1, Command2, Command3, Command4, List1};
    for (size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    connect(Command1, &QPushButton::clicked, this, &ingredientListFRM::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &ingredientListFRM::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &ingredientListFRM::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &ingredientListFRM::Command4_Click);
    connect(List2, &QListWidget::itemDoubleClicked, this, &ingredientListFRM::List2_DblClick);
    connect(List1, &QListWidget::itemDoubleClicked, this, &ingredientListFRM::List1_DblClick);
    // Looks up the buttons that exist at this moment, so it has to follow their creation.
    PlannerWindows::letEnterPressButtons(this);
}

// Refills List2 only; lines already chosen in List1 of a loaded window stay. The window is brought
// forward after the last recipe, also when no recipe gave a line.
void ingredientListFRM::buildFrom(const std::vector<QString>& recipeNumbers) {
    QPointer<ingredientListFRM> picker = platform::forms::instance<ingredientListFRM>();
    picker->List2->clear();
    const quint64 build = ++picker->builds_;
    // processEvents below can let the window be closed and unloaded, or a second buildFrom start.
    // The first empties the QPointer and the second raises builds_, say from 4 to 5, so the older
    // run stops and adds nothing to the newer one's list.
    const auto current = [&] { return picker && picker->builds_ == build; };
    for (const QString& number : recipeNumbers) {
        QStringList lines;
        try {
            lines = ShoppingList::ingredientsOf(dbRoutines::recipeDB, number);
        } catch (const platform::VbError&) {
            // A recipe whose lines cannot be read adds none.
            continue;
        }
        picker->List2->addItems(lines);
        QCoreApplication::processEvents();
        if (!current()) {
            return;
        }
    }
    platform::forms::bringForward(picker);
}

void ingredientListFRM::Command1_Click() {
    moveSelected(List2, List1);
}

void ingredientListFRM::List2_DblClick() {
    Command1_Click();
}

void ingredientListFRM::Command2_Click() {
    moveSelected(List1, List2);
}

void ingredientListFRM::List1_DblClick() {
    Command2_Click();
}

// Moves every line, selected or not. It works from the end so that the remaining indexes hold,
// which puts the lines into List1 last one first: a, b, c arrive as c, b, a.
void ingredientListFRM::Command3_Click() {
    for (int i = List2->count() - 1; i >= 0; --i) {
        List1->addItem(List2->item(i)->text());
        delete List2->takeItem(i);
    }
}

void ingredientListFRM::Command4_Click() {
    createShoppingList();
}

void ingredientListFRM::createShoppingList() {
    QStringList chosen;
    for (int i = 0; i < List1->count(); ++i) {
        chosen << List1->item(i)->text();
    }
    // The job holds its own copy of the chosen lines, so later changes to List1 do not alter what
    // it draws.
    modMultiPgPreview::runPrintJob(
        [chosen](clsMultiPgPreview& job) { MenuPrintouts::drawShoppingList(job, chosen); },
        QStringLiteral("My Shopping List"), false);
}

// The unloading is only queued here; if the window is visible again when its turn comes, it stays
// loaded with its lists.
void ingredientListFRM::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    PlannerWindows::unloadLater(this);
}
