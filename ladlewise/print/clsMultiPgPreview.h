#pragma once

// The print engine: every printout is drawn through one object of this class per print job. The same
// drawing calls go either to the printer or to preview pages (bitmaps in a private folder of the job),
// as `SendToPrinter` says at each call. Positions are inches on the printable area of the page, x from
// its left and y from its top edge; -1 for a position or size means the default each member states.
//
// Members do not throw: a failure of the printer is remembered and reported once, when the pass ends
// (`pEndDoc`), and the pass is then over whatever happened.

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>

class DrawingSurface;
class PageBitmapSurface;
class PrinterSurface;

class clsMultiPgPreview {
public:
    clsMultiPgPreview();
    ~clsMultiPgPreview();
    clsMultiPgPreview(const clsMultiPgPreview&) = delete;
    clsMultiPgPreview& operator=(const clsMultiPgPreview&) = delete;

    void setPrintCopies(int copies);
    int PrintCopies() const;
    // Prints the cancellation notice in red, bold, 12 points (the font is left so).
    void pCancled();
    // Word-wraps `text` between leftX (-1: the current x) and rightX (-1: page width - 0.1); a CR LF, a
    // lone LF or a lone CR ends a line; lines after the first begin with `prefix`; with `pageBreak` a line
    // that leaves no room for the next one and the footer is followed by the footer and a new page.
    void pMultiline(const QString& text, double leftX = -1, double rightX = -1,
                    const QString& prefix = QString(), bool stayOnLine = false, bool pageBreak = false);
    // Line breaks become blanks (a CR LF pair one blank; a line feed at the start disappears).
    static QString GetRemoveCRLF(const QString& text);
    // Paints `picture` into a box at x, y (-1: centred or at the page's edge). A width or height of 0
    // takes the other one; both 0 fit the picture to the page. The three are written back.
    void pPrintPicture(const QImage& picture, double x, double y, double& width, double& height,
                       bool& fitToPage, bool keepProportions);
    void setFontStrikethru(bool on);
    bool FontStrikethru() const;
    // Proper case for names: "o'brien" -> "O'Brien", "mcdonald" -> "McDonald".
    static QString GetFormalCase(const QString& text);
    // Prints the text ending `distance` before the page's right edge.
    void pRightTab(const QString& text, double distance, bool stayOnLine = false);
    // Centres the text on the page; a text wider than the page is wrapped (in a centred column of
    // `columnWidth` inches, or between 0.1 and page width - 0.1 for -1).
    void pCenter(const QString& text, bool stayOnLine = false, double columnWidth = -1);
    // Prints the text ending at rightX (-1: starting at the current x).
    void pRightJust(const QString& text, double rightX = -1, bool stayOnLine = false);
    // A rectangle; colour -1 is the fore colour, fill colour -1 the colour; fill style 0 solid, 1 none,
    // 2-7 hatches. -1 geometry: current x, current y, the page width, one text line. The position stays.
    void pBox(double x = -1, double y = -1, double width = -1, double height = -1, std::int64_t color = -1,
              std::int64_t fillColor = -1, int fillStyle = 1);
    void pCircle(double x, double y, double radius, std::int64_t color = -1, std::int64_t fillColor = -1,
                 int fillStyle = 1, double aspect = 1);
    // Ends the pass: on the printer it ends and sends the document, restores nothing else and clears
    // SendToPrinter; in preview it keeps the last page and shows the preview (see modMultiPgPreview).
    void pEndDoc();
    void pFontName(const QString& name);
    void setFontSize(int points);
    int FontSize() const;
    void setForeColor(std::uint32_t color);
    std::uint32_t ForeColor() const;
    // A rule at the current y from x1 to x2 (x2 <= x1: to the page width); penWidth <= 0 keeps the pen;
    // with spacing, 0.03 inch of room above and below.
    void pLine(double x1, double x2, int penWidth = 0, bool spacing = false);
    void pNewPage();
    // Prints the text at x (-1: the current x); text with line breaks or too wide for the page is wrapped.
    void pPrint(const QString& text, double x = -1, bool stayOnLine = false);
    // "Printed: " with the date and time in 9 points, centred or at x.
    void pPrintedDate(bool centred, double x = -1, bool stayOnLine = false);
    // Starts a pass on the printer or on fresh preview pages.
    void pStartDoc();
    void setFontBold(bool on);
    bool FontBold() const;
    void setFontItalic(bool on);
    bool FontItalic() const;
    // True when the next line (and, with `footer`, two 10-point footer lines) no longer fit on the page.
    bool pEndOfPage(double extraHeight = 0, bool footer = true);
    void setFontUnderline(bool on);
    bool FontUnderline() const;
    void pHalfSpace();
    // Two rules 0.03 inch apart from x1 to the page width; `endX` is not used.
    void pDoubleLine(double x1, double endX = 0, int penWidth = 0);
    // A vertical rule at x from y1 to y2 (-1: current x, current y, above the footer). The position stays.
    void pVerticalLine(double x = -1, double y1 = -1, double y2 = -1, int penWidth = 0);
    // Fills the line with blanks (or green marks in the Symbol font) up to toX (-1: the page width), at
    // the latest up to the page's right edge.
    void pSpaces(double toX = -1, double fromX = -1, bool symbol = false);
    void p15Space();
    // A rule, the printing date and the page number at the bottom of the page.
    void pFooter();
    // Centred title and subtitle at the top of the page over a double rule.
    void pHeader(const QString& title, const QString& subtitle = QString(), bool italic = false);
    // A bullet and two blanks at x, staying on the line.
    void pBullet(double x = -1);
    void pQuarterSpace();
    // Fills the line with dots up to toX, at the latest up to the page's right edge.
    void pDots(double toX, double fromX = 0);
    int GetPage() const;
    bool SendToPrinter() const { return sendToPrinter_; }
    void setSendToPrinter(bool on) { sendToPrinter_ = on; }
    double GetPaperHeight() const { return pageHeight_; }
    double GetPaperWidth() const { return pageWidth_; }
    double CurrentX() const;
    void setCurrentX(double x);
    double CurrentY() const;
    void setCurrentY(double y);
    static QString GetStripQuotes(const QString& text);
    int Orientation() const { return orientation_; }
    // Also sets the system printer's orientation, in preview mode too.
    void setOrientation(int orientation);
    int DrawWidth() const;
    void setDrawWidth(int width);
    std::uint32_t BackColor() const;
    // -1: transparent text on white.
    void setBackColor(std::int64_t color);
    QString FontName() const;
    void setFontName(const QString& name);
    double GetTextWidth(const QString& text) const;
    double GetTextHeight(const QString& text) const;
    bool FontTransparent() const;
    void setFontTransparent(bool on);
    int ColorMode() const { return colorMode_; }
    // Throws VbError 6 (overflow) for a value outside 0 to 255.
    void setColorMode(int mode);

