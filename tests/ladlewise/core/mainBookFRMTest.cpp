/*
 * Drives the main window of the recipe program with real clicks and triggered actions, then checks
 * the widgets, the messages shown and the rows stored. The window comes from platform::forms,
 * while the book sits behind it in the globals of dbRoutines, so a test can change the data
 * directly and read the result from the window, or the other way round. Messages go to a
 * ScriptedDialogs object, which has to exist, with its answers queued, before the click that
 * raises them. Tests with several cases load a new window in each pass.
 */
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "ProgramFixture.h"
#include "core/mainBookFRM.h"
#include "testsupport/ScriptedDialogs.h"

using platform::MsgResult;
using platform::ScriptedDialogs;
using platform::twipsRect;

namespace {

// Stands in for the desktop's browser: records the pages the program asks to show.
class PageRecorder : public QObject {
    Q_OBJECT
public:
    // Keeps the pages in the order they were asked for. The help test also uses the size: a click
    // that opens nothing leaves it unchanged.
    QList<QUrl> opened;
public slots:
    // This has to be a slot, because QDesktopServices::setUrlHandler takes the method by name and
    // calls it through Qt's meta-object system. That is also why the class needs Q_OBJECT and the
    // .moc include at the end of the file.
    void open(const QUrl& url) { opened << url; }
};

// The helpers are static and keep nothing between calls. The state they work on is in
// platform::forms and dbRoutines.
struct MainBookTest : ProgramFixture {
    // Gives the loaded window, or builds one if there is none. Calling it again after the windows
    // were unloaded is therefore how a test starts the program a second time.
    static mainBookFRM* load() { return platform::forms::instance<mainBookFRM>(); }

    static QStringList items(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts << list->item(i)->text();
        }
        return texts;
    }
    // Reads the entries of the drop-down, not the edit field, so text typed into an editable box
    // does not appear in the result.
    static QStringList items(const QComboBox* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i) {
            texts << box->itemText(i);
        }
        return texts;
    }

    // A recipe "Roast" with two lines in Meats, chosen as the current set.
    static void chooseMeatsWithOneRecipe(mainBookFRM* w) {
        // Both rows carry ID_Number '1', which ties the ingredient to its recipe. The delete test
        // relies on this when it expects DB_Ingr to be empty as well.
        dbRoutines::recipeDB.execute(
            QStringLiteral("INSERT INTO DB_Dir (ID_Number, Category, Title) VALUES ('1', 'Meats', 'Roast')"));
        dbRoutines::recipeDB.execute(
            QStringLiteral("INSERT INTO DB_Ingr (ID_Number, Ingredients) VALUES ('1', 'beef')"));
        // Opened after the inserts so that the new recipe is part of the set.
        dbRoutines::recipeSetRS = dbRoutines::recipeDB.openRecordset(
            QStringLiteral("SELECT * FROM DB_Dir WHERE Category = ?"), {QStringLiteral("Meats")});
        // The delete button is disabled until this call, and a mouse click on a disabled button
        // has no effect.
        w->makeEmAllEnabled();
    }
};

}  // namespace

