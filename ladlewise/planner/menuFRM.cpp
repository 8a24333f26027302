/*
 * Runs the meal planner window: it shows one day's dishes by meal and writes a planned or removed
 * dish to the file before the list on screen changes. Form_Load sets the day, opens the file and
 * fills the lists; after that menuDay, plannerDB and the checked meal option decide where a double
 * click stores a recipe. The four meal lists are also the source for printing, saving a favourite
 * and building the ingredient list, which read the shown lines and not the file. When the file
 * cannot be opened plannerDB stays unset, and loading, planning, removing and saving each test for
 * that first.
 */
#include "menuFRM.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTreeView>
#include <QTreeWidget>
#include <utility>

#include "DayKey.h"
#include "FavoriteMenus.h"
#include "MenuFile.h"
#include "MenuPrintouts.h"
#include "PlannerRecipes.h"
#include "PlannerWindows.h"
#include "RecipeChoiceModel.h"
#include "calendar/CalendarControl.h"
#include "core/dbRoutines.h"
#include "dialogs/Dialogs.h"
#include "forms/VbError.h"
#include "ingredientListFRM.h"
#include "menuLists.h"
#include "print/modMultiPgPreview.h"
#include "purgeFRM.h"
#include "rangeMenuPrnt.h"

using platform::MsgButtons;
using platform::MsgIcon;
using platform::twips;
using platform::twipsRect;
using platform::VbError;

namespace {

const QString title = QStringLiteral("Create Menu");

// In twips, 1440 to the inch: at 96 dots per inch a pixel is 15 twips, so 9315 by 6210 comes to
// 621 by 414 pixels. The positions in buildControls use the same unit and must stay within this
// size; the calendar, for one, ends at 6120 + 3075 = 9195.
constexpr int clientWidth = 9315;
constexpr int clientHeight = 6210;

// Columns of every list: the recipe number (hidden: it identifies a line, it is not for the eye),
// category and title.
enum ListColumn { numberColumn, categoryColumn, titleColumn };

// Hands the widget back with its own type, so a member can be assigned in the same expression that
// creates and places its control. Ownership stays with the parent given to the widget's
// constructor.
template <class W>
W* place(W* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsRect(left, top, width, height));
    return widget;
}

// Drops a VbError from the close, so that a recordset which cannot be closed does not keep
// filterRecipeList from refilling the list.
void closeQuietly(platform::dao::Recordset& set) {
    try {
        set.close();
    } catch (const VbError&) {
    }
}

// Reads a line back in the column order in which appendDish wrote it, the hidden number included.
// The result holds its own texts, so it can still be used after the item is deleted.
MenuDay::Dish dishOf(const QTreeWidgetItem* item) {
    return MenuDay::Dish{item->text(numberColumn), item->text(categoryColumn), item->text(titleColumn)};
}

}  // namespace

menuFRM::menuFRM() : QMainWindow(PlannerWindows::owner(), PlannerWindows::dialogFlags) {
    setObjectName(QStringLiteral("menuFRM"));
    setWindowTitle(title);
    PlannerWindows::useBookFont(this);

    auto* client = new QWidget(this);
    client->setFixedSize(twips(clientWidth), twips(clientHeight));
    setCentralWidget(client);
    buildMenus();
    buildControls(client);
    // The window takes its size from its layout, that is from the fixed client area and the menu
    // bar, and the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void menuFRM::buildMenus() {
    QMenuBar* bar = menuBar();
    mnuClose = bar->addAction(QStringLiteral("Close"));
    mnuFavList = bar->addAction(QStringLiteral("Create List"));
    mnuPrint = bar->addMenu(QStringLiteral("Print"));
    mnupCurrent = mnuPrint->addAction(QStringLiteral("Current Menu"));
    mnuRange = mnuPrint->addAction(QStringLiteral("Print Range"));
    mnuFavorites = bar->addMenu(QStringLiteral("Favorites"));
    mnuAdd = mnuFavorites->addAction(QStringLiteral("Add"));
    mnuManage = mnuFavorites->addAction(QStringLiteral("Manage"));
    mnuPurge = bar->addAction(QStringLiteral("Purge"));
    // Only the first pair names its type; the type of the whole list is deduced from it and the
    // other braces are converted to it. A new action needs its line here to get an object name.
    for (auto [action, name] : {std::pair{mnuClose, "mnuClose"},
                                {mnuFavList, "mnuFavList"},
                                {mnupCurrent, "mnupCurrent"},
                                {mnuRange, "mnuRange"},
                                {mnuAdd, "mnuAdd"},
                                {mnuManage, "mnuManage"},
                                {mnuPurge, "mnuPurge"}}) {
        action->setObjectName(QString::fromLatin1(name));
    }
    connect(mnuClose, &QAction::triggered, this, &menuFRM::mnuClose_Click);
    connect(mnuAdd, &QAction::triggered, this, &menuFRM::mnuAdd_Click);
    connect(mnuManage, &QAction::triggered, this, &menuFRM::mnuManage_Click);
    connect(mnuFavList, &QAction::triggered, this, &menuFRM::mnuFavList_Click);
    connect(mnuPurge, &QAction::triggered, this, &menuFRM::mnuPurge_Click);
    connect(mnupCurrent, &QAction::triggered, this, &menuFRM::mnupCurrent_Click);
    connect(mnuRange, &QAction::triggered, this, &menuFRM::mnuRange_Click);
}

