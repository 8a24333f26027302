/*
 * Runs a print job from the set-up dialog to its last pass and holds the function that shows a
 * preview. runPrintJob creates the shared job; pEndDoc calls back into presentPreview, whose
 * answer in SendToPrinter decides whether the pages are drawn again.
 */
#include "modMultiPgPreview.h"

#include <QApplication>
#include <QCursor>

#include "print/frmMultiPgPreview.h"
#include "print/frmPrinterSetUp.h"

namespace modMultiPgPreview {

std::unique_ptr<clsMultiPgPreview> printPreview;
bool printCancelled = false;

namespace {

PreviewPresenter& presenter() {
    static PreviewPresenter value = frmMultiPgPreview::present;
    return value;
}

// The busy pointer for as long as it lives.
class BusyPointer {
public:
    explicit BusyPointer(bool on) : on_(on) {
        if (on_) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    }
    ~BusyPointer() {
        if (on_) {
            QApplication::restoreOverrideCursor();
        }
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    bool on_;
};

}  // namespace

PreviewPresenter setPreviewPresenter(PreviewPresenter replacement) {
    PreviewPresenter previous = std::move(presenter());
    presenter() = std::move(replacement);
    return previous;
}

void presentPreview(clsMultiPgPreview& job) {
    // False stands unless the presenter changes it, so an empty presenter ends the loop in
    // runPrintJob.
    job.setSendToPrinter(false);
    if (presenter()) {
        presenter()(job);
    }
}

void runPrintJob(const std::function<void(clsMultiPgPreview& job)>& drawPages, const QString& documentName,
                 bool hourglass) {
    printPreview = std::make_unique<clsMultiPgPreview>();
    if (!documentName.isEmpty()) {
        printPreview->setDocumentName(documentName);
    }
    frmPrinterSetUp::showModal();
    if (printCancelled) {
        printPreview.reset();
        return;
    }
    clsMultiPgPreview& job = *printPreview;
    // Preview followed by Print All takes a second turn, this time on the printer.
    do {
        QCoreApplication::processEvents();
        job.pStartDoc();
        {
            // The scope closes before pEndDoc, so the wait cursor is gone when the modal preview
            // opens.
            const BusyPointer busy(hourglass);
            drawPages(job);
        }
        job.pEndDoc();
    } while (job.SendToPrinter());
    printPreview.reset();
}

}  // namespace modMultiPgPreview
