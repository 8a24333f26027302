#pragma once

// The printer as a drawing surface: one document at a time, opened on a device that the system printer
// set up, page by page.

#include <QPrinter>
#include <memory>

#include "print/DrawingSurface.h"

class PrinterSurface : public DrawingSurface {
public:
    PrinterSurface();
    ~PrinterSurface() override;

    // Opens a document on `device` with the position at the top of the first page; false with `error`
    // filled when the device refuses it.
    bool begin(std::unique_ptr<QPrinter> device, QString* error);
    bool isOpen() const { return painter_.isActive(); }
    // Number of the page being drawn, from 1 (0 while no document is open).
    int page() const { return page_; }
    bool newPage(QString* error);
    // Ends the document and sends it; false with `error` filled when that failed.
    bool end(QString* error);

private:
    std::unique_ptr<QPrinter> device_;
    QPainter painter_;
    int page_ = 0;
};
