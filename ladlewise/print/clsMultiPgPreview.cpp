/*
 * Lays out text, rules, boxes and pictures in inches on one of two surfaces, the printer or a page
 * bitmap, which surface() picks by sendToPrinter_ at each call. A pass runs from pStartDoc through
 * the drawing members, with pNewPage between pages, to pEndDoc. A preview pass saves its pages as
 * numbered bitmaps in a temporary folder and then hands the job to the preview, from where
 * printPreviewPages can print them. Font, colour and position live in the surface, so members that
 * change them for their own use mostly put them back. The first failure of a pass is kept in
 * failure_ and reported at its end.
 */
#include "clsMultiPgPreview.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>

#include "dialogs/Dialogs.h"
#include "forms/VbError.h"
#include "print/PageBitmapSurface.h"
#include "print/PrinterSurface.h"
#include "print/modMultiPgPreview.h"
#include "printer/SystemPrinter.h"

namespace {

// Vertical distance in inches that pLine and pDoubleLine keep around their rules.
constexpr double kRuleGap = 0.03;
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kGreen = 0x00FF00;
constexpr std::uint32_t kRed = 0x0000FF;
// The pattern in removePreviewPages must go on matching these names, or old pages would stay in
// the folder.
const QString kPagePattern = QStringLiteral("PPview%1.bmp");

// Whole numbers the way the classic runtime rounds them: halves to the even neighbour.
int roundEven(double value) {
    // nearbyint follows the current rounding mode, by default to the nearest even number: 10.5
    // gives 10 and 11.5 gives 12.
    return static_cast<int>(std::nearbyint(value));
}

// Takes off spaces only, so tabs and other white space stay, unlike with QString::trimmed. A text
// of nothing but spaces becomes empty.
QString trimBlanks(const QString& text) {
    int first = 0;
    int last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' ')) {
        ++first;
    }
    while (last > first && text.at(last - 1) == QLatin1Char(' ')) {
        --last;
    }
    return text.mid(first, last - first);
}

bool hasLineBreak(const QString& text) {
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// Whether the character at `index` ends a typed line: a carriage return, or a line feed that does not
// follow one (the line feed of a CR LF pair begins the next piece and is cleaned off there). Text typed
// here has bare line feeds, text from other systems CR LF or lone carriage returns.
bool endsTypedLine(const QString& text, int index) {
    const QChar c = text.at(index);
    if (c == QLatin1Char('\r')) {
        return true;
    }
    return c == QLatin1Char('\n') && (index == 0 || text.at(index - 1) != QLatin1Char('\r'));
}

// The colour comes in 64 bits so that -1, meaning none given, stays apart from each 32-bit colour
// value, 0xFFFFFFFF included.
std::uint32_t colorOr(std::int64_t color, std::uint32_t fallback) {
    return color == -1 ? fallback : static_cast<std::uint32_t>(color);
}

// The font settings that members which change them put back before they return.
struct SavedFont {
    QString name;
    int size;
    bool bold, italic, underline, strikethru;
};

}  // namespace

clsMultiPgPreview::clsMultiPgPreview()
    : printer_(std::make_unique<PrinterSurface>()),
      preview_(std::make_unique<PageBitmapSurface>()),
      documentName_(QStringLiteral("Ladlewise printout")) {
    // These calls also reach the shared system printer, which is asked for orientation 1 and one
    // copy. Settings of the caller's own must therefore follow the construction.
    setColorMode(2);
    setOrientation(1);
    setPrintCopies(1);
    setSendToPrinter(true);
}

// Defaulted here, where both surface classes are complete, because deleting them through their
// smart pointers needs the full types.
clsMultiPgPreview::~clsMultiPgPreview() = default;

DrawingSurface& clsMultiPgPreview::surface() const {
    // The choice is made afresh on each call, so a change of sendToPrinter_ between two calls
    // moves the drawing to the other surface, which has its own font and position.
    if (sendToPrinter_) {
        return *printer_;
    }
    return *preview_;
}

// ---- job and pages

void clsMultiPgPreview::setPrintCopies(int copies) {
    try {
        platform::SystemPrinter::instance().setCopies(copies);
    } catch (const platform::VbError&) {
        // The printer keeps its own number of copies.
    }
}

int clsMultiPgPreview::PrintCopies() const {
    return platform::SystemPrinter::instance().copies();
}

void clsMultiPgPreview::pStartDoc() {
    pageIndex_ = 0;
    failure_.clear();
    // The preview takes its page size from the printer too, so both kinds of pass wrap lines and
    // end pages against the same limits. The size stays fixed until the next pStartDoc.
    const platform::SystemPrinter& printer = platform::SystemPrinter::instance();
    const QRectF area = printer.printableInches();
    pageWidth_ = area.width();
    pageHeight_ = area.height();
    if (!sendToPrinter_) {
        startPreviewPass();
        return;
    }
    // A printer failure in here remains in failure_ until pEndDoc reports it.
    openPrinterDocument();
}