void menuFRM::buildControls(QWidget* client) {
    Label2 = place(new QLabel(QStringLiteral("  Categories"), client), 120, 120, 1815, 255);
    List1 = place(new QListWidget(client), 120, 360, 1815, 2175);
    List1->setObjectName(QStringLiteral("List1"));
    connect(List1, &QListWidget::itemSelectionChanged, this, &menuFRM::List1_Click);
    // A click on the category already chosen changes no selection; it lists that category again, with
    // the recipes added to the book meanwhile.
    List1->viewport()->installEventFilter(this);
    // The flag is taken and reset in one step, so one press leads to at most one refill here. A
    // click that changes the selection leaves the flag false, and itemSelectionChanged alone does
    // the work.
    connect(List1, &QListWidget::itemClicked, this, [this] {
        if (std::exchange(chosenCategoryPressed_, false)) {
            List1_Click();
        }
    });

    Label1 = place(new QLabel(QStringLiteral("  Recipe's"), client), 1920, 120, 4095, 255);
    ListItems = new RecipeChoiceModel(this);
    ListView1 = place(new QTreeView(client), 1920, 360, 4095, 2175);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setModel(ListItems);
    platform::reportView(ListView1);
    // The model has more columns than the user should see: those from kShownColumns on are hidden
    // here, and the recipe number, which comes first, just below.
    for (int column = RecipeChoiceModel::kShownColumns; column < ListItems->columnCount(); ++column) {
        ListView1->setColumnHidden(column, true);
    }
    ListView1->setColumnHidden(numberColumn, true);
    ListView1->setColumnWidth(categoryColumn, twips(1600));
    // Stays disabled until loadRecipeLists or filterRecipeList has put at least one recipe into
    // it.
    ListView1->setEnabled(false);
    PlannerWindows::onDoubleClickOrReturn(ListView1, [this] { ListView1_DblClick(); });

    Calendar1 = place(new platform::CalendarControl(client), 6120, 120, 3075, 2415);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    connect(Calendar1, &platform::CalendarControl::DateSelected, this, &menuFRM::Calendar1_DateSelected);

    Option1 = place(new QRadioButton(QStringLiteral("Breakfast"), client), 120, 2640, 2175, 255);
    Option2 = place(new QRadioButton(QStringLiteral("Lunch"), client), 4800, 2640, 2175, 255);
    // The numbers do not follow the order of the meals: ListView4 is lunch and belongs to Option2,
    // while ListView3 is dinner and belongs to Option3. mealList and chosenMeal must agree with
    // this layout.
    ListView2 = buildMealList(client, 120, 2880);
    ListView4 = buildMealList(client, 4800, 2880);
    Option3 = place(new QRadioButton(QStringLiteral("Dinner"), client), 120, 4440, 2175, 255);
    Option4 = place(new QRadioButton(QStringLiteral("Snacks"), client), 4800, 4440, 2175, 255);
    ListView3 = buildMealList(client, 120, 4680);
    ListView5 = buildMealList(client, 4800, 4680);
    // With a meal checked from the start, chosenMeal has an answer before the user touches the
    // options. The four buttons share one parent, so Qt unchecks the others when one is checked.
    Option1->setChecked(true);

    const std::pair<QWidget*, const char*> names[] = {{Option1, "Option1"},     {Option2, "Option2"},
                                                      {Option3, "Option3"},     {Option4, "Option4"},
                                                      {ListView2, "ListView2"}, {ListView3, "ListView3"},
                                                      {ListView4, "ListView4"}, {ListView5, "ListView5"}};
    for (const auto& [widget, name] : names) {
        widget->setObjectName(QString::fromLatin1(name));
    }
    PlannerWindows::onDoubleClickOrReturn(ListView2, [this] { ListView2_DblClick(); });
    PlannerWindows::onDoubleClickOrReturn(ListView4, [this] { ListView4_DblClick(); });
    PlannerWindows::onDoubleClickOrReturn(ListView3, [this] { ListView3_DblClick(); });
    PlannerWindows::onDoubleClickOrReturn(ListView5, [this] { ListView5_DblClick(); });
}