TEST_F(MainBookTest, TheWindowIsLaidOutAsDesigned) {
    mainBookFRM* w = load();
    w->show();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Ladlewise"));
    // Positions and sizes are in twips, 1440 to the inch. At 96 dots per inch 15 twips make a
    // pixel, so 9255 by 6210 would come to 617 by 414.
    EXPECT_EQ(w->centralWidget()->size(), twipsRect(0, 0, 9255, 6210).size());
    // With equal minimum and maximum sizes the user cannot resize the window.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);

    const struct {
        QWidget* control;
        // Null means that no text is compared for this control. An empty string is a real
        // expectation: the control must show nothing.
        const char* caption;
        int left, top, width, height;
    } controls[] = {
        {w->Label2, "Categories", 120, 600, 855, 255},
        {w->List1, nullptr, 120, 840, 1815, 1980},
        {w->Label1, "Title", 2160, 600, 2415, 255},
        {w->Text1, "", 2160, 840, 3375, 285},
        {w->Label3, "Author/Creator", 5640, 600, 1695, 255},
        {w->Text3, "", 5640, 840, 3495, 285},
        {w->Label6, "Total Recipes:", 7560, 600, 1035, 195},
        {w->Label4, "Ingredients", 2160, 1200, 1695, 255},
        {w->FG1, nullptr, 2160, 1440, 3375, 4095},
        {w->T1, "", 3120, 1680, 975, 285},
        {w->Label11, "Category", 6840, 1200, 855, 255},
        {w->Text5, "", 6840, 1410, 2295, 285},
        {w->Label5, "Instructions", 5640, 1560, 975, 255},
        {w->Text2, "", 5640, 1800, 3540, 3735},
        {w->Image1, nullptr, 240, 2880, 1575, 1455},
        {w->Command6, "New", 240, 4440, 735, 375},
        {w->Command7, "Get Pic", 1080, 4440, 735, 375},
        {w->Command1, "Add", 240, 4920, 735, 375},
        {w->Command3, "Update", 1080, 4920, 735, 375},
        {w->Label8, "Rating", 120, 5520, 465, 195},
        {w->Combo1, "1", 120, 5760, 735, 315},
        {w->Label9, "Difficulty", 1080, 5520, 600, 195},
        {w->Combo2, "Easy", 1080, 5760, 1095, 315},
        {w->Command4, "<<Previous Recipe", 3240, 5640, 1815, 495},
        {w->Command5, "Next Recipe  >>", 5280, 5640, 1815, 495},
        {w->Label10, "Servings:", 7320, 5760, 975, 255},
        {w->Text6, "1", 8040, 5760, 1095, 285},
    };
    for (const auto& c : controls) {
        const QString name = c.control->objectName();
        // Converted by the same twipsRect function as the window size, so the table can hold the
        // design values and stay independent of the screen's resolution.
        const QRect designed = twipsRect(c.left, c.top, c.width, c.height);
        if (qobject_cast<QLabel*>(c.control) != nullptr) {
            // A caption keeps its place and grows to the right where the face needs more room.
            EXPECT_EQ(c.control->pos(), designed.topLeft()) << name.toStdString();
            EXPECT_EQ(c.control->height(), designed.height()) << name.toStdString();
            EXPECT_GE(c.control->width(), designed.width()) << name.toStdString();
        } else {
            EXPECT_EQ(c.control->geometry(), designed) << name.toStdString();
        }
        if (!c.caption) {
            continue;
        }
        QString shown;
        // The type of the control decides how its text is read. For a type without a branch here
        // shown stays empty, so a new kind of control with a caption needs a branch of its own.
        if (auto* l = qobject_cast<QLabel*>(c.control)) {
            shown = l->text();
        } else if (auto* b = qobject_cast<QPushButton*>(c.control)) {
            shown = b->text();
        } else if (auto* e = qobject_cast<QLineEdit*>(c.control)) {
            shown = e->text();
        } else if (auto* box = qobject_cast<QComboBox*>(c.control)) {
            shown = box->currentText();
        } else if (auto* t = qobject_cast<QPlainTextEdit*>(c.control)) {
            shown = t->toPlainText();
        }
        EXPECT_EQ(shown, QString::fromLatin1(c.caption)) << name.toStdString();
    }
    EXPECT_EQ(w->Label7->text(), QStringLiteral("0"));
    // Only the top left corner is compared, so the zero width and height given to twipsRect play
    // no part.
    EXPECT_EQ(w->Label7->pos(), twipsRect(9000, 600, 0, 0).topLeft());
    EXPECT_TRUE(w->Command4->font().bold());
    EXPECT_TRUE(w->Command5->font().bold());
    // This needs the show() at the top of the test. A child of a window that is not shown reports
    // false whatever its own state is, and the check would prove nothing.
    EXPECT_FALSE(w->T1->isVisible());
    for (QWidget* hidden : std::initializer_list<QWidget*>{w->Text4, w->Text7, w->List3}) {
        EXPECT_FALSE(hidden->isVisible());
    }
    // The list is hidden but still filled, and in the same order as defaultCategories().
    EXPECT_EQ(items(w->List3), dbRoutines::defaultCategories());
    EXPECT_EQ(items(w->Combo2), (QStringList{"Easy", "Medium", "Hard"}));
    EXPECT_TRUE(w->Combo1->isEditable());
    EXPECT_TRUE(w->Combo2->isEditable());
    EXPECT_EQ(w->Text2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(MainBookTest, TabVisitsTheInputsInTheirOrder) {
    mainBookFRM* w = load();
    w->makeEmAllEnabled();
    const QWidget* expected[] = {w->List1,    w->Text1,    w->Text3,    w->Text2,    w->Combo1,
                                 w->Combo2,   w->Command1, w->Command6, w->Command3, w->Command7,
                                 w->Command4, w->Command5, w->FG1,      w->Text5,    w->Text6};
    QList<const QWidget*> order;
    // Follows Qt's focus chain, which is a ring and also contains widgets that are not expected
    // here; these are passed over. The walk ends when 15 different expected widgets have been met,
    // so each of them must be part of the chain. When an input is added, the array and the number
    // 15 have to change together.
    for (QWidget* next = w->List1; order.size() < 15; next = next->nextInFocusChain()) {
        if (std::find(std::begin(expected), std::end(expected), next) != std::end(expected) &&
            !order.contains(next)) {
            order << next;
        }
    }
    EXPECT_EQ(order, QList<const QWidget*>(std::begin(expected), std::end(expected)));
    // Tests the Tab bit alone, so the control may still take the focus from a click or from code.
    EXPECT_FALSE(w->T1->focusPolicy() & Qt::TabFocus);
}

TEST_F(MainBookTest, MenusAndToolbarAreAsDesignedAndWaitForACategory) {
    mainBookFRM* w = load();
    QStringList top;
    for (QAction* a : w->menuBar()->actions()) {
        top << a->text();
    }
    EXPECT_EQ(top, (QStringList{"File", "Tools", "Copy"}));
    const QList<QAction*> file = w->mnuFile->actions();
    // An assertion that stops the test, because the next lines index the list.
    ASSERT_EQ(file.size(), 2);
    EXPECT_TRUE(file[0]->isSeparator());
    EXPECT_EQ(file[1], w->mnuExit);
    EXPECT_EQ(w->mnuExit->text(), QStringLiteral("Exit"));
    const struct {
        // A submenu is represented by its menuAction(), the action that stands for it in the
        // parent menu. This lets submenus and plain entries share one table.
        QAction* action;
        const char* text;
    } entries[] = {{w->mnuCategory->menuAction(), "Categories"},
                   {w->mnuAdd, "Add"},
                   {w->mnuDelete, "Delete"},
                   {w->mnuExport->menuAction(), "Export"},
                   {w->mnuExportAll, "Export All"},
                   {w->mnuExportCurrent, "Export Current"},
                   {w->mnuImport, "Import"}};
    for (const auto& e : entries) {
        EXPECT_EQ(e.action->text(), QString::fromLatin1(e.text));
    }
    // No category has been chosen yet, so the menus that act on recipes are still off.
    EXPECT_FALSE(w->mnuTools->menuAction()->isEnabled());
    EXPECT_FALSE(w->mnuCopy->isEnabled());

    const struct {
        // Compared with the "tag" property of the button.
        const char* key;
        const char* toolTip;
        bool enabled;
        // Text of the one entry in the button's drop-down menu. Null means that the button must
        // have no menu at all.
        const char* dropDown;
    } buttons[] = {
        {"", "", false, nullptr},
        {"mnuExit1", "Click to Exit", true, nullptr},
        {"mnuSearch1", "Click to Search", true, nullptr},
        {"mnuDel", "Click to Delete Current Recipe", false, nullptr},
        {"mnuList", "Click to List all Recipes", true, nullptr},
        {"mnuPrint", "", false, nullptr},
        {"mnuEmail", "Click to Email this Recipe", false, "Email Setup"},
        {"mnuCalculator", "Click for conversion calculator", true, nullptr},
        {"mnuMenu", "Click to create menu and Shopping Lists", true, nullptr},
        {"mnuHelp", "Click For Help", true, "Show Tips"},
        {"mnuAbout", "Click for About", true, nullptr},
    };
    // Toolbar buttons are counted from 1, the table and ImageList1 from 0, hence index - 1. Button
    // 8, for example, belongs to row 7, the calculator.
    for (int index = 1; index <= 11; ++index) {
        const auto& b = buttons[index - 1];
        QToolButton* button = w->toolbarButton(index);
        EXPECT_EQ(button->property("tag").toString(), QString::fromLatin1(b.key)) << index;
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.toolTip)) << index;
        EXPECT_EQ(button->isEnabled(), b.enabled) << index;
        // The first button is the only one without an icon, although the image list does hold a 32
        // by 32 picture at its position.
        EXPECT_EQ(button->icon().isNull(), index == 1) << index;
        EXPECT_EQ(w->ImageList1.at(index - 1).size(), QSize(32, 32));
        if (b.dropDown) {
            ASSERT_NE(button->menu(), nullptr) << index;
            ASSERT_EQ(button->menu()->actions().size(), 1);
            EXPECT_EQ(button->menu()->actions()[0]->text(), QString::fromLatin1(b.dropDown));
        } else {
            EXPECT_EQ(button->menu(), nullptr) << index;
        }
    }
    // The controls in this list wait for a category. Those in the next list can be used from the
    // start, List1 among them, since it offers the categories to choose from.
    for (QWidget* off :
         std::initializer_list<QWidget*>{w->Text1, w->Text2, w->Text3, w->Combo1, w->Combo2, w->Command1,
                                         w->Command3, w->Command4, w->Command5, w->Command6, w->Command7}) {
        EXPECT_FALSE(off->isEnabled()) << off->objectName().toStdString();
    }
    for (QWidget* on : std::initializer_list<QWidget*>{w->List1, w->FG1, w->T1, w->Text5, w->Text6}) {
        EXPECT_TRUE(on->isEnabled()) << on->objectName().toStdString();
    }

    // Called directly, so that the test covers the switching on by itself, without a selection in
    // List1.
    w->makeEmAllEnabled();
    EXPECT_TRUE(w->mnuTools->menuAction()->isEnabled());
    EXPECT_TRUE(w->mnuCopy->isEnabled());
    // These are the buttons that the table above marks as disabled, apart from the first one,
    // which has no key and is not checked again.
    for (int index : {4, 6, 7}) {
        EXPECT_TRUE(w->toolbarButton(index)->isEnabled()) << index;
    }
}

