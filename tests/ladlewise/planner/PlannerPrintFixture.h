#pragma once

// The planner fixture on a machine whose only printer is the PDF printer, with the printer set-up dialog
// answered and the printed words read back with their places.

#include <QTemporaryDir>
#include <functional>

#include "../print/PrintFixture.h"
#include "PlannerFixture.h"
#include "print/frmPrinterSetUp.h"
#include "print/modMultiPgPreview.h"
#include "printer/SystemPrinter.h"

constexpr double kTolerance = 0.05;

struct PlannerPrintFixture : PlannerFixture {
    platform::ScriptedDialogs dialogs;
    QTemporaryDir out;

    void SetUp() override {
        PlannerFixture::SetUp();
        platform::PrinterCollection::setInstalledPrinters(QList<platform::PrinterInfo>{},
                                                          platform::PrinterCollection::pdfPrinterName());
        ASSERT_TRUE(
            platform::SystemPrinter::instance().select(platform::PrinterCollection::pdfPrinterName()));
        modMultiPgPreview::setPreviewPresenter(nullptr);
    }

    void TearDown() override {
        platform::forms::unload<frmPrinterSetUp>();
        modMultiPgPreview::printPreview.reset();
        modMultiPgPreview::setPreviewPresenter(nullptr);
        platform::PrinterCollection::setInstalledPrinters(std::nullopt);
        PlannerFixture::TearDown();
    }

    // The set-up dialog answers with `button`; the PDF printer then asks for this file.
    void answerSetUp(void (frmPrinterSetUp::*button)(), const QString& pdf) {
        dialogs.onModal([button](QDialog* dialog) {
            (static_cast<frmPrinterSetUp*>(dialog)->*button)();
            return dialog->result();
        });
        dialogs.answerFile(pdf);
    }

    // The set-up dialog answers Preview, and the preview "Print All" into the file, after counting its pages
    // into `previewPages` and running `duringPreview`, as the user's other work while the preview is shown.
    void answerPreviewThenPrintAll(const QString& pdf, int* previewPages,
                                   std::function<void()> duringPreview) {
        modMultiPgPreview::setPreviewPresenter([=](clsMultiPgPreview& job) {
            *previewPages = job.previewLastPage() + 1;
            duringPreview();
            job.setSendToPrinter(true);
        });
        answerSetUp(&frmPrinterSetUp::cmdPreview_Click, pdf);
    }

    static double pageHeight() { return platform::SystemPrinter::instance().printableInches().height(); }

    // Every word lies above the page's bottom.
    static void expectOnPages(const PdfText& pdf) {
        for (const PdfWord& w : pdf.words) {
            EXPECT_LT(w.bottom, pageHeight()) << w.text.toStdString() << " on page " << w.page;
        }
    }
};
