#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

#include "interchange/MealMasterRecipe.h"

namespace ladlewise {

// Reads Meal-Master text in the 8.02 and 8.05 forms. Only complete recipes come out: a recipe begins
// at a header line and is complete at its end line ("-----" or "MMMMM"); text between an end line and
// the next header is skipped, and a recipe that a new header or the end of the text interrupts is
// dropped whole.
class MealMasterReader {
public:
    // Decodes UTF-8 (with or without a byte order mark) when the bytes are valid UTF-8, otherwise
    // Windows-1252, and reads every recipe. Lines may end in CR LF, LF or CR.
    static std::vector<MealMasterRecipe> read(const QByteArray& bytes);

    static QString decode(const QByteArray& bytes);

    // Feeds one line (without its line end).
    void addLine(QStringView line);
    std::vector<MealMasterRecipe> takeRecipes();

private:
    enum class State { BetweenRecipes, Heading, Ingredients, Directions };

    void handleHeading(QStringView line);
    void finishRecipe();

    State state_ = State::BetweenRecipes;
    int blankLines_ = 0;
    MealMasterRecipe recipe_;
    std::vector<MealMasterRecipe> recipes_;
};

// Splits an ingredient line written in Meal-Master columns into amount, unit and ingredient, each
// without surrounding blanks. A unit longer than two characters ends at the first blank after it.
IngredientLine parseMealMasterLine(QStringView line);

}  // namespace ladlewise
