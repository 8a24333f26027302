// Whole print jobs: drawn on the PDF printer and read back word by word, drawn as preview page bitmaps,
// and run through the protocol with the set-up dialog, the preview and failing printers.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPushButton>
#include <QStandardPaths>
#include <map>

#include "PrintFixture.h"
#include "forms/Forms.h"
#include "print/PageBitmapSurface.h"
#include "print/clsMultiPgPreview.h"
#include "print/frmPrinterSetUp.h"
#include "print/modMultiPgPreview.h"

using modMultiPgPreview::printPreview;

namespace {

constexpr double kTolerance = 0.03;  // inches

// Words are separated by single blanks, because the wrapping test rejoins the printed words that
// way and compares the result with this text.
const QString kLongText = QStringLiteral(
    "Stir the butter and sugar until pale, then fold in the flour with a large metal spoon and bake "
    "for twenty minutes until golden.");

// The tests depend on this order of calls. A last argument of false ends the line, while true
// keeps it open, so that "Gamma" at position -1 carries on right after "Beta ".
void drawSample(clsMultiPgPreview& job) {
    job.pFontName(QStringLiteral("Times New Roman"));
    job.setFontSize(12);
    job.pPrint(QStringLiteral("Alpha"), 1.0, false);
    job.pPrint(QStringLiteral("Beta "), 2.0, true);
    job.pPrint(QStringLiteral("Gamma"), -1, false);
    job.pCenter(QStringLiteral("Centred"), false);
    job.pRightJust(QStringLiteral("Rightmost"), 5.0, false);
    // The bullet leaves its line open too, and the next text at -1 follows it.
    job.pBullet(1.0);
    job.pPrint(QStringLiteral("Bulleted"), -1, false);
    job.pMultiline(kLongText, 1.0, 3.0, QString(), false, false);
    job.pRightTab(QStringLiteral("Tabbed"), 1.0, false);
}

// The words of one page grouped into lines by their top edge, top to bottom.
std::vector<std::vector<PdfWord>> linesOf(const std::vector<PdfWord>& words) {
    std::map<int, std::vector<PdfWord>> byTop;
    for (const PdfWord& w : words) {
        // Tops are keyed in hundredths of an inch, so 1.234 and 1.231 both give 123 and share a
        // line. The map's sorted keys put the lines in order down the page.
        byTop[qRound(w.top * 100)].push_back(w);
    }
    std::vector<std::vector<PdfWord>> lines;
    for (auto& [top, line] : byTop) {
        // The order of words in the PDF need not be the reading order, so each line is sorted by
        // its left edges.
        std::sort(line.begin(), line.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.left < b.left; });
        lines.push_back(line);
    }
    return lines;
}

class PrintJobTest : public PrintFixture {
protected:
    // Draws one pass on the PDF printer into `name` and reads it back.
    PdfText printToPdf(const QString& name, const std::function<void(clsMultiPgPreview&)>& draw) {
        // The answer is queued before the job starts, so it is ready when the file name is asked
        // for.
        dialogs.answerFile(outputFile(name));
        clsMultiPgPreview job;
        job.pStartDoc();
        draw(job);
        job.pEndDoc();
        // A finished printer pass is expected to leave the flag off, though nothing here switched
        // it off.
        EXPECT_FALSE(job.SendToPrinter());
        return readPdf(outputFile(name));
    }

    // The line height of the sample's font.
    static double lineHeight() {
        // The probe measures text without starting a document, so it needs no answer for a file
        // name.
        clsMultiPgPreview probe;
        probe.pFontName(QStringLiteral("Times New Roman"));
        probe.setFontSize(12);
        return probe.GetTextHeight(QStringLiteral("Alpha"));
    }
};