QTreeWidget* menuFRM::buildMealList(QWidget* client, int left, int top) {
    auto* list = place(new QTreeWidget(client), left, top, 4455, 1455);
    list->setHeaderLabels({QStringLiteral("dbNum"), QStringLiteral("Category"), QStringLiteral("Title")});
    platform::reportView(list);
    list->setColumnHidden(numberColumn, true);
    list->setColumnWidth(categoryColumn, twips(1600));
    return list;
}

// The day must be set before loadDayMenu, which reads menuDay. A file that cannot be opened is
// reported but does not end the loading: the recipes come from elsewhere, and loadDayMenu returns
// at once without a connection.
void menuFRM::Form_Load() {
    menuDay = DayKey::of(QDate::currentDate());
    Calendar1->ResetCalendar();
    if (!createMenuDB(MenuFile::defaultPath())) {
        tell(openFailure_ + QStringLiteral("\n\nPlanned menus cannot be shown or stored until this is put "
                                           "right; the recipes can still be browsed."));
    }
    loadRecipeLists();
    loadDayMenu();
}

void menuFRM::Form_Unload(int& cancel) {
    Q_UNUSED(cancel);
    plannerDB.close();
}

bool menuFRM::createMenuDB(const QString& path) {
    // The old connection is closed and replaced by an empty one before the new attempt. If that
    // attempt throws, plannerDB.isSet() is false and the other methods do not go on working with
    // the former file.
    plannerDB.close();
    plannerDB = {};
    try {
        plannerDB = MenuFile::createOrOpen(path);
        openFailure_.clear();
        return true;
    } catch (const VbError& e) {
        openFailure_ = MenuFile::failureText(path, e);
        return false;
    }
}

// "All" is added before the categories are read, so it is there even if that read fails. A failed
// read of the recipes leaves the vector empty, which ends like an empty book: the result is false
// and ListView1 keeps the state it had.
bool menuFRM::loadRecipeLists() {
    List1->clear();
    List1->addItem(QStringLiteral("All"));
    try {
        List1->addItems(PlannerRecipes::categories());
    } catch (const VbError&) {
        // Without its categories the list still offers every recipe.
    }
    std::vector<RecipeStore::IndexEntry> recipes;
    try {
        recipes = PlannerRecipes::ofCategory(QStringLiteral("All"));
    } catch (const VbError&) {
    }
    ListItems->setEntries(std::move(recipes));
    if (ListItems->rowCount() == 0) {
        return false;
    }
    ListView1->setEnabled(true);
    return true;
}

void menuFRM::List1_Click() {
    filterRecipeList();
}

void menuFRM::filterRecipeList() {
    const QListWidgetItem* chosen = List1->currentItem();
    if (!chosen) {
        return;
    }
    // The old recipes go first, before the shared recordsets are closed and the category is read.
    // If the read fails the list stays empty and does not show recipes of the category chosen
    // before.
    ListItems->setEntries({});
    closeQuietly(dbRoutines::dirListRS);
    // The main window opens it again before it shows a recipe.
    closeQuietly(dbRoutines::ingredientQueryRS);
    std::vector<RecipeStore::IndexEntry> recipes;
    try {
        recipes = PlannerRecipes::ofCategory(chosen->text());
    } catch (const VbError&) {
    }
    ListItems->setEntries(std::move(recipes));
    // Only switches the list on. A category without recipes does not switch it off again, and a
    // double click there ends in ListView1_DblClick for want of a valid index.
    if (ListItems->rowCount() > 0) {
        ListView1->setEnabled(true);
    }
}

// The order matters: loadDayMenu reads the new menuDay and only appends, so without the clearing
// the dishes of the former day would stay above those of the new one.
void menuFRM::Calendar1_DateSelected() {
    menuDay = DayKey::of(Calendar1->SelectedDate());
    clearMealLists();
    loadDayMenu();
}

