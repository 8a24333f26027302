/*
 * Checks how the ingredient list window collects the lines of the planned dishes, moves them
 * between the candidates in List2 and the chosen lines in List1, and prints the chosen ones in two
 * columns. Some tests plan today's dishes and build the list from the planner's menu; others call
 * buildFrom with no dishes, which opens an empty window they fill themselves. A build lets events
 * run while it works, so other actions can cut in, and several tests depend on that or on queueing
 * dialog answers before a print.
 */
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "PlannerPrintFixture.h"
#include "planner/DayKey.h"
#include "planner/MenuPrintouts.h"
#include "planner/ingredientListFRM.h"

namespace {

struct ShoppingList : PlannerPrintFixture {
    void SetUp() override {
        PlannerPrintFixture::SetUp();
        storeRecipe("1", "Breads", "Toast");
        storeLine("1", "2", "slices", "bread");
        storeLine("1", "1", "tbsp", "butter");
        storeRecipe("2", "Fruit", "Melon");
        storeLine("2", "1", "", "melon");
        storeRecipe("3", "Meats", "Roast");
        storeLine("3", "2", "lb", "beef");
        storeLine("3", "1", "tbsp", "butter");
        storeRecipe("4", "Soups", "Broth");
        storeLine("4", "1", "qt", "stock");
        // Water has no lines at all, so a planned dish without ingredients is covered too.
        storeRecipe("5", "Misc", "Water");
    }

    // Today: breakfast toast and melon, dinner roast and toast, lunch broth and water.
    menuFRM* plannedDay() {
        // The rows are stored out of meal order, so that the order of the list must come from the
        // meals. The title of each row is only its number, so the ingredients cannot be found
        // through the recipe's title.
        const qint32 today = DayKey::of(QDate::currentDate());
        for (const auto& [number, meal] : std::vector<std::pair<QString, QString>>{{"4", "lunch"},
                                                                                   {"1", "breakfast"},
                                                                                   {"3", "dinner"},
                                                                                   {"2", "breakfast"},
                                                                                   {"1", "dinner"},
                                                                                   {"5", "lunch"}}) {
            storeMenuRow(today, number, "", number, meal);
        }
        return platform::forms::show<menuFRM>();
    }

    static QStringList lines(const QListWidget* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i) {
            texts << list->item(i)->text();
        }
        return texts;
    }

    // Looked up at each call, because tests unload the window and a kept pointer would dangle.
    static ingredientListFRM* picker() { return platform::forms::loaded<ingredientListFRM>(); }

    // Chosen lines survive a new build, so List1 is emptied by hand before it is filled; without
    // that, a second call in one test would print the lines of the first as well.
    PdfText printChosen(const QStringList& chosen, const QString& name) {
        ingredientListFRM::buildFrom({});
        picker()->List1->clear();
        picker()->List1->addItems(chosen);
        answerSetUp(&frmPrinterSetUp::cmdPrint_Click, out.filePath(name));
        QTest::mouseClick(picker()->Command4, Qt::LeftButton);
        return readPdf(out.filePath(name));
    }
};

}  // namespace

TEST_F(ShoppingList, CreateListTakesBreakfastDinnerLunchAndSnacksInTurnKeepingDuplicates) {
    menuFRM* planner = plannedDay();
    planner->mnuFavList->trigger();
    ASSERT_TRUE(picker() && picker()->isVisible());
    EXPECT_EQ(picker()->windowTitle(), "Ingredient List");
    // Breakfast gives bread, butter and melon; dinner gives beef and butter, then bread and butter
    // again for the toast; lunch gives stock and nothing for the water. Within a meal the stored
    // order holds, and neither amounts nor units are shown.
    EXPECT_EQ(lines(picker()->List2),
              (QStringList{"bread", "butter", "melon", "beef", "butter", "bread", "butter", "stock"}));
    EXPECT_TRUE(lines(picker()->List1).isEmpty());

    // Chosen lines survive a second build, which lists the day's lines once.
    picker()->List2->item(2)->setSelected(true);
    QTest::mouseClick(picker()->Command1, Qt::LeftButton);
    planner->mnuFavList->trigger();
    EXPECT_EQ(lines(picker()->List1), QStringList{"melon"});
    // Eight lines again: not seven, though melon was moved out, and not fifteen, as the seven left
    // over are replaced.
    EXPECT_EQ(lines(picker()->List2).size(), 8);
}

