// The preview window on real preview jobs: paging, go to page, the page range boxes, copying and printing
// pages from the bitmaps, Print All and Exit with the removal of the page bitmaps.

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "PrintFixture.h"
#include "print/clsMultiPgPreview.h"
#include "print/frmMultiPgPreview.h"
#include "print/frmPrinterSetUp.h"
#include "print/modMultiPgPreview.h"

using modMultiPgPreview::printPreview;

namespace {

// The expected text of Label1, with CR LF between its three parts: page 2 of 5 gives "2", "-- of
// --" and "5", each on its own line. The page counts from 1, so a caller holding a page index adds
// one.
QString pageLabel(int page, int count) {
    return QStringLiteral("%1\r\n-- of --\r\n%2").arg(page).arg(count);
}

// The width and height resolution of every picture of a PDF file, as pdfimages lists them.
std::vector<std::pair<int, int>> pictureResolutions(const QString& file) {
    QProcess tool;
    tool.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), file});
    // A tool that cannot start or takes longer than 30 seconds fails the test here but does not
    // stop it. With no output the list comes back empty, which the size checks of the callers also
    // catch.
    EXPECT_TRUE(tool.waitForFinished(30000));
    std::vector<std::pair<int, int>> result;
    const QStringList lines = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'));
    // pdfimages prints two heading lines, the column names and a rule, before the first picture.
    for (const QString& line : lines.mid(2)) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        // The columns are padded with runs of blanks, which simplified() reduces to one each. The
        // object ID takes two of them, which puts x-ppi at 12 and y-ppi at 13. The empty piece
        // after the last line break has too few columns and drops out here.
        if (columns.size() >= 14) {
            result.emplace_back(columns.at(12).toInt(), columns.at(13).toInt());
        }
    }
    return result;
}

// Runs whole print jobs through the real dialogs: each test hands preview() a function that works
// the open window, and judges the passes, the files or the folder afterwards.
class PreviewTest : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        // Jobs then open the real window, which the second handler in preview() relies on when it
        // casts the dialog to frmMultiPgPreview.
        modMultiPgPreview::setPreviewPresenter(frmMultiPgPreview::present);
    }

    // Runs a preview job of `pages` pages (each says "Page n" at 1 inch); `inPreview` drives the open
    // window. Returns the mode of every pass.
    std::vector<bool> preview(int pages, const std::function<void(frmMultiPgPreview&)>& inPreview) {
        // The two handlers are registered in the order the dialogs open, first the printer set-up
        // and then the preview window. Each static_cast depends on that order, so a new dialog in
        // between needs its own handler at the right place.
        dialogs.onModal([](QDialog* dialog) {
            static_cast<frmPrinterSetUp*>(dialog)->cmdPreview->click();
            return dialog->result();
        });
        dialogs.onModal([&](QDialog* dialog) {
            auto* window = static_cast<frmMultiPgPreview*>(dialog);
            // Noted before the window is driven, so that a test can still look into the folder
            // once the job is over.
            folder = printPreview->TempFolder();
            inPreview(*window);
            return dialog->result();
        });
        std::vector<bool> passes;
        // The function given to the job draws every page and runs once per pass. A preview pass
        // reports SendToPrinter() as false and a printing pass as true, so a preview followed by
        // Print All returns {false, true}.
        modMultiPgPreview::runPrintJob(
            [&](clsMultiPgPreview& job) {
                passes.push_back(job.SendToPrinter());
                job.setFontSize(24);
                for (int page = 1; page <= pages; ++page) {
                    // A new page is asked for only between pages, so three pages take two calls
                    // and no blank page follows the last one.
                    if (page > 1) {
                        job.pNewPage();
                    }
                    job.pPrint(QStringLiteral("Page %1").arg(page), 1.0, false);
                }
            },
            QStringLiteral("Pages"));
        return passes;
    }

    // Reads the bitmap of a page, counted from 0, from disk. It works only while the job's files
    // exist: a missing file gives a null image.
    static QImage pageFile(int index) {
        return QImage(printPreview->previewPageFile(index), "BMP");
    }

    // Checks the three things that must change together when a page is turned: the index, the
    // label and the picture. lastPage is an index as well, so 4 stands for five pages.
    static void expectShows(const frmMultiPgPreview& window, int index) {
        EXPECT_EQ(window.currentPage(), index);
        EXPECT_EQ(window.Label1->text(), pageLabel(index + 1, window.lastPage + 1));
        // QImage treats images of different pixel formats as unequal even when they look the same,
        // so the pixmap and the file are both brought to RGB32 first.
        EXPECT_EQ(window.Picture1->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                  pageFile(index).convertToFormat(QImage::Format_RGB32));
    }

    // cmd_print only opens the options panel; cmdPrint on that panel carries out the chosen
    // option. The ASSERT leaves this helper alone, so the calling test goes on after a failure.
    static void openPanel(frmMultiPgPreview& window) {
        QTest::mouseClick(window.cmd_print, Qt::LeftButton);
        ASSERT_TRUE(window.picPrintOptions->isVisible());
    }

    QString folder;
};