void menuFRM::loadDayMenu() {
    if (!plannerDB.isSet()) {
        return;
    }
    try {
        for (const MenuDay::PlannedDish& planned : MenuDay::read(plannerDB, menuDay)) {
            appendDish(planned.meal, planned.dish);
        }
    } catch (const VbError& e) {
        // Leaves all four lists empty after a failed read, so that no part of a menu is taken for
        // the whole day.
        clearMealLists();
        tell(QStringLiteral("The menus of this day could not be read.\n\n%1").arg(e.description()));
    }
}

// Works from three choices: the current recipe, the checked meal and the shown day. With Lunch
// checked, a double click stores the dish under menuDay and Meal::Lunch and then adds a line to
// ListView4. Without a recipe or a meal nothing happens.
void menuFRM::ListView1_DblClick() {
    const QModelIndex current = ListView1->currentIndex();
    const std::optional<Meal> meal = chosenMeal();
    if (!current.isValid() || !meal) {
        return;
    }
    const RecipeStore::IndexEntry& recipe = ListItems->entry(current.row());
    const MenuDay::Dish dish{recipe.number, recipe.category, recipe.title};
    if (!plannerDB.isSet()) {
        tell(
            QStringLiteral("\"%1\" cannot be planned: the meal planner's file is not open.").arg(dish.title));
        return;
    }
    // The file comes before the list: if the store fails, the method returns with the list
    // unchanged, so a line never appears for a dish that was not stored.
    try {
        MenuDay::add(plannerDB, menuDay, *meal, dish);
    } catch (const VbError& e) {
        tell(QStringLiteral("\"%1\" could not be stored, so it is not planned.\n\n%2")
                 .arg(dish.title, e.description()));
        return;
    }
    appendDish(*meal, dish);
}

void menuFRM::ListView2_DblClick() {
    removeDish(Meal::Breakfast);
}

void menuFRM::ListView4_DblClick() {
    removeDish(Meal::Lunch);
}

void menuFRM::ListView3_DblClick() {
    removeDish(Meal::Dinner);
}

void menuFRM::ListView5_DblClick() {
    removeDish(Meal::Snacks);
}

// Shared by the four meal lists. The dish is copied from the line first, because both the file
// access and the messages need its texts; the line itself goes last, once the file has accepted
// the removal. After an error it stays.
void menuFRM::removeDish(Meal meal) {
    QTreeWidget* list = mealList(meal);
    QTreeWidgetItem* item = list->currentItem();
    if (!item) {
        return;
    }
    const MenuDay::Dish dish = dishOf(item);
    if (!plannerDB.isSet()) {
        tell(QStringLiteral("\"%1\" cannot be taken off: the meal planner's file is not open.")
                 .arg(dish.title));
        return;
    }
    try {
        // A row that is gone already (another window removed it) is not planned either: its line goes too.
        MenuDay::removeOne(plannerDB, menuDay, meal, dish);
    } catch (const VbError& e) {
        tell(QStringLiteral("\"%1\" could not be taken off the menu, so it stays planned.\n\n%2")
                 .arg(dish.title, e.description()));
        return;
    }
    // Deleting a QTreeWidgetItem also takes it out of its tree, so no separate removal is needed.
    delete item;
}

void menuFRM::mnuClose_Click() {
    close();
}

void menuFRM::mnuAdd_Click() {
    // A cancelled dialog gives no value and is turned into an empty name, so cancelling and
    // confirming an empty text both end here without saving.
    favoriteName = platform::Dialogs::input(QStringLiteral("Ladlewise-Favorite"),
                                            QStringLiteral("Please enter a memorable name for this menu and "
                                                           "click OK."),
                                            QString(), this)
                       .value_or(QString());
    if (favoriteName.isEmpty()) {
        return;
    }
    saveFavoriteMenu();
}

// Takes the dishes from the meal lists and the name from favoriteName, which must be set before
// the call. A day without dishes is not saved, and no message is shown for it.
void menuFRM::saveFavoriteMenu() {
    std::vector<MenuDay::PlannedDish> dishes;
    for (Meal meal : Meals::listOrder) {
        for (const MenuDay::Dish& dish : listedDishes(meal)) {
            dishes.push_back(MenuDay::PlannedDish{meal, dish});
        }
    }
    if (dishes.empty()) {
        return;
    }
    if (!plannerDB.isSet()) {
        tell(
            QStringLiteral("\"%1\" cannot be saved: the meal planner's file is not open.").arg(favoriteName));
        return;
    }
    try {
        FavoriteMenus::save(plannerDB, favoriteName, dishes);
    } catch (const VbError& e) {
        tell(QStringLiteral("\"%1\" could not be saved; no part of it was stored.\n\n%2")
                 .arg(favoriteName, e.description()));
    }
}

