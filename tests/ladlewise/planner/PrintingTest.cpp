/*
 * Prints the planner's day and range menus to PDF files and checks the words, pages and positions
 * read back from them. A test stores rows in the menu file, opens the planner or the range window
 * with the fixture's helpers, queues answers for the printer set-up dialog and then starts the
 * printing. The order matters: rows have to be stored before their day is picked or printed, and
 * answers queued before the print call, because that call runs the modal dialog before it returns.
 * The last test goes through planning, saving, shopping, printing and purging in one run.
 */
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>

#include "PlannerPrintFixture.h"
#include "planner/DayKey.h"
#include "planner/ingredientListFRM.h"
#include "planner/purgeFRM.h"
#include "planner/rangeMenuPrnt.h"
#include "platform/calendar/CalendarDriver.h"

namespace {

struct MenuPrinting : PlannerPrintFixture {
    // Picking the day loads its stored dishes into the meal lists, so a test stores its rows
    // before calling this.
    menuFRM* plannerOn(const QDate& day) {
        menuFRM* planner = platform::forms::show<menuFRM>();
        CalendarDriver::clickDay(planner->Calendar1, day);
        return planner;
    }

    // Goes through the planner's own menu item, so the planner is loaded as well and reads today's
    // dishes on the way. The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    rangeMenuPrnt* rangeWindow(const QDate& first, const QDate& last) {
        platform::forms::show<menuFRM>()->mnuRange->trigger();
        rangeMenuPrnt* range = platform::forms::loaded<rangeMenuPrnt>();
        EXPECT_TRUE(range && range->isVisible());
        CalendarDriver::clickDay(range->Calendar1, first);
        CalendarDriver::clickDay(range->Calendar2, last);
        return range;
    }

    // The words of a page in reading order: line by line from the top, each line from the left.
    static QStringList wordsOn(const PdfText& pdf, int page) {
        std::vector<PdfWord> words = pdf.onPage(page);
        // Tops that differ by no more than kTolerance count as one line and are ordered by their
        // left edge. With 0.05, words at 2.00 and 2.03 share a line, while words at 2.00 and 2.20
        // do not.
        std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
            return std::abs(a.top - b.top) > kTolerance ? a.top < b.top : a.left < b.left;
        });
        QStringList texts;
        for (const PdfWord& w : words) {
            texts << w.text;
        }
        return texts;
    }
};

}  // namespace

// Lunch and dinner have no dishes here and their headings must be missing, unlike in the range
// printout, which keeps all four headings. The categories stored with the rows must not be printed
// either.
TEST_F(MenuPrinting, TheDaysMenuPrintsItsMealsWithDishesOnly) {
    storeMenuRow(20240301, "1", "Breads", "Toast", "breakfast");
    storeMenuRow(20240301, "2", "Fruit", "Melon", "breakfast");
    storeMenuRow(20240301, "3", "Sweets", "Fudge", "snacks");
    menuFRM* planner = plannerOn(QDate(2024, 3, 1));
    answerSetUp(&frmPrinterSetUp::cmdPrint_Click, out.filePath("day.pdf"));
    planner->mnupCurrent->trigger();
    const PdfText pdf = readPdf(out.filePath("day.pdf"));
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_EQ(wordsOn(pdf, 1), (QStringList{"Menu", "Breakfast", "Toast", "Melon", "Snacks", "Fudge"}));
    // The title stands at 1.0 inch; headings and dishes share one column at 2.2 inches.
    EXPECT_NEAR(pdf.word("Menu").left, 1.0, kTolerance);
    for (const char* word : {"Breakfast", "Toast", "Melon", "Snacks", "Fudge"}) {
        EXPECT_NEAR(pdf.word(word).left, 2.2, kTolerance) << word;
    }
    EXPECT_GT(pdf.word("Fudge").top, pdf.word("Snacks").bottom - kTolerance);
}