TEST_F(PreviewTest, PagingByButtonsAndKeysStaysWithinTheJob) {
    // One action and the page index expected after it, with `what` naming the step in a failure.
    struct Step {
        const char* what;
        std::function<void(frmMultiPgPreview&)> act;
        int expected;
    };
    const auto next = [](frmMultiPgPreview& w) { QTest::mouseClick(w.Command1[1], Qt::LeftButton); };
    const auto previous = [](frmMultiPgPreview& w) { QTest::mouseClick(w.Command1[0], Qt::LeftButton); };
    // Returns a function for the given key, so that key presses can stand in the table beside the
    // button clicks.
    const auto key = [](int k) {
        return [k](frmMultiPgPreview& w) { QTest::keyClick(w.Picture1, static_cast<Qt::Key>(k)); };
    };
    // The steps run one after another in the same window, so each result builds on the one before:
    // 0, 1, 2, 4, then twice 4 because there is no further page, 3 and 0. Inserting a step shifts
    // the expectations that follow.
    const std::vector<Step> steps{
        {"previous on the first page", previous, 0}, {"next", next, 1},
        {"Page Down", key(Qt::Key_PageDown), 2},     {"End", key(Qt::Key_End), 4},
        {"next on the last page", next, 4},          {"Page Down on the last page", key(Qt::Key_PageDown), 4},
        {"Page Up", key(Qt::Key_PageUp), 3},         {"Home", key(Qt::Key_Home), 0},
    };
    preview(5, [&](frmMultiPgPreview& window) {
        expectShows(window, 0);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            // Scrolled to the bottom first, so that the 0 found afterwards is the work of the
            // step. This also covers the steps at either end, which leave the page index as it
            // was.
            window.VScroll1->setValue(window.VScroll1->maximum());
            step.act(window);
            expectShows(window, step.expected);
            EXPECT_EQ(window.VScroll1->value(), 0) << "every page step returns to the page's top";
            EXPECT_EQ(window.Picture1->y(), 0);
        }
        QTest::mouseClick(window.cmd_quit, Qt::LeftButton);
    });
}

TEST_F(PreviewTest, AOnePageJobStaysOnItsPage) {
    preview(1, [&](frmMultiPgPreview& window) {
        // The first page is also the last here, so each of the four keys must end at index 0 and
        // the label must still read 1 of 1.
        for (int k : {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_End, Qt::Key_Home}) {
            QTest::keyClick(window.Picture1, static_cast<Qt::Key>(k));
            expectShows(window, 0);
        }
        QTest::mouseClick(window.cmd_quit, Qt::LeftButton);
    });
}

