/*
 * Resets the shared print state around each test and turns printed output into something that can
 * be measured. SetUp clears the stored settings, selects the PDF printer and drops any preview
 * presenter; TearDown releases the dialog, the job and the made-up printer list. readPdf runs
 * pdftotext and converts its word boxes to inches on the printable area. The bitmap helpers use
 * the same unit, so PDF words and preview pixels can be compared directly.
 */
#include "PrintFixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSettings>

#include "forms/Forms.h"
#include "print/PageBitmapSurface.h"
#include "print/frmPrinterSetUp.h"
#include "print/modMultiPgPreview.h"
#include "printer/SystemPrinter.h"

namespace {

// The PDF printer's margin.
constexpr double kMargin = 0.25;

// The ampersand comes last: done first, "&amp;lt;" would turn into "&lt;" and then wrongly into
// "<".
QString unescape(QString text) {
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    text.replace(QStringLiteral("&apos;"), QStringLiteral("'"));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

}  // namespace

PdfWord PdfText::word(const QString& text, int page) const {
    for (const PdfWord& w : words) {
        if (w.text == text && (page == 0 || w.page == page)) {
            return w;
        }
    }
    // ADD_FAILURE does not stop the test, so the caller goes on with a placeholder on page 0 whose
    // edges are -1.
    ADD_FAILURE() << "no word \"" << text.toStdString() << "\" on page " << page;
    return PdfWord{0, QString(), -1, -1, -1, -1};
}

std::vector<PdfWord> PdfText::onPage(int page) const {
    std::vector<PdfWord> result;
    for (const PdfWord& w : words) {
        if (w.page == page) {
            result.push_back(w);
        }
    }
    return result;
}

PdfText readPdf(const QString& file) {
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    EXPECT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    const QString html = QString::fromUtf8(tool.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([^\"]+)\" yMin=\"([^\"]+)\" xMax=\"([^\"]+)\" "
                       "yMax=\"([^\"]+)\">([^<]*)</word>"));
    PdfText result;
    // Matches come in document order, so the pages counted so far give the page number, from 1, of
    // the word at hand.
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            ++result.pages;
            continue;
        }
        // PDF units are 1/72 inch: an xMin of 90 is 1.25 inches on the paper and 1.0 after the
        // margin.
        const auto inches = [&](int i) { return m.captured(i).toDouble() / 72 - kMargin; };
        result.words.push_back(
            PdfWord{result.pages, unescape(m.captured(5)), inches(1), inches(2), inches(3), inches(4)});
    }
    return result;
}

void PrintFixture::SetUp() {
    // A fatal failure in SetUp makes GoogleTest skip the test body, which could not write its
    // files without this folder.
    ASSERT_TRUE(out.isValid());
    QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ladlewise"),
              QStringLiteral("Ladlewise"))
        .clear();
    usePrinters({}, platform::PrinterCollection::pdfPrinterName());
    modMultiPgPreview::printCancelled = false;
    modMultiPgPreview::setPreviewPresenter(nullptr);
}

void PrintFixture::TearDown() {
    platform::forms::unload<frmPrinterSetUp>();
    modMultiPgPreview::printPreview.reset();
    // A presenter may capture locals of the test that set it, and those are gone by now.
    modMultiPgPreview::setPreviewPresenter(nullptr);
    platform::PrinterCollection::setInstalledPrinters(std::nullopt);
}

void PrintFixture::usePrinters(const QList<platform::PrinterInfo>& installed, const QString& current) {
    platform::PrinterCollection::setInstalledPrinters(installed, current);
    ASSERT_TRUE(platform::SystemPrinter::instance().select(current));
}

bool hasInk(const QImage& page, double left, double top, double right, double bottom) {
    const int dpi = PageBitmapSurface::kDpi;
    // Clamping lets the rectangle reach past the page; the extra 1 takes in the pixel row on the
    // bottom edge.
    for (int y = qMax(0, int(top * dpi)); y < qMin(page.height(), int(bottom * dpi) + 1); ++y) {
        for (int x = qMax(0, int(left * dpi)); x < qMin(page.width(), int(right * dpi) + 1); ++x) {
            if (qGray(page.pixel(x, y)) < 128) {
                return true;
            }
        }
    }
    return false;
}

QRectF areaOfColor(const QImage& page, QRgb color) {
    QRect found;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            // The mask drops the alpha byte, so only red, green and blue are compared.
            if ((page.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) {
                // Uniting with the initially null rectangle yields the first pixel itself; with no
                // match the result keeps zero width and height.
                found |= QRect(x, y, 1, 1);
            }
        }
    }
    const double dpi = PageBitmapSurface::kDpi;
    return QRectF(found.left() / dpi, found.top() / dpi, found.width() / dpi, found.height() / dpi);
}