// The same 70 dishes go through both printouts, since each has to break its own pages. Every dish
// is a single word, so the last one can be looked up as "dish70".
TEST_F(MenuPrinting, ADayTooLongForAPageGoesOnOnTheNext) {
    for (int i = 1; i <= 70; ++i) {
        storeMenuRow(20240301, "1", "Misc", QStringLiteral("dish%1").arg(i), "dinner");
    }
    menuFRM* planner = plannerOn(QDate(2024, 3, 1));
    answerSetUp(&frmPrinterSetUp::cmdPrint_Click, out.filePath("long.pdf"));
    planner->CurMenuForPrint();
    const PdfText pdf = readPdf(out.filePath("long.pdf"));
    EXPECT_EQ(pdf.pages, 2);
    EXPECT_EQ(pdf.word("dish70").page, 2);
    expectOnPages(pdf);

    // The first printing used up its queued answers, so the second one needs its own and a
    // different file.
    answerSetUp(&frmPrinterSetUp::cmdPrint_Click, out.filePath("range.pdf"));
    rangeWindow(QDate(2024, 3, 1), QDate(2024, 3, 1))->Command1_Click();
    const PdfText range = readPdf(out.filePath("range.pdf"));
    EXPECT_EQ(range.pages, 2);
    // Snacks is the last heading of a day, after all 70 dinner dishes, so finding it on page 2
    // shows that the headings move on with the text.
    EXPECT_EQ(range.word("Snacks").page, 2);
    expectOnPages(range);
}

// Six dates are stored. 29 February and 6 March lie just outside the range and must not appear,
// and 2 March has no rows and so gets no page, which leaves the 1st, 3rd, 4th and 5th: four pages.
// The row with "LUNCH" checks that the meal word is matched in any case, and the dish with an
// empty title must print no word.
TEST_F(MenuPrinting, ARangePrintsEveryPlannedDayOnAPageOfItsOwn) {
    storeMenuRow(20240229, "1", "Misc", "Early", "lunch");
    storeMenuRow(20240301, "1", "Misc", "Porridge", "breakfast");
    storeMenuRow(20240301, "2", "Misc", "Salad", "LUNCH");
    storeMenuRow(20240303, "3", "Misc", "Stew", "dinner");
    storeMenuRow(20240304, "4", "Misc", "Tea", "elevenses");
    storeMenuRow(20240305, "5", "Misc", "", "breakfast");
    storeMenuRow(20240305, "6", "Misc", "Fudge", "snacks");
    storeMenuRow(20240306, "7", "Misc", "Late", "lunch");
    rangeMenuPrnt* range = rangeWindow(QDate(2024, 3, 1), QDate(2024, 3, 5));
    EXPECT_EQ(range->rangeBegin, 20240301);
    EXPECT_EQ(range->rangeEnd, 20240305);
    answerSetUp(&frmPrinterSetUp::cmdPrint_Click, out.filePath("range.pdf"));
    QTest::mouseClick(range->Command1, Qt::LeftButton);
    const PdfText pdf = readPdf(out.filePath("range.pdf"));
    // An ASSERT, because the checks below look words up on pages 2 to 4.
    ASSERT_EQ(pdf.pages, 4);
    EXPECT_EQ(wordsOn(pdf, 1), (QStringList{"Menu:", "20240301", "Breakfast", "Porridge", "Lunch", "Salad",
                                            "Dinner", "Snacks"}));
    EXPECT_EQ(wordsOn(pdf, 2),
              (QStringList{"Menu:", "20240303", "Breakfast", "Lunch", "Dinner", "Stew", "Snacks"}));
    // A day planned only with another meal word has its page, with the header alone.
    EXPECT_EQ(wordsOn(pdf, 3), (QStringList{"Menu:", "20240304"}));
    EXPECT_EQ(wordsOn(pdf, 4),
              (QStringList{"Menu:", "20240305", "Breakfast", "Lunch", "Dinner", "Snacks", "Fudge"}));
    EXPECT_NEAR(pdf.word("Menu:", 2).left, 1.0, kTolerance);
    EXPECT_NEAR(pdf.word("Dinner", 2).left, 1.1, kTolerance);
    EXPECT_NEAR(pdf.word("Stew").left, 2.2, kTolerance);
    // A meal without dishes keeps an empty line under its heading.
    const double line = pdf.word("Stew").top - pdf.word("Dinner", 2).top;
    // Stew and its heading are one line apart. Breakfast is empty on that day, so from its heading
    // to the next there should be about two lines, the heading's own and the blank one; 1.5 lines
    // tells this from a single step.
    EXPECT_GT(pdf.word("Lunch", 2).top - pdf.word("Breakfast", 2).top, 1.5 * line);
    // Events run first, so that a close left to the event loop is finished before the check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(platform::forms::isLoaded<rangeMenuPrnt>()) << "printing closes the window";
}