// Opens a document on the current printer; the PDF printer first asks for the file. False when the
// user declined the file or the printer failed (the failure is noted).
bool clsMultiPgPreview::openPrinterDocument() {
    const platform::SystemPrinter& printer = platform::SystemPrinter::instance();
    QString pdfFile;
    if (printer.info().isPdfFile) {
        platform::FileDialogRequest request;
        request.mode = platform::FileDialogRequest::Mode::Save;
        request.title = QStringLiteral("Print to PDF File");
        request.filter = QStringLiteral("PDF files (*.pdf)|*.pdf");
        request.initialDir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QString proposed = documentName_;
        // Characters that file systems refuse, and control characters, become underscores: "Soup:
        // 1/2" is proposed as "Soup_ 1_2.pdf".
        proposed.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")),
                         QStringLiteral("_"));
        request.fileName = QDir(request.initialDir).filePath(proposed + QStringLiteral(".pdf"));
        const platform::FileDialogResult answer = platform::Dialogs::file(request);
        if (!answer.accepted) {
            return false;
        }
        pdfFile = answer.fileName;
        // The test ignores case, so "cake.PDF" stays as it is, while "cake" becomes "cake.pdf" and
        // "cake.txt" becomes "cake.txt.pdf".
        if (!pdfFile.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) {
            pdfFile += QStringLiteral(".pdf");
        }
    }
    QString error;
    std::unique_ptr<QPrinter> device = printer.createDevice(documentName_, pdfFile, &error);
    // begin() runs only when there is a device and takes over its ownership. Either step may have
    // filled `error`.
    if (!device || !printer_->begin(std::move(device), &error)) {
        noteFailure(error);
        return false;
    }
    return true;
}

// Prints the bitmaps saved by the last preview pass instead of drawing the document again. Both
// indexes count from 0 and `last` is included. The result is true only when nothing failed; it is
// false without any message when the user declines the PDF file, as no failure is noted then.
bool clsMultiPgPreview::printPreviewPages(int first, int last) {
    failure_.clear();
    if (!openPrinterDocument()) {
        reportFailure(true);
        return false;
    }
    const double width = printer_->scaleWidth();
    const double height = printer_->scaleHeight();
    for (int index = first; index <= last; ++index) {
        QString error;
        // The document opens with its first page, so only later ones need newPage(). When that
        // fails the loop ends, but the document is still closed below.
        if (index > first && !printer_->newPage(&error)) {
            noteFailure(error);
            break;
        }
        const QImage page(previewPageFile(index));
        // A missing bitmap does not stop the job: its sheet stays empty, the remaining pages are
        // printed and the failure is reported at the end.
        if (page.isNull() || page.width() == 0) {
            noteFailure(QStringLiteral("Preview page %1 is missing.").arg(index + 1));
            continue;
        }
        // The smaller factor makes the whole bitmap fit without distortion. For 800 by 1000 pixels
        // on 8 by 10.5 inches it is min(0.01, 0.0105), so the page is painted 8 by 10 inches from
        // the top-left corner.
        const double scale = std::min(width / page.width(), height / page.height());
        printer_->paintPicture(page, 0, 0, page.width() * scale, page.height() * scale);
    }
    QString error;
    if (!printer_->end(&error)) {
        noteFailure(error);
    }
    // This has to be read before reportFailure(), which clears failure_.
    const bool printed = failure_.isEmpty();
    reportFailure(true);
    return printed;
}

void clsMultiPgPreview::startPreviewPass() {
    // The folder is made for the first preview and used again by later passes of the same job.
    // QTemporaryDir deletes it together with the job.
    if (!tempFolder_) {
        tempFolder_ =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ladlewise-preview-XXXXXX"));
    }
    if (!tempFolder_->isValid()) {
        // The pass goes on without a folder. Saving its pages then fails as well, but this first
        // message is the one that is kept.
        noteFailure(QStringLiteral("No folder for the preview pages could be made: %1")
                        .arg(tempFolder_->errorString()));
    }
    // Pages of an earlier, longer preview would otherwise remain beside the new ones.
    removePreviewPages();
    // Font name, size and colour set on the printer surface before the pass carry over to the
    // preview. Bold, italic and the other styles are not copied.
    preview_->setFontName(printer_->fontName());
    preview_->setFontSize(printer_->fontSize());
    preview_->setForeColor(printer_->foreColor());
    preview_->startPage(QSizeF(pageWidth_, pageHeight_));
}

bool clsMultiPgPreview::savePreviewPage() {
    // Files are numbered from 0 and messages from 1, so a failure with PPview0.bmp is reported as
    // page 1.
    if (tempFolder_ && tempFolder_->isValid() && preview_->save(previewPageFile(pageIndex_))) {
        return true;
    }
    noteFailure(QStringLiteral("Preview page %1 could not be saved.").arg(pageIndex_ + 1));
    return false;
}

void clsMultiPgPreview::pNewPage() {
    if (sendToPrinter_) {
        QString error;
        if (!printer_->newPage(&error)) {
            noteFailure(error);
        }
        return;
    }
    // Saving comes first because clear() wipes the drawing and the file name depends on
    // pageIndex_, which must still belong to the finished page.
    savePreviewPage();
    preview_->clear();
    ++pageIndex_;
}

