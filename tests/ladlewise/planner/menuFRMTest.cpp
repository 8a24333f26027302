/*
 * Drives the planner window the way a user does, with clicks and keys, and compares its lists with
 * the rows in the menu file. The fixture fills the recipe book before the window opens;
 * double-clicking a recipe stores it for the picked day and chosen meal, and double-clicking a
 * planned dish deletes it again. ListView1 lists the recipes, and ListView2 to ListView5 hold
 * breakfast, dinner, lunch and snacks, which is not the order of the option buttons, where Option2
 * is lunch and Option3 dinner. Further tests cover the look and keyboard use of the planner's
 * windows, and files that cannot be opened, are damaged or have lost a table.
 */
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QToolButton>

#include "PlannerFixture.h"
#include "core/LadlewiseSettings.h"
#include "planner/DayKey.h"
#include "planner/MenuDay.h"
#include "planner/ingredientListFRM.h"
#include "planner/menuLists.h"
#include "planner/monitorFRM.h"
#include "planner/purgeFRM.h"
#include "planner/rangeMenuPrnt.h"
#include "platform/calendar/CalendarDriver.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

// Holds both kinds of quotation mark, so a query that pasted the name between either kind would
// break.
const QString momsBest = QStringLiteral("Mom's \"Best\"");
// Expected both for a file with another password and for a damaged one, so the message has to name
// the two causes together.
const QString bothCauses =
    QStringLiteral("The file is damaged, or it was made with a different database password.");

// The categories stored here are a name with quotes, one that equals "All" except for its case,
// and one without recipes. Others, such as "Soups & Salads", need no storing because they are
// among the defaults. The recipes are listed in the order they are stored, which is what the row
// numbers in the tests refer to.
struct PlannerWindow : PlannerFixture {
    void SetUp() override {
        PlannerFixture::SetUp();
        storeCategory(momsBest);
        storeCategory("aLL");
        storeCategory("Empty");
        storeRecipe("1", "Breads, Rolls, & Pastries", "Toast");
        storeRecipe("2", momsBest, "Pie \"a la\" mode");
        storeRecipe("3", "Soups & Salads", "Leek soup");
        storeRecipe("4", "aLL", "Odd one");
    }

    // Button 9 loads the planner or brings the loaded one back, so a second call in a test may
    // return the same window.
    menuFRM* openFromToolbar() {
        QTest::mouseClick(w->toolbarButton(9), Qt::LeftButton);
        menuFRM* planner = platform::forms::loaded<menuFRM>();
        EXPECT_TRUE(planner && planner->isVisible());
        return planner;
    }

    static qint32 today() { return DayKey::of(QDate::currentDate()); }
};

}  // namespace