// A heading is a line without amount and unit whose text is marked with a run of dashes, with or
// without leading M's, in any case and after any blanks. Missing amounts alone do not make one, as
// "salt to taste" shows, nor do two dashes before plain words.
TEST_F(ShoppingList, SectionHeadingsOfImportedRecipesAreNoShoppingItems) {
    storeRecipe("6", "Desserts", "Tart");
    const struct {
        const char* amount;
        const char* unit;
        const char* text;
        bool listed;
    } rows[] = {
        {"", "", "MMMMM-----------------------TOPPING-----------------------", false},
        {"1", "c", "flour", true},
        {"", "", "-----TOPPING-----", false},
        {"", "", "  mmmmm---CRUST", false},
        {"2", "", "eggs", true},
        {"", "", "salt to taste", true},
        {"", "", "-- optional garnish", true},
        {"1", "", "---", true},  // an amount: a line of the recipe whatever its text
    };
    QStringList expected;
    for (const auto& row : rows) {
        storeLine("6", row.amount, row.unit, row.text);
        if (row.listed) {
            expected << row.text;
        }
    }
    storeMenuRow(DayKey::of(QDate::currentDate()), "6", "", "Tart", "snacks");
    platform::forms::show<menuFRM>()->mnuFavList->trigger();
    ASSERT_TRUE(picker() && picker()->isVisible());
    EXPECT_EQ(lines(picker()->List2), expected);
}

// Selected lines are appended to the other list in their order, so "b" comes back after "d" and
// not to its old place. Moving all lines reverses them.
TEST_F(ShoppingList, LinesMoveSelectedOrAllAndBack) {
    ingredientListFRM::buildFrom({});
    ingredientListFRM* window = picker();
    window->List2->addItems({"a", "b", "c", "d"});
    window->List2->item(1)->setSelected(true);
    window->List2->item(2)->setSelected(true);
    QTest::mouseClick(window->Command1, Qt::LeftButton);
    EXPECT_EQ(lines(window->List1), (QStringList{"b", "c"}));
    EXPECT_EQ(lines(window->List2), (QStringList{"a", "d"}));

    window->List1->item(0)->setSelected(true);
    window->List1_DblClick();
    EXPECT_EQ(lines(window->List1), QStringList{"c"});
    EXPECT_EQ(lines(window->List2), (QStringList{"a", "d", "b"}));

    window->List1->clear();
    window->List2->clear();
    window->List2->addItems({"a", "b", "c"});
    QTest::mouseClick(window->Command3, Qt::LeftButton);
    EXPECT_EQ(lines(window->List1), (QStringList{"c", "b", "a"}));
    EXPECT_TRUE(lines(window->List2).isEmpty());
}