void clsMultiPgPreview::pEndDoc() {
    if (sendToPrinter_) {
        QString error;
        if (!printer_->end(&error)) {
            noteFailure(error);
        }
        // Whatever happened, this pass is over: a caller's loop must never run it again by itself.
        sendToPrinter_ = false;
        reportFailure(true);
        return;
    }
    savePreviewPage();
    // The index of the last page, not the number of pages: a preview of three pages gives 2.
    lastPage_ = pageIndex_;
    // Failures are shown before the preview appears, and the preview is presented even after one.
    reportFailure(false);
    modMultiPgPreview::presentPreview(*this);
}

int clsMultiPgPreview::GetPage() const {
    return sendToPrinter_ ? printer_->page() : pageIndex_ + 1;
}

void clsMultiPgPreview::noteFailure(const QString& error) {
    // Only the first failure of a pass is kept, since later ones are often its consequences. An
    // empty text leaves failure_ empty, which the other members read as success.
    if (failure_.isEmpty()) {
        failure_ = error;
    }
}

void clsMultiPgPreview::reportFailure(bool printing) {
    if (failure_.isEmpty()) {
        return;
    }
    const QString what = printing ? QStringLiteral("The document could not be printed.")
                                  : QStringLiteral("The preview could not be made.");
    platform::Dialogs::message(QStringLiteral("Ladlewise"), what + QStringLiteral("\n\n") + failure_,
                               platform::MsgButtons::Ok, platform::MsgIcon::Critical);
    // Clearing it here means that a failure is shown once and does not count against the next job.
    failure_.clear();
}

QString clsMultiPgPreview::TempFolder() const {
    return tempFolder_ && tempFolder_->isValid() ? tempFolder_->path() + QLatin1Char('/') : QString();
}

QString clsMultiPgPreview::previewPageFile(int index) const {
    // Without a valid folder this is a bare file name, relative to the working directory. That is
    // why savePreviewPage checks the folder first.
    return TempFolder() + kPagePattern.arg(index);
}

void clsMultiPgPreview::removePreviewPages() {
    const QString folder = TempFolder();
    // An empty path would make QDir stand for the current directory, and files there would be
    // deleted.
    if (folder.isEmpty()) {
        return;
    }
    QDir dir(folder);
    static const QRegularExpression pageName(QStringLiteral("^PPview\\d+\\.bmp$"));
    for (const QString& name : dir.entryList({QStringLiteral("PPview*.bmp")}, QDir::Files)) {
        // The wildcard is wider than the names made here: it would also take "PPviewOld.bmp",
        // which this stricter pattern leaves alone.
        if (pageName.match(name).hasMatch()) {
            dir.remove(name);
        }
    }
}

// ---- properties

void clsMultiPgPreview::setOrientation(int orientation) {
    try {
        platform::SystemPrinter::instance().setOrientation(orientation);
    } catch (const platform::VbError&) {
        // The printer keeps its orientation; the job still remembers the one asked for.
    }
    orientation_ = orientation;
}

void clsMultiPgPreview::setColorMode(int mode) {
    // The check comes before the assignment, so a refused value leaves the old mode in place. An
    // accepted one is remembered in either kind of pass, but goes to the system printer only while
    // sendToPrinter_ is set.
    if (mode < 0 || mode > 255) {
        throw platform::VbError(6, QStringLiteral("Overflow"));
    }
    colorMode_ = mode;
    if (sendToPrinter_) {
        try {
            platform::SystemPrinter::instance().setColorMode(mode);
        } catch (const platform::VbError&) {
            // The printer keeps its colour mode.
        }
    }
}

QString clsMultiPgPreview::FontName() const {
    return surface().fontName();
}

void clsMultiPgPreview::setFontName(const QString& name) {
    surface().setFontName(name);
    surface().print(QString(), true);
}

void clsMultiPgPreview::pFontName(const QString& name) {
    setFontName(name);
}

void clsMultiPgPreview::setFontSize(int points) {
    surface().setFontSize(points);
}

int clsMultiPgPreview::FontSize() const {
    // Fractions are lost here: a size of 8.25 reads as 8, and members that save and restore the
    // size through this getter put back 8.
    return roundEven(surface().fontSize());
}

void clsMultiPgPreview::setFontBold(bool on) {
    surface().setFontBold(on);
}
bool clsMultiPgPreview::FontBold() const {
    return surface().fontBold();
}
void clsMultiPgPreview::setFontItalic(bool on) {
    surface().setFontItalic(on);
}
bool clsMultiPgPreview::FontItalic() const {
    return surface().fontItalic();
}
void clsMultiPgPreview::setFontUnderline(bool on) {
    surface().setFontUnderline(on);
}
bool clsMultiPgPreview::FontUnderline() const {
    return surface().fontUnderline();
}
void clsMultiPgPreview::setFontStrikethru(bool on) {
    surface().setFontStrikethru(on);
}
bool clsMultiPgPreview::FontStrikethru() const {
    return surface().fontStrikethru();
}
void clsMultiPgPreview::setForeColor(std::uint32_t color) {
    surface().setForeColor(color);
}
std::uint32_t clsMultiPgPreview::ForeColor() const {
    return surface().foreColor();
}
double clsMultiPgPreview::CurrentX() const {
    return surface().currentX();
}
void clsMultiPgPreview::setCurrentX(double x) {
    surface().setCurrentX(x);
}
double clsMultiPgPreview::CurrentY() const {
    return surface().currentY();
}
void clsMultiPgPreview::setCurrentY(double y) {
    surface().setCurrentY(y);
}
double clsMultiPgPreview::GetTextWidth(const QString& text) const {
    return surface().textWidth(text);
}
double clsMultiPgPreview::GetTextHeight(const QString& text) const {
    return surface().textHeight(text);
}

