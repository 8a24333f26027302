#pragma once

// The program's current printer and its job settings, the way the print commands and the printer set-up
// dialog share them: choosing a printer makes it current with its own defaults; orientation, two-sided
// mode, quality, colour mode and copies are set on it directly and every printed document uses them.

#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <memory>

#include "printer/PrinterCollection.h"

class QPrinter;

namespace platform {

class SystemPrinter {
public:
    enum Orientation { Portrait = 1, Landscape = 2 };
    enum Duplex { Simplex = 1, LongEdge = 2, ShortEdge = 3 };
    enum Quality { Draft = -1, Low = -2, Medium = -3, High = -4 };
    enum ColorMode { Monochrome = 1, Color = 2 };

    // The single printer object, created on first use with the print system's default printer.
    static SystemPrinter& instance();

    // Makes the printer of that device name current with its own defaults; false when there is none.
    bool select(const QString& deviceName);
    const PrinterInfo& info() const { return info_; }
    QString deviceName() const { return info_.deviceName; }
    QString driverName() const { return info_.driverName; }
    QString port() const { return info_.port; }

    // The setters throw VbError 380 for a value the printer does not take, and then change nothing.
    int orientation() const { return orientation_; }
    void setOrientation(int value);
    int duplex() const { return duplex_; }
    void setDuplex(int value);
    // Negative: one of Quality; positive: dots per inch.
    int printQuality() const { return quality_; }
    void setPrintQuality(int value);
    int colorMode() const { return colorMode_; }
    void setColorMode(int value);
    int copies() const { return copies_; }
    void setCopies(int value);

    // The printable area of the page in inches for the current orientation, from the page's top-left corner.
    QRectF printableInches() const;
    QPageLayout pageLayout() const;

    // A device set up with the current printer and settings, ready for QPainter::begin. For the PDF printer
    // the document goes to `pdfFile`. Null with `error` filled when the printer cannot take a document.
    std::unique_ptr<QPrinter> createDevice(const QString& documentName, const QString& pdfFile,
                                           QString* error) const;

private:
    SystemPrinter();
    int resolution() const;

    PrinterInfo info_;
    QPageLayout portraitLayout_;
    int orientation_ = Portrait;
    int duplex_ = Simplex;
    int quality_ = Medium;
    int colorMode_ = Color;
    int copies_ = 1;
};

}  // namespace platform