TEST_F(PrintJobTest, TextLandsWhereItWasPut) {
    const PdfText pdf = printToPdf(QStringLiteral("sample.pdf"), drawSample);
    ASSERT_EQ(pdf.pages, 1);
    clsMultiPgPreview probe;
    // In preview mode the probe can be started for its paper size without asking for a PDF file.
    probe.setSendToPrinter(false);
    probe.pStartDoc();
    const double pageWidth = probe.GetPaperWidth();
    const double line = lineHeight();
    probe.pFontName(QStringLiteral("Times New Roman"));
    probe.setFontSize(12);

    const PdfWord alpha = pdf.word(QStringLiteral("Alpha"));
    const PdfWord beta = pdf.word(QStringLiteral("Beta"));
    const PdfWord gamma = pdf.word(QStringLiteral("Gamma"));
    const PdfWord centred = pdf.word(QStringLiteral("Centred"));
    const PdfWord right = pdf.word(QStringLiteral("Rightmost"));
    const PdfWord bullet = pdf.word(QStringLiteral("\u2022"));
    const PdfWord bulleted = pdf.word(QStringLiteral("Bulleted"));
    EXPECT_NEAR(alpha.left, 1.0, kTolerance);
    EXPECT_NEAR(alpha.top, 0.0, 0.05);
    EXPECT_NEAR(beta.left, 2.0, kTolerance);
    // "Alpha" ended its line, so "Beta" belongs exactly one line height lower.
    EXPECT_NEAR(beta.top - alpha.top, line, kTolerance) << "one line down";
    // The width includes the trailing blank of "Beta ", which pdftotext does not report as part of
    // the word.
    EXPECT_NEAR(gamma.left, 2.0 + probe.GetTextWidth(QStringLiteral("Beta ")), kTolerance) << "after Beta";
    EXPECT_NEAR(gamma.top, beta.top, 0.01);
    // Centring is judged by the middle of the word, so its width does not matter.
    EXPECT_NEAR((centred.left + centred.right) / 2, pageWidth / 2, kTolerance);
    EXPECT_NEAR(centred.top - gamma.top, line, kTolerance);
    // For pRightJust the 5.0 is the place of the text's right edge, measured from the left of the
    // page.
    EXPECT_NEAR(right.right, 5.0, kTolerance);
    EXPECT_NEAR(bullet.left, 1.0, kTolerance);
    EXPECT_GT(bulleted.left, bullet.right);
    EXPECT_NEAR(bulleted.top, bullet.top, 0.05);
    // pRightTab measures from the other side: 1.0 means the text ends one inch before the right
    // edge of the page.
    EXPECT_NEAR(pdf.word(QStringLiteral("Tabbed")).right, pageWidth - 1.0, kTolerance);
}

TEST_F(PrintJobTest, MultilineWrapsBetweenItsMarginsAtWordBoundaries) {
    const PdfText pdf = printToPdf(QStringLiteral("wrap.pdf"), [](clsMultiPgPreview& job) {
        job.pFontName(QStringLiteral("Times New Roman"));
        job.setFontSize(12);
        job.setCurrentY(1);
        job.pMultiline(kLongText, 1.0, 3.0, QString(), false, false);
    });
    const auto lines = linesOf(pdf.onPage(1));
    // At least three lines are needed for the text to have really wrapped; this also keeps the
    // indexing below valid.
    ASSERT_GT(lines.size(), 2u);
    QStringList printed;
    clsMultiPgPreview probe;
    probe.pFontName(QStringLiteral("Times New Roman"));
    probe.setFontSize(12);
    for (size_t i = 0; i < lines.size(); ++i) {
        QStringList words;
        for (const PdfWord& w : lines[i]) {
            EXPECT_GE(w.left, 1.0 - kTolerance);
            EXPECT_LE(w.right, 3.0 + kTolerance) << w.text.toStdString();
            words << w.text;
        }
        EXPECT_NEAR(lines[i].front().left, 1.0, kTolerance);
        // The last line has no following word to test against, so it is left out.
        if (i + 1 < lines.size()) {
            // The line broke because the next word would not have fitted.
            const QString longer =
                words.join(QLatin1Char(' ')) + QLatin1Char(' ') + lines[i + 1].front().text;
            // The column is 3.0 - 1.0 = 2.0 inches wide. A line plus the next line's first word
            // must fill at least that, less 0.01 for rounding; a smaller width would mean the line
            // broke too early.
            EXPECT_GE(probe.GetTextWidth(longer), 2.0 - 0.01) << longer.toStdString();
        }
        // Appending the words line by line rebuilds the text, so a lost, doubled or swapped word
        // shows up in the comparison below.
        printed << words;
    }
    EXPECT_EQ(printed.join(QLatin1Char(' ')), kLongText) << "every word once, in order";
}

