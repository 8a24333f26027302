#pragma once

// The full-screen page preview of a print job. The print engine finishes a preview pass, then shows this
// window modally (present) on the first page bitmap. The user pages through the bitmaps, scrolls or drags
// a page that does not fit, jumps to a page, copies the shown page to the clipboard, prints the shown page
// or a range of pages from the bitmaps (one document), or asks for the whole job to be drawn again on the
// printer ("Print All"). The answer goes back through the job's SendToPrinter: true after "Print All",
// false after Exit. Closing the window deletes the job's page bitmaps.

#include <QDialog>
#include <QPixmap>
#include <array>

#include "forms/Forms.h"

class clsMultiPgPreview;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QToolButton;
class QWidget;

class frmMultiPgPreview : public QDialog, public platform::FormEvents {
    Q_OBJECT

public:
    enum PrintOption { CopyToClipboard = 0, PrintCurrentPage = 1, PrintPages = 2, PrintAll = 3 };

    frmMultiPgPreview();

    // Shows the finished preview pass of `job` modally and returns when the window has closed (and has
    // been unloaded, its bitmaps deleted).
    static void present(clsMultiPgPreview& job);

    void Form_Load() override;
    void Form_Unload(int& cancel) override;

    // Index, from 0, of the last page of the job.
    int lastPage = 0;
    int currentPage() const { return currentPage_; }
    int printOption() const { return printOption_; }

    QLabel* Picture1 = nullptr;
    QFrame* Picture2 = nullptr;
    QToolButton* cmd_print = nullptr;
    QToolButton* cmd_quit = nullptr;
    QLabel* Label1 = nullptr;
    std::array<QToolButton*, 2> Command1{};
    QPushButton* cmdGoTo = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QFrame* picHScroll = nullptr;
    QScrollBar* HScroll1 = nullptr;
    QFrame* picPrintOptions = nullptr;
    QFrame* Shape1 = nullptr;
    QLabel* Label3 = nullptr;
    std::array<QLabel*, 4> optPrint{};
    std::array<QLabel*, 4> optText{};
    QLineEdit* txtFrom = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtTo = nullptr;
    QPushButton* cmdPrint = nullptr;
    QLabel* lblPrintingPg = nullptr;
    // The unselected and the selected bullet.
    std::array<QPixmap, 2> optArt;

    void Command1_Click(int index);
    void cmdGoTo_Click();
    void cmd_print_Click();
    void cmd_quit_Click();
    void cmdPrint_Click();
    void optPrint_Click(int index);
    void optText_Click(int index) { optPrint_Click(index); }
    void HScroll1_Change();
    void VScroll1_Change();
    void txtFrom_Change();
    void txtTo_Change();

    // Whether `text` with the typed character `typed` appended reads as a number; a character that would
    // spoil it (and "-" or "." unless allowed) is discarded by setting it to 0. Backspace and control
    // characters always pass.
    static bool isNumericKey(const QString& text, QChar& typed, bool allowDot, bool allowMinus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void reject() override;

private:
    void buildStrip();
    void buildPrintOptions();
    void showPageInfo();
    void loadPage(int index);
    // Shows page `index` at the top with the scroll bars at 0 and the panel hidden.
    void goToPage(int index);
    void hidePrintOptions();
    bool horizontalBarShown() const;
    void scrollBy(QScrollBar* bar, int direction);
    bool handleKey(QWidget* focus, int key);
    bool handleDrag(QEvent* event);
    bool filterNumberBox(QLineEdit* box, QEvent* event);
    // Prints the page bitmaps first..last (indexes, kept within the job) as one document.
    void printPages(int first, int last);

    clsMultiPgPreview* job_ = nullptr;
    int currentPage_ = 0;
    int printOption_ = PrintAll;
    QPoint dragStart_;
    bool dragging_ = false;
};