TEST_F(ShoppingList, TabGoesFromTheCandidatesDownTheButtonsToTheChosenLines) {
    ingredientListFRM::buildFrom({});
    ingredientListFRM* window = picker();
    // Keyboard focus belongs to the active window, so without this focusWidget() might not be in
    // the window at all.
    QApplication::setActiveWindow(window);
    window->List2->setFocus();
    std::vector<QWidget*> visited;
    // The focus is noted before each Tab. Six stops and a seventh note show that the round closes
    // at List2 again, and that the lists do not swallow the key.
    for (int i = 0; i < 7; ++i) {
        visited.push_back(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(visited,
              (std::vector<QWidget*>{window->List2, window->Command1, window->Command2, window->Command3,
                                     window->Command4, window->List1, window->List2}));
}

// A zero timer fires as soon as the running build lets events through, which puts each
// interruption in the middle of it. The object given to the timer cancels the call if it is
// destroyed first.
TEST_F(ShoppingList, ANewBuildOrAClosedWindowDuringABuildEndsItWithoutMixingOrCrashing) {
    menuFRM* planner = plannedDay();
    // A second Create List as soon as the first lets events run: the second build's lines only.
    QTimer::singleShot(0, planner, [planner] { planner->mnuFavList->trigger(); });
    planner->mnuFavList->trigger();
    // A mixture of both builds would show more than the day's eight lines.
    EXPECT_EQ(lines(picker()->List2).size(), 8);

    // The planner closed during the build: the build goes on from the dishes it took.
    QTimer::singleShot(0, planner, [] { platform::forms::unload<menuFRM>(); });
    planner->mnuFavList->trigger();
    EXPECT_FALSE(platform::forms::isLoaded<menuFRM>());
    EXPECT_EQ(lines(picker()->List2).size(), 8);

    // The picker closed during the build: the build stops.
    planner = platform::forms::show<menuFRM>();
    QTimer::singleShot(0, picker(), [] { platform::forms::unload<ingredientListFRM>(); });
    planner->mnuFavList->trigger();
    EXPECT_FALSE(platform::forms::isLoaded<ingredientListFRM>());
}

// Chosen lines fill rows from left to right: flour and sugar share the first row, eggs starts the
// second.
TEST_F(ShoppingList, RowsPrintAtTwoAndFourInchesHeadingFirst) {
    const PdfText pdf = printChosen({"flour", "sugar", "eggs"}, "three.pdf");
    EXPECT_EQ(pdf.pages, 1);
    const PdfWord heading = pdf.word("My");
    EXPECT_NEAR(heading.left, 2.0, kTolerance);
    const PdfWord flour = pdf.word("flour"), sugar = pdf.word("sugar"), eggs = pdf.word("eggs");
    EXPECT_NEAR(flour.left, 2.0, kTolerance);
    EXPECT_NEAR(sugar.left, 4.0, kTolerance);
    EXPECT_NEAR(flour.top, sugar.top, kTolerance);
    EXPECT_NEAR(eggs.left, 2.0, kTolerance);
    EXPECT_GT(eggs.top, flour.bottom - kTolerance);
    EXPECT_GT(flour.top, heading.bottom);

    const PdfText empty = printChosen({}, "empty.pdf");
    EXPECT_EQ(empty.pages, 1);
    // An empty list still prints its page, with the three words of the heading.
    EXPECT_EQ(empty.words.size(), 3u);
}

TEST_F(ShoppingList, ALongListGoesOnOnANewPageAndAWideLineWrapsInItsColumn) {
    QStringList chosen;
    for (int i = 1; i <= 150; ++i) {
        chosen << QStringLiteral("item%1").arg(i);
    }
    // Index 10 is even, so the line falls into the left column, which ends at 3.9 inches. Its row
    // partner item12 stays on the right, and item13 opens the next row.
    chosen[10] = "a very long ingredient line that cannot possibly fit into the left column of the list";
    const PdfText pdf = printChosen(chosen, "long.pdf");
    ASSERT_EQ(pdf.pages, 2);
    expectOnPages(pdf);
    // Item 150 has index 149, which is odd, so it stands in the right column.
    EXPECT_NEAR(pdf.word("item150").left, 4.0, kTolerance);
    EXPECT_EQ(pdf.word("item150").page, 2);
    for (const char* word : {"very", "cannot", "column", "list"}) {
        EXPECT_LT(pdf.word(word).right, 3.9 + kTolerance) << word;
        EXPECT_GT(pdf.word(word).left, 2.0 - kTolerance) << word;
    }
    EXPECT_GT(pdf.word("item13").top, pdf.word("list").bottom - kTolerance) << "the next row starts below";
}

TEST_F(ShoppingList, PrintAllAfterThePreviewPrintsTheListAsItWasWhenPrintWasPressed) {
    ingredientListFRM::buildFrom({});
    QStringList chosen;
    for (int i = 1; i <= 150; ++i) {
        chosen << QStringLiteral("item%1").arg(i);
    }
    picker()->List1->addItems(chosen);
    int previewPages = 0;
    // The line is added while the preview is shown. Printing must ignore it, which leaves 150
    // one-word lines and the three words of the heading.
    answerPreviewThenPrintAll(out.filePath("list.pdf"), &previewPages,
                              [] { picker()->List1->addItem("changed"); });
    picker()->createShoppingList();
    const PdfText pdf = readPdf(out.filePath("list.pdf"));
    EXPECT_EQ(pdf.pages, previewPages);
    EXPECT_EQ(pdf.words.size(), 3u + 150u);
}