int clsMultiPgPreview::DrawWidth() const {
    // Pen widths are given in printer terms and the preview draws them at half that, so the getter
    // doubles what setDrawWidth halves.
    return sendToPrinter_ ? printer_->drawWidth() : 2 * preview_->drawWidth();
}

void clsMultiPgPreview::setDrawWidth(int width) {
    const int value = width < 1 ? 1 : width;
    if (sendToPrinter_) {
        printer_->setDrawWidth(value);
    } else {
        // A width of 6 is stored as 3 and reads as 6 again. A width of 1 would round to 0, so it
        // is raised to 1 and then reads as 2. Values read from DrawWidth() are even in the preview
        // and thus restore exactly.
        preview_->setDrawWidth(std::max(1, roundEven(value / 2.0)));
    }
}

std::uint32_t clsMultiPgPreview::BackColor() const {
    return surface().backColor();
}

void clsMultiPgPreview::setBackColor(std::int64_t color) {
    // -1 stands for no background: white, with transparent text. Any other colour makes text
    // opaque, as the background would not show behind it otherwise.
    if (color == -1) {
        if (sendToPrinter_) {
            // The call comes back into setBackColor, but with kWhite, which takes the other
            // branch, so the recursion ends there.
            resetBackColor();
        }
        surface().setBackColor(kWhite);
        surface().setFontTransparent(true);
    } else {
        surface().setFontTransparent(false);
        surface().setBackColor(static_cast<std::uint32_t>(color));
    }
}

bool clsMultiPgPreview::FontTransparent() const {
    return surface().fontTransparent();
}

void clsMultiPgPreview::setFontTransparent(bool on) {
    if (!sendToPrinter_ || !on) {
        surface().setFontTransparent(on);
        return;
    }
    // On the printer, switching transparency on also turns the background white. In the other
    // cases only the flag changes.
    resetBackColor();
    setBackColor(-1);
}

// Leaves the printer's background white and opaque without moving the position.
void clsMultiPgPreview::resetBackColor() {
    // pQuarterSpace() below ends a line and so moves the position, which is why it is saved here.
    const double x = CurrentX();
    const double y = CurrentY();
    setBackColor(kWhite);
    pQuarterSpace();
    setCurrentX(x);
    setCurrentY(y);
}

// ---- text

void clsMultiPgPreview::pPrint(const QString& text, double x, bool stayOnLine) {
    // An x of -1 means the current position. Text with a line break, or reaching past the page's
    // edge, goes to pMultiline with a right margin of 0.1: on a page 8 wide, a text of 7.6
    // starting at 0.5 would end at 8.1, so it is wrapped between 0.5 and 7.9. Empty text skips all
    // measuring.
    if (!text.isEmpty()) {
        if (x == -1) {
            x = CurrentX();
        }
        const double width = GetTextWidth(text);
        if (hasLineBreak(text) || x + width > pageWidth_) {
            pMultiline(text, x, pageWidth_ - 0.1, QString(), stayOnLine, false);
            return;
        }
    }
    // For an empty text x may still be -1, and the position is then left alone.
    if (x >= 0) {
        setCurrentX(x);
    }
    surface().print(text, stayOnLine);
}