    // Job details for print commands and the preview window.

    // The name under which the document is printed; the PDF printer proposes it as the file name.
    void setDocumentName(const QString& name) { documentName_ = name; }
    QString documentName() const { return documentName_; }
    // The job's private folder of preview pages, with a trailing "/"; empty before the first preview pass.
    QString TempFolder() const;
    // The page bitmap of a preview page, index from 0.
    QString previewPageFile(int index) const;
    // Index of the last page of the last preview pass.
    int previewLastPage() const { return lastPage_; }
    // Deletes this job's page bitmaps (never anything else).
    void removePreviewPages();
    // Prints the preview pages first to last (indexes from 0) as one document on the current printer,
    // each scaled to the printable area with its proportions kept. A failure is reported once; false
    // when nothing or not everything was printed.
    bool printPreviewPages(int first, int last);

    // "Printed: " date text: "ddd. mmmm d, yyyy @ h:mm AM" (long month) or "ddd. mmm. d, ..." (short).
    static QString printedDateText(const QDateTime& when, bool longMonth);

private:
    DrawingSurface& surface() const;
    bool openPrinterDocument();
    void startPreviewPass();
    bool savePreviewPage();
    void resetBackColor();
    void fillLine(double toX, const QString& mark);
    void noteFailure(const QString& error);
    void reportFailure(bool printing);

    bool sendToPrinter_ = true;
    std::unique_ptr<PrinterSurface> printer_;
    std::unique_ptr<PageBitmapSurface> preview_;
    double pageWidth_ = 0;
    double pageHeight_ = 0;
    int orientation_ = 1;
    int colorMode_ = 2;
    int pageIndex_ = 0;
    int lastPage_ = 0;
    std::unique_ptr<QTemporaryDir> tempFolder_;
    QString documentName_;
    QString failure_;
};