// The category list is "All", then the defaults, then the stored names in the order of storing.
// Nothing may be reported on a first start, and the menu file must exist afterwards.
TEST_F(PlannerWindow, LoadListsCategoriesAndEveryRecipeWithTodayAndBreakfastChosen) {
    platform::ScriptedDialogs dialogs;
    menuFRM* planner = openFromToolbar();
    QStringList categories;
    for (int i = 0; i < planner->List1->count(); ++i) {
        categories << planner->List1->item(i)->text();
    }
    QStringList expected{"All"};
    expected << dbRoutines::defaultCategories() << momsBest << "aLL"
             << "Empty";
    EXPECT_EQ(categories, expected);
    EXPECT_EQ(titles(planner->ListView1),
              (QStringList{"Toast", "Pie \"a la\" mode", "Leek soup", "Odd one"}));
    EXPECT_TRUE(planner->ListView1->isEnabled());
    EXPECT_EQ(planner->menuDay, today());
    EXPECT_EQ(planner->Calendar1->SelectedDate(), QDate::currentDate());
    EXPECT_TRUE(planner->Option1->isChecked());
    EXPECT_TRUE(dialogs.records().empty());
    EXPECT_TRUE(QFile::exists(menuPath()));
    EXPECT_FALSE(planner->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(planner->parentWidget(), w);
}

TEST_F(PlannerWindow, CategoriesFilterTheRecipesAllInAnyCaseShowsEveryOne) {
    menuFRM* planner = openFromToolbar();
    // Leaves the shared record set open on purpose: choosing a category has to close it.
    dbRoutines::ingredientQueryRS = dbRoutines::recipeDB.openRecordset("SELECT * FROM DB_Ingr");
    clickItem(planner->List1, momsBest);
    EXPECT_EQ(titles(planner->ListView1), QStringList{"Pie \"a la\" mode"});
    EXPECT_FALSE(dbRoutines::ingredientQueryRS.isOpen());
    // One recipe is filed under "aLL", but the name counts as "All" in any case, so all four are
    // listed and not just that one.
    clickItem(planner->List1, "aLL");
    EXPECT_EQ(titles(planner->ListView1).size(), 4);
    clickItem(planner->List1, "Empty");
    EXPECT_TRUE(titles(planner->ListView1).isEmpty());
    EXPECT_TRUE(planner->ListView1->isEnabled());
    clickItem(planner->List1, "Soups & Salads");
    EXPECT_EQ(titles(planner->ListView1), QStringList{"Leek soup"});
    clickItem(planner->List1, "All");
    EXPECT_EQ(titles(planner->ListView1).size(), 4);
}

// A second click on the chosen category does not change the selection, so the reload cannot depend
// on a change alone. Going down and up again leaves the category and returns to it, which must
// reload too.
TEST_F(PlannerWindow, ClickingTheChosenCategoryAgainListsTheRecipesAddedMeanwhile) {
    menuFRM* planner = openFromToolbar();
    clickItem(planner->List1, "Soups & Salads");
    EXPECT_EQ(titles(planner->ListView1), QStringList{"Leek soup"});
    storeRecipe("9", "Soups & Salads", "Pea soup");
    clickItem(planner->List1, "Soups & Salads");
    EXPECT_EQ(titles(planner->ListView1), (QStringList{"Leek soup", "Pea soup"}));
    storeRecipe("10", "Soups & Salads", "Bean soup");
    QTest::keyClick(planner->List1, Qt::Key_Down);
    QTest::keyClick(planner->List1, Qt::Key_Up);
    EXPECT_EQ(titles(planner->ListView1), (QStringList{"Leek soup", "Pea soup", "Bean soup"}));
}

// Planning a dish twice stores two equal rows. Taking one off must delete a single row, although
// nothing in the rows tells them apart.
TEST_F(PlannerWindow, DoubleClicksPlanTheChosenMealAndTakeOffOneOfEqualDishes) {
    menuFRM* planner = openFromToolbar();
    choose(planner->Option2);
    doubleClickRow(planner->ListView1, 1);
    doubleClickRow(planner->ListView1, 1);
    EXPECT_EQ(titles(planner->ListView4), (QStringList{"Pie \"a la\" mode", "Pie \"a la\" mode"}));
    EXPECT_TRUE(titles(planner->ListView2).isEmpty());
    // The columns are day, recipe number, category, title and meal; the category and title come
    // from the recipe book.
    const QStringList row{QString::number(today()), "2", momsBest, "Pie \"a la\" mode", "lunch"};
    EXPECT_EQ(menuRows(), (std::vector<QStringList>{row, row}));

    doubleClickItem(planner->ListView4, 0);
    EXPECT_EQ(titles(planner->ListView4), QStringList{"Pie \"a la\" mode"});
    EXPECT_EQ(menuRows(), std::vector<QStringList>{row});
    EXPECT_EQ(planner->listedDishes(Meal::Lunch).size(), 1u);
}

namespace {

// A desktop whose style opens an item of a list with one click, as some desktops let their users choose.
class SingleClickStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // Under this hint Qt's item views emit activated() on a single click, so a planner that
        // relied on that signal would plan a dish on each click.
        if (hint == SH_ItemView_ActivateItemOnSingleClick) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The application's style for the scope of a test, the usual one again after it.
struct ApplicationStyle {
    // The name is read while the usual style is still set, as members are initialised before the
    // constructor's body runs. Only the name is kept because QApplication owns its style and
    // deletes the one it replaces; the destructor therefore creates a new one.
    const QString usual = QApplication::style()->name();
    explicit ApplicationStyle(QStyle* style) { QApplication::setStyle(style); }
    ~ApplicationStyle() { QApplication::setStyle(QStyleFactory::create(usual)); }
};

}  // namespace

TEST_F(PlannerWindow, OnlyADoubleClickOrReturnPlansOrTakesOffADishWhereOneClickOpensItems) {
    // The proxy takes ownership of the base style made here, and the application takes ownership
    // of the proxy.
    const ApplicationStyle singleClick(
        new SingleClickStyle(QStyleFactory::create(QApplication::style()->name())));
    ASSERT_TRUE(QApplication::style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick));
    menuFRM* planner = openFromToolbar();
    choose(planner->Option2);
    const auto clickRow = [](QTreeView* view, int row) {
        const QModelIndex cell = view->model()->index(row, 2);
        // Item views receive their mouse events on the viewport, and visualRect is in its
        // coordinates.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    };

    clickRow(planner->ListView1, 1);
    EXPECT_TRUE(titles(planner->ListView4).isEmpty());
    EXPECT_TRUE(menuRows().empty());

    // The double-click plans the dish once and makes its row the current one; Return then plans it
    // a second time.
    doubleClickRow(planner->ListView1, 1);
    QTest::keyClick(planner->ListView1, Qt::Key_Return);
    EXPECT_EQ(titles(planner->ListView4), (QStringList{"Pie \"a la\" mode", "Pie \"a la\" mode"}));
    const QStringList row{QString::number(today()), "2", momsBest, "Pie \"a la\" mode", "lunch"};
    EXPECT_EQ(menuRows(), (std::vector<QStringList>{row, row}));

    // A right-button double-click is no double-click of the list's.
    const QModelIndex pie = planner->ListView1->model()->index(1, 2);
    for (const auto action : {QTest::MouseClick, QTest::MouseDClick}) {
        QTest::mouseEvent(action, planner->ListView1->viewport(), Qt::RightButton, {},
                          planner->ListView1->visualRect(pie).center());
    }
    clickRow(planner->ListView4, 0);
    // Neither the right button nor the single click may have added or removed anything, so the two
    // rows are still there.
    EXPECT_EQ(menuRows().size(), 2u);
    EXPECT_EQ(titles(planner->ListView4).size(), 2);

    // Enter on the keypad takes off one dish, as Return on the recipes planned one, and the
    // double-click after it removes the other.
    QTest::keyClick(planner->ListView4, Qt::Key_Enter);
    EXPECT_EQ(menuRows(), (std::vector<QStringList>{row}));
    doubleClickItem(planner->ListView4, 0);
    EXPECT_TRUE(menuRows().empty());
    EXPECT_TRUE(titles(planner->ListView4).isEmpty());
}

// Meal words are matched in any case, and a row with an unknown word such as "elevenses" appears
// in none of the lists.
TEST_F(PlannerWindow, PickingADayByClickKeyOrAgainShowsItsStoredDishes) {
    storeMenuRow(20240229, "1", "Breads", "Toast", "BREAKFAST");
    storeMenuRow(20240229, "3", "Soups", "Leek soup", "Dinner");
    storeMenuRow(20240229, "5", "Misc", "Tea", "elevenses");
    storeMenuRow(20240301, "4", "aLL", "Odd one", "snacks");
    menuFRM* planner = openFromToolbar();

    CalendarDriver::clickDay(planner->Calendar1, QDate(2024, 2, 29));
    EXPECT_EQ(planner->menuDay, 20240229);
    EXPECT_EQ(titles(planner->ListView2), QStringList{"Toast"});
    EXPECT_EQ(titles(planner->ListView3), QStringList{"Leek soup"});
    EXPECT_TRUE(titles(planner->ListView4).isEmpty() && titles(planner->ListView5).isEmpty());

    CalendarDriver::clickDay(planner->Calendar1, QDate(2024, 2, 29));
    // Picking the same day again must replace the lists and not append to them.
    EXPECT_EQ(titles(planner->ListView2), QStringList{"Toast"});

    // One step right goes from 29 February to 1 March, so the key jumps from 20240229 to 20240301
    // and cannot be had by adding one.
    CalendarDriver::pressKey(planner->Calendar1, Qt::Key_Right);
    EXPECT_EQ(planner->menuDay, 20240301);
    EXPECT_TRUE(titles(planner->ListView2).isEmpty());
    EXPECT_EQ(titles(planner->ListView5), QStringList{"Odd one"});

    // A dish planned on the picked day is stored under that day.
    choose(planner->Option3);
    doubleClickRow(planner->ListView1, 0);
    EXPECT_EQ(menuRows().back(),
              (QStringList{"20240301", "1", "Breads, Rolls, & Pastries", "Toast", "dinner"}));
}

TEST_F(PlannerWindow, ToolbarButtonNineLoadsThePlannerOnceAndClosingTheProgramUnloadsIt) {
    menuFRM* planner = openFromToolbar();
    CalendarDriver::clickDay(planner->Calendar1, QDate(2024, 5, 1));
    planner->hide();
    EXPECT_EQ(openFromToolbar(), planner);
    EXPECT_EQ(planner->menuDay, 20240501);

    // A copy of the planner's connection that outlives the window. Finding it closed shows that
    // unloading closes the connection itself and does not merely drop the planner's handle.
    platform::dao::Database connection = planner->plannerDB;
    platform::forms::unloadAll();
    EXPECT_FALSE(platform::forms::isLoaded<menuFRM>());
    EXPECT_FALSE(connection.isOpen());
}

TEST_F(PlannerWindow, EveryPlannerWindowShowsTheBooksFaceWithItsCaptionsWhole) {
    menuFile().execute(
        QStringLiteral("INSERT INTO Fav_Menus VALUES ('Sunday', '1', 'Breads', 'Toast', 'breakfast')"));
    menuFRM* planner = openFromToolbar();
    planner->mnuFavList->trigger();
    planner->mnuManage->trigger();
    planner->mnuRange->trigger();
    planner->mnuPurge->trigger();
    // The windows are collected after the menu items have loaded them; the ASSERT in the loop
    // stops the test at one that did not open.
    const QWidget* windows[] = {planner,
                                platform::forms::loaded<ingredientListFRM>(),
                                platform::forms::loaded<menuLists>(),
                                platform::forms::loaded<monitorFRM>(),
                                platform::forms::loaded<rangeMenuPrnt>(),
                                platform::forms::loaded<purgeFRM>()};
    for (const QWidget* window : windows) {
        ASSERT_TRUE(window);
        const std::string name = window->objectName().toStdString();
        EXPECT_EQ(window->font(), w->font()) << name;
        for (const QLabel* label : window->findChildren<QLabel*>()) {
            // The size hint is the width the label's text asks for in the current font, so a wider
            // hint than the label means a caption cut short.
            EXPECT_LE(label->sizeHint().width(), label->width())
                << name << ": " << label->text().toStdString();
        }
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
            // A button has to leave at least 8 pixels beside its text, as its frame takes up part
            // of the width.
            EXPECT_LE(textWidth + 8, button->width()) << name << ": " << button->text().toStdString();
        }
    }
}