TEST_F(PrintJobTest, ContinuationLinesBeginWithThePrefix) {
    const PdfText pdf = printToPdf(QStringLiteral("prefix.pdf"), [](clsMultiPgPreview& job) {
        job.pFontName(QStringLiteral("Times New Roman"));
        job.setFontSize(12);
        job.pMultiline(kLongText, 1.0, 3.0, QStringLiteral("   "), false, false);
    });
    clsMultiPgPreview probe;
    probe.pFontName(QStringLiteral("Times New Roman"));
    probe.setFontSize(12);
    // A prefix of blanks yields no word in the PDF. It can be seen only as a shift of the
    // following words, so its width is measured here.
    const double indent = probe.GetTextWidth(QStringLiteral("   "));
    const auto lines = linesOf(pdf.onPage(1));
    ASSERT_GT(lines.size(), 2u);
    // The first line gets no prefix and starts right at the margin.
    EXPECT_NEAR(lines[0].front().left, 1.0, kTolerance);
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_NEAR(lines[i].front().left, 1.0 + indent, kTolerance) << i;
        EXPECT_LE(lines[i].back().right, 3.0 + kTolerance) << i;
    }
}

TEST_F(PrintJobTest, TextWiderThanThePageIsCentredInAColumn) {
    // Three copies of the text in a row are far wider than a page, which forces the wrapping into
    // a column.
    const QString wide = (kLongText + QLatin1Char(' ')).repeated(3);
    double pageWidth = 0;
    const PdfText pdf = printToPdf(QStringLiteral("column.pdf"), [&](clsMultiPgPreview& job) {
        pageWidth = job.GetPaperWidth();
        job.pFontName(QStringLiteral("Arial"));
        job.setFontSize(10);
        // The 4 is the width of the column in inches.
        job.pCenter(wide, false, 4);
    });
    const auto lines = linesOf(pdf.onPage(1));
    ASSERT_GT(lines.size(), 3u);
    // The column as a whole is centred: on a page 8 inches wide it would run from 2 to 6.
    const double left = (pageWidth - 4) / 2;
    for (const auto& line : lines) {
        // Lines inside the column share its left edge; they are not centred one by one.
        EXPECT_NEAR(line.front().left, left, kTolerance);
        EXPECT_LE(line.back().right, left + 4 + kTolerance);
    }
}

TEST_F(PrintJobTest, LineBreaksAndOverlongWordsAreWrapped) {
    const PdfText pdf = printToPdf(QStringLiteral("breaks.pdf"), [](clsMultiPgPreview& job) {
        job.pFontName(QStringLiteral("Arial"));
        job.setFontSize(10);
        // Each piece after a line break must start again at 2.0, not at the page's left edge.
        job.pPrint(QStringLiteral("First line\r\nSecond line\r\nThird"), 2.0, false);
        // The column is one inch wide, too narrow for this word, so it has to be split between
        // letters.
        job.pMultiline(QStringLiteral("Supercalifragilisticexpialidocious"), 1.0, 2.0, QString(), false,
                       false);
    });
    const auto lines = linesOf(pdf.onPage(1));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].front().text, "First");
    EXPECT_EQ(lines[1].front().text, "Second");
    EXPECT_EQ(lines[2].front().text, "Third");
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lines[i].front().left, 2.0, kTolerance);
    }
    QString joined;
    // Lines from index 3 on hold the pieces of the long word. Each piece is a single PDF word, so
    // joining the first words without blanks must give back the original.
    for (size_t i = 3; i < lines.size(); ++i) {
        EXPECT_NEAR(lines[i].front().left, 1.0, kTolerance);
        EXPECT_LE(lines[i].back().right, 2.0 + kTolerance);
        joined += lines[i].front().text;
    }
    EXPECT_GE(lines.size(), 5u) << "the long word took more than one line";
    EXPECT_EQ(joined, "Supercalifragilisticexpialidocious");
}

