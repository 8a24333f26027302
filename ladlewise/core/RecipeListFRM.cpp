/*
 * Shows the recipe index and opens the chosen recipe in the main window. The list is filled from
 * RecipeStore on loading, and afterwards single lines are changed by recipeStored() and
 * recipeDeleted(). Activating a line replaces the shared dbRoutines::recipeSetRS with the recipes
 * of that line's category, moves it to the chosen number, and then has theFunctionalList2() show
 * the row it stands on. Database work runs inside step(), so a VbError ends that step and the code
 * after it carries on with the values it had.
 */
#include "RecipeListFRM.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTreeView>

#include "RecipeIndexModel.h"
#include "RecipeStore.h"
#include "dbRoutines.h"
#include "forms/VbError.h"
#include "mainBookFRM.h"

using platform::twips;
using platform::twipsRect;
using platform::VbError;

namespace {

// Runs one step of a procedure whose failing steps are skipped.
template <class Step>
void step(Step&& s) {
    // A VbError skips the rest of this one step; other exceptions pass through to the caller.
    try {
        s();
    } catch (const VbError&) {
    }
}

}  // namespace

RecipeListFRM::RecipeListFRM() {
    setWindowTitle(QStringLiteral("Recipe Index"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips(6945), twips(3165));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    setFont(font);

    ListItems = new RecipeIndexModel(this);
    ListView1 = new QTreeView(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(ListItems);
    ListView1->setGeometry(twipsRect(0, 0, 6950, 2775));
    platform::reportView(ListView1);
    ListView1->header()->setStretchLastSection(false);
    // One width per model column, in twips. The visible four add up to 6950, the width of the
    // list, and the last section is not stretched so that they hold.
    const int widths[] = {0, 2150, 2300, 1250, 1250};
    for (int c = 0; c < static_cast<int>(std::size(widths)); ++c) {
        ListView1->setColumnWidth(c, twips(widths[c]));
    }
    // The number identifies each line for the double-click; it is not for the eye.
    ListView1->setColumnHidden(RecipeIndexModel::numberColumn, true);
    // Disabled while empty; showCount() enables it once there is a line to choose.
    ListView1->setEnabled(false);
    connect(ListView1, &QAbstractItemView::activated, this, [this] { ListView1_DblClick(); });

    Label1 = new QLabel(QStringLiteral("Total Recipes:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(240, 2880, 1335, 255));
    Label2 = new QLabel(QStringLiteral("0"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipsRect(1680, 2880, 1500, 255));
}

void RecipeListFRM::Form_Load() {
    continueLoading();
}

void RecipeListFRM::continueLoading() {
    // Stays empty when reading fails, so the list is then cleared and the count shows 0.
    std::vector<RecipeStore::IndexEntry> entries;
    step([&] { entries = RecipeStore::allRecipes(); });
    ListItems->setEntries(std::move(entries));
    showCount();
}

void RecipeListFRM::showCount() {
    const int count = ListItems->rowCount();
    Label2->setText(QString::number(count));
    if (count > 0) {
        ListView1->setEnabled(true);
    }
}

void RecipeListFRM::recipeStored(const RecipeStore::IndexEntry& e) {
    ListItems->store(e);
    showCount();
}

void RecipeListFRM::recipeDeleted(const QString& number) {
    ListItems->remove(number);
    showCount();
}

void RecipeListFRM::ListView1_DblClick() {
    const QModelIndex current = ListView1->currentIndex();
    if (!current.isValid()) {
        return;
    }
    // Category and number are copied, because entry() returns a reference into the list, which may
    // be refilled before they are last used.
    const QString category = ListItems->entry(current.row()).category;
    const QString number = ListItems->entry(current.row()).number;
    mainBookFRM* main = platform::forms::instance<mainBookFRM>();
    main->closeCellEditor();
    main->emptyRecipeBoxes();

    // Remains false when opening the category or searching it raises a VbError, so a failed read
    // is handled like a missing recipe.
    bool found = false;
    step([&] {
        dbRoutines::recipeSetRS = RecipeBrowser::openCategory(dbRoutines::recipeDB, category);
        found = RecipeStore::moveToRecipe(dbRoutines::recipeSetRS, number);
    });
    if (!found) {
        // The recipe is gone or has moved to another category since the list was filled: show none rather
        // than a neighbour under this number, and offer the list as it is now.
        dbRoutines::currentRecipeID = 0;
        main->Command6_Click();
        step([&] { main->Label7->setText(QString::number(dbRoutines::recipeSetRS.recordCount())); });
        continueLoading();
        return;
    }
    bool isNumber = false;
    const qint32 id = number.trimmed().toInt(&isNumber);
    if (isNumber) {
        dbRoutines::currentRecipeID = id;
    }
    // Reached with recipeSetRS standing on the chosen recipe, which theFunctionalList2() relies on
    // below: it shows the current row and does no searching of its own for it.
    main->makeEmAllEnabled();
    step([&] { main->Label7->setText(QString::number(dbRoutines::recipeSetRS.recordCount())); });
    main->clearFGrid();
    theFunctionalList2(number);
}

void RecipeListFRM::theFunctionalList2(const QString& number) {
    mainBookFRM* main = platform::forms::instance<mainBookFRM>();
    if (!main->showCurrentRecord()) {
        return;
    }
    // Left empty when the read fails, so the main window is then given no lines.
    QVector<RecipeBrowser::IngredientLine> lines;
    step([&] {
        platform::dao::Recordset rows =
            RecipeBrowser::openIngredientLines(dbRoutines::recipeDB, number.trimmed().toInt());
        lines = RecipeBrowser::readLines(rows);
        rows.close();
    });
    main->showIngredientLines(lines);
}

void RecipeListFRM::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Unloaded once the event is over, so the next showing fills it afresh.
    QPointer<RecipeListFRM> self(this);
    // Queued, because deleting the window here would destroy it while its own close event is still
    // being handled. qApp is the context, and the QPointer turns null if the window is gone by
    // then.
    QMetaObject::invokeMethod(
        qApp,
        [self] {
            // By the time this runs the window may have been shown again or replaced by a newly
            // loaded one; neither may be unloaded.
            if (self && !self->isVisible() && platform::forms::loaded<RecipeListFRM>() == self) {
                platform::forms::unload<RecipeListFRM>();
            }
        },
        Qt::QueuedConnection);
}

void RecipeListFRM::showBeside(const QWidget* beside) {
    RecipeListFRM* index = platform::forms::instance<RecipeListFRM>();
    // A window already on screen keeps its place, so one the user has moved does not jump back.
    if (!index->isVisible() && beside) {
        // To the right of the main window, as far as the screen allows.
        const QRect frame = beside->frameGeometry();
        QPoint at(frame.right() + 8, frame.top());
        if (const QScreen* screen = beside->screen()) {
            const QRect room = screen->availableGeometry();
            // The far edge is limited first and the near edge last, so a window larger than the
            // screen still shows its left side and top. With room from 0 to 1919 and a width of
            // 470, a wanted x of 1708 becomes 1449.
            at.setX(std::max(room.left(), std::min(at.x(), room.right() - index->frameGeometry().width())));
            at.setY(std::max(room.top(), std::min(at.y(), room.bottom() - index->frameGeometry().height())));
        }
        index->move(at);
    }
    platform::forms::bringForward(index);
}
