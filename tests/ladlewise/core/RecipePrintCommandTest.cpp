// The main window's print and search buttons on the program's own recipe book.

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "../print/PrintFixture.h"
#include "ProgramFixture.h"
#include "core/mainBookFRM.h"
#include "core/searchFRM.h"
#include "print/frmPrinterSetUp.h"
#include "print/modMultiPgPreview.h"
#include "printer/SystemPrinter.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

// Each test starts with an empty printer list, the PDF printer as the default and selected, and
// two Meats recipes: 1 "Roast" without ingredient lines and 2 "Stew" with "beef". The printed PDF
// is read back to see which recipe was printed.
struct RecipePrintCommandTest : ProgramFixture {
    void SetUp() override {
        ProgramFixture::SetUp();
        platform::PrinterCollection::setInstalledPrinters(QList<platform::PrinterInfo>{},
                                                          platform::PrinterCollection::pdfPrinterName());
        // The selection is asserted because the print tests write to a PDF file and would mean
        // nothing on another printer.
        ASSERT_TRUE(platform::SystemPrinter::instance().select(platform::PrinterCollection::pdfPrinterName()));
        window = platform::forms::instance<mainBookFRM>();
        dbRoutines::recipeDB.execute(QStringLiteral(
            "INSERT INTO DB_Dir (ID_Number, Category, Title, Servings) VALUES ('1', 'Meats', 'Roast', '6')"));
        dbRoutines::recipeDB.execute(QStringLiteral(
            "INSERT INTO DB_Dir (ID_Number, Category, Title, Servings) VALUES ('2', 'Meats', 'Stew', '4')"));
        dbRoutines::recipeDB.execute(
            QStringLiteral("INSERT INTO DB_Ingr (ID_Number, Amount, Ingredients) VALUES ('2', '1', 'beef')"));
        dbRoutines::recipeSetRS = dbRoutines::recipeDB.openRecordset(
            QStringLiteral("SELECT * FROM DB_Dir WHERE Category = ?"), {QStringLiteral("Meats")});
        window->makeEmAllEnabled();
    }
    // The printer list, the preview and the set-up form outlive a single test, so they are put
    // back before the base fixture tears down. Here nullopt lifts the override, whereas the empty
    // list in SetUp is itself an override with no printers.
    void TearDown() override {
        platform::forms::unload<frmPrinterSetUp>();
        modMultiPgPreview::printPreview.reset();
        platform::PrinterCollection::setInstalledPrinters(std::nullopt);
        ProgramFixture::TearDown();
    }

    // Must be called before the click that prints, because the dialogs run inside that click. The
    // cast is unchecked, so the next modal dialog has to be the printer set-up form.
    void answerPrint(const QString& file) {
        dialogs.onModal([](QDialog* dialog) {
            static_cast<frmPrinterSetUp*>(dialog)->cmdPrint->click();
            return dialog->result();
        });
        dialogs.answerFile(file);
    }

    mainBookFRM* window = nullptr;
    platform::ScriptedDialogs dialogs;
    QTemporaryDir out;
};

TEST_F(RecipePrintCommandTest, ThePrintButtonPrintsTheRecipeOnDisplay) {
    // The set opened in SetUp is not moved here, so the print has to follow this number to reach
    // Stew.
    dbRoutines::currentRecipeID = 2;
    answerPrint(out.filePath(QStringLiteral("stew.pdf")));
    QTest::mouseClick(window->toolbarButton(6), Qt::LeftButton);
    const PdfText pdf = readPdf(out.filePath(QStringLiteral("stew.pdf")));
    pdf.word(QStringLiteral("Stew"));
    pdf.word(QStringLiteral("beef"));
    EXPECT_TRUE(dialogs.messages().empty());
    ASSERT_TRUE(dbRoutines::printRecipeRS.isOpen()) << "the printed recipe's row stays open";
    EXPECT_EQ(dbRoutines::printRecipeRS.text(2), QStringLiteral("Stew"));
}

TEST_F(RecipePrintCommandTest, ThePrintButtonWithoutARecipeSaysSo) {
    // 0 stands for no recipe at all and 9 for a number that has no row. Both end in one message
    // and no printer dialog, which is why no answer is prepared.
    for (const qint32 number : {0, 9}) {
        SCOPED_TRACE(number);
        dialogs.clear();
        dbRoutines::currentRecipeID = number;
        QTest::mouseClick(window->toolbarButton(6), Qt::LeftButton);
        ASSERT_EQ(dialogs.records().size(), 1u);
        EXPECT_EQ(dialogs.records().front().kind, platform::ScriptedDialogs::Kind::Message);
        EXPECT_TRUE(dialogs.lastMessageText().contains(QStringLiteral("nothing was printed")));
    }
}

TEST_F(RecipePrintCommandTest, TheSearchButtonShowsTheSearchWindowAndItPrintsItsHit) {
    dbRoutines::currentRecipeID = 2;
    QTest::mouseClick(window->toolbarButton(3), Qt::LeftButton);
    searchFRM* search = platform::forms::loaded<searchFRM>();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->isVisible());
    EXPECT_EQ(search->windowTitle(), QStringLiteral("Search"));
    QTest::keyClicks(search->titleSRCH, QStringLiteral("roa"));
    ASSERT_EQ(search->ListView1->topLevelItemCount(), 1);
    search->ListView1->setCurrentItem(search->ListView1->topLevelItem(0));
    // Prepared only now, since typing opens no dialog but the double-click handler does.
    answerPrint(out.filePath(QStringLiteral("roast.pdf")));
    search->ListView1_DblClick();
    readPdf(out.filePath(QStringLiteral("roast.pdf"))).word(QStringLiteral("Roast"));
    // Unlike the toolbar print, printing from the search window leaves this record set closed.
    EXPECT_FALSE(dbRoutines::printRecipeRS.isOpen());
    EXPECT_EQ(dbRoutines::currentRecipeID, 2) << "the main window keeps its recipe";
}

}  // namespace
