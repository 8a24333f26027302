#pragma once

// "Create Menu", the meal planner: the user picks a day on the calendar and sees its dishes in the four
// meal lists, picks a meal and double-clicks recipes of the book to plan them for it, and double-clicks a
// planned dish to take it off. Every change is stored at once in menu.dat, through the window's own
// connection plannerDB.

#include <QMainWindow>
#include <QString>

#include "Meal.h"
#include "MenuDay.h"
#include "dao/Database.h"
#include "forms/Forms.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QRadioButton;
class QTreeView;
class QTreeWidget;
class QTreeWidgetItem;
class RecipeChoiceModel;

namespace platform {
class CalendarControl;
}

class menuFRM : public QMainWindow, public platform::FormEvents {
    Q_OBJECT

public:
    menuFRM();

    void Form_Load() override;
    void Form_Unload(int& cancel) override;

    // Creates menu.dat at path, or opens it when it exists, into plannerDB. False, with the reason in
    // openFailure(), when neither works; plannerDB then holds no connection.
    bool createMenuDB(const QString& path);
    const QString& openFailure() const { return openFailure_; }

    // Fills the category and recipe lists; true when the recipe list holds a recipe.
    bool loadRecipeLists();
    // Refills the recipe list for the chosen category.
    void filterRecipeList();
    // Adds the dishes of menuDay to the four meal lists, which the caller has emptied.
    void loadDayMenu();

    void Calendar1_DateSelected();
    void List1_Click();
    // Plans the chosen recipe for the chosen meal.
    void ListView1_DblClick();
    // Take the chosen dish off breakfast, lunch, dinner or snacks.
    void ListView2_DblClick();
    void ListView4_DblClick();
    void ListView3_DblClick();
    void ListView5_DblClick();
    void mnuClose_Click();
    // Favorites > Add: asks for a name and saves the day's dishes under it; Favorites > Manage.
    void mnuAdd_Click();
    void saveFavoriteMenu();
    void mnuManage_Click();
    // Create List: the shopping list's candidates from the day's dishes.
    void mnuFavList_Click();
    void buildIngredientList();
    // Purge: the window that deletes the menus of a range of days.
    void mnuPurge_Click();
    // Print > Current Menu prints the four meal lists as they stand; Print > Print Range opens the window
    // that prints a range of days.
    void mnupCurrent_Click();
    void CurMenuForPrint();
    void mnuRange_Click();

    // The list of a meal, the meal whose option is chosen, and the dishes a meal list shows.
    QTreeWidget* mealList(Meal meal) const;
    std::optional<Meal> chosenMeal() const;
    std::vector<MenuDay::Dish> listedDishes(Meal meal) const;

    qint32 menuDay = 0;  // the shown day, as a day key
    platform::dao::Database plannerDB;
    QString favoriteName;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* List1 = nullptr;
    QTreeView* ListView1 = nullptr;
    RecipeChoiceModel* ListItems = nullptr;  // the recipes ListView1 shows
    platform::CalendarControl* Calendar1 = nullptr;
    QRadioButton* Option1 = nullptr;   // Breakfast
    QRadioButton* Option2 = nullptr;   // Lunch
    QRadioButton* Option3 = nullptr;   // Dinner
    QRadioButton* Option4 = nullptr;   // Snacks
    QTreeWidget* ListView2 = nullptr;  // Breakfast
    QTreeWidget* ListView4 = nullptr;  // Lunch
    QTreeWidget* ListView3 = nullptr;  // Dinner
    QTreeWidget* ListView5 = nullptr;  // Snacks

    QAction* mnuClose = nullptr;
    QAction* mnuFavList = nullptr;
    QMenu* mnuPrint = nullptr;
    QAction* mnupCurrent = nullptr;
    QAction* mnuRange = nullptr;
    QMenu* mnuFavorites = nullptr;
    QAction* mnuAdd = nullptr;
    QAction* mnuManage = nullptr;
    QAction* mnuPurge = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls(QWidget* client);
    void buildMenus();
    QTreeWidget* buildMealList(QWidget* client, int left, int top);
    void clearMealLists();
    void appendDish(Meal meal, const MenuDay::Dish& dish);
    void removeDish(Meal meal);
    void tell(const QString& text);

    QString openFailure_;
    bool chosenCategoryPressed_ = false;  // the mouse went down on the category already chosen
};
