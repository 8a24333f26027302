// The recipe printout on the PDF printer, read back word by word, and in the preview: layout, bands,
// pages of a long recipe, the picture's place, and recipe numbers that match nothing.

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>

#include "../core/SmallRecipeBook.h"
#include "PrintFixture.h"
#include "core/dbRoutines.h"
#include "print/PageBitmapSurface.h"
#include "print/RecipePage.h"
#include "print/clsMultiPgPreview.h"
#include "print/frmPrinterSetUp.h"
#include "print/modMultiPgPreview.h"

namespace {

constexpr double kTolerance = 0.05;  // inches
const QRgb kBand = qRgb(0xD0, 0xFF, 0xFF);

const QString kDirections = QStringLiteral("Mix everything and bake for twenty minutes.");

// Whether some pixel of the band colour lies on the page bitmap's row at y inches.
bool bandAt(const QImage& page, double y) {
    // The cast truncates to the single pixel row that holds y. Nothing above or below it is looked
    // at, so callers pass the middle of a word, well inside its row.
    const int row = static_cast<int>(y * PageBitmapSurface::kDpi);
    for (int x = 0; x < page.width(); ++x) {
        // The mask drops the alpha byte, so just red, green and blue are compared. One hit is
        // enough, as text and the white margins cover parts of a shaded row.
        if ((page.pixel(x, row) & 0xFFFFFF) == (kBand & 0xFFFFFF)) {
            return true;
        }
    }
    return false;
}

// Tops and bottoms are inches from the top of the page, so a word from 2.0 to 2.2 gives 2.1, ready
// to pass to bandAt.
double middle(const PdfWord& w) {
    return (w.top + w.bottom) / 2;
}

// Joins a recipe book on disk with scripted answers to the dialogs, so that each test goes through
// RecipePage::printRecipe as a user would and judges the resulting file or bitmap.
class RecipePageTest : public PrintFixture {
protected:
    void SetUp() override {
        PrintFixture::SetUp();
        // A fatal failure here keeps the test body from running, so no test tries to create its
        // book in a folder that does not exist.
        ASSERT_TRUE(books.isValid());
    }
    void TearDown() override {
        // The book is closed first, while its folder still exists: books is destroyed after
        // TearDown, and on Windows an open file would keep the folder from being removed.
        closeSmallRecipeBook();
        PrintFixture::TearDown();
    }

    // Rows are positional. A recipe begins with number, category and title and ends with
    // directions, picture file and difficulty, a null QVariant meaning no picture; an ingredient
    // is recipe number, quantity, unit and name.
    void openBook(const std::vector<RecipeRow>& recipes, const std::vector<IngredientRow>& lines) {
        openSmallRecipeBook(books.filePath(QStringLiteral("recipes.lwb")), recipes, lines);
    }

    // Must be called before printRecipe, which blocks in the dialog. The click runs the button's
    // real handler and the result it left is handed back. The cast is unchecked, so the next modal
    // dialog has to be the printer set-up. The button pointer is captured by value because the
    // handler runs after this method has returned.
    void answerSetUp(QPushButton* frmPrinterSetUp::*button) {
        dialogs.onModal([button](QDialog* dialog) {
            (static_cast<frmPrinterSetUp*>(dialog)->*button)->click();
            return dialog->result();
        });
    }

    // Prints recipe `number` straight to the PDF printer and reads the file back.
    PdfText print(const QString& number, const QString& name) {
        answerSetUp(&frmPrinterSetUp::cmdPrint);
        // The file dialog is given the bare name, while the result is read back with .pdf at its
        // end.
        dialogs.answerFile(outputFile(name));
        EXPECT_TRUE(RecipePage::printRecipe(number, RecipePage::RecordAfterPrinting::Close));
        return readPdf(outputFile(name + QStringLiteral(".pdf")));
    }

    // Previews recipe `number` (keeping the first page bitmap), then prints it with Print All.
    PdfText previewThenPrintAll(const QString& number, const QString& name, QImage* firstPage) {
        answerSetUp(&frmPrinterSetUp::cmdPreview);
        // The presenter takes the place of the preview window and runs inside printRecipe, so
        // firstPage has to outlive that call. The bitmap is loaded here, while the job and its
        // page files still exist.
        modMultiPgPreview::setPreviewPresenter([firstPage](clsMultiPgPreview& job) {
            *firstPage = QImage(job.previewPageFile(0));
            // Turning the job towards the printer is what Print All amounts to here; the file name
            // answered below is for this second half of the run.
            job.setSendToPrinter(true);
        });
        dialogs.answerFile(outputFile(name));
        EXPECT_TRUE(RecipePage::printRecipe(number, RecipePage::RecordAfterPrinting::KeepOpen));
        return readPdf(outputFile(name + QStringLiteral(".pdf")));
    }