TEST_F(PreviewTest, GoToPageReadsTheLeadingNumberAndKeepsWithinTheJob) {
    // An answer without a value stands for Cancel, which differs from an empty answer but has the
    // same effect.
    struct Case {
        std::optional<QString> answer;
        int expected;  // page index; -1: the page shown before (index 1)
    };
    // Numbers outside the job are brought to its nearest end: 9 gives index 4 and -3 gives index
    // 0. Zero is the exception and counts as no number, so the page stays. 2.5 leads to the third
    // page, index 2, so the fraction is not simply cut off.
    const std::vector<Case> cases{{QStringLiteral("9"), 4},   {QStringLiteral("0"), -1},
                                  {std::nullopt, -1},          {QString(), -1},
                                  {QStringLiteral("-3"), 0},   {QStringLiteral("2.5"), 2},
                                  {QStringLiteral("pie"), -1}, {QStringLiteral("4 please"), 3}};
    preview(5, [&](frmMultiPgPreview& window) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.answer.value_or(QStringLiteral("<cancel>")).toStdString());
            // Home and one step forward put the window at index 1 before each answer. Staying
            // there can then be told apart from a jump to the first page at index 0.
            QTest::keyClick(window.Picture1, Qt::Key_Home);
            window.Command1_Click(1);
            // The answer has to be waiting before the click, because the click opens the input box
            // and returns only after it is answered.
            dialogs.answerInput(c.answer);
            QTest::mouseClick(window.cmdGoTo, Qt::LeftButton);
            expectShows(window, c.expected < 0 ? 1 : c.expected);
            // The newest record belongs to the box just answered. It proposes 1 although page 2 is
            // showing.
            const auto& asked = dialogs.records().back();
            EXPECT_EQ(asked.title, QStringLiteral("GoTo Page"));
            EXPECT_EQ(asked.text, QStringLiteral("Enter page number"));
            EXPECT_EQ(asked.defaultText, QStringLiteral("1"));
        }
        dialogs.answerInput(QStringLiteral("3"));
        // The G key opens the same box as the button, and page 3 is index 2.
        QTest::keyClick(window.Picture1, Qt::Key_G);
        expectShows(window, 2);
        QTest::mouseClick(window.cmd_quit, Qt::LeftButton);
    });
}

TEST_F(PreviewTest, PageRangeBoxesKeepOneToPageCountInOrder) {
    preview(5, [&](frmMultiPgPreview& window) {
        openPanel(window);
        window.txtFrom->setText(QStringLiteral("3"));
        QTest::mouseClick(window.Picture1, Qt::LeftButton);
        EXPECT_FALSE(window.picPrintOptions->isVisible()) << "a click on the page hides the panel";
        // Changed while the panel is hidden, so that the 5 found after opening can only come from
        // the opening itself.
        window.txtTo->setText(QStringLiteral("4"));
        openPanel(window);
        EXPECT_EQ(window.txtTo->text(), QStringLiteral("5")) << "opening the panel proposes every page";
        EXPECT_EQ(window.txtFrom->text(), QStringLiteral("3")) << "From keeps what was typed";
        EXPECT_EQ(window.printOption(), frmMultiPgPreview::PrintAll);
        // The options are pictures rather than radio buttons: the chosen one shows optArt[1] and
        // the others optArt[0]. Index 3 belongs to Print All.
        EXPECT_EQ(window.optPrint[3]->pixmap().toImage(), window.optArt[1].toImage());
        EXPECT_EQ(window.optPrint[0]->pixmap().toImage(), window.optArt[0].toImage());

        // The keys go to one box, but both boxes are checked afterwards, since a change in one is
        // limited by the other.
        struct Typing {
            QLineEdit* box;
            const char* keys;
            QString from, to;
        };
        window.txtFrom->setText(QStringLiteral("2"));
        // Each row starts from what the row before left: 2 to 5, unchanged twice, then 4 to 5.
        // Typing 3 into To would end the range before its start, so it becomes 4, and 9 in From is
        // then held down to that 4.
        const std::vector<Typing> typing{
            {window.txtTo, "7", QStringLiteral("2"), QStringLiteral("5")},       // beyond the page count
            {window.txtTo, "-.x", QStringLiteral("2"), QStringLiteral("5")},     // refused characters
            {window.txtFrom, "4", QStringLiteral("4"), QStringLiteral("5")},
            {window.txtTo, "3", QStringLiteral("4"), QStringLiteral("4")},       // To below From follows From
            {window.txtFrom, "9", QStringLiteral("4"), QStringLiteral("4")},     // From above To follows To
        };
        for (const Typing& t : typing) {
            SCOPED_TRACE(t.keys);
            t.box->setFocus();
            // With everything selected the first accepted key replaces the old number. A refused
            // key must leave the selected text standing, as the row "-.x" shows.
            t.box->selectAll();
            QTest::keyClicks(t.box, QString::fromLatin1(t.keys));
            EXPECT_EQ(window.txtFrom->text(), t.from);
            EXPECT_EQ(window.txtTo->text(), t.to);
        }
        window.txtFrom->clear();
        EXPECT_EQ(window.txtFrom->text(), QStringLiteral("1")) << "an empty From becomes 1";
        QTest::keyClick(window.txtFrom, Qt::Key_Up);
        EXPECT_EQ(window.txtFrom->text(), QStringLiteral("2"));
        // The first Down goes from 2 to 1 and the second must be held at 1.
        QTest::keyClick(window.txtFrom, Qt::Key_Down);
        QTest::keyClick(window.txtFrom, Qt::Key_Down);
        EXPECT_EQ(window.txtFrom->text(), QStringLiteral("1"));
        // To was left at 4 by the last row of the table, so one Up reaches 5, the page count.
        QTest::keyClick(window.txtTo, Qt::Key_Up);
        EXPECT_EQ(window.txtTo->text(), QStringLiteral("5"));

        // A click on the caption picks the option just as a click on its picture does, and the
        // mark moves from index 3 to index 1.
        QTest::mouseClick(window.optText[1], Qt::LeftButton);
        EXPECT_EQ(window.printOption(), frmMultiPgPreview::PrintCurrentPage);
        EXPECT_EQ(window.optPrint[1]->pixmap().toImage(), window.optArt[1].toImage());
        EXPECT_EQ(window.optPrint[3]->pixmap().toImage(), window.optArt[0].toImage());
        QTest::mouseClick(window.cmd_quit, Qt::LeftButton);
    });
}

