// Every caption of the book's windows fits its control at the program's fonts: nothing is cut short.
// With LADLEWISE_WINDOW_SHOTS naming a folder, each window checked is also saved there as a picture,
// so that a run on a real display (xvfb-run) can be looked at.

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <functional>

#include "../core/ProgramFixture.h"
#include "CaptionFit.h"
#include "calculator/calculatorFRM.h"
#include "core/RecipeListFRM.h"
#include "core/dbCategories.h"
#include "core/frmAbout.h"
#include "core/mainBookFRM.h"
#include "core/searchFRM.h"
#include "core/tipFRM.h"
#include "print/frmMultiPgPreview.h"
#include "print/frmPrinterSetUp.h"
#include "print/modMultiPgPreview.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

// Does nothing when the variable is unset or empty. Otherwise the folder and any missing parents
// are made first, since saving a picture does not create directories. The name becomes the file
// name, so each window state needs its own, or a later picture replaces an earlier one.
void keepPicture(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("LADLEWISE_WINDOW_SHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
}

// Pending show and layout events run first, so the controls are measured at their final sizes. The
// picture is taken before the check, so a window that fails can be looked at too. EXPECT rather
// than ASSERT lets the caller go on to its next window.
void expectCaptionsFit(QWidget* window, const QString& name) {
    QApplication::processEvents();
    keepPicture(window, name);
    const std::vector<CutCaption> cuts = cutCaptions(window);
    EXPECT_TRUE(cuts.empty()) << name.toStdString() << " at " << window->font().family().toStdString() << " "
                              << window->font().pointSizeF() << " pt:\n"
                              << describe(cuts).toStdString();
}

class WindowCaptionsTest : public ProgramFixture {
protected:
    platform::ScriptedDialogs dialogs;
};

TEST_F(WindowCaptionsTest, BookWindowsShowWholeCaptions) {
    mainBookFRM* main = platform::forms::instance<mainBookFRM>();
    main->show();
    expectCaptionsFit(main, QStringLiteral("mainBookFRM"));
    expectCaptionsFit(platform::forms::show<RecipeListFRM>(), QStringLiteral("RecipeListFRM"));
    expectCaptionsFit(platform::forms::show<dbCategories>(), QStringLiteral("dbCategories"));
    expectCaptionsFit(platform::forms::show<tipFRM>(), QStringLiteral("tipFRM"));
    expectCaptionsFit(platform::forms::show<calculatorFRM>(), QStringLiteral("calculatorFRM"));
    frmAbout* about = platform::forms::instance<frmAbout>();
    about->show();
    expectCaptionsFit(about, QStringLiteral("frmAbout"));
}

TEST_F(WindowCaptionsTest, BothSearchTabsShowWholeCaptions) {
    platform::forms::instance<mainBookFRM>();
    searchFRM* search = platform::forms::show<searchFRM>();
    auto* tabs = search->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        // Each tab is made current before measuring, so its page is laid out and appears in its
        // own picture; index 0 is saved as searchFRM-1.
        tabs->setCurrentIndex(tab);
        expectCaptionsFit(search, QStringLiteral("searchFRM-%1").arg(tab + 1));
    }
}

TEST_F(WindowCaptionsTest, PrinterSetUpAndPreviewShowWholeCaptions) {
    // Both handlers must be queued before the job runs, in the order the dialogs open: printer
    // set-up first, then the preview that its button leads to.
    dialogs.onModal([](QDialog* dialog) {
        expectCaptionsFit(dialog, QStringLiteral("frmPrinterSetUp"));
        static_cast<frmPrinterSetUp*>(dialog)->cmdPreview->click();
        return dialog->result();
    });
    dialogs.onModal([](QDialog* dialog) {
        expectCaptionsFit(dialog, QStringLiteral("frmMultiPgPreview"));
        auto* preview = static_cast<frmMultiPgPreview*>(dialog);
        // The same dialog is measured a second time after this click, under another name.
        preview->cmd_print_Click();
        expectCaptionsFit(preview, QStringLiteral("frmMultiPgPreview-options"));
        dialog->close();
        return dialog->result();
    });
    modMultiPgPreview::runPrintJob([](clsMultiPgPreview& job) {
        job.pHeader(QStringLiteral("Soda Bread"), QStringLiteral("Breads"), false);
        job.pNewPage();
        job.pPrint(QStringLiteral("Second page"), 1.0, false);
    });
    // Without this check, a dialog that never opened would leave its captions unmeasured and the
    // test would still pass.
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

}  // namespace