// Qt does not make every push button answer Return or Enter as it answers Space, so this behaviour
// needs its own check. Return is tried on the button that moves all lines, the keypad's Enter on
// the others.
TEST_F(PlannerWindow, EnterPressesTheFocusedButtonOfThePlannersWindows) {
    menuFile().execute(
        QStringLiteral("INSERT INTO Fav_Menus VALUES ('Sunday', '1', 'Breads', 'Toast', 'breakfast')"));
    menuFRM* planner = openFromToolbar();
    planner->mnuFavList->trigger();
    ingredientListFRM* picker = platform::forms::loaded<ingredientListFRM>();
    picker->List2->addItems({"a", "b"});
    QTest::keyClick(picker->Command3, Qt::Key_Return);
    EXPECT_EQ(picker->List1->count(), 2);

    planner->mnuManage->trigger();
    planner->mnuRange->trigger();
    planner->mnuPurge->trigger();
    // "Done" closes each window on Enter.
    const std::pair<QWidget*, QPushButton*> done[] = {
        {platform::forms::loaded<menuLists>(), platform::forms::loaded<menuLists>()->Command1},
        {platform::forms::loaded<rangeMenuPrnt>(), platform::forms::loaded<rangeMenuPrnt>()->Command2},
        {platform::forms::loaded<purgeFRM>(), platform::forms::loaded<purgeFRM>()->Command2}};
    for (const auto& [window, button] : done) {
        QTest::keyClick(button, Qt::Key_Enter);
        // No events are run between the key and this check, because the closed window is still
        // read through its pointer.
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
}

// The planned dishes come from the menu file with their own titles, so they show even when the
// recipe book holds nothing.
TEST_F(PlannerWindow, TodaysDishesShowAtLoadAlsoWithAnEmptyBook) {
    dbRoutines::recipeDB.execute("DELETE FROM DB_Dir");
    storeMenuRow(today(), "8", "Misc", "Porridge", "breakfast");
    menuFRM* planner = openFromToolbar();
    EXPECT_TRUE(titles(planner->ListView1).isEmpty());
    EXPECT_EQ(titles(planner->ListView2), QStringList{"Porridge"});
}

TEST_F(PlannerWindow, AFileItCannotOpenIsToldOnceAndNothingShowsAsPlanned) {
    // The tables are right and only the password differs, so opening is what fails.
    platform::dao::Database::create(menuPath(), "another password", MenuFile::createTables).close();
    QFile file(menuPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    platform::ScriptedDialogs dialogs;
    menuFRM* planner = openFromToolbar();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.lastMessageText().contains("could not be opened"));
    EXPECT_TRUE(dialogs.lastMessageText().contains(bothCauses));
    EXPECT_EQ(titles(planner->ListView1).size(), 4);

    // Planning a dish needs the file and reports the failure a second time, while picking another
    // day stays silent, so that paging through the calendar does not raise a message on every day.
    doubleClickRow(planner->ListView1, 0);
    EXPECT_EQ(dialogs.messages().size(), 2u);
    EXPECT_TRUE(titles(planner->ListView2).isEmpty());
    CalendarDriver::clickDay(planner->Calendar1, QDate(2024, 5, 2));
    EXPECT_EQ(dialogs.messages().size(), 2u);

    // The window is unloaded before the bytes are compared, so that anything it would write on
    // closing is included.
    platform::forms::unload<menuFRM>();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(PlannerWindow, ADamagedFileIsNotBlamedOnThePasswordAlone) {
    {
        platform::dao::Database db = MenuFile::createOrOpen(menuPath());
        // One stored dish for today, written and closed before the damage is done, gives the
        // planner something it would show if it could read the file.
        MenuDay::add(db, today(), Meal::Breakfast, {"8", "Misc", "Porridge"});
        db.close();
    }
    QFile file(menuPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    ASSERT_GT(bytes.size(), 2048);
    // Bytes 1024 to 2047 are overwritten and the length stays the same. The size check above makes
    // sure that the whole stretch lies within the file.
    bytes.replace(1024, 1024, QByteArray(1024, '\x5a'));
    // Reading left the position at the end; without going back, the damaged copy would be
    // appended.
    file.seek(0);
    file.write(bytes);
    file.close();

    platform::ScriptedDialogs dialogs;
    menuFRM* planner = openFromToolbar();
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.lastMessageText().contains(bothCauses)) << dialogs.lastMessageText().toStdString();
    EXPECT_FALSE(dialogs.lastMessageText().contains("Not a valid password"));
    EXPECT_TRUE(titles(planner->ListView2).isEmpty());
    platform::forms::unload<menuFRM>();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

// A list may change only after the file has. The dish that cannot be stored must not appear, and
// the one that cannot be deleted must stay, with one message for each attempt.
TEST_F(PlannerWindow, FailingToStoreOrDeleteIsToldAndTheListsShowOnlyWhatIsStored) {
    menuFRM* planner = openFromToolbar();
    doubleClickRow(planner->ListView1, 0);
    ASSERT_EQ(titles(planner->ListView2), QStringList{"Toast"});

    // Another program drops the table: nothing more can be stored or taken off.
    menuFile().execute("DROP TABLE rec_Menus");
    platform::ScriptedDialogs dialogs;
    doubleClickRow(planner->ListView1, 2);
    EXPECT_EQ(titles(planner->ListView2), QStringList{"Toast"});
    doubleClickItem(planner->ListView2, 0);
    EXPECT_EQ(titles(planner->ListView2), QStringList{"Toast"});
    EXPECT_EQ(dialogs.messages().size(), 2u);
}

// The seven days take breakfast on even offsets and dinner on odd ones, and go through the four
// recipes in turn: offset 5 is a dinner with recipe row 5 % 4 = 1, the pie.
TEST_F(PlannerWindow, AWeekPlannedIsThereAfterARestart) {
    menuFRM* planner = openFromToolbar();
    const QDate monday(2024, 9, 2);
    for (int d = 0; d < 7; ++d) {
        CalendarDriver::clickDay(planner->Calendar1, monday.addDays(d));
        choose(d % 2 ? planner->Option3 : planner->Option1);
        doubleClickRow(planner->ListView1, d % 4);
    }
    QTest::mouseClick(w->toolbarButton(2), Qt::LeftButton);
    // Lets the main window finish unloading; the old window must be gone before a new one is made.
    QCoreApplication::processEvents();
    ASSERT_FALSE(platform::forms::isLoaded<mainBookFRM>());

    // The fixture's pointer still refers to the window that was unloaded, and openFromToolbar
    // clicks through it, so it has to be set anew.
    w = platform::forms::instance<mainBookFRM>();
    w->show();
    planner = openFromToolbar();
    const QStringList recipes{"Toast", "Pie \"a la\" mode", "Leek soup", "Odd one"};
    for (int d = 0; d < 7; ++d) {
        CalendarDriver::clickDay(planner->Calendar1, monday.addDays(d));
        // Each list must hold exactly the one dish planned for that day, read back from the file
        // by the new planner.
        EXPECT_EQ(titles(d % 2 ? planner->ListView3 : planner->ListView2), QStringList{recipes[d % 4]}) << d;
    }
}