// Wraps text between leftX and rightX by adding one character at a time and measuring the line so
// far. A line is printed when a typed line ends or the width is used up, and is cut after its last
// blank where it has one. `prefix` goes before each line but the first, and its width counts. With
// pageBreak, a full page gets its footer and the text goes on over the next one.
void clsMultiPgPreview::pMultiline(const QString& text, double leftX, double rightX, const QString& prefix,
                                   bool stayOnLine, bool pageBreak) {
    if (leftX == -1) {
        leftX = CurrentX();
    }
    if (rightX == -1) {
        rightX = pageWidth_ - 0.1;
    }
    const double available = rightX - leftX;
    if (text.isEmpty()) {
        // pPrint does not hand an empty text back to this method, so the two cannot call each
        // other endlessly.
        pPrint(QString(), -1, stayOnLine);
        return;
    }
    // Pieces are trimmed only when the text has a line break somewhere. Text without one keeps its
    // blanks, including those at the start of a line.
    const bool cleanPieces = hasLineBreak(text);
    const auto clean = [cleanPieces](const QString& piece) {
        return cleanPieces ? trimBlanks(GetRemoveCRLF(piece)) : piece;
    };
    const int n = text.size();
    int consumed = 0;
    int breakLength = -1;  // characters up to the last break candidate of this line; -1: none yet
    QString currentPrefix;
    bool prefixTaken = false;
    for (int i = 1; i <= n; ++i) {
        const int lineLength = i - consumed;
        const QChar c = text.at(i - 1);
        // Codes below 33 are the space and the control characters, tab and line ends among them.
        // The blank itself counts towards the line, so the next one starts behind it. A typed line
        // end sets the candidate too, which makes the cut fall exactly there.
        if (c.unicode() < 33) {
            breakLength = lineLength;
        }
        // A line that fills the width exactly already counts as too wide.
        const bool overflows =
            GetTextWidth(text.mid(consumed, lineLength)) + GetTextWidth(currentPrefix) >= available;
        if (!endsTypedLine(text, i - 1) && !overflows) {
            continue;
        }
        setCurrentX(leftX);
        if (breakLength < 0) {
            // No candidate: cut before the character that did not fit, but never leave a line empty.
            breakLength = std::max(1, lineLength - static_cast<int>(currentPrefix.size()) - 1);
        }
        surface().print(currentPrefix + clean(text.mid(consumed, breakLength)), false);
        // Characters behind the cut carry over, and i need not go back because no blank is among
        // them. If "one two three" overflows at "one two thr", then "one two " is printed,
        // consumed becomes 8, and the next round measures "thre".
        consumed += breakLength;
        breakLength = -1;
        if (!prefixTaken) {
            currentPrefix = prefix;
            prefixTaken = true;
        }
        // The check follows each line printed in the loop, not the last one below, so room after
        // the text is the caller's concern. The footer has to come before pNewPage to land on the
        // page being finished.
        if (pageBreak && pEndOfPage(0, true)) {
            pFooter();
            pNewPage();
        }
    }
    // The rest is printed even when it is empty: "Soup" with a line break behind it gives a second
    // line holding just the prefix. Only this last line obeys stayOnLine.
    setCurrentX(leftX);
    surface().print(currentPrefix + clean(text.mid(consumed)), stayOnLine);
}

// Turns line breaks into single spaces, in rounds that each take the first carriage return and the
// first line feed until none is left. "a", CR LF, "b" becomes "a b", and so does the same text
// with a bare line feed.
QString clsMultiPgPreview::GetRemoveCRLF(const QString& text) {
    QString s = text;
    for (;;) {
        bool foundReturn = false;
        const int cr = s.indexOf(QLatin1Char('\r'));
        if (cr >= 0) {
            s[cr] = QLatin1Char(' ');
            foundReturn = true;
        }
        const int lf = s.indexOf(QLatin1Char('\n'));
        if (lf >= 0) {
            // A line feed at the very start is dropped without a space: it is the second half of a
            // CR LF pair whose carriage return ended the previous piece in pMultiline.
            if (lf == 0 || foundReturn) {
                s.remove(lf, 1);
            } else {
                s[lf] = QLatin1Char(' ');
            }
        }
        if (cr < 0 && lf < 0) {
            return s;
        }
    }
}

// True when another line in the current font, extraHeight and the reserve at the bottom no longer
// fit. With lines of 0.2, footer lines of 0.15 and a page 10 high, that begins at 9.5. Without a
// footer the reserve is one more line in the current font.
bool clsMultiPgPreview::pEndOfPage(double extraHeight, bool footer) {
    const QString sample = QStringLiteral("TextString");
    double footerHeight = GetTextHeight(sample);
    if (footer) {
        const int size = FontSize();
        // pFooter stands two lines of 10 points above the bottom, so the reserve is measured at
        // that size whatever the text uses.
        setFontSize(10);
        footerHeight = 2 * GetTextHeight(sample);
        setFontSize(size);
    }
    return CurrentY() + GetTextHeight(sample) + footerHeight + extraHeight >= pageHeight_;
}

QString clsMultiPgPreview::printedDateText(const QDateTime& when, bool longMonth) {
    const QLocale locale = QLocale::system();
    const QDate date = when.date();
    const QTime time = when.time();
    // On the 12-hour clock both midnight and noon are 12: 0:07 gives 12:07 and 15:05 gives 3:05.
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const QString month = longMonth ? locale.monthName(date.month(), QLocale::LongFormat)
                                    : locale.monthName(date.month(), QLocale::ShortFormat) + QLatin1Char('.');
    return QStringLiteral("%1. %2 %3, %4 @ %5:%6 %7")
        .arg(locale.dayName(date.dayOfWeek(), QLocale::ShortFormat), month)
        .arg(date.day())
        .arg(date.year())
        .arg(hour)
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? locale.amText() : locale.pmText());
}

