/*
 * Drives the planner, favourites and side windows as a user would and compares what they show with
 * the Fav_Menus rows. A save starts at the planner's mnuAdd, takes its name from a scripted input
 * answer and writes one row per dish. mnuManage then opens menuLists, whose current entry decides
 * the text in monitorFRM. The rows are read and planted through the fixture's own connection, so
 * they can be checked whatever state the windows' databases are in. Answers have to be queued
 * before the action that asks for them.
 */
#include <QListWidget>
#include <QPushButton>
#include <QTextBlock>
#include <QTextEdit>

#include "PlannerFixture.h"
#include "planner/DayKey.h"
#include "planner/FavoriteMenus.h"
#include "planner/menuLists.h"
#include "planner/monitorFRM.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

struct Favorites : PlannerFixture {
    platform::ScriptedDialogs dialogs;

    // Plans today's dishes before the planner opens: two breakfasts, a dinner.
    menuFRM* plannerWithSunday() {
        // The tests never pick a day in the planner, so the rows must carry today's key to appear
        // in its lists.
        const qint32 today = DayKey::of(QDate::currentDate());
        storeMenuRow(today, "1", "Breads", "Toast", "breakfast");
        storeMenuRow(today, "2", "Fruit", "Melon", "breakfast");
        storeMenuRow(today, "3", "Meats", "Roast", "dinner");
        return platform::forms::show<menuFRM>();
    }

    // The answer is queued first because the trigger runs the whole save, including the name
    // prompt. std::nullopt stands for a cancelled prompt, an empty string for a prompt confirmed
    // without a name.
    static void saveAs(menuFRM* planner, std::optional<QString> name, platform::ScriptedDialogs& dialogs) {
        dialogs.answerInput(std::move(name));
        planner->mnuAdd->trigger();
    }

    // (fav_name, rec_Number, rec_Category, rec_Title, rec_Meal) in stored order.
    std::vector<QStringList> favoriteRows() {
        std::vector<QStringList> rows;
        // SELECT * ties the indexes 0 to 4 to the column order of the table, and rowid gives the
        // order of insertion. Returning true from the callback asks for the next row.
        menuFile().readRows(
            "SELECT * FROM Fav_Menus ORDER BY rowid", {}, [&](const platform::dao::RowReader& row) {
                rows.push_back({row.text(0), row.text(1), row.text(2), row.text(3), row.text(4)});
                return true;
            });
        return rows;
    }

    // Plants a row without the planner, so names may repeat or differ in case and the meal may be
    // a word the planner does not know. Number and category are fixed because the view shows
    // titles only.
    void storeFavorite(const QString& name, const QString& title, const QString& meal = "lunch") {
        menuFile().execute("INSERT INTO Fav_Menus VALUES (?, '9', 'Misc', ?, ?)", {name, title, meal});
    }

    static QStringList entries(const menuLists* favorites) {
        QStringList shown;
        for (int i = 0; i < favorites->List1->count(); ++i) {
            shown << favorites->List1->item(i)->text();
        }
        return shown;
    }

    // Selects by changing the current row, without a click. Qt signals no change when that row is
    // already current, so the text is then the one shown before. The side window must already be
    // loaded, which needs at least one favourite in the list.
    static QString viewOf(menuLists* favorites, int entry) {
        favorites->List1->setCurrentRow(entry);
        return platform::forms::loaded<monitorFRM>()->Text1->toPlainText();
    }
};

}  // namespace