TEST_F(PreviewTest, IsNumericKeyJudgesTheCharacterAsIfTypedAtTheEnd) {
    // `result` is the returned verdict and `passed` the character left in the argument. They are
    // independent: a dot after "1" with dots not allowed returns true yet is dropped, while a
    // backspace after "x" returns false yet passes.
    struct Case {
        QString text;
        QChar typed;
        bool allowDot, allowMinus;
        bool result;
        QChar passed;
    };
    // A default QChar is the null character, which here means that the key was swallowed.
    const QChar none;
    const std::vector<Case> cases{
        {QStringLiteral("12"), QLatin1Char('3'), false, false, true, QLatin1Char('3')},
        {QString(), QLatin1Char('a'), false, false, false, none},
        {QString(), QLatin1Char('-'), false, true, false, none},  // "-" alone is no number
        {QStringLiteral("1"), QLatin1Char('.'), true, false, true, QLatin1Char('.')},
        {QStringLiteral("1"), QLatin1Char('.'), false, false, true, none},
        {QStringLiteral("1.5"), QLatin1Char('.'), true, false, false, none},
        {QStringLiteral("12"), QLatin1Char('\b'), false, false, true, QLatin1Char('\b')},
        {QStringLiteral("x"), QLatin1Char('\b'), false, false, false, QLatin1Char('\b')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.text + QLatin1Char('|') + c.typed).toStdString());
        // isNumericKey writes to its character argument, so it gets a copy and the table row keeps
        // the typed key.
        QChar typed = c.typed;
        EXPECT_EQ(frmMultiPgPreview::isNumericKey(c.text, typed, c.allowDot, c.allowMinus), c.result);
        EXPECT_EQ(typed, c.passed);
    }
}

