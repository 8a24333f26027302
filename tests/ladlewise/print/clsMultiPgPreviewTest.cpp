// The engine's text helpers and the members whose effect shows in its state or on a preview page.

#include <QImage>
#include <functional>

#include "forms/VbError.h"

#include "PrintFixture.h"
#include "print/clsMultiPgPreview.h"
#include "printer/SystemPrinter.h"

namespace {

// One row of a text table; both strings are read as UTF-8, and the input is repeated in the
// message when a row fails.
struct TextCase {
    const char* input;
    const char* expected;
};

// A capital follows a blank, a hyphen, an apostrophe or a leading "mc", and other letters are
// lowered, as in JOHN to John. "mac" gets no second capital, leading blanks go and a trailing one
// stays.
TEST(EngineText, GetFormalCase) {
    const TextCase cases[] = {
        {"mcdonald", "McDonald"},
        {"o'brien", "O'Brien"},
        {"smith-jones", "Smith-Jones"},
        {"JOHN q. public", "John Q. Public"},
        {"old macdonald", "Old Macdonald"},
        {"  ann lee", "Ann Lee"},
        {"x", "X"},
        {"", ""},
        {"dr.", "Dr."},
        {"ends with blank ", "Ends With Blank "},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(clsMultiPgPreview::GetFormalCase(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected))
            << c.input;
    }
}

// A CR LF pair becomes one blank, so two pairs give two. A lone line feed at the start is dropped,
// and where a lone CR comes before a lone LF, the CR turns into the blank and the LF vanishes: "A
// BC".
TEST(EngineText, GetRemoveCRLF) {
    const TextCase cases[] = {
        {"A\r\nB", "A B"}, {"\nB\nC", "B C"},  {"A\rB\nC", "A BC"}, {"A\nB", "A B"},
        {"A\rB", "A B"},   {"plain", "plain"}, {"\r\n\r\n", "  "},  {"", ""},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(clsMultiPgPreview::GetRemoveCRLF(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected))
            << c.input;
    }
}

// At most one quote goes from each end, each end on its own. A text that is just one quote must
// come out empty without being cut twice, and quotes inside stay.
TEST(EngineText, GetStripQuotes) {
    const TextCase cases[] = {
        {"\"quoted\"", "quoted"}, {"\"left", "left"},       {"right\"", "right"}, {"\"", ""}, {"\"\"", ""},
        {"none", "none"},         {"in\"side", "in\"side"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(clsMultiPgPreview::GetStripQuotes(QString::fromUtf8(c.input)),
                  QString::fromUtf8(c.expected))
            << c.input;
    }
}

// The moments are fixed, so the clock plays no part. The flag chooses the full or the short month,
// while the weekday is short in both. Hour 22 becomes 10 PM, hour 0 becomes 12 AM, and the day has
// no leading zero.
TEST(EngineText, PrintedDateInBothForms) {
    const QDateTime evening(QDate(2026, 12, 14), QTime(22, 41));
    EXPECT_EQ(clsMultiPgPreview::printedDateText(evening, true), "Mon. December 14, 2026 @ 10:41 PM");
    EXPECT_EQ(clsMultiPgPreview::printedDateText(evening, false), "Mon. Dec. 14, 2026 @ 10:41 PM");
    const QDateTime midnight(QDate(2027, 1, 5), QTime(0, 7));
    EXPECT_EQ(clsMultiPgPreview::printedDateText(midnight, true), "Tue. January 5, 2027 @ 12:07 AM");
}

class EngineTest : public PrintFixture {};

TEST_F(EngineTest, NewJobSetsPrinterDefaultsAndKnowsNoPageYet) {
    // The printer is first set away from the defaults, so the 1s read below can only come from the
    // new job.
    platform::SystemPrinter::instance().setOrientation(2);
    platform::SystemPrinter::instance().setCopies(4);
    clsMultiPgPreview job;
    EXPECT_TRUE(job.SendToPrinter());
    EXPECT_EQ(job.Orientation(), 1);
    EXPECT_EQ(job.ColorMode(), 2);
    EXPECT_EQ(platform::SystemPrinter::instance().orientation(), 1);
    EXPECT_EQ(job.PrintCopies(), 1);
    // Paper sizes stay 0 until pStartDoc, so layout that depends on them has to wait for it.
    EXPECT_EQ(job.GetPaperWidth(), 0);
    EXPECT_EQ(job.GetPaperHeight(), 0);
}

TEST_F(EngineTest, OrientationAndColorModeReachThePrinterAsTheyShould) {
    clsMultiPgPreview job;
    job.setSendToPrinter(false);
    job.setOrientation(2);
    job.setColorMode(1);
    EXPECT_EQ(platform::SystemPrinter::instance().orientation(), 2);
    // Orientation passes through to the printer even in preview, but colour mode is kept in the
    // job: the printer still has the 2 from the job's start.
    EXPECT_EQ(platform::SystemPrinter::instance().colorMode(), 2)
        << "colour mode in preview stays with the job";
    EXPECT_EQ(job.ColorMode(), 1);
    EXPECT_THROW(job.setColorMode(256), platform::VbError);
    // A refused value must leave the earlier one in place.
    EXPECT_EQ(job.ColorMode(), 1);
    job.pStartDoc();
    EXPECT_GT(job.GetPaperWidth(), job.GetPaperHeight()) << "landscape page";
}

TEST_F(EngineTest, DrawWidthOnPrinterAndPreview) {
    struct Case {
        int set, printer, preview;
    };
    // The printer raises anything below 1 to 1. The preview takes even widths from 2 up: 1 gives
    // 2, while 3 and 5 both give 4, as when half the width is rounded to the even neighbour and
    // doubled.
    const Case cases[] = {{0, 1, 2}, {-4, 1, 2}, {1, 1, 2}, {3, 3, 4}, {5, 5, 4}, {6, 6, 6}};
    clsMultiPgPreview job;
    for (const Case& c : cases) {
        job.setSendToPrinter(true);
        // The width is set again after every switch, because what is stored depends on the target
        // at that moment.
        job.setDrawWidth(c.set);
        EXPECT_EQ(job.DrawWidth(), c.printer) << c.set;
        job.setSendToPrinter(false);
        job.setDrawWidth(c.set);
        EXPECT_EQ(job.DrawWidth(), c.preview) << c.set;
    }
}

TEST_F(EngineTest, LineSpacesRestoreTheFontSizeAndMoveDown) {
    clsMultiPgPreview job;
    job.setSendToPrinter(false);
    job.pStartDoc();
    struct Case {
        int size;
        void (clsMultiPgPreview::*space)();
        int spaceSize;
    };
    // A half space is a line at half the font size, 12 giving 6, and a quarter space one at a
    // quarter, 12 giving 3. Neither goes below size 1, so 1 and 2 both end at 1.
    const Case cases[] = {{12, &clsMultiPgPreview::pHalfSpace, 6},
                          {1, &clsMultiPgPreview::pHalfSpace, 1},
                          {12, &clsMultiPgPreview::pQuarterSpace, 3},
                          {2, &clsMultiPgPreview::pQuarterSpace, 1}};
    for (const Case& c : cases) {
        // The expected step is measured first, at the reduced size, and the real size is set
        // afterwards, so that the call has something to restore.
        job.setFontSize(c.spaceSize);
        const double expected = job.GetTextHeight(QString());
        job.setFontSize(c.size);
        // Starts away from the margin, so the return to 0 can be seen.
        job.setCurrentX(2);
        const double y = job.CurrentY();
        (job.*c.space)();
        EXPECT_NEAR(job.CurrentY() - y, expected, 1e-9) << c.size;
        EXPECT_EQ(job.FontSize(), c.size);
        EXPECT_EQ(job.CurrentX(), 0);
    }
}

TEST_F(EngineTest, EmptyPrintMovesOnlyWhenAskedTo) {
    clsMultiPgPreview job;
    job.setSendToPrinter(false);
    job.pStartDoc();
    job.setCurrentX(1.5);
    // A position of -1 means stay where the pen is, and the true at the end holds it on the same
    // line. With no text, nothing may move.
    job.pPrint(QString(), -1, true);
    EXPECT_EQ(job.CurrentX(), 1.5);
    EXPECT_EQ(job.CurrentY(), 0);
    job.pPrint(QString(), 3, true);
    EXPECT_EQ(job.CurrentX(), 3);
    job.pMultiline(QString(), -1, -1, QString(), true, false);
    EXPECT_EQ(job.CurrentX(), 3);
    EXPECT_EQ(job.CurrentY(), 0);
    // With the fifth argument false the line is ended, so even an empty text moves down by one
    // line height.
    job.pMultiline(QString(), -1, -1, QString(), false, false);
    EXPECT_NEAR(job.CurrentY(), job.GetTextHeight(QString()), 1e-9);
}

TEST_F(EngineTest, FillersStopAtTheTargetOrThePageEdge) {
    clsMultiPgPreview job;
    job.setSendToPrinter(false);
    job.pStartDoc();
    const double width = job.GetPaperWidth();
    job.pFontName(QStringLiteral("Arial"));
    job.setForeColor(0x123456);
    // toX is where the filler should stop, and mark is the character it repeats, needed to measure
    // how far it may overshoot. The lambdas use job and width by reference, so both must outlive
    // the table.
    struct Case {
        const char* name;
        std::function<void()> fill;
        double toX;
        QString mark;
    };
    const Case cases[] = {
        {"dots to 3", [&] { job.pDots(3, 1); }, 3, QStringLiteral(".")},
        {"dots beyond the page", [&] { job.pDots(width + 5, 1); }, width, QStringLiteral(".")},
        {"spaces to the page width", [&] { job.pSpaces(-1, 0.5, false); }, width, QStringLiteral(" ")},
        {"marks beyond the page", [&] { job.pSpaces(width + 1, 0.5, true); }, width, QStringLiteral("\\")},
    };
    for (const Case& c : cases) {
        job.setCurrentY(1);
        c.fill();
        EXPECT_EQ(job.CurrentY(), 1) << c.name << ": still on the same line";
        // The backslash mark is measured in Symbol and the others in Arial, since a width from
        // another font would give wrong limits.
        job.pFontName(c.mark == QLatin1String("\\") ? QStringLiteral("Symbol") : QStringLiteral("Arial"));
        const double markWidth = job.GetTextWidth(c.mark);
        job.pFontName(QStringLiteral("Arial"));
        // As far as the target, or as far as a whole mark still fits on the page.
        EXPECT_GE(job.CurrentX(), std::min(c.toX, width - markWidth)) << c.name;
        // With a mark 0.1 wide, dots to 3 may end between 3 and 3.1, but on a page 8.5 wide a
        // filler to the edge ends between 8.4 and 8.5, never past it.
        EXPECT_LE(job.CurrentX(), std::min(c.toX + markWidth, width)) << c.name;
        EXPECT_EQ(job.FontName(), "Arial") << c.name;
        EXPECT_EQ(job.ForeColor(), 0x123456u) << c.name;
    }
}

TEST_F(EngineTest, RulesLeaveThePenAndMoveAsDescribed) {
    clsMultiPgPreview job;
    job.setSendToPrinter(false);
    job.pStartDoc();
    job.setDrawWidth(2);
    job.setCurrentY(1);
    job.pLine(0, 0, 6, true);
    // The third argument counts in hundredths of an inch here: 6 takes the pen from 1 to 1.06.
    EXPECT_NEAR(job.CurrentY(), 1.06, 1e-9);
    EXPECT_EQ(job.CurrentX(), job.GetPaperWidth());
    // The rule must put back the pen width it found.
    EXPECT_EQ(job.DrawWidth(), 2);
    job.pLine(5, 2);
    EXPECT_EQ(job.CurrentX(), job.GetPaperWidth()) << "x2 before x1 runs to the page width";
    job.pDoubleLine(0, 3, 4);
    // Carries on from 1.06, so the steps above must keep their order for this sum to hold.
    EXPECT_NEAR(job.CurrentY(), 1.15, 1e-9);
    job.setCurrentX(2);
    job.pVerticalLine(-1, -1, -1, 3);
    // Unlike the rules across the page, a vertical line and a box leave the pen where it was; a
    // circle moves it to its centre.
    EXPECT_EQ(job.CurrentX(), 2);
    EXPECT_NEAR(job.CurrentY(), 1.15, 1e-9);
    job.pBox();
    EXPECT_EQ(job.CurrentX(), 2);
    job.pCircle(3, 3, 0.5);
    EXPECT_EQ(job.CurrentX(), 3);
    EXPECT_EQ(job.CurrentY(), 3);
}

TEST_F(EngineTest, PicturesAreScaledIntoTheirBox) {
    QImage portrait(50, 100, QImage::Format_RGB32);
    portrait.fill(QColor(255, 0, 0));
    QImage landscape(100, 50, QImage::Format_RGB32);
    landscape.fill(QColor(255, 0, 0));
    struct Case {
        const char* name;
        const QImage* picture;
        double x, y, width, height;
        bool keep;
        QRectF painted;
    };
    // A kept shape is fitted into the box from its top left corner, not centred: 50 by 100 in 1.5
    // by 1.5 becomes 0.75 by 1.5. Without keeping, the box is filled, and a width of 0 is taken
    // from the height, giving 2 by 2.
    const Case cases[] = {
        {"portrait kept", &portrait, 3, 0, 1.5, 1.5, true, QRectF(3, 0, 0.75, 1.5)},
        {"landscape kept", &landscape, 3, 0, 1.5, 1.5, true, QRectF(3, 0, 1.5, 0.75)},
        {"stretched", &landscape, 1, 2, 1, 1, false, QRectF(1, 2, 1, 1)},
        {"width from height", &portrait, 1, 1, 0, 2, false, QRectF(1, 1, 2, 2)},
    };
    for (const Case& c : cases) {
        // A new job for each case, so page 0 shows just this picture and the red area is its own.
        clsMultiPgPreview job;
        job.setSendToPrinter(false);
        job.pStartDoc();
        job.setCurrentX(0.5);
        // Copies, because pPrintPicture writes to its size arguments and the table has to stay as
        // it is.
        double width = c.width;
        double height = c.height;
        bool fit = false;
        job.pPrintPicture(*c.picture, c.x, c.y, width, height, fit, c.keep);
        EXPECT_EQ(job.CurrentX(), 0.5) << c.name;
        // The document is ended before its page file is read.
        job.pEndDoc();
        const QRectF red = areaOfColor(QImage(job.previewPageFile(0)), qRgb(255, 0, 0));
        // One and a half pixels at 96 to the inch. Sizes get twice that, as both of their edges
        // can be off.
        const double pixel = 1.5 / 96;
        EXPECT_NEAR(red.left(), c.painted.left(), pixel) << c.name;
        EXPECT_NEAR(red.top(), c.painted.top(), pixel) << c.name;
        EXPECT_NEAR(red.width(), c.painted.width(), 2 * pixel) << c.name;
        EXPECT_NEAR(red.height(), c.painted.height(), 2 * pixel) << c.name;
        // A missing width comes back as the height, but the painted size does not: the kept
        // portrait still reports 1.5 although it is 0.75 wide.
        EXPECT_EQ(width, c.width == 0 ? c.height : c.width) << c.name;
    }
}

TEST_F(EngineTest, PictureSizesAreWrittenBackAndEmptyPicturesSkipped) {
    clsMultiPgPreview job;
    job.setSendToPrinter(false);
    job.pStartDoc();
    double width = 0;
    double height = 0;
    bool fit = false;
    // A null picture draws nothing and leaves the pen at 0, yet with both sizes at 0 the fit flag
    // comes back true.
    job.pPrintPicture(QImage(), 1, 1, width, height, fit, true);
    EXPECT_TRUE(fit);
    EXPECT_EQ(job.CurrentX(), 0);

    QImage square(40, 40, QImage::Format_RGB32);
    square.fill(QColor(255, 0, 0));
    // Fit is still true from the call above, and -1 for both positions leaves the placing to the
    // engine. A square on an upright page is limited by the width, so it has room to be centred
    // down the page.
    job.pPrintPicture(square, -1, -1, width, height, fit, true);
    job.pEndDoc();
    const QRectF red = areaOfColor(QImage(job.previewPageFile(0)), qRgb(255, 0, 0));
    EXPECT_NEAR(red.width(), job.GetPaperWidth(), 0.05) << "fitted to the page width";
    EXPECT_NEAR(red.center().y(), job.GetPaperHeight() / 2, 0.05) << "centred down the page";
}

TEST_F(EngineTest, BoxesFillTheirLine) {
    clsMultiPgPreview job;
    job.setSendToPrinter(false);
    job.pStartDoc();
    job.setFontSize(11);
    job.setCurrentY(2);
    // Engine colours hold red in the lowest byte, so 0xFFFFD0 is red 208, green 255, blue 255. The
    // band is painted before the text, which would otherwise be covered, and a height of -1 gives
    // it one line.
    job.pBox(1, -1, job.GetPaperWidth() - 2, -1, 0xFFFFD0, -1, 0);
    job.pPrint(QStringLiteral("Shaded"), 1, false);
    // The print above ended its line, so this box starts below the band and the two areas do not
    // mix.
    job.pBox(1, -1, 2, 0.5, 0x0000FF, -1, 1);
    job.pEndDoc();
    const QImage page(job.previewPageFile(0));
    const QRectF band = areaOfColor(page, qRgb(208, 255, 255));
    EXPECT_NEAR(band.left(), 1, 0.03);
    EXPECT_NEAR(band.right(), job.GetPaperWidth() - 1, 0.03);
    EXPECT_NEAR(band.top(), 2, 0.03);
    job.setFontSize(11);
    EXPECT_NEAR(band.height(), job.GetTextHeight(QStringLiteral("Sample Text")), 0.03);
    EXPECT_TRUE(hasInk(page, 1, 2, 1.6, 2 + band.height())) << "the text shows on the band";
    const QRectF outline = areaOfColor(page, qRgb(255, 0, 0));
    EXPECT_GT(outline.height(), 0.4) << "an outlined box";
    // Looks 0.1 inch inside the outline, so the stroke itself does not count as ink.
    EXPECT_FALSE(hasInk(page, 1.2, outline.top() + 0.1, 2.8, outline.bottom() - 0.1))
        << "with nothing inside";
}

TEST_F(EngineTest, OpaqueTextFillsItsCellWithTheBackColour) {
    clsMultiPgPreview job;
    job.setSendToPrinter(false);
    job.pStartDoc();
    job.setFontSize(14);
    // Red is the low byte, so 0x00FFFF is yellow. Setting a back colour also makes the text
    // opaque, and -1 undoes both: transparent again, with white reported as the colour.
    job.setBackColor(0x00FFFF);
    EXPECT_FALSE(job.FontTransparent());
    job.pPrint(QStringLiteral("Marked"), 1, false);
    job.setBackColor(-1);
    EXPECT_TRUE(job.FontTransparent());
    EXPECT_EQ(job.BackColor(), 0xFFFFFFu);
    job.pPrint(QStringLiteral("Plain"), 1, false);
    job.pEndDoc();
    const QRectF yellow = areaOfColor(QImage(job.previewPageFile(0)), qRgb(255, 255, 0));
    EXPECT_NEAR(yellow.left(), 1, 0.02);
    EXPECT_NEAR(yellow.width(), job.GetTextWidth(QStringLiteral("Marked")), 0.03);
    // The second line was printed transparent, so the yellow has to end at the height of one line.
    EXPECT_NEAR(yellow.bottom(), job.GetTextHeight(QString()), 0.03) << "only behind the first line";
}

}  // namespace
