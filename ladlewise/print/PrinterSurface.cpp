/*
 * Holds one painter open on a QPrinter for the length of a document. begin takes over the device
 * and starts page 1, newPage moves on, and end finishes the document; each reports failure as
 * false with a text. Outside a document the target is null, so drawing commands paint nothing.
 */
#include "PrinterSurface.h"

namespace {

// A printer's pen pixel is half a preview pixel, as the print engine halves pen widths for the preview.
constexpr double kPenPixel = 1.0 / 192;

}  // namespace

PrinterSurface::PrinterSurface() : DrawingSurface(kPenPixel) {}

PrinterSurface::~PrinterSurface() {
    setTarget(nullptr, 1);
    if (painter_.isActive()) {
        painter_.end();
    }
}

bool PrinterSurface::begin(std::unique_ptr<QPrinter> device, QString* error) {
    setTarget(nullptr, 1);
    // Destroys the previous device, so a document still open on it has to be ended first.
    device_ = std::move(device);
    page_ = 0;
    if (!painter_.begin(device_.get())) {
        *error = device_->outputFormat() == QPrinter::PdfFormat
                     ? QStringLiteral("The file \"%1\" could not be written.").arg(device_->outputFileName())
                     : QStringLiteral("The printer \"%1\" did not accept the document.")
                           .arg(device_->printerName());
        return false;
    }
    page_ = 1;
    setPageSize(device_->pageLayout().paintRect(QPageLayout::Inch).size());
    setTarget(&painter_, device_->resolution());
    setCurrentX(0);
    setCurrentY(0);
    return true;
}

bool PrinterSurface::newPage(QString* error) {
    // With no document open there is no page to start, and that counts as success.
    if (!isOpen()) {
        return true;
    }
    if (!device_->newPage()) {
        *error = QStringLiteral("The printer could not start page %1.").arg(page_ + 1);
        return false;
    }
    // Counted only once the device has accepted the page, so after a failure page_ still names the
    // last good one.
    ++page_;
    setCurrentX(0);
    setCurrentY(0);
    return true;
}

bool PrinterSurface::end(QString* error) {
    setTarget(nullptr, 1);
    page_ = 0;
    if (!painter_.isActive()) {
        return true;
    }
    // The painter is ended first, and the printer's state is asked only when that succeeded.
    if (!painter_.end() || device_->printerState() == QPrinter::Error) {
        *error = QStringLiteral("The document could not be finished on \"%1\".")
                     .arg(device_->outputFormat() == QPrinter::PdfFormat ? device_->outputFileName()
                                                                         : device_->printerName());
        return false;
    }
    return true;
}