TEST_F(PrintJobTest, EveryKindOfLineEndStartsANewLine) {
    struct Case {
        const char* name;
        const char* text;
    };
    // Each text has one break after "First line" and two after "Second line". In the mixed case
    // "\r\n" counts as one break and the lone "\r" as the second, so splitting a pair in two would
    // add a line.
    const std::vector<Case> cases{{"crlf", "First line\r\nSecond line\r\n\r\nThird"},
                                  {"lf", "First line\nSecond line\n\nThird"},
                                  {"cr", "First line\rSecond line\r\rThird"},
                                  {"mixed", "First line\nSecond line\r\n\rThird"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PdfText pdf =
            printToPdf(QString::fromUtf8(c.name) + QStringLiteral(".pdf"), [&c](clsMultiPgPreview& job) {
                job.pFontName(QStringLiteral("Arial"));
                job.setFontSize(10);
                job.setCurrentY(1.0);
                job.pMultiline(QString::fromUtf8(c.text), 2.0, 6.0, QString(), false, false);
            });
        const auto lines = linesOf(pdf.onPage(1));
        // An empty line has no words and so does not appear in linesOf; three lines are right even
        // though four were printed.
        ASSERT_EQ(lines.size(), 3u);
        const QStringList firsts{lines[0].front().text, lines[1].front().text, lines[2].front().text};
        EXPECT_EQ(firsts, QStringList({"First", "Second", "Third"}));
        for (const auto& line : lines) {
            EXPECT_NEAR(line.front().left, 2.0, kTolerance) << "no blank is left where a break was";
        }
        const double step = lines[1].front().top - lines[0].front().top;
        EXPECT_GT(step, 0.1);
        // The missing line shows in the distance instead: from "Second" to "Third" is two steps,
        // against one from "First" to "Second".
        EXPECT_NEAR(lines[2].front().top - lines[1].front().top, 2 * step, kTolerance)
            << "the empty line stays";
    }
}

TEST_F(PrintJobTest, HeaderAndFooterFrameThePage) {
    // The footer prints the time, which can move on while the job runs. Taking the time on both
    // sides lets the check below accept either text.
    const QDateTime before = QDateTime::currentDateTime();
    const PdfText pdf = printToPdf(QStringLiteral("header.pdf"), [](clsMultiPgPreview& job) {
        job.pHeader(QStringLiteral("Weekly Menu"), QStringLiteral("December"), false);
        job.pPrint(QStringLiteral("Body"), 1, false);
        // The footer of page 1 has to be drawn before pNewPage, as it goes on the page that is
        // current at the time.
        job.pFooter();
        job.pNewPage();
        job.pFooter();
    });
    const QDateTime after = QDateTime::currentDateTime();
    ASSERT_EQ(pdf.pages, 2);
    clsMultiPgPreview probe;
    probe.setSendToPrinter(false);
    probe.pStartDoc();
    const double width = probe.GetPaperWidth();
    const double height = probe.GetPaperHeight();

    const PdfWord weekly = pdf.word(QStringLiteral("Weekly"));
    const PdfWord menu = pdf.word(QStringLiteral("Menu"));
    // The title is two words in the PDF, so its middle lies between the left edge of the first and
    // the right edge of the second.
    EXPECT_NEAR((weekly.left + menu.right) / 2, width / 2, kTolerance);
    EXPECT_NEAR(weekly.top, 0, 0.05);
    const PdfWord december = pdf.word(QStringLiteral("December"), 1);
    EXPECT_NEAR((december.left + december.right) / 2, width / 2, kTolerance);
    EXPECT_GT(pdf.word(QStringLiteral("Body")).top, december.bottom + 0.09) << "below the double rule";

    for (int page : {1, 2}) {
        QStringList footer;
        const auto lines = linesOf(pdf.onPage(page));
        // The footer is the lowest text on the page, hence the last group of linesOf.
        for (const PdfWord& w : lines.back()) {
            footer << w.text;
        }
        const QString text = footer.join(QLatin1Char(' '));
        const QString pageNumber = QStringLiteral("Pg. %1").arg(page);
        EXPECT_TRUE(text == QStringLiteral("Printed: ") + clsMultiPgPreview::printedDateText(before, true) +
                                " " + pageNumber ||
                    text == QStringLiteral("Printed: ") + clsMultiPgPreview::printedDateText(after, true) +
                                " " + pageNumber)
            << text.toStdString();
        // The date starts half an inch from the left edge and the page number ends half an inch
        // from the right one.
        EXPECT_NEAR(lines.back().front().left, 0.5, kTolerance);
        EXPECT_NEAR(lines.back().back().right, width - 0.5, kTolerance);
        EXPECT_LE(lines.back().back().bottom, height + 0.01);
        EXPECT_GT(lines.back().back().top, height - 0.5);
    }
}

TEST_F(PrintJobTest, LongTextBreaksPagesAboveTheFooter) {
    QString text;
    for (int i = 1; i <= 120; ++i) {
        // Numbered sentences make the end of the text recognisable: finding "Line120" later shows
        // that nothing was cut off.
        text += QStringLiteral("Line%1 of a long text that fills the page. ").arg(i);
    }
    const PdfText pdf = printToPdf(QStringLiteral("long.pdf"), [&](clsMultiPgPreview& job) {
        job.pFontName(QStringLiteral("Times New Roman"));
        job.setFontSize(12);
        // The final true asks for page breaks with a footer, which the other tests leave off.
        job.pMultiline(text, 1.0, 6.0, QString(), false, true);
    });
    ASSERT_GE(pdf.pages, 2);
    // The last page is left out: the text ends there without a page break, so no footer is
    // expected.
    for (int page = 1; page < pdf.pages; ++page) {
        const auto lines = linesOf(pdf.onPage(page));
        ASSERT_GE(lines.size(), 3u);
        const auto& footer = lines.back();
        EXPECT_EQ(footer.back().text, QString::number(page)) << "footer with the page number";
        // The bound i + 1 stops before the footer itself, which is the last line.
        for (size_t i = 0; i + 1 < lines.size(); ++i) {
            EXPECT_LT(lines[i].front().bottom, footer.front().top - 0.03) << "text stays above the footer";
        }
        if (page > 1) {
            EXPECT_LT(lines.front().front().top, 0.1) << "continues at the top of page " << page;
        }
    }
    const PdfWord last = pdf.word(QStringLiteral("Line120"));
    // The text must end on the last page, so no blank page may follow it.
    EXPECT_EQ(last.page, pdf.pages);
}

TEST_F(PrintJobTest, PreviewPagesShowWhatThePrinterPrints) {
    const PdfText pdf = printToPdf(QStringLiteral("printed.pdf"), drawSample);
    clsMultiPgPreview job;
    job.setSendToPrinter(false);
    job.pStartDoc();
    drawSample(job);
    job.pEndDoc();
    // Preview pages are indexed from 0, so a single page gives 0 as the last one.
    EXPECT_EQ(job.previewLastPage(), 0);
    const QImage page(job.previewPageFile(0));
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.width(), qRound(job.GetPaperWidth() * PageBitmapSurface::kDpi));
    EXPECT_EQ(page.height(), qRound(job.GetPaperHeight() * PageBitmapSurface::kDpi));
    // The PDF words are in inches on the printable area, and the bitmap covers that same area, so
    // a word's box can be looked up in the image unchanged.
    for (const PdfWord& w : pdf.words) {
        EXPECT_TRUE(hasInk(page, w.left, w.top, w.right, w.bottom)) << w.text.toStdString();
    }
    // In the top 1.2 inches the rightmost text ends at 5.0. "Tabbed" reaches further right but
    // comes below the wrapped text, outside this rectangle.
    EXPECT_FALSE(hasInk(page, 5.3, 0, job.GetPaperWidth(), 1.2)) << "nothing where nothing was printed";
}