TEST_F(MainBookTest, TheFirstStartFillsTheListsAndAReinitialisationKeepsThemWhole) {
    mainBookFRM* w = load();
    // Loading the window must leave a book file on disk.
    EXPECT_TRUE(QFileInfo::exists(bookPath()));
    EXPECT_EQ(items(w->List1),
              (QStringList{"Appetizers", "Beverages", "Breads, Rolls, & Pastries", "Desserts", "Main Dishes",
                           "Meats", "Miscellaneous", "Poultry", "Soups & Salads", "Vegetables"}));
    EXPECT_EQ(items(w->Combo1), (QStringList{"1", "2", "3", "4", "5"}));
    // The picture is there after a good start. The test for a book that cannot be opened expects
    // the opposite.
    ASSERT_NE(w->Image1->pixmap().isNull(), true);
    EXPECT_EQ(w->FG1->Cols(), 4);
    QStringList headers;
    for (int c = 0; c < 4; ++c) {
        headers << w->FG1->TextMatrix(0, c);
    }
    EXPECT_EQ(headers, (QStringList{"Cnt", "Amt.", "Msmt.", "Ingredient"}));

    // The lower-case name shows that sorting ignores case. By character code 'a' (97) comes after
    // 'V' (86), which would put abalone last instead of first.
    dbRoutines::recipeDB.execute(QStringLiteral("INSERT INTO DB_Cat (Categories) VALUES ('abalone')"));
    // Two runs show that the lists are refilled and not added to. Without clearing, Combo1 would
    // grow from 5 to 10 and then 15 entries, and List1 from 10 to 21 and then 32. The expected
    // count of 11 is the ten default categories and abalone.
    for (int run = 0; run < 2; ++run) {
        dbRoutines::recipeDB.close();
        w->initMainWindow(mainBookFRM::afterImport);
    }
    EXPECT_EQ(items(w->Combo1), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(items(w->List1).first(), QStringLiteral("abalone"));
    EXPECT_EQ(w->List1->count(), 11);
}

TEST_F(MainBookTest, ABookThatCannotBeOpenedIsToldOnceAndTheWindowStaysEmpty) {
    const struct {
        const char* what;
        QStringList damage;    // run on the book before the program starts again
        const char* password;  // the program's database password then, when another
        const char* reason;    // what the message names besides the file
    } cases[] = {
        {"another password", {}, "not the one", "Not a valid password"},
        {"no ingredient table", {"DROP TABLE DB_Ingr"}, nullptr, "DB_Ingr"},
        {"no category table", {"DROP TABLE DB_Cat"}, nullptr, "DB_Cat"},
        {"a category table without its names",
         {"DROP TABLE DB_Cat", "CREATE TABLE DB_Cat (autoincr INTEGER)", "INSERT INTO DB_Cat VALUES (1)"},
         nullptr,
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case has damaged the book or changed the password, and neither may carry
        // over into this one.
        reset();
        {
            // This first start is a good one and creates the book that is damaged next. The inner
            // block ends this ScriptedDialogs before the second one is made, so the message count
            // below belongs to the second start alone.
            ScriptedDialogs none;
            load();
        }
        for (const QString& sql : c.damage) {
            // Uses the connection that the first start left open.
            dbRoutines::recipeDB.execute(sql);
        }
        platform::forms::unloadAll();
        if (c.password) {
            // The book was created under the earlier password, so changing only the setting makes
            // the two disagree. sync() writes the change out before the second start reads it.
            settings().setValue(QStringLiteral("Options/DatabasePassword"), QString::fromUtf8(c.password));
            settings().sync();
        }

        ScriptedDialogs dialogs;
        mainBookFRM* w = load();
        // Exactly one message, even though several parts of the window depend on the book. The
        // test stops here otherwise, because the next lines read element 0.
        ASSERT_EQ(dialogs.messages().size(), 1u);
        EXPECT_EQ(dialogs.messages()[0].title, QStringLiteral("Ladlewise"));
        EXPECT_TRUE(dialogs.messages()[0].text.contains(QStringLiteral("could not be opened")));
        EXPECT_TRUE(dialogs.messages()[0].text.contains(QString::fromUtf8(c.reason)))
            << dialogs.messages()[0].text.toStdString();
        EXPECT_TRUE(dialogs.messages()[0].text.contains(bookPath()));
        // In the table cases the file is still a valid database with the right password, so the
        // trouble shows only when its tables are used. The connection must end up closed all the
        // same.
        EXPECT_FALSE(dbRoutines::recipeDB.isOpen());
        EXPECT_EQ(w->List1->count(), 0);
        EXPECT_EQ(w->Combo1->count(), 0);
        EXPECT_TRUE(w->Image1->pixmap().isNull());
    }
}

TEST_F(MainBookTest, EveryWayOfClosingClosesTheBookAndUnloadsTheWindows) {
    const struct {
        const char* way;
        std::function<void(mainBookFRM*)> close;
    } ways[] = {
        {"File > Exit", [](mainBookFRM* w) { w->mnuExit->trigger(); }},
        {"toolbar button 2", [](mainBookFRM* w) { QTest::mouseClick(w->toolbarButton(2), Qt::LeftButton); }},
        {"close box", [](mainBookFRM* w) { w->close(); }},
    };
    for (const auto& way : ways) {
        // The pass before has unloaded the window, so this builds a new one.
        mainBookFRM* w = load();
        w->show();
        // A bare QWidget loaded as a second form stands for any other open window. It shows that
        // closing the main window unloads the others too.
        QWidget* other = platform::forms::instance<QWidget>();
        ASSERT_TRUE(dbRoutines::recipeDB.isOpen());
        way.close(w);
        // Lets events that were posted during closing run before the state is looked at.
        QApplication::processEvents();
        EXPECT_FALSE(dbRoutines::recipeDB.isOpen()) << way.way;
        EXPECT_FALSE(dbRoutines::ingredientRS.isOpen()) << way.way;
        EXPECT_FALSE(platform::forms::isLoaded<mainBookFRM>()) << way.way;
        EXPECT_FALSE(platform::forms::isLoaded<QWidget>()) << way.way;
        Q_UNUSED(other);
    }
}

TEST_F(MainBookTest, DeletingAsksFirstAndTellsWhatHappened) {
    mainBookFRM* w = load();
    chooseMeatsWithOneRecipe(w);
    // Counts the rows of the table through a new recordset, not through recipeSetRS, so the number
    // reflects the book and not the window's current set.
    const auto recipes = [] {
        return dbRoutines::recipeDB.openTable(QStringLiteral("DB_Dir")).recordCount();
    };
    ScriptedDialogs dialogs;

    // The answer is queued first, because the question is raised and answered while mouseClick is
    // still running.
    dialogs.answerMessage(MsgResult::No);
    QTest::mouseClick(w->toolbarButton(4), Qt::LeftButton);
    // Element 0 is the question and element 1 the outcome.
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[0].text,
              QStringLiteral("You are about to delete this recipe.  Do you wish\nto continue?"));
    EXPECT_EQ(dialogs.messages()[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(dialogs.messages()[1].text, QStringLiteral("The recipe has not been deleted."));
    EXPECT_EQ(recipes(), 1);

    // Drops the messages of the previous round, so that positions 0 and 1 refer to the next click
    // again.
    dialogs.clear();
    dialogs.answerMessage(MsgResult::Yes);
    QTest::mouseClick(w->toolbarButton(4), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_EQ(dialogs.messages()[1].text, QStringLiteral("The recipe has been deleted"));
    EXPECT_EQ(dialogs.messages()[1].title, QStringLiteral("Ladlewise"));
    EXPECT_EQ(recipes(), 0);
    // The ingredient must go together with its recipe, or it would stay behind without an owner.
    EXPECT_EQ(dbRoutines::recipeDB.openTable(QStringLiteral("DB_Ingr")).recordCount(), 0);
    EXPECT_EQ(w->Label7->text(), QStringLiteral("0"));

    // In the third round no recipe is left. The question still comes, but the outcome must not
    // claim a deletion; its exact wording is left open.
    dialogs.clear();
    dialogs.answerMessage(MsgResult::Yes);
    QTest::mouseClick(w->toolbarButton(4), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages().size(), 2u);
    EXPECT_NE(dialogs.messages()[1].text, QStringLiteral("The recipe has been deleted"));
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST_F(MainBookTest, HelpOpensTheInstalledHelpAndSaysNothingWhenItIsMissing) {
    PageRecorder browser;
    // The handler is set for the whole process and points to a local object, so it is removed at
    // the end of the test, before browser is destroyed.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &browser, "open");
    mainBookFRM* w = load();
    ScriptedDialogs dialogs;
    QTest::mouseClick(w->toolbarButton(10), Qt::LeftButton);
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0].toLocalFile(), ProgramFolder::file(QStringLiteral("help/index.html")));
    // Opening the right path is not enough: the page must also exist and have content.
    EXPECT_TRUE(QFileInfo(browser.opened[0].toLocalFile()).size() > 0);

    // With the help folder gone, the second click must neither ask for a page, so the count stays
    // at 1, nor show a dialog.
    QDir(ProgramFolder::file(QStringLiteral("help"))).removeRecursively();
    QTest::mouseClick(w->toolbarButton(10), Qt::LeftButton);
    EXPECT_EQ(browser.opened.size(), 1);
    EXPECT_TRUE(dialogs.records().empty());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

#include "mainBookFRMTest.moc"