TEST_F(PreviewTest, PrintingARangeSendsOneDocumentWithThePagesInProportion) {
    // Given without a suffix, while the finished document is read back as range.pdf.
    dialogs.answerFile(outputFile(QStringLiteral("range")));
    const auto passes = preview(5, [&](frmMultiPgPreview& window) {
        // Three steps lead to index 3, page 4, which lies outside the range 2 to 3. Finding it
        // still shown after printing proves that printing did not move the preview.
        window.Command1_Click(1);
        window.Command1_Click(1);
        window.Command1_Click(1);
        openPanel(window);
        window.txtFrom->setText(QStringLiteral("2"));
        window.txtTo->setText(QStringLiteral("3"));
        QTest::mouseClick(window.optPrint[2], Qt::LeftButton);
        QTest::mouseClick(window.cmdPrint, Qt::LeftButton);
        EXPECT_FALSE(window.picPrintOptions->isVisible());
        EXPECT_TRUE(window.picPrintOptions->isEnabled());
        // The panel is hidden by now, so isVisible() would be false for both children. isVisibleTo
        // tells what they will show when the panel opens next: the button again, and no progress
        // label.
        EXPECT_TRUE(window.cmdPrint->isVisibleTo(window.picPrintOptions));
        EXPECT_FALSE(window.lblPrintingPg->isVisibleTo(window.picPrintOptions));
        expectShows(window, 3);
        EXPECT_TRUE(window.isVisible()) << "printing pages keeps the preview open";
        QTest::mouseClick(window.cmd_quit, Qt::LeftButton);
    });
    EXPECT_EQ(passes, std::vector<bool>{false}) << "the job is not drawn again";
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_EQ(readPdf(outputFile(QStringLiteral("range.pdf"))).pages, 2) << "one document of two pages";
    const auto resolutions = pictureResolutions(outputFile(QStringLiteral("range.pdf")));
    // One picture for each printed page. The loop would pass without checking anything if the list
    // were empty.
    ASSERT_EQ(resolutions.size(), 2u);
    for (const auto& [x, y] : resolutions) {
        // Equal resolution across and down means that the bitmap was not stretched. The tolerance
        // of 1 covers the whole numbers pdfimages prints.
        EXPECT_NEAR(x, y, 1) << "the page keeps its proportions";
    }
}

TEST_F(PreviewTest, PrintingTheCurrentPageAndCopyingIt) {
    dialogs.answerFile(outputFile(QStringLiteral("current")));
    preview(3, [&](frmMultiPgPreview& window) {
        window.Command1_Click(1);
        openPanel(window);
        // With the first option chosen the Print button puts the page's bitmap on the clipboard.
        QTest::mouseClick(window.optText[0], Qt::LeftButton);
        QTest::mouseClick(window.cmdPrint, Qt::LeftButton);
        EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
                  pageFile(1).convertToFormat(QImage::Format_RGB32));
        openPanel(window);
        QTest::mouseClick(window.optText[1], Qt::LeftButton);
        QTest::mouseClick(window.cmdPrint, Qt::LeftButton);
        expectShows(window, 1);
        QTest::mouseClick(window.cmd_quit, Qt::LeftButton);
    });
    // One page with one picture: only the second press of the button printed, and only the page on
    // show.
    EXPECT_EQ(readPdf(outputFile(QStringLiteral("current.pdf"))).pages, 1);
    EXPECT_EQ(pictureResolutions(outputFile(QStringLiteral("current.pdf"))).size(), 1u);
}

TEST_F(PreviewTest, PrintAllDrawsTheJobAgainAndExitDoesNot) {
    dialogs.answerFile(outputFile(QStringLiteral("all")));
    const auto printed = preview(2, [&](frmMultiPgPreview& window) {
        // Opening the panel has Print All chosen already, so no option is clicked. The window is
        // not closed here either, because printing the whole job ends the preview.
        openPanel(window);
        QTest::mouseClick(window.cmdPrint, Qt::LeftButton);
    });
    EXPECT_EQ(printed, (std::vector<bool>{false, true}));
    const PdfText pdf = readPdf(outputFile(QStringLiteral("all.pdf")));
    EXPECT_EQ(pdf.pages, 2);
    // The second argument is the page. Both numbers follow "Page " printed at the same position,
    // so equal left edges show that the second page is laid out like the first.
    EXPECT_NEAR(pdf.word(QStringLiteral("2"), 2).left, pdf.word(QStringLiteral("1"), 1).left, 0.01);

    // Escape, sent to the window itself, closes it as Exit does, and the single pass shows that
    // nothing was drawn for the printer.
    const auto closed = preview(2, [&](frmMultiPgPreview& window) { QTest::keyClick(&window, Qt::Key_Escape); });
    EXPECT_EQ(closed, std::vector<bool>{false});
}