TEST_F(PrintJobTest, PreviewWritesOneBitmapPerPageInAPrivateFolder) {
    // This file belongs to no job and lies directly in the shared temp folder; it must outlive
    // both the removal of pages and the release of a job.
    QFile foreign(QDir::temp().filePath(QStringLiteral("PPview0.bmp")));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.close();

    clsMultiPgPreview job;
    // The second job lives on the heap so that it can be destroyed in the middle of the test.
    auto other = std::make_unique<clsMultiPgPreview>();
    other->setSendToPrinter(false);
    other->pStartDoc();
    other->pEndDoc();
    job.setSendToPrinter(false);
    job.pStartDoc();
    std::vector<int> pages{job.GetPage()};
    job.pNewPage();
    pages.push_back(job.GetPage());
    job.pNewPage();
    pages.push_back(job.GetPage());
    job.pEndDoc();
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 3}));
    // GetPage counts from 1 but the preview files from 0, so three pages end at index 2.
    EXPECT_EQ(job.previewLastPage(), 2);
    EXPECT_NE(job.TempFolder(), other->TempFolder());
    EXPECT_NE(QFileInfo(job.TempFolder()).canonicalFilePath(), QDir::temp().canonicalPath());
    // Neither the group nor other users may read the folder, since preview pages show what the
    // user prints.
    EXPECT_EQ(QFileInfo(job.TempFolder()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    for (int i = 0; i <= 2; ++i) {
        EXPECT_TRUE(QFileInfo::exists(job.previewPageFile(i))) << i;
    }
    job.removePreviewPages();
    EXPECT_FALSE(QFileInfo::exists(job.previewPageFile(0)));
    EXPECT_TRUE(QFileInfo::exists(other->previewPageFile(0))) << "another job's pages stay";
    EXPECT_TRUE(foreign.exists()) << "files of the shared temp folder stay";

    // The path is copied first, because the job can no longer be asked for it after reset().
    const QString folder = other->TempFolder();
    other.reset();
    EXPECT_FALSE(QDir(folder).exists()) << "a released job leaves nothing behind";
    EXPECT_TRUE(foreign.exists());
    foreign.remove();
}

TEST_F(PrintJobTest, PreviewPagesPrintAsOneDocument) {
    clsMultiPgPreview job;
    job.setSendToPrinter(false);
    job.pStartDoc();
    for (int page = 1; page <= 3; ++page) {
        // pStartDoc has already opened page 1, so a new page is begun only from the second on.
        if (page > 1) {
            job.pNewPage();
        }
        job.pPrint(QStringLiteral("Page %1").arg(page), 1, false);
    }
    job.pEndDoc();

    dialogs.answerFile(outputFile(QStringLiteral("range.pdf")));
    // Both ends are included and count from 1: pages 1 to 2 give two pages in the PDF.
    EXPECT_TRUE(job.printPreviewPages(1, 2));
    EXPECT_EQ(readPdf(outputFile(QStringLiteral("range.pdf"))).pages, 2);
    EXPECT_TRUE(dialogs.messages().empty());

    dialogs.answerFile(outputFile(QStringLiteral("beyond.pdf")));
    // The job has three pages, so the range 2 to 4 runs past the end: the call must return false
    // and name page 4 in one message.
    EXPECT_FALSE(job.printPreviewPages(2, 4));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.lastMessageText().contains(QStringLiteral("page 4")))
        << dialogs.lastMessageText().toStdString();
}

