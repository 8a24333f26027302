/*
 * Builds the printer list anew on each call, from the print system or from a replacement list, and
 * adds the PDF printer at the end in both cases. The default name follows the same replacement,
 * and lookup by name searches the finished list.
 */
#include "PrinterCollection.h"

#include <QPrinterInfo>

namespace platform::PrinterCollection {

namespace {

struct Override {
    QList<PrinterInfo> installed;
    QString defaultName;
};

// No value means the print system is asked; a value with an empty list stands for a machine with
// no printers installed.
std::optional<Override>& override_() {
    static std::optional<Override> value;
    return value;
}

int duplexFromQt(QPrinter::DuplexMode mode) {
    switch (mode) {
        case QPrinter::DuplexLongSide:
            return 2;
        case QPrinter::DuplexShortSide:
            return 3;
        // One-sided and automatic modes both end up here, as automatic names no binding edge.
        default:
            return 1;
    }
}

PrinterInfo fromQt(const QPrinterInfo& info) {
    PrinterInfo p;
    p.deviceName = info.printerName();
    p.driverName = info.makeAndModel();
    p.port = info.location().isEmpty() ? QStringLiteral("CUPS") : info.location();
    p.duplex = duplexFromQt(info.defaultDuplexMode());
    const QList<QPrinter::DuplexMode> modes = info.supportedDuplexModes();
    p.supportsDuplex = modes.contains(QPrinter::DuplexLongSide) || modes.contains(QPrinter::DuplexShortSide);
    return p;
}

PrinterInfo pdfPrinter() {
    PrinterInfo p;
    p.deviceName = pdfPrinterName();
    p.driverName = QStringLiteral("PDF writer");
    p.port = QStringLiteral("FILE:");
    p.supportsDuplex = true;
    p.isPdfFile = true;
    return p;
}

}  // namespace

QString pdfPrinterName() {
    return QStringLiteral("PDF file");
}

QList<PrinterInfo> printers() {
    QList<PrinterInfo> result;
    if (override_()) {
        result = override_()->installed;
    } else {
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
            result.append(fromQt(info));
        }
    }
    result.append(pdfPrinter());
    return result;
}

QString defaultPrinterName() {
    const QString name = override_() ? override_()->defaultName : QPrinterInfo::defaultPrinterName();
    // Also covers a replacement list given without a default name, so the result is never empty.
    return name.isEmpty() ? pdfPrinterName() : name;
}

std::optional<PrinterInfo> find(const QString& deviceName) {
    // The first match wins, so installed printers come before the PDF printer if names are equal.
    for (const PrinterInfo& p : printers()) {
        if (p.deviceName == deviceName) {
            return p;
        }
    }
    return std::nullopt;
}

void setInstalledPrinters(std::optional<QList<PrinterInfo>> installed, const QString& defaultName) {
    if (installed) {
        override_() = Override{*installed, defaultName};
    } else {
        override_().reset();
    }
}

}  // namespace platform::PrinterCollection
