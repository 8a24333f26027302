#pragma once

// The recipe printout: one recipe laid out through the print engine, on the printer or in the preview,
// as the printer set-up dialog decides. Title, category and servings beside the recipe's picture, the
// ingredient lines in three columns with every other line on a pale band, the directions, then rating
// and difficulty. Text never runs under the picture, and a recipe longer than a page goes on over as
// many pages as it needs, each full page ending with the footer.

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

class clsMultiPgPreview;

namespace RecipePage {

struct Recipe {
    QString title;
    QString category;
    QString servings;
    QString image;  // path of the picture file
    QString directions;
    QString rating;
    QString difficulty;
};

struct IngredientLine {
    QString amount;
    QString measurement;
    QString ingredient;
};

// The picture's box, in inches from the page's top-left corner.
constexpr double kPictureLeft = 3.0;
constexpr double kPictureSize = 1.5;
// The pale cyan behind every other ingredient line (0x00BBGGRR).
constexpr std::uint32_t kBandColor = 0xFFFFD0;

// Draws one pass of the page(s) of the recipe; `picture` may be null (no picture).
void draw(clsMultiPgPreview& job, const Recipe& recipe, const std::vector<IngredientLine>& lines,
          const QImage& picture);

enum class RecordAfterPrinting { KeepOpen, Close };

// The print command: reads the recipe of that number into dbRoutines::printRecipeRS, shows the printer
// set-up dialog and prints or previews the recipe. A number that matches no recipe prints nothing and
// tells the user so (false then). `after` says whether printRecipeRS stays open on the recipe.
bool printRecipe(const QString& recipeNumber, RecordAfterPrinting after);

}  // namespace RecipePage