// The preview and the printing after it must use one reading of the data. The range ends on 4
// March, which is empty at the start; a dish is stored there while the preview is shown, and a
// second reading would give a fourth page.
TEST_F(MenuPrinting, PrintAllAfterThePreviewPrintsThePreviewsPagesFromWhatWasReadAtTheStart) {
    for (int day = 1; day <= 3; ++day) {
        // Day keys are numbers in the form yyyymmdd, so 20240300 + 1 is 1 March 2024.
        storeMenuRow(20240300 + day, "1", "Misc", QStringLiteral("Dish%1").arg(day), "dinner");
    }
    rangeMenuPrnt* range = rangeWindow(QDate(2024, 3, 1), QDate(2024, 3, 4));
    int previewPages = 0;
    answerPreviewThenPrintAll(out.filePath("again.pdf"), &previewPages,
                              [this] { storeMenuRow(20240304, "1", "Misc", "Added", "dinner"); });
    range->Command1_Click();
    const PdfText pdf = readPdf(out.filePath("again.pdf"));
    EXPECT_EQ(previewPages, 3);
    EXPECT_EQ(pdf.pages, 3);
    EXPECT_EQ(pdf.word("Dish3").page, 3);
    for (const PdfWord& w : pdf.words) {
        EXPECT_NE(w.text, "Added");
    }

    menuFRM* planner = plannerOn(QDate(2024, 3, 2));
    // The same check for a single day: its dinner list is emptied during the preview, and Dish2
    // must still be printed.
    answerPreviewThenPrintAll(out.filePath("day.pdf"), &previewPages,
                              [planner] { planner->ListView3->clear(); });
    planner->CurMenuForPrint();
    EXPECT_EQ(previewPages, 1);
    EXPECT_EQ(wordsOn(readPdf(out.filePath("day.pdf")), 1), (QStringList{"Menu", "Dinner", "Dish2"}));
}

// The planner meets the missing table first, when it loads today's dishes, and the range window
// meets it again on printing. No answer is queued for the set-up dialog, because the click should
// end in a message.
TEST_F(MenuPrinting, AFileThatCannotBeReadIsToldAndNothingPrinted) {
    menuFile().execute("DROP TABLE rec_Menus");
    rangeMenuPrnt* range = rangeWindow(QDate(2024, 3, 1), QDate(2024, 3, 4));
    range->Command1_Click();
    ASSERT_EQ(dialogs.records().size(), 2u) << "the planner's message at load, then this one";
    EXPECT_EQ(dialogs.records().back().kind, platform::ScriptedDialogs::Kind::Message);
    EXPECT_TRUE(dialogs.lastMessageText().contains("Nothing was printed"));
    // A close still waiting in the event loop would take effect here, so the check proves that the
    // window really stays open.
    QCoreApplication::processEvents();
    EXPECT_TRUE(platform::forms::isLoaded<rangeMenuPrnt>());
}

