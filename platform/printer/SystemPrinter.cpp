/*
 * Holds the current printer with its job settings and turns them into a configured QPrinter.
 * Selecting a printer takes over its page layout and resets the settings; the setters then check
 * and store single values, and nothing reaches Qt's printing until createDevice builds a new
 * device from them. The layout is stored in portrait and turned on a copy when asked for, so
 * changing the orientation leaves the stored one as it is.
 */
#include "SystemPrinter.h"

#include <QLocale>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include "forms/VbError.h"

namespace platform {

namespace {

constexpr int kInvalidPropertyValue = 380;

[[noreturn]] void invalidValue() {
    throw VbError(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
}

// A page for printers the print system does not describe (the PDF printer): the local paper size with
// the quarter-inch margins of a common desktop printer.
QPageLayout defaultLayout() {
    const QPageSize::PageSizeId paper = QLocale::system().measurementSystem() == QLocale::ImperialUSSystem
                                            ? QPageSize::Letter
                                            : QPageSize::A4;
    return QPageLayout(QPageSize(paper), QPageLayout::Portrait, QMarginsF(0.25, 0.25, 0.25, 0.25),
                       QPageLayout::Inch);
}

QPageLayout layoutOf(const PrinterInfo& info) {
    if (info.isPdfFile) {
        return defaultLayout();
    }
    const QPrinterInfo qtInfo = QPrinterInfo::printerInfo(info.deviceName);
    // A printer can be in a replacement list or have gone since it was listed, and then there is
    // nothing to ask for a layout.
    if (qtInfo.isNull()) {
        return defaultLayout();
    }
    // This QPrinter prints nothing; it is made to learn the printer's default page and margins.
    // Portrait and inches are then forced so that the stored layout has one fixed form.
    QPrinter probe(qtInfo, QPrinter::HighResolution);
    QPageLayout layout = probe.pageLayout();
    layout.setOrientation(QPageLayout::Portrait);
    layout.setUnits(QPageLayout::Inch);
    return layout;
}

QPrinter::DuplexMode duplexToQt(int duplex) {
    switch (duplex) {
        case SystemPrinter::LongEdge:
            return QPrinter::DuplexLongSide;
        case SystemPrinter::ShortEdge:
            return QPrinter::DuplexShortSide;
        default:
            return QPrinter::DuplexNone;
    }
}

}  // namespace

SystemPrinter& SystemPrinter::instance() {
    // Never destroyed: it may hold print system resources that must not outlive the application object.
    static SystemPrinter* printer = new SystemPrinter();
    return *printer;
}

SystemPrinter::SystemPrinter() {
    // The default name may be missing from the list. The PDF printer is always in it, so the
    // second attempt succeeds and the object starts with a printer and layout.
    if (!select(PrinterCollection::defaultPrinterName())) {
        select(PrinterCollection::pdfPrinterName());
    }
}

bool SystemPrinter::select(const QString& deviceName) {
    const std::optional<PrinterInfo> found = PrinterCollection::find(deviceName);
    if (!found) {
        return false;
    }
    // Nothing is assigned until the lookup has succeeded, so a failed call keeps the previous
    // printer and its settings. Two-sided mode starts from the printer's own; the others start
    // from fixed values.
    info_ = *found;
    portraitLayout_ = layoutOf(info_);
    orientation_ = Portrait;
    duplex_ = info_.duplex;
    quality_ = Medium;
    colorMode_ = Color;
    copies_ = 1;
    return true;
}

void SystemPrinter::setOrientation(int value) {
    if (value != Portrait && value != Landscape) {
        invalidValue();
    }
    orientation_ = value;
}

void SystemPrinter::setDuplex(int value) {
    // One-sided is accepted on every printer, the two binding modes only where two-sided printing
    // is supported.
    if (value < Simplex || value > ShortEdge || (value != Simplex && !info_.supportsDuplex)) {
        invalidValue();
    }
    duplex_ = value;
}

void SystemPrinter::setPrintQuality(int value) {
    // High is the lowest named quality, -4, so -4 to -1 and every positive number pass: -5 is
    // refused, 720 is kept as dots per inch.
    if (value == 0 || value < High) {
        invalidValue();
    }
    quality_ = value;
}

void SystemPrinter::setColorMode(int value) {
    if (value != Monochrome && value != Color) {
        invalidValue();
    }
    colorMode_ = value;
}

void SystemPrinter::setCopies(int value) {
    if (value < 1 || value > 9999) {
        invalidValue();
    }
    copies_ = value;
}

QPageLayout SystemPrinter::pageLayout() const {
    QPageLayout layout = portraitLayout_;
    layout.setOrientation(orientation_ == Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    return layout;
}

QRectF SystemPrinter::printableInches() const {
    // The page less its margins: portrait Letter with quarter-inch margins gives 8 x 10.5 inches
    // starting at 0.25, 0.25.
    return pageLayout().paintRect(QPageLayout::Inch);
}

int SystemPrinter::resolution() const {
    switch (quality_) {
        case Draft:
            return 150;
        case Low:
            return 300;
        case Medium:
            return 600;
        case High:
            return 1200;
        // Only positive values get here, because setPrintQuality refuses zero and anything below
        // High.
        default:
            return quality_;
    }
}

std::unique_ptr<QPrinter> SystemPrinter::createDevice(const QString& documentName, const QString& pdfFile,
                                                      QString* error) const {
    std::unique_ptr<QPrinter> device;
    if (info_.isPdfFile) {
        device = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // With the format set explicitly, a file name without a .pdf ending still produces a PDF.
        device->setOutputFormat(QPrinter::PdfFormat);
        device->setOutputFileName(pdfFile);
    } else {
        // Looked up again because the printer may have disappeared since it was selected.
        const QPrinterInfo qtInfo = QPrinterInfo::printerInfo(info_.deviceName);
        if (qtInfo.isNull()) {
            if (error) {
                *error = QStringLiteral("The printer \"%1\" is not available.").arg(info_.deviceName);
            }
            return nullptr;
        }
        device = std::make_unique<QPrinter>(qtInfo, QPrinter::HighResolution);
        // The quality counts only here; the PDF device keeps the resolution of its HighResolution
        // mode.
        device->setResolution(resolution());
    }
    device->setDocName(documentName);
    device->setPageLayout(pageLayout());
    device->setDuplex(duplexToQt(duplex_));
    device->setColorMode(colorMode_ == Monochrome ? QPrinter::GrayScale : QPrinter::Color);
    device->setCopyCount(copies_);
    return device;
}

}  // namespace platform
