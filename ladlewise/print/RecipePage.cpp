/*
 * Prints one recipe, from its database row to finished pages. printRecipe reads the row and the
 * picture, then gives runPrintJob a function that reads the ingredient lines and calls draw. draw
 * works down the page from the job's current position and lets breakIfFull start a new page
 * between blocks. The recordset printRecipeRS belongs to dbRoutines and stays open after a print
 * unless the caller asks for it to be closed.
 */
#include "RecipePage.h"

#include <QImageReader>
#include <algorithm>

#include "core/dbRoutines.h"
#include "dialogs/Dialogs.h"
#include "forms/VbError.h"
#include "print/clsMultiPgPreview.h"
#include "print/modMultiPgPreview.h"

namespace RecipePage {

namespace {

constexpr double kTextLeft = 1.0;
constexpr double kMeasurementLeft = 1.5;
constexpr double kIngredientLeft = 2.0;
constexpr double kRatingDifficultyLeft = 2.0;
constexpr double kDirectionsRight = 5.75;
// Text beside the picture ends this far before it.
constexpr double kPictureGap = 0.1;

// Fields of DB_Dir by their place in the table.
enum DirField { Category = 1, Title = 2, Servings = 4, Rating = 5, Directions = 6, Image = 7, Difficulty = 8 };

// Ends a page that has no room left for another line and the footer: footer, then a fresh page.
void breakIfFull(clsMultiPgPreview& job) {
    if (job.pEndOfPage(0, true)) {
        job.pFooter();
        job.pNewPage();
        job.pHalfSpace();
    }
}

// A line of the heading: beside the picture it is wrapped before the picture, below it as usual.
void headingLine(clsMultiPgPreview& job, const QString& text, double pictureBottom) {
    // Without a picture pictureBottom is 0, so no line counts as beside it and each takes the
    // usual right edge.
    const double right = job.CurrentY() < pictureBottom ? kPictureLeft - kPictureGap : -1;
    job.pMultiline(text, kTextLeft, right, QString(), false, true);
}

Recipe readRecipe(const platform::dao::Recordset& row) {
    // Filled by position, so the values must stay in the order Recipe expects, which differs from
    // the order of the table.
    return Recipe{row.text(Title),      row.text(Category), row.text(Servings),  row.text(Image),
                  row.text(Directions), row.text(Rating),   row.text(Difficulty)};
}

std::vector<IngredientLine> readLines(const QString& recipeNumber) {
    // Declared outside the try, so a failure halfway keeps the lines read up to then.
    std::vector<IngredientLine> lines;
    try {
        platform::dao::Recordset rows = dbRoutines::recipeDB.openRecordset(
            QStringLiteral("SELECT ALL Amount, Measurement, Ingredients FROM DB_Ingr WHERE ID_Number = ?"),
            {recipeNumber});
        for (; !rows.eof(); rows.moveNext()) {
            lines.push_back(IngredientLine{rows.text(0), rows.text(1), rows.text(2)});
        }
        rows.close();
    } catch (const platform::VbError&) {
        // Lines that cannot be read are left out; the page goes on with the directions.
    }
    return lines;
}

QImage loadPicture(const QString& path) {
    // A null image stands for "no picture", both here and when the file cannot be read; draw then
    // leaves the picture out.
    if (path.isEmpty()) {
        return QImage();
    }
    QImageReader reader(path);
    // Applies the orientation stored in the file, so draw sees the width and height of the upright
    // picture.
    reader.setAutoTransform(true);
    return reader.read();
}

void tell(const QString& text) {
    platform::Dialogs::message(QStringLiteral("Ladlewise"), text, platform::MsgButtons::Ok,
                               platform::MsgIcon::Exclamation);
}

}  // namespace

void draw(clsMultiPgPreview& job, const Recipe& recipe, const std::vector<IngredientLine>& lines,
          const QImage& picture) {
    double pictureBottom = 0;
    if (!picture.isNull() && picture.width() > 0) {
        const double ratio = static_cast<double>(picture.height()) / picture.width();
        // The picture fits a square of kPictureSize with its top at 0. At 800 by 600 the ratio is
        // 0.75 and it ends at three quarters of that size; at 600 by 800 the ratio is capped at 1,
        // the full size.
        pictureBottom = kPictureSize * std::min(1.0, ratio);
    }
    job.setFontSize(11);
    for (int i = 0; i < 4; ++i) {
        job.pHalfSpace();
    }
    job.setFontBold(true);
    headingLine(job, QStringLiteral("Title: ") + recipe.title, pictureBottom);
    if (pictureBottom > 0) {
        double width = kPictureSize;
        double height = kPictureSize;
        bool fitToPage = false;
        job.pPrintPicture(picture, kPictureLeft, 0.0, width, height, fitToPage, true);
    }
    job.setFontBold(false);
    headingLine(job, QStringLiteral("Category: ") + recipe.category, pictureBottom);
    headingLine(job, QStringLiteral("Servings: ") + recipe.servings, pictureBottom);
    job.pQuarterSpace();
    job.pQuarterSpace();
    job.pHalfSpace();
    // A short heading can end beside the picture. Moving below it keeps the ingredient bands,
    // which span the page, from running into the picture.
    if (job.CurrentY() < pictureBottom) {
        job.setCurrentY(pictureBottom + kPictureGap);
    }
    breakIfFull(job);
    job.setFontBold(true);
    job.pPrint(QStringLiteral("Ingredients:"), kTextLeft, false);
    job.setFontBold(false);

    bool band = true;
    for (const IngredientLine& line : lines) {
        // Checked before the band is drawn, so a band and the start of its line land on the same
        // page.
        breakIfFull(job);
        // Shades the first line and then every second one. The band comes before the text so that
        // the text lies on top.
        if (band) {
            // On paper 8.5 wide this passes 6.5, the width left between two margins of kTextLeft.
            job.pBox(kTextLeft, -1, job.GetPaperWidth() - 2 * kTextLeft, -1, kBandColor, -1, 0);
        }
        band = !band;
        job.pPrint(line.amount, kTextLeft, true);
        job.pPrint(line.measurement, kMeasurementLeft, true);
        job.pMultiline(line.ingredient, kIngredientLeft, -1, QString(), false, true);
    }

    job.pHalfSpace();
    job.pHalfSpace();
    breakIfFull(job);
    job.pMultiline(recipe.directions, kTextLeft, kDirectionsRight, QString(), false, true);
    job.pHalfSpace();
    breakIfFull(job);
    job.pPrint(QStringLiteral("Rating: ") + recipe.rating, kTextLeft, true);
    job.pPrint(QStringLiteral("       Difficulty: ") + recipe.difficulty, kRatingDifficultyLeft, false);
    // A recipe of one page gets no footer. On a longer one this writes the last page's, as
    // breakIfFull only writes a footer on a page it ends.
    if (job.GetPage() > 1) {
        job.pFooter();
    }
}

bool printRecipe(const QString& recipeNumber, RecordAfterPrinting after) {
    using dbRoutines::printRecipeRS;
    Recipe recipe;
    try {
        // An earlier call may have left the recordset open, so it is closed before being replaced.
        if (printRecipeRS.isSet()) {
            printRecipeRS.close();
        }
        printRecipeRS = dbRoutines::recipeDB.openRecordset(
            QStringLiteral("SELECT * FROM DB_Dir WHERE ID_Number = ?"), {recipeNumber});
        if (printRecipeRS.eof()) {
            printRecipeRS.close();
            // An empty number or "0" means no recipe is chosen, so the message leaves the number
            // out.
            const bool none = recipeNumber.trimmed().isEmpty() || recipeNumber.trimmed() == QLatin1String("0");
            tell(none ? QStringLiteral("There is no recipe to print, so nothing was printed.")
                      : QStringLiteral("There is no recipe with the number \"%1\", so nothing was printed.")
                            .arg(recipeNumber));
            return false;
        }
        recipe = readRecipe(printRecipeRS);
    } catch (const platform::VbError& error) {
        tell(QStringLiteral("The recipe could not be read, so nothing was printed.\n\n") + error.description());
        return false;
    }
    const QImage picture = loadPicture(recipe.image);
    // The function refers to local variables, so it must not be called after printRecipe has
    // returned. The picture is loaded once beforehand, while the ingredient lines are read again
    // each time the job draws.
    modMultiPgPreview::runPrintJob(
        [&](clsMultiPgPreview& job) { draw(job, recipe, readLines(recipeNumber), picture); },
        recipe.title.trimmed().isEmpty() ? QStringLiteral("Recipe") : recipe.title.trimmed());
    if (after == RecordAfterPrinting::Close) {
        printRecipeRS.close();
    }
    // True means the recipe was read and the job was run; whether the user cancelled it is not
    // looked at here.
    return true;
}

}  // namespace RecipePage