// Prints the rule, the time of printing and the page number at the bottom of the page. The font is
// put back, so it can be called in the middle of a text, as pMultiline does. The position is not,
// so a new page or the end of the document should follow.
void clsMultiPgPreview::pFooter() {
    const SavedFont saved{FontName(),   FontSize(),      FontBold(),
                          FontItalic(), FontUnderline(), FontStrikethru()};
    pFontName(QStringLiteral("Times New Roman"));
    setFontSize(10);
    setFontBold(false);
    setFontItalic(false);
    setFontUnderline(false);
    setFontStrikethru(false);
    // The height must be measured after the font is set, since it depends on the face and size.
    setCurrentY(pageHeight_ - 2 * GetTextHeight(QStringLiteral("Sample Text")));
    // With x2 not beyond x1, pLine draws to the page's right edge.
    pLine(0, 0, 6, true);
    pPrint(QStringLiteral("Printed: ") + printedDateText(QDateTime::currentDateTime(), true), 0.5, true);
    pRightJust(QStringLiteral("Pg. ") + QString::number(GetPage()), pageWidth_ - 0.5, false);
    setFontName(saved.name);
    setFontSize(saved.size);
    setFontBold(saved.bold);
    setFontItalic(saved.italic);
    setFontUnderline(saved.underline);
    setFontStrikethru(saved.strikethru);
}

void clsMultiPgPreview::pHeader(const QString& title, const QString& subtitle, bool italic) {
    const SavedFont saved{FontName(),   FontSize(),      FontBold(),
                          FontItalic(), FontUnderline(), FontStrikethru()};
    // The header goes to the top of the page wherever the position was, and leaves it below the
    // double rule for the text that follows.
    setCurrentY(0);
    setCurrentX(0);
    pFontName(QStringLiteral("Times New Roman"));
    setFontSize(16);
    setFontBold(true);
    setFontItalic(italic);
    pCenter(title, false, -1);
    setFontSize(11);
    setFontBold(false);
    setFontItalic(false);
    if (!subtitle.isEmpty()) {
        pCenter(subtitle, false, -1);
    }
    pDoubleLine(0, 0, 1);
    // The font is still at 11 points here, so the gap is a line of 5 points, whatever size the
    // caller uses.
    pHalfSpace();
    setFontName(saved.name);
    setFontSize(saved.size);
    setFontBold(saved.bold);
    setFontItalic(saved.italic);
    setFontUnderline(saved.underline);
    setFontStrikethru(saved.strikethru);
}

void clsMultiPgPreview::pCenter(const QString& text, bool stayOnLine, double columnWidth) {
    const double width = GetTextWidth(text);
    // A text 3 wide on a page of 8 starts at 2.5. One wider than the page is wrapped and no longer
    // centred line by line; a columnWidth of 6 then places it between 1 and 7. For text that fits,
    // columnWidth has no effect.
    if (width <= pageWidth_) {
        setCurrentX((pageWidth_ - width) / 2);
        pPrint(text, -1, stayOnLine);
    } else if (columnWidth == -1) {
        pMultiline(text, 0.1, pageWidth_ - 0.1, QString(), stayOnLine, false);
    } else {
        const double left = (pageWidth_ - columnWidth) / 2;
        pMultiline(text, left, left + columnWidth, QString(), stayOnLine, false);
    }
}

void clsMultiPgPreview::pRightJust(const QString& text, double rightX, bool stayOnLine) {
    const double width = GetTextWidth(text);
    // With -1 the text simply starts at the current position. It goes straight to the surface, so
    // it is not wrapped when it is too wide.
    if (rightX == -1) {
        rightX = CurrentX() + width;
    }
    setCurrentX(rightX - width);
    surface().print(text, stayOnLine);
}

void clsMultiPgPreview::pRightTab(const QString& text, double distance, bool stayOnLine) {
    // `distance` is the gap between the end of the text and the page's right edge.
    setCurrentX(pageWidth_ - (GetTextWidth(text) + distance));
    surface().print(text, stayOnLine);
}

void clsMultiPgPreview::pHalfSpace() {
    const int size = FontSize();
    // The gap is an empty line at half the font size. The minimum of 1 matters for size 1, where
    // the whole-number division gives 0.
    setFontSize(std::max(1, size / 2));
    pPrint(QString(), -1, false);
    setFontSize(size);
}

void clsMultiPgPreview::pQuarterSpace() {
    const int size = FontSize();
    setFontSize(std::max(1, size / 4));
    pPrint(QString(), -1, false);
    setFontSize(size);
}

void clsMultiPgPreview::p15Space() {
    const int size = FontSize();
    pPrint(QString(), -1, false);
    setFontSize(size / 2);
    pPrint(QString(), -1, false);
    setFontSize(size);
}

// Prints `mark` after mark up to toX, and stops before a mark that would run past the page's edge.
void clsMultiPgPreview::fillLine(double toX, const QString& mark) {
    const double width = GetTextWidth(mark);
    // A mark without width would never move the position, and the loop below would not end.
    if (width <= 0) {
        return;
    }
    // A mark that starts before toX is printed whole: marks of 0.3 from 0 to 2.0 end at 2.1. The
    // second condition mirrors the test in pPrint, so a mark is never wrapped onto a new line.
    while (CurrentX() < toX && CurrentX() + width <= pageWidth_) {
        pPrint(mark, -1, true);
    }
}

void clsMultiPgPreview::pSpaces(double toX, double fromX, bool symbol) {
    const QString name = FontName();
    const std::uint32_t color = ForeColor();
    if (fromX != -1) {
        setCurrentX(fromX);
    }
    if (toX == -1) {
        toX = pageWidth_;
    }
    QString mark = QStringLiteral(" ");
    if (symbol) {
        // The font must change before fillLine(), which measures the mark in the font then set.
        setFontName(QStringLiteral("Symbol"));
        mark = QString(QChar(92));
        setForeColor(kGreen);
    }
    fillLine(toX, mark);
    setFontName(name);
    setForeColor(color);
}

