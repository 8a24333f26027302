#pragma once

// The print protocol every print command follows, and the state it shares with the printer set-up
// dialog and the preview window:
//   1. put a new clsMultiPgPreview into printPreview;
//   2. show the set-up dialog (frmPrinterSetUp::showModal); if printCancelled, release the job and stop;
//   3. run passes - pStartDoc, the drawing calls with pNewPage between pages, pEndDoc - for as long as
//      SendToPrinter reads true after pEndDoc (a preview whose "Print All" was chosen asks for one
//      more pass, on the printer);
//   4. release printPreview.
// runPrintJob does all of it; a pass must set every piece of drawing state it uses at its start, so
// that the printer pass after a preview draws the same pages.

#include <QString>
#include <functional>
#include <memory>

#include "print/clsMultiPgPreview.h"

namespace modMultiPgPreview {

// The engine of the running print job, or null.
extern std::unique_ptr<clsMultiPgPreview> printPreview;
// Set by the set-up dialog: true when the user cancelled or closed it, false after Preview or Print.
extern bool printCancelled;

// Shows a finished preview pass modally and returns when the user is done with it; before returning it
// sets job.SendToPrinter(): true to have the job printed ("Print All"), false when the preview was
// closed. The page bitmaps are job.previewPageFile(0 ... job.previewLastPage()); the window removes them
// with job.removePreviewPages() when it closes.
using PreviewPresenter = std::function<void(clsMultiPgPreview& job)>;
// Replaces the preview window (frmMultiPgPreview::present until replaced; an empty function shows
// nothing and leaves the pages in the job's folder until the job is released). Returns the one it replaces.
PreviewPresenter setPreviewPresenter(PreviewPresenter presenter);
// Called by pEndDoc at the end of a preview pass.
void presentPreview(clsMultiPgPreview& job);

// Runs a whole print job as the protocol above says; `drawPages` draws one pass between pStartDoc and
// pEndDoc. `hourglass` shows the busy pointer while a pass is drawn.
void runPrintJob(const std::function<void(clsMultiPgPreview& job)>& drawPages,
                 const QString& documentName = QString(), bool hourglass = true);

}  // namespace modMultiPgPreview