    // Holds the book and the test picture, apart from the folder for printed output, so a test can
    // expect that other folder to be empty.
    QTemporaryDir books;
};

// Word positions come from the PDF and colours from the preview bitmap of the same run. Both count
// inches from the top left corner, so a word found in one can be looked up in the other.
TEST_F(RecipePageTest, ThePageHasItsFieldsColumnsAndBandsInPlace) {
    openBook({{"7", "Breads, Rolls, & Pastries", "Soda Bread", "Ann", "8", "4", kDirections, QVariant(),
               "Medium"}},
             {{"7", "2", "cups", "flour"}, {"7", "1", "tsp", "soda"}, {"7", "1", "cup", "buttermilk"}});
    QImage page;
    const PdfText pdf = previewThenPrintAll(QStringLiteral("7"), QStringLiteral("soda"), &page);
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_TRUE(dialogs.messages().empty());

    struct Place {
        const char* word;
        double left;
    };
    // Quantity, unit and name stand in columns half an inch apart, at 1.0, 1.5 and 2.0; labels and
    // directions begin at the 1 inch margin.
    const std::vector<Place> places{{"Title:", 1.0},       {"Category:", 1.0}, {"Servings:", 1.0},
                                    {"Ingredients:", 1.0}, {"flour", 2.0},     {"cups", 1.5},
                                    {"buttermilk", 2.0},   {"Mix", 1.0},       {"Rating:", 1.0}};
    for (const Place& p : places) {
        SCOPED_TRACE(p.word);
        EXPECT_NEAR(pdf.word(QString::fromUtf8(p.word)).left, p.left, kTolerance);
    }
    // Each word must lie strictly lower than the one before it. Small "soda" is the ingredient,
    // while "Soda" with a capital belongs to the title, so the lookup depends on case.
    const std::vector<const char*> order{"Title:", "Category:",  "Servings:", "Ingredients:", "flour",
                                         "soda",   "buttermilk", "Mix",       "Rating:"};
    for (std::size_t i = 1; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        EXPECT_GT(pdf.word(QString::fromUtf8(order[i])).top, pdf.word(QString::fromUtf8(order[i - 1])).top);
    }
    EXPECT_NEAR(pdf.word(QStringLiteral("Soda")).top, pdf.word(QStringLiteral("Title:")).top, 0.01);
    // The 2 can only be the flour's quantity, since the recipe's other figures are 7, 8, 4 and 1.
    EXPECT_NEAR(pdf.word(QStringLiteral("2")).top, pdf.word(QStringLiteral("flour")).top, 0.01);
    EXPECT_NEAR(pdf.word(QStringLiteral("2")).left, 1.0, kTolerance);
    const PdfWord difficulty = pdf.word(QStringLiteral("Difficulty:"));
    EXPECT_NEAR(difficulty.top, pdf.word(QStringLiteral("Rating:")).top, 0.01) << "one line";
    EXPECT_GT(difficulty.left, 2.05) << "seven blanks before it";
    EXPECT_NEAR(pdf.word(QStringLiteral("Medium")).top, difficulty.top, 0.01);
    for (const char* none : {"Pg.", "Printed:"}) {
        for (const PdfWord& w : pdf.words) {
            EXPECT_NE(w.text, QString::fromUtf8(none)) << "a one-page recipe has no footer";
        }
    }

    // Stops here without a bitmap, because bandAt finds no pixels in a null image and the check
    // for an unshaded row would pass for nothing.
    ASSERT_FALSE(page.isNull());
    // Shading alternates and starts with the first ingredient, so rows one and three are coloured
    // and row two stays plain.
    EXPECT_TRUE(bandAt(page, middle(pdf.word(QStringLiteral("flour")))));
    EXPECT_FALSE(bandAt(page, middle(pdf.word(QStringLiteral("soda")))));
    EXPECT_TRUE(bandAt(page, middle(pdf.word(QStringLiteral("buttermilk")))));
    // This is the area around both bands together. Its right edge has to be 1 inch short of the
    // page width, for instance 7.5 on a page 8.5 inches wide.
    const QRectF band = areaOfColor(page, kBand);
    EXPECT_NEAR(band.left(), 1.0, kTolerance);
    EXPECT_NEAR(band.right(), page.width() / double(PageBitmapSurface::kDpi) - 1.0, kTolerance);
    EXPECT_TRUE(dbRoutines::printRecipeRS.isOpen()) << "the main window's print keeps the recipe's row";
}

TEST_F(RecipePageTest, ARecipeWithoutLinesGoesFromTheHeadingToTheDirections) {
    openBook({{"3", "Soups & Salads", "Broth", "Bo", "2", "1", kDirections, QVariant(), "Easy"}}, {});
    const PdfText pdf = print(QStringLiteral("3"), QStringLiteral("broth"));
    const double heading = pdf.word(QStringLiteral("Ingredients:")).top;
    const double directions = pdf.word(QStringLiteral("Mix")).top;
    EXPECT_GT(directions, heading);
    // Under half an inch leaves no room for an empty ingredient table between heading and
    // directions.
    EXPECT_LT(directions - heading, 0.5);
    EXPECT_FALSE(dbRoutines::printRecipeRS.isOpen()) << "the search window's print closes the row";
}

TEST_F(RecipePageTest, DirectionsTypedOnThreeLinesPrintOnThreeLines) {
    // A text box here gives bare line feeds (recipe 4); imported recipes may bring CR LF (recipe 5).
    const QStringList typed{QStringLiteral("Preheat the oven."), QStringLiteral("Knead the dough."),
                            QStringLiteral("Bake until golden.")};
    openBook({{"4", "Breads, Rolls, & Pastries", "Loaf", "Ann", "2", "3", typed.join(QLatin1Char('\n')),
               QVariant(), "Easy"},
              {"5", "Breads, Rolls, & Pastries", "Bun", "Ann", "2", "3", typed.join(QStringLiteral("\r\n")),
               QVariant(), "Easy"}},
             {});
    for (const char* number : {"4", "5"}) {
        SCOPED_TRACE(number);
        // Each recipe gets a file of its own, so the second round cannot read the first one's
        // output.
        const PdfText pdf = print(QString::fromUtf8(number), QStringLiteral("recipe%1").arg(number));
        const std::vector<PdfWord> starts{pdf.word(QStringLiteral("Preheat")),
                                          pdf.word(QStringLiteral("Knead")),
                                          pdf.word(QStringLiteral("Bake"))};
        for (std::size_t i = 0; i < starts.size(); ++i) {
            SCOPED_TRACE(starts[i].text.toStdString());
            EXPECT_NEAR(starts[i].left, 1.0, kTolerance) << "each line starts at the margin";
            if (i > 0) {
                // The 0.01 lets the boxes of neighbouring lines touch without counting as overlap.
                EXPECT_GT(starts[i].top, starts[i - 1].bottom - 0.01) << "on a line of its own";
            }
        }
        // First and last word of a typed line share a top, so the text breaks where it was typed
        // and not in between.
        EXPECT_NEAR(pdf.word(QStringLiteral("oven.")).top, starts[0].top, 0.01);
        EXPECT_NEAR(pdf.word(QStringLiteral("golden.")).top, starts[2].top, 0.01);
    }
}

TEST_F(RecipePageTest, ALongRecipeGoesOnOverPagesWithTheFooter) {
    std::vector<IngredientRow> lines;
    // Quantities run from 1 to 45 along with the names, so every ingredient can be found by a word
    // of its own after the page breaks.
    for (int i = 1; i <= 45; ++i) {
        lines.push_back({"9", QString::number(i), "g", QStringLiteral("item%1").arg(i)});
    }
    QString directions;
    for (int i = 1; i <= 60; ++i) {
        directions += QStringLiteral("Step%1 stir the pot gently and taste it once more. ").arg(i);
    }
    directions += QStringLiteral("Finished.");
    openBook({{"9", "Main Dishes", "Feast", "Cook", "40", "5", directions, QVariant(), "Hard"}}, lines);
    const PdfText pdf = print(QStringLiteral("9"), QStringLiteral("feast"));
    ASSERT_GE(pdf.pages, 2);
    // These lookups are made for their check alone, so the word they return is dropped.
    for (int i = 1; i <= 45; ++i) {
        pdf.word(QStringLiteral("item%1").arg(i));
    }
    for (int i = 1; i <= 60; ++i) {
        pdf.word(QStringLiteral("Step%1").arg(i));
    }
    // Asking on the last page shows that the end of the directions and the rating line after them
    // were carried over, not cut off.
    pdf.word(QStringLiteral("Finished."), pdf.pages);
    pdf.word(QStringLiteral("Rating:"), pdf.pages);
    for (int page = 1; page <= pdf.pages; ++page) {
        SCOPED_TRACE(page);
        const PdfWord footer = pdf.word(QStringLiteral("Printed:"), page);
        const PdfWord pg = pdf.word(QStringLiteral("Pg."), page);
        EXPECT_NEAR(pg.top, footer.top, 0.01);
        bool numbered = false;
        for (const PdfWord& w : pdf.onPage(page)) {
            // The number must also stand on the line of "Pg.", because the text alone proves
            // little: a 2 on page two could be the quantity of item2.
            numbered = numbered || (w.text == QString::number(page) && std::abs(w.top - pg.top) < 0.01);
        }
        EXPECT_TRUE(numbered) << "the footer gives the page number";
        for (const PdfWord& w : pdf.onPage(page)) {
            // Words on the footer's own line are left out; everything that starts higher must also
            // end above it.
            if (w.top < footer.top - 0.01) {
                EXPECT_LT(w.bottom, footer.top) << w.text.toStdString() << " runs into the footer";
            }
        }
    }
}

TEST_F(RecipePageTest, NothingRunsUnderThePicture) {
    // At 3 to 2, the picture fills a width of 1.5 inches and is then 1.0 inch high, the sizes
    // expected below.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString file = books.filePath(QStringLiteral("cake.png"));
    ASSERT_TRUE(picture.save(file));
    std::vector<IngredientRow> lines;
    for (int i = 1; i <= 6; ++i) {
        // Long names, like the long title, would reach into the picture's columns if they were set
        // across the full width.
        lines.push_back({"5", "1", "cup",
                         QStringLiteral("a rather long ingredient name number %1 that reaches far").arg(i)});
    }
    openBook({{"5", "Desserts", "The Grandest Chocolate Layer Cake Of The Whole Family Reunion", "Ann", "12",
               "5", kDirections, file, "Hard"}},
             lines);
    QImage page;
    const PdfText pdf = previewThenPrintAll(QStringLiteral("5"), QStringLiteral("cake"), &page);
    const QRectF drawn = areaOfColor(page, qRgb(255, 0, 0));
    EXPECT_NEAR(drawn.left(), RecipePage::kPictureLeft, kTolerance);
    EXPECT_NEAR(drawn.top(), 0.0, kTolerance);
    EXPECT_NEAR(drawn.width(), 1.5, kTolerance);
    EXPECT_NEAR(drawn.height(), 1.0, kTolerance) << "the picture keeps its proportions";
    for (const PdfWord& w : pdf.words) {
        // A word may end left of the picture or start at its lower edge or below. The picture's
        // area is taken from the preview and the words from the PDF, both in inches.
        const bool besideOrBelow = w.right <= drawn.left() || w.top >= drawn.bottom() - 0.01;
        EXPECT_TRUE(besideOrBelow) << w.text.toStdString() << " at " << w.left << ", " << w.top;
    }
    // The title's last word must still be printed, so keeping clear of the picture may not cost
    // any text.
    pdf.word(QStringLiteral("Reunion"));
    EXPECT_GE(pdf.word(QStringLiteral("Ingredients:")).top, drawn.bottom());
}

TEST_F(RecipePageTest, ANumberWithoutARecipePrintsNothingAndSaysSo) {
    openBook({{"1", "Meats", "Roast", "Al", "4", "3", kDirections, QVariant(), "Easy"}}, {});
    // A number not in the book, an empty one, and one with quotes that would match a row if read
    // as part of a query: all three must count as matching nothing.
    for (const QString& number : {QStringLiteral("99"), QString(), QStringLiteral("1' OR '1'='1")}) {
        SCOPED_TRACE(number.toStdString());
        // Cleared in each round, so the single record counted below belongs to this number.
        dialogs.clear();
        EXPECT_FALSE(RecipePage::printRecipe(number, RecipePage::RecordAfterPrinting::KeepOpen));
        ASSERT_EQ(dialogs.records().size(), 1u) << "no set-up dialog, only the message";
        EXPECT_TRUE(dialogs.lastMessageText().contains(QStringLiteral("nothing was printed")));
        EXPECT_EQ(modMultiPgPreview::printPreview, nullptr);
    }
}

TEST_F(RecipePageTest, CancellingTheSetUpPrintsNothing) {
    openBook({{"1", "Meats", "Roast", "Al", "4", "3", kDirections, QVariant(), "Easy"}}, {});
    answerSetUp(&frmPrinterSetUp::cmdQuit);
    // Cancelling is not a failure: the call returns true and shows no message, unlike a number
    // without a recipe.
    EXPECT_TRUE(RecipePage::printRecipe(QStringLiteral("1"), RecipePage::RecordAfterPrinting::Close));
    EXPECT_TRUE(dialogs.messages().empty());
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(modMultiPgPreview::printPreview, nullptr);
}

}  // namespace
