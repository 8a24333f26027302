#pragma once

// The printers a program can choose from: every printer the print system (CUPS) offers, followed by the
// built-in "PDF file" printer, which is always there so that printing works with no printer installed.

#include <QList>
#include <QString>
#include <optional>

namespace platform {

struct PrinterInfo {
    QString deviceName;
    QString driverName;
    QString port;
    // The printer's own two-sided mode: 1 one-sided, 2 binding on the long edge, 3 on the short edge.
    int duplex = 1;
    bool supportsDuplex = false;
    bool isPdfFile = false;
};

namespace PrinterCollection {

// The device name of the built-in printer that writes PDF files.
QString pdfPrinterName();

// The installed printers in the print system's order, then the PDF printer.
QList<PrinterInfo> printers();
// The printer the print system names as its default; the PDF printer when it names none.
QString defaultPrinterName();
// The entry of `deviceName` (compared exactly), if there is one.
std::optional<PrinterInfo> find(const QString& deviceName);

// Replaces the installed printers (not the PDF printer) and the default name, for tests of machines
// with other printers than this one; nullopt goes back to the print system's list.
void setInstalledPrinters(std::optional<QList<PrinterInfo>> installed,
                          const QString& defaultName = QString());

}  // namespace PrinterCollection
}  // namespace platform