TEST_F(PreviewTest, ClosingDeletesEveryPageBitmapOfTheJob) {
    for (const bool printAll : {false, true}) {
        SCOPED_TRACE(printAll ? "Print All" : "Exit");
        // Only Print All asks for an output file, so the Exit round leaves no answer unused.
        if (printAll) {
            dialogs.answerFile(outputFile(QStringLiteral("gone")));
        }
        QString pages;
        preview(3, [&](frmMultiPgPreview& window) {
            pages = folder;
            // The bitmaps are numbered from 0, so 2 is the last page of three.
            EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("PPview2.bmp")));
            // A bitmap with a number beyond the three pages of the job. It must disappear too, so
            // the removal cannot merely count up to the last page.
            QFile stale(folder + QStringLiteral("PPview17.bmp"));
            ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
            stale.close();
            if (printAll) {
                openPanel(window);
                QTest::mouseClick(window.cmdPrint, Qt::LeftButton);
            } else {
                QTest::mouseClick(window.cmd_quit, Qt::LeftButton);
            }
            // The window object may still exist while this handler runs, but it must no longer be
            // visible. That it is unloaded is checked after the job.
            EXPECT_FALSE(platform::forms::isLoaded<frmMultiPgPreview>() && window.isVisible());
        });
        EXPECT_FALSE(platform::forms::isLoaded<frmMultiPgPreview>()) << "the next preview loads a fresh window";
        EXPECT_TRUE(QDir(pages).entryList({QStringLiteral("PPview*.bmp")}).isEmpty());
    }
}

TEST_F(PreviewTest, AWidePageScrollsSidewaysInsteadOfTurning) {
    preview(3, [&](frmMultiPgPreview& window) {
        // Picture2 takes its width from the window and the page gets the rest. Whether the page
        // fits depends on the sizes at run time, so the test works out which case it has and
        // checks that one.
        const bool wide = window.width() - window.Picture2->width() < window.Picture1->width();
        EXPECT_EQ(window.picHScroll->isVisible(), wide);
        if (!wide) {
            // For example, a window 1000 wide with Picture2 at 20 and a page of 800 puts the page
            // at 90.
            EXPECT_EQ(window.Picture1->x(), (window.width() - window.Picture2->width() - window.Picture1->width()) / 2)
                << "a narrow page is centred";
        }
        QTest::keyClick(window.Picture1, Qt::Key_Right);
        // The same key has two meanings: it turns to the next page when the whole width is
        // visible, and scrolls one step while part of the page is out of sight.
        EXPECT_EQ(window.currentPage(), wide ? 0 : 1);
        if (wide) {
            EXPECT_EQ(window.HScroll1->value(), window.HScroll1->singleStep());
            EXPECT_EQ(window.Picture1->x(), -window.HScroll1->value());
        }
        window.VScroll1->setFocus();
        QTest::keyClick(window.VScroll1, Qt::Key_Down);
        EXPECT_EQ(window.VScroll1->value(), 0) << "arrows on the vertical bar do not scroll it twice";
        // Sent to the page, the key scrolls by one step, and the picture moves up by the same
        // amount.
        QTest::keyClick(window.Picture1, Qt::Key_Down);
        EXPECT_EQ(window.VScroll1->value(), window.VScroll1->singleStep());
        EXPECT_EQ(window.Picture1->y(), -window.VScroll1->value());

        // The pointer goes from 200 up to 160, which adds 40 to the one step already scrolled by
        // the Down key.
        QTest::mousePress(window.Picture1, Qt::LeftButton, {}, QPoint(100, 200));
        QTest::mouseMove(window.Picture1, QPoint(100, 160));
        QTest::mouseRelease(window.Picture1, Qt::LeftButton, {}, QPoint(100, 160));
        EXPECT_EQ(window.VScroll1->value(), window.VScroll1->singleStep() + 40) << "dragging up moves the page up";
        EXPECT_EQ(window.Picture1->y(), -window.VScroll1->value());
        QTest::mouseClick(window.cmd_quit, Qt::LeftButton);
    });
}

}  // namespace