void clsMultiPgPreview::pDots(double toX, double fromX) {
    // Unlike in pSpaces, 0 as well as a negative value means the current position.
    if (fromX > 0) {
        setCurrentX(fromX);
    }
    fillLine(toX, QStringLiteral("."));
}

void clsMultiPgPreview::pBullet(double x) {
    if (x == -1) {
        x = CurrentX();
    }
    // The size is neither changed nor restored here, so the 0 is never used.
    const SavedFont saved{FontName(), 0, FontBold(), FontItalic(), FontUnderline(), FontStrikethru()};
    setFontName(QStringLiteral("Symbol"));
    setFontBold(false);
    setFontItalic(false);
    setFontUnderline(false);
    setFontStrikethru(false);
    pPrint(QString(QChar(183)) + QStringLiteral("  "), x, true);
    setFontName(saved.name);
    setFontBold(saved.bold);
    setFontItalic(saved.italic);
    setFontUnderline(saved.underline);
    setFontStrikethru(saved.strikethru);
}

void clsMultiPgPreview::pPrintedDate(bool centred, double x, bool stayOnLine) {
    const SavedFont saved{QString(), FontSize(), FontBold(), FontItalic(), FontUnderline(), FontStrikethru()};
    setFontSize(9);
    setFontBold(false);
    setFontItalic(false);
    setFontUnderline(false);
    setFontStrikethru(false);
    const QString text = QStringLiteral("Printed: ") + printedDateText(QDateTime::currentDateTime(), false);
    // When centred, x is ignored.
    if (centred) {
        pCenter(text, stayOnLine, -1);
    } else {
        pPrint(text, x, stayOnLine);
    }
    setFontSize(saved.size);
    setFontBold(saved.bold);
    setFontItalic(saved.italic);
    setFontUnderline(saved.underline);
    setFontStrikethru(saved.strikethru);
}

void clsMultiPgPreview::pCancled() {
    // Size, bold and red stay set afterwards, so a caller that prints on has to choose its own
    // font and colour.
    setFontSize(12);
    setFontBold(true);
    setForeColor(kRed);
    pPrint(QString(), -1, false);
    pPrint(QStringLiteral("**** PRINTING CANCLED ****"), 0.5, false);
}

QString clsMultiPgPreview::GetFormalCase(const QString& text) {
    if (text.isEmpty()) {
        return text;
    }
    // After this only the first character is a capital, and the loop raises the one behind each
    // separator. The order counts: "mcintosh apple pie" starts as "Mcintosh apple pie", and "Mc"
    // is found only in that spelling, giving "McIntosh Apple Pie". Inside a text, the space must
    // have produced the "Mc" first.
    QString result = text.left(1).toUpper() + text.mid(1).toLower();
    for (const QString& before : {QStringLiteral(" "), QStringLiteral("."), QStringLiteral("Mc"),
                                  QStringLiteral("O'"), QStringLiteral("-")}) {
        int found = result.indexOf(before);
        // A separator at the very end has nothing behind it to raise, so the search stops there.
        while (found >= 0 && found + before.size() < result.size()) {
            const int next = found + static_cast<int>(before.size());
            result.replace(next, 1, result.at(next).toUpper());
            found = result.indexOf(before, next);
        }
    }
    // Leading spaces go last: as separators they have already given the first word its capital.
    int start = 0;
    while (start < result.size() && result.at(start) == QLatin1Char(' ')) {
        ++start;
    }
    return result.mid(start);
}

QString clsMultiPgPreview::GetStripQuotes(const QString& text) {
    QString result = text;
    // One quote is taken from each end, independently of the other. Quotes inside stay, and a text
    // of a single quote becomes empty.
    if (result.startsWith(QLatin1Char('"'))) {
        result.remove(0, 1);
    }
    if (result.endsWith(QLatin1Char('"'))) {
        result.chop(1);
    }
    return result;
}

// ---- rules, boxes and pictures

void clsMultiPgPreview::pLine(double x1, double x2, int penWidth, bool spacing) {
    if (spacing) {
        setCurrentY(CurrentY() + kRuleGap);
    }
    const int savedWidth = DrawWidth();
    if (penWidth > 0) {
        setDrawWidth(penWidth);
    }
    // An end that is not to the right of the start means the page's right edge.
    if (x2 <= x1) {
        x2 = pageWidth_;
    }
    surface().line(x1, CurrentY(), x2, CurrentY(), ForeColor());
    if (penWidth > 0) {
        setDrawWidth(savedWidth);
    }
    if (spacing) {
        setCurrentY(CurrentY() + kRuleGap);
    }
}