class PrintProtocolTest : public PrintFixture {
protected:
    // Answers the set-up dialog by clicking one of its buttons.
    void answerSetUp(QPushButton* frmPrinterSetUp::*button) {
        // The button is captured by value because the handler runs later, when the dialog opens.
        // The cast relies on the next modal dialog being the set-up dialog.
        dialogs.onModal([button](QDialog* dialog) {
            (static_cast<frmPrinterSetUp*>(dialog)->*button)->click();
            // The click has already closed the dialog, so its result is the one the button set.
            return dialog->result();
        });
    }

    // Runs a job that draws one line and records the mode of every pass.
    std::vector<bool> runJob() {
        // One entry is added per drawing pass: false for preview, true for printer. An empty list
        // means the job ended before anything was drawn.
        std::vector<bool> passes;
        modMultiPgPreview::runPrintJob(
            [&](clsMultiPgPreview& job) {
                passes.push_back(job.SendToPrinter());
                // While drawing, the shared printPreview must be the very job handed to the
                // callback; after runPrintJob returns it must be null.
                EXPECT_EQ(&job, printPreview.get());
                job.pPrint(QStringLiteral("Pancakes"), 1, false);
            },
            QStringLiteral("Pancakes"));
        EXPECT_EQ(printPreview, nullptr) << "the job is released";
        return passes;
    }
};