TEST_F(Favorites, ADaySavedAsSundayIsStoredMealByMealAndShownFormatted) {
    menuFRM* planner = plannerWithSunday();
    saveAs(planner, "Sunday", dialogs);
    EXPECT_EQ(planner->favoriteName, "Sunday");
    EXPECT_EQ(favoriteRows(), (std::vector<QStringList>{{"Sunday", "1", "Breads", "Toast", "breakfast"},
                                                        {"Sunday", "2", "Fruit", "Melon", "breakfast"},
                                                        {"Sunday", "3", "Meats", "Roast", "dinner"}}));

    planner->mnuManage->trigger();
    menuLists* favorites = platform::forms::loaded<menuLists>();
    ASSERT_TRUE(favorites && favorites->isVisible());
    EXPECT_EQ(entries(favorites), QStringList{"Sunday"});
    EXPECT_FALSE(favorites->Command3->isEnabled());
    monitorFRM* monitor = platform::forms::loaded<monitorFRM>();
    ASSERT_TRUE(monitor && monitor->isVisible());
    // All four meal markers appear even when a meal has no dishes, as Lunch and Snacks do here.
    EXPECT_EQ(viewOf(favorites, 0),
              "Sunday\n\n~Breakfast~\nToast\nMelon\n\n~Lunch~\n\n~Dinner~\nRoast\n\n~Snacks~\n");
    // The generated text ends its lines with CR LF, while the text widget returns plain line
    // feeds. The lookup by "sunday" finds the rows saved as "Sunday", so names match in any case,
    // and the heading is the name passed in. The shared menuDB is open here because the favourites
    // window is.
    EXPECT_EQ(FavoriteMenus::viewText("Sunday", FavoriteMenus::titlesOf(dbRoutines::menuDB, "sunday")),
              "Sunday\r\n\r\n~Breakfast~\r\nToast\r\nMelon\r\n\r\n~Lunch~\r\n\r\n~Dinner~\r\nRoast\r\n\r\n"
              "~Snacks~\r\n");

    QTextDocument* view = monitor->Text1->document();
    QTextCursor at(view);
    // A cursor reports the format of the character before it, so position 1 reads the first letter
    // of the name.
    at.setPosition(1);
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(at.charFormat().fontPointSize(), 14);
    EXPECT_EQ(at.charFormat().foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(view->findBlockByNumber(0).blockFormat().alignment() & Qt::AlignHCenter, 0);
    for (const int line : {2, 6, 8, 11}) {
        const QTextBlock marker = view->findBlockByNumber(line);
        EXPECT_TRUE(marker.text().startsWith('~')) << line;
        EXPECT_TRUE(marker.blockFormat().alignment() & Qt::AlignHCenter) << line;
        at.setPosition(marker.position() + 1);
        EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold) << line;
        EXPECT_EQ(at.charFormat().fontPointSize(), 12) << line;
    }
    at.setPosition(view->findBlockByNumber(3).position() + 1);
    EXPECT_NE(at.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(monitor->Text1->textCursor().position(), 0);
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(Favorites, CancelAnEmptyNameOrAnEmptyDaySaveNothing) {
    menuFRM* planner = plannerWithSunday();
    saveAs(planner, std::nullopt, dialogs);
    saveAs(planner, QString(), dialogs);
    // These two lists hold the planned breakfasts and dinner. A save takes its dishes from the
    // lists, so clearing them makes the day empty although rec_Menus still has its rows.
    planner->ListView2->clear();
    planner->ListView3->clear();
    saveAs(planner, "Nothing", dialogs);
    EXPECT_TRUE(favoriteRows().empty());
    EXPECT_TRUE(dialogs.messages().empty());
    // Three prompts and no message boxes: the name is asked for even when the day turns out to
    // have no dishes.
    EXPECT_EQ(dialogs.records().size(), 3u);
}

TEST_F(Favorites, EachRunOfOneNameIsOneEntryShowingEveryRowOfThatName) {
    // Neighbouring rows whose names differ only in case form one run, so the last two rows here
    // share the second "Sunday" entry. Monday in between keeps the first Sunday row a separate
    // entry.
    for (const auto& [name, title] : std::vector<std::pair<QString, QString>>{
             {"Sunday", "Toast"}, {"Monday", "Soup"}, {"Sunday", "Roast"}, {"SUNDAY", "Pie"}}) {
        storeFavorite(name, title);
    }
    // A meal word outside the four still gives the name an entry, but its dish, Tea, is left out
    // of the view.
    storeFavorite("Tuesday", "Tea", "elevenses");
    menuLists* favorites = platform::forms::show<menuLists>();
    EXPECT_EQ(entries(favorites), (QStringList{"Sunday", "Monday", "Sunday", "Tuesday"}));
    // Entry 2 stands for the run of Roast and Pie, yet Toast from the earlier run is shown too,
    // since the view gathers rows by name and not by run.
    EXPECT_EQ(viewOf(favorites, 2),
              "Sunday\n\n~Breakfast~\n\n~Lunch~\nToast\nRoast\nPie\n\n~Dinner~\n\n~Snacks~\n");
    EXPECT_EQ(viewOf(favorites, 3), "Tuesday\n\n~Breakfast~\n\n~Lunch~\n\n~Dinner~\n\n~Snacks~\n");

    // Delete takes every row of the name and only the chosen entry.
    favorites->List1->setCurrentRow(0);
    QTest::mouseClick(favorites->Command2, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastMessageText(), "Favorite menu has been deleted.");
    EXPECT_EQ(dialogs.messages().back().title, "Ladlewise");
    EXPECT_EQ(entries(favorites), (QStringList{"Monday", "Sunday", "Tuesday"}));
    // Five rows less Toast, Roast and Pie leave Monday and Tuesday. The remaining "Sunday" entry
    // in the list no longer has rows behind it.
    EXPECT_EQ(favoriteRows().size(), 2u);
    EXPECT_TRUE(platform::forms::loaded<monitorFRM>()->Text1->toPlainText().isEmpty());

    // Without a chosen entry Delete does nothing.
    dialogs.clear();
    // Current item and selection are separate states in Qt, so both are cleared to leave nothing
    // chosen.
    favorites->List1->setCurrentItem(nullptr);
    favorites->List1->clearSelection();
    QTest::mouseClick(favorites->Command2, Qt::LeftButton);
    EXPECT_EQ(entries(favorites).size(), 3);
    EXPECT_TRUE(dialogs.records().empty());
}

TEST_F(Favorites, ClickingTheChosenNameAgainShowsTheDishesSavedUnderItMeanwhile) {
    menuFRM* planner = plannerWithSunday();
    saveAs(planner, "Sunday", dialogs);
    planner->mnuManage->trigger();
    menuLists* favorites = platform::forms::loaded<menuLists>();
    ASSERT_TRUE(favorites);
    monitorFRM* monitor = platform::forms::loaded<monitorFRM>();
    ASSERT_TRUE(monitor);
    clickItem(favorites->List1, "Sunday");
    EXPECT_EQ(monitor->Text1->toPlainText(),
              "Sunday\n\n~Breakfast~\nToast\nMelon\n\n~Lunch~\n\n~Dinner~\nRoast\n\n~Snacks~\n");

    // Saved again under the same name while the list is open: the list keeps its one entry.
    planner->ListView2->clear();
    saveAs(planner, "Sunday", dialogs);
    // The entry is already current, so no change of row is signalled and the click itself has to
    // read the rows again. Breakfast was cleared before the second save, which therefore adds only
    // another Roast.
    clickItem(favorites->List1, "Sunday");
    EXPECT_EQ(monitor->Text1->toPlainText(),
              "Sunday\n\n~Breakfast~\nToast\nMelon\n\n~Lunch~\n\n~Dinner~\nRoast\nRoast\n\n~Snacks~\n");
    EXPECT_TRUE(dialogs.messages().empty());
}

TEST_F(Favorites, ANameWithQuotesIsSavedShownAndDeleted) {
    // Both kinds of quote and the brackets would upset a statement that had the name pasted into
    // its text.
    const QString name = "Mom's \"big\" [day]";
    menuFRM* planner = plannerWithSunday();
    saveAs(planner, name, dialogs);
    planner->mnuManage->trigger();
    menuLists* favorites = platform::forms::loaded<menuLists>();
    ASSERT_EQ(entries(favorites), QStringList{name});
    EXPECT_TRUE(viewOf(favorites, 0).startsWith(name + "\n\n~Breakfast~\nToast\nMelon"));
    // viewOf left entry 0 current, which gives Delete its target.
    QTest::mouseClick(favorites->Command2, Qt::LeftButton);
    EXPECT_TRUE(favoriteRows().empty());
    EXPECT_TRUE(entries(favorites).isEmpty());
}

TEST_F(Favorites, WithoutFavouritesTheListIsEmptyAndNoSideWindowShows) {
    // Makes menu.dat with its empty tables beforehand, so the window meets an existing file
    // without favourites.
    menuFile();
    menuLists* favorites = platform::forms::show<menuLists>();
    EXPECT_TRUE(entries(favorites).isEmpty());
    EXPECT_FALSE(platform::forms::isLoaded<monitorFRM>());
    EXPECT_TRUE(dialogs.messages().empty());
    favorites->Command1->click();
    // Pending events are run so that the close is complete before the form and its shared
    // connection are checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(platform::forms::isLoaded<menuLists>());
    EXPECT_FALSE(dbRoutines::menuDB.isOpen());
}

TEST_F(Favorites, TheSideWindowStandsAtTheRightEdgeAndHandsTheFocusBack) {
    storeFavorite("Sunday", "Toast");
    menuLists* favorites = platform::forms::show<menuLists>();
    monitorFRM* monitor = platform::forms::loaded<monitorFRM>();
    ASSERT_TRUE(monitor);
    favorites->move(140, 90);
    // Activation goes to the side window and back, so the favourites window is activated at its
    // new place and lines the other up again.
    QApplication::setActiveWindow(monitor);
    QApplication::setActiveWindow(favorites);
    QCoreApplication::processEvents();
    const QRect frame = favorites->frameGeometry();
    // The frame counts, title bar and borders included. Left plus width is the first column beyond
    // the window, whereas QRect::right() would be one pixel less.
    EXPECT_EQ(monitor->pos(), QPoint(frame.left() + frame.width(), frame.top()));
    EXPECT_EQ(monitor->height(), frame.height());
    EXPECT_EQ(monitor->Text1->geometry(), monitor->rect());

    // Giving the text the focus must return both the active window and the keyboard focus to the
    // list.
    QApplication::setActiveWindow(monitor);
    monitor->Text1->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), favorites);
    EXPECT_EQ(QApplication::focusWidget(), favorites->List1);

    // Dragged while it is the active window, the favourites window takes its side window along.
    favorites->move(260, 150);
    QCoreApplication::processEvents();
    const QRect moved = favorites->frameGeometry();
    EXPECT_EQ(monitor->pos(), QPoint(moved.left() + moved.width(), moved.top()));
}

TEST_F(Favorites, ASaveThatCannotBeStoredIsToldAndStoresNothing) {
    menuFRM* planner = plannerWithSunday();
    // Roast is the last of the three dishes, so the refusal comes after both breakfasts. ABORT by
    // itself undoes only the failing statement; the empty table shows that the rows before it are
    // taken back as well.
    menuFile().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON Fav_Menus WHEN NEW.rec_Title = 'Roast' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    saveAs(planner, "Sunday", dialogs);
    EXPECT_TRUE(favoriteRows().empty());
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.lastMessageText().contains("could not be saved"));

    // With no open database behind the planner, the save must again end in a message, the second
    // one. The row check still works because it uses the fixture's own connection.
    planner->plannerDB.close();
    planner->plannerDB = {};
    saveAs(planner, "Monday", dialogs);
    EXPECT_EQ(dialogs.messages().size(), 2u);
    EXPECT_TRUE(favoriteRows().empty());
}