void clsMultiPgPreview::pDoubleLine(double x1, double, int penWidth) {
    const int savedWidth = DrawWidth();
    if (penWidth > 0) {
        setDrawWidth(penWidth);
    }
    for (int rule = 0; rule < 2; ++rule) {
        // Starting at 1.00, the rules lie at 1.03 and 1.06 and the position ends at 1.09. The
        // unnamed second parameter has no effect: both rules run to the page's edge.
        setCurrentY(CurrentY() + kRuleGap);
        surface().line(x1, CurrentY(), pageWidth_, CurrentY(), ForeColor());
    }
    setCurrentY(CurrentY() + kRuleGap);
    if (penWidth > 0) {
        setDrawWidth(savedWidth);
    }
}

void clsMultiPgPreview::pVerticalLine(double x, double y1, double y2, int penWidth) {
    const int savedWidth = DrawWidth();
    const double savedX = CurrentX();
    const double savedY = CurrentY();
    if (penWidth > 0) {
        setDrawWidth(penWidth);
    }
    // -1 ends the line where pFooter would begin, two lines of 10 points above the bottom,
    // measured in the current face.
    if (y2 == -1) {
        const int size = FontSize();
        setFontSize(10);
        y2 = pageHeight_ - 2 * GetTextHeight(QStringLiteral("Sample Text"));
        setFontSize(size);
    }
    if (x == -1) {
        x = CurrentX();
    }
    // A line beyond the right edge is pulled just inside it: 8.2 on a page of 8 becomes 7.99.
    if (x > pageWidth_) {
        x = pageWidth_ - 0.01;
    }
    if (y1 == -1) {
        y1 = CurrentY();
    }
    surface().line(x, y1, x, y2, ForeColor());
    setCurrentX(savedX);
    setCurrentY(savedY);
    if (penWidth > 0) {
        setDrawWidth(savedWidth);
    }
}

void clsMultiPgPreview::pBox(double x, double y, double width, double height, std::int64_t color,
                             std::int64_t fillColor, int fillStyle) {
    const double savedX = CurrentX();
    const double savedY = CurrentY();
    const std::uint32_t outline = colorOr(color, ForeColor());
    // Without a fill colour the outline's is used, and without an outline colour the text's.
    const std::uint32_t fill = colorOr(fillColor, outline);
    if (x == -1) {
        x = CurrentX();
    }
    if (y == -1) {
        y = CurrentY();
    }
    // The default is the full page width, whatever x is.
    if (width == -1) {
        width = pageWidth_;
    }
    if (height == -1) {
        height = GetTextHeight(QStringLiteral("Sample Text"));
    }
    if (fillStyle != 1) {
        surface().setFillColor(fill);
        surface().setFillStyle(fillStyle);
    }
    surface().box(x, y, x + width, y + height, outline);
    // Style 1 means no fill. It is set back so that the next shape is not filled by accident.
    surface().setFillStyle(1);
    setCurrentX(savedX);
    setCurrentY(savedY);
}

void clsMultiPgPreview::pCircle(double x, double y, double radius, std::int64_t color, std::int64_t fillColor,
                                int fillStyle, double aspect) {
    // Unlike in pBox, -1 has no special meaning for x and y, and the position is not put back
    // afterwards.
    const std::uint32_t outline = colorOr(color, ForeColor());
    const std::uint32_t fill = colorOr(fillColor, outline);
    if (fillStyle != 1) {
        surface().setFillStyle(fillStyle);
        surface().setFillColor(fill);
    }
    surface().circle(x, y, radius, outline, aspect);
    surface().setFillStyle(1);
}

void clsMultiPgPreview::pPrintPicture(const QImage& picture, double x, double y, double& width,
                                      double& height, bool& fitToPage, bool keepProportions) {
    // Width, height and fitToPage are the caller's variables and are changed even when there is no
    // picture. A single 0 takes the other value, giving a square box, and two zeros mean the whole
    // page.
    if (width == 0) {
        width = height;
    }
    if (height == 0) {
        height = width;
    }
    if (width == 0 && height == 0) {
        fitToPage = true;
    }
    if (picture.isNull() || picture.width() == 0) {
        return;
    }
    const double ratio = static_cast<double>(picture.height()) / picture.width();
    const DrawingSurface& page = surface();
    double boxWidth = fitToPage ? page.scaleWidth() : width;
    double boxHeight = fitToPage ? page.scaleHeight() : height;
    double left = x;
    double top = y;
    // A box flatter than the picture limits the height. With 400 by 300 pixels the ratio is 0.75:
    // a box of 2 by 1 gives 1.33 by 1, while a box of 2 by 2 takes the other branch and gives 2 by
    // 1.5. The test for a positive width avoids a division by zero.
    if (keepProportions && boxWidth > 0 && boxHeight / boxWidth <= ratio) {
        boxWidth = boxHeight / ratio;
        // An x or y of -1 places the picture on the page, not in its box: centred along the
        // direction with space left over, and at 0 along the other.
        if (x == -1) {
            left = (page.scaleWidth() - boxWidth) / 2;
        }
        if (y == -1) {
            top = 0;
        }
    } else {
        if (keepProportions) {
            boxHeight = boxWidth * ratio;
        }
        if (x == -1) {
            left = 0;
        }
        if (y == -1) {
            top = (page.scaleHeight() - boxHeight) / 2;
        }
    }
    surface().paintPicture(picture, left, top, boxWidth, boxHeight);
}