TEST_F(MenuPrinting, TheRangeWindowStartsOnTodayWithDoneFirstInTheFocusOrder) {
    platform::forms::show<menuFRM>()->mnuRange->trigger();
    rangeMenuPrnt* range = platform::forms::loaded<rangeMenuPrnt>();
    ASSERT_TRUE(range);
    EXPECT_EQ(range->windowTitle(), "Print Menu's");
    EXPECT_EQ(range->rangeBegin, DayKey::of(QDate::currentDate()));
    EXPECT_EQ(range->rangeEnd, range->rangeBegin);
    EXPECT_EQ(range->Command2->nextInFocusChain(), range->Command1);
    QWidget* next = range->Command1->nextInFocusChain();
    // The calendar may hand the focus to a widget inside it, so a descendant counts as well.
    EXPECT_TRUE(next == range->Calendar2 || range->Calendar2->isAncestorOf(next));
    EXPECT_TRUE(range->Label1->font().bold());
    QTest::mouseClick(range->Command2, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(platform::forms::isLoaded<rangeMenuPrnt>());
}

// Each step works on what the earlier ones left behind, so their order cannot be changed: the
// dishes planned first are saved as a favourite, shopped for and printed, and must outlive the
// purge.
TEST_F(MenuPrinting, AUserPlansADaySavesItShopsPrintsTheWeekAndPurgesLastMonth) {
    storeRecipe("1", "Breads", "Toast");
    storeLine("1", "2", "slices", "bread");
    storeRecipe("2", "Meats", "Roast");
    storeLine("2", "1", "lb", "beef");
    const QDate today = QDate::currentDate();
    // Year and month both come from the shifted date, so January leads to December of the year
    // before. Taking day 1 also avoids the clamping of addMonths: 31 March 2025 less a month is 28
    // February, and this gives 1 February.
    const QDate lastMonth(today.addMonths(-1).year(), today.addMonths(-1).month(), 1);
    storeMenuRow(DayKey::of(lastMonth.addDays(3)), "9", "Old", "Leftovers", "dinner");

    QTest::mouseClick(w->toolbarButton(9), Qt::LeftButton);
    menuFRM* planner = platform::forms::loaded<menuFRM>();
    ASSERT_TRUE(planner);
    // No meal is chosen before this, so the first dish goes to breakfast, the planner's default;
    // the second goes to dinner.
    doubleClickRow(planner->ListView1, 0);
    choose(planner->Option3);
    doubleClickRow(planner->ListView1, 1);

    dialogs.answerInput("Weekday");
    planner->mnuAdd->trigger();

    planner->mnuFavList->trigger();
    ingredientListFRM* picker = platform::forms::loaded<ingredientListFRM>();
    ASSERT_TRUE(picker);
    // Moving all lines reverses them, so bread and beef are printed as beef and bread.
    QTest::mouseClick(picker->Command3, Qt::LeftButton);
    answerSetUp(&frmPrinterSetUp::cmdPrint_Click, out.filePath("shopping.pdf"));
    QTest::mouseClick(picker->Command4, Qt::LeftButton);
    EXPECT_EQ(wordsOn(readPdf(out.filePath("shopping.pdf")), 1),
              (QStringList{"My", "Shopping", "List", "beef", "bread"}));

    planner->mnuRange->trigger();
    rangeMenuPrnt* range = platform::forms::loaded<rangeMenuPrnt>();
    ASSERT_TRUE(range);
    // Only the last day is picked; the first stays at today, where the window starts. Of these
    // seven days today alone has dishes, hence one page.
    CalendarDriver::clickDay(range->Calendar2, today.addDays(6));
    answerSetUp(&frmPrinterSetUp::cmdPrint_Click, out.filePath("week.pdf"));
    QTest::mouseClick(range->Command1, Qt::LeftButton);
    const PdfText week = readPdf(out.filePath("week.pdf"));
    EXPECT_EQ(week.pages, 1);
    EXPECT_EQ(week.word("Toast").page, 1);
    EXPECT_EQ(week.word("Roast").page, 1);

    planner->mnuPurge->trigger();
    purgeFRM* purge = platform::forms::loaded<purgeFRM>();
    ASSERT_TRUE(purge);
    CalendarDriver::clickDay(purge->Calendar1, lastMonth);
    // The first day plus the month's length less one is its last day: 1 February 2025 plus 27 is
    // 28 February.
    CalendarDriver::clickDay(purge->Calendar2, lastMonth.addDays(lastMonth.daysInMonth() - 1));
    dialogs.answerMessage(platform::MsgResult::Yes);
    QTest::mouseClick(purge->Command1, Qt::LeftButton);
    EXPECT_EQ(dialogs.lastMessageText(), "The selected range of menus have been purged.");
    const std::vector<QStringList> left = menuRows();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0][3], "Toast");
    EXPECT_EQ(left[1][3], "Roast");
    qint64 favorites = 0;
    menuFile().readRows("SELECT COUNT(*) FROM Fav_Menus WHERE fav_name = 'Weekday'", {},
                        [&](const platform::dao::RowReader& row) {
                            favorites = row.value(0).toLongLong();
                            return true;
                        });
    // Two dishes were saved under this name, and purging menus must leave favourites alone.
    EXPECT_EQ(favorites, 2);
}