void menuFRM::mnuManage_Click() {
    platform::forms::show<menuLists>();
}

void menuFRM::mnuFavList_Click() {
    buildIngredientList();
}

// Numbers are passed on as often as they are listed: a recipe planned for both breakfast and
// dinner is in the vector twice. With no dishes the build is still called, with an empty vector.
void menuFRM::buildIngredientList() {
    std::vector<QString> numbers;
    for (Meal meal : Meals::listOrder) {
        for (const MenuDay::Dish& dish : listedDishes(meal)) {
            numbers.push_back(dish.number);
        }
    }
    // The build lets events run: it works from the numbers taken here, whatever becomes of this window.
    ingredientListFRM::buildFrom(numbers);
}

void menuFRM::mnuPurge_Click() {
    platform::forms::show<purgeFRM>();
}

void menuFRM::mnupCurrent_Click() {
    CurMenuForPrint();
}

void menuFRM::CurMenuForPrint() {
    // Every pass of the job draws the dishes listed now, whatever becomes of this window meanwhile.
    Meals::Titles titles;
    for (Meal meal : Meals::all) {
        for (const MenuDay::Dish& dish : listedDishes(meal)) {
            // The meal's numeric value is the index into titles, so the values of Meal must fit
            // the size of that container.
            titles[static_cast<size_t>(meal)] << dish.title;
        }
    }
    modMultiPgPreview::runPrintJob(
        [titles](clsMultiPgPreview& job) { MenuPrintouts::drawDayMenu(job, titles); },
        QStringLiteral("Menu"));
}

void menuFRM::mnuRange_Click() {
    platform::forms::show<rangeMenuPrnt>();
}

// Snacks leaves the switch and shares the return below it, which gives every path a result. A meal
// added without its own case would therefore land in the snacks list.
QTreeWidget* menuFRM::mealList(Meal meal) const {
    switch (meal) {
        case Meal::Breakfast:
            return ListView2;
        case Meal::Lunch:
            return ListView4;
        case Meal::Dinner:
            return ListView3;
        case Meal::Snacks:
            break;
    }
    return ListView5;
}

std::optional<Meal> menuFRM::chosenMeal() const {
    const std::pair<QRadioButton*, Meal> options[] = {
        {Option1, Meal::Breakfast}, {Option2, Meal::Lunch}, {Option3, Meal::Dinner}, {Option4, Meal::Snacks}};
    for (const auto& [option, meal] : options) {
        if (option->isChecked()) {
            return meal;
        }
    }
    return std::nullopt;
}

// Keeps the order of the lines from top to bottom, and a dish listed twice is returned twice.
std::vector<MenuDay::Dish> menuFRM::listedDishes(Meal meal) const {
    const QTreeWidget* list = mealList(meal);
    std::vector<MenuDay::Dish> dishes;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        dishes.push_back(dishOf(list->topLevelItem(i)));
    }
    return dishes;
}

void menuFRM::clearMealLists() {
    for (Meal meal : Meals::all) {
        mealList(meal)->clear();
    }
}

// The constructor appends the new item to the end of the tree, which then owns it. The texts must
// stand in the order of ListColumn, since dishOf reads them back by those numbers.
void menuFRM::appendDish(Meal meal, const MenuDay::Dish& dish) {
    new QTreeWidgetItem(mealList(meal), {dish.number, dish.category, dish.title});
}

void menuFRM::tell(const QString& text) {
    platform::Dialogs::message(title, text, MsgButtons::Ok, MsgIcon::Exclamation, this);
}

bool menuFRM::eventFilter(QObject* watched, QEvent* event) {
    // The state is noted at the press, before the list handles it; by the time of the click the
    // item is selected in either case. With "All" chosen, a press on "All" sets the flag, while a
    // press on another category or on empty space clears it.
    if (watched == List1->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QListWidgetItem* under = List1->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        chosenCategoryPressed_ = under && under->isSelected();
    }
    // The event is passed on, so the list still gets the press and selects as usual.
    return QMainWindow::eventFilter(watched, event);
}

void menuFRM::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    PlannerWindows::unloadLater(this);
}
