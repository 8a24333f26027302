#pragma once

#include <QString>
#include <vector>

namespace ladlewise {

// One ingredient line as the recipe book stores it: amount, unit and ingredient text.
struct IngredientLine {
    QString amount;
    QString measurement;
    QString ingredient;

    bool operator==(const IngredientLine& other) const {
        return amount == other.amount && measurement == other.measurement && ingredient == other.ingredient;
    }
};

// A recipe as it travels through Meal-Master text and the clipboard, independent of any database.
// Author, rating and difficulty are not part of a Meal-Master block; only the clipboard text carries them.
struct MealMasterRecipe {
    QString title;
    QString category;
    QString servings;
    std::vector<IngredientLine> ingredients;
    QString directions;
    QString author;
    QString rating;
    QString difficulty;
};

}  // namespace ladlewise