TEST_F(PrintProtocolTest, PreviewThenPrintAllDrawsTheJobAgainOnThePrinter) {
    answerSetUp(&frmPrinterSetUp::cmdPreview);
    QString previewFolder;
    modMultiPgPreview::setPreviewPresenter([&](clsMultiPgPreview& job) {
        previewFolder = job.TempFolder();
        EXPECT_TRUE(QFileInfo::exists(job.previewPageFile(0)));
        // Setting the flag inside the presenter is how a preview asks for printing; runPrintJob
        // then calls the drawing function a second time.
        job.setSendToPrinter(true);
    });
    // The answer has no extension, and the file is read back below as "pancakes.pdf", so the job
    // has to add it.
    dialogs.answerFile(outputFile(QStringLiteral("pancakes")));
    EXPECT_EQ(runJob(), (std::vector<bool>{false, true}));
    const PdfText pdf = readPdf(outputFile(QStringLiteral("pancakes.pdf")));
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_NEAR(pdf.word(QStringLiteral("Pancakes")).left, 1.0, kTolerance);
    EXPECT_FALSE(QDir(previewFolder).exists()) << "the job's preview folder goes with the job";
    EXPECT_TRUE(dialogs.messages().empty());
    const auto& files = dialogs.records();
    ASSERT_FALSE(files.empty());
    // The suggested name is built from the job title "Pancakes" and the user's documents folder.
    EXPECT_EQ(files.back().defaultText,
              QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                  .filePath(QStringLiteral("Pancakes.pdf")));
}

TEST_F(PrintProtocolTest, ClosingThePreviewEndsTheJob) {
    answerSetUp(&frmPrinterSetUp::cmdPreview);
    // With the flag left at false no printer pass follows, so the list holds just the preview.
    modMultiPgPreview::setPreviewPresenter([](clsMultiPgPreview& job) { job.setSendToPrinter(false); });
    EXPECT_EQ(runJob(), (std::vector<bool>{false}));
}

TEST_F(PrintProtocolTest, CancelledSetUpDrawsNothing) {
    // Quitting the dialog must stop the job before the first pass and set printCancelled, which
    // SetUp had cleared.
    answerSetUp(&frmPrinterSetUp::cmdQuit);
    EXPECT_TRUE(runJob().empty());
    EXPECT_TRUE(modMultiPgPreview::printCancelled);
}

TEST_F(PrintProtocolTest, AFailingPrinterEndsTheJobWithOneMessage) {
    platform::PrinterInfo ghost;
    ghost.deviceName = QStringLiteral("Ghost Printer");
    ghost.driverName = QStringLiteral("Nowhere");
    ghost.port = QStringLiteral("usb://nowhere");
    // The made-up printer can be selected although nothing stands behind its port, so the trouble
    // arises only once the job prints.
    usePrinters({ghost}, ghost.deviceName);
    answerSetUp(&frmPrinterSetUp::cmdPrint);
    // The drawing function runs once in printer mode, and the failure must not lead to another
    // pass.
    EXPECT_EQ(runJob(), (std::vector<bool>{true}));
    const auto messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front().icon, platform::MsgIcon::Critical);
    EXPECT_TRUE(messages.front().text.contains(QStringLiteral("Ghost Printer")))
        << messages.front().text.toStdString();
}

TEST_F(PrintProtocolTest, AnUnwritablePdfFileIsReportedOnce) {
    answerSetUp(&frmPrinterSetUp::cmdPrint);
    // The folders "missing/folder" do not exist in the fresh temporary folder, so the file cannot
    // be created.
    dialogs.answerFile(outputFile(QStringLiteral("missing/folder/out.pdf")));
    EXPECT_EQ(runJob(), (std::vector<bool>{true}));
    ASSERT_EQ(dialogs.messages().size(), 1u);
    EXPECT_TRUE(dialogs.lastMessageText().contains(QStringLiteral("out.pdf")));
}

TEST_F(PrintProtocolTest, DecliningThePdfFileEndsThePassQuietly) {
    answerSetUp(&frmPrinterSetUp::cmdPrint);
    dialogs.cancelFile();
    // The pass still counts as one, as the drawing function is called even though no file was
    // chosen.
    EXPECT_EQ(runJob(), (std::vector<bool>{true}));
    EXPECT_TRUE(dialogs.messages().empty());
    // The folder starts out empty for each test, so a file found here could only come from the
    // declined job.
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
