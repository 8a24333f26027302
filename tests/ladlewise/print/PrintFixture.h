#pragma once

// What the print tests share: a machine whose only printer is the PDF printer (or a list of made-up
// printers), answered dialogs, clean settings, and the words of a printed PDF with their places.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <vector>

#include "printer/PrinterCollection.h"
#include "testsupport/ScriptedDialogs.h"

// A word of a PDF page, in inches on the printable area (the PDF printer's margins taken off).
struct PdfWord {
    int page;
    QString text;
    double left, top, right, bottom;
};

struct PdfText {
    int pages = 0;
    std::vector<PdfWord> words;
    // The first word with that text (on `page`, from 1, when given); fails the test when there is none.
    PdfWord word(const QString& text, int page = 0) const;
    std::vector<PdfWord> onPage(int page) const;
};

// Reads the words of a PDF file with pdftotext.
PdfText readPdf(const QString& file);

class PrintFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Installs these printers (the PDF printer comes after them) and makes `current` the current printer.
    void usePrinters(const QList<platform::PrinterInfo>& installed, const QString& current);
    QString outputFile(const QString& name) const { return out.filePath(name); }

    platform::ScriptedDialogs dialogs;
    QTemporaryDir out;
};

// Whether the page bitmap has a pixel darker than mid-grey inside the rectangle (inches).
bool hasInk(const QImage& page, double left, double top, double right, double bottom);
// The bounding box in inches of the pixels of exactly this colour; empty when there are none.
QRectF areaOfColor(const QImage& page, QRgb color);
