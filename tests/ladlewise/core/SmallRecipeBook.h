#pragma once

// A recipe book made for one test: the program's schema with exactly the rows given (Null where a
// QVariant is left invalid), opened as dbRoutines::recipeDB.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

struct RecipeRow {
    QString number;
    QVariant category, title, author, servings, rating, directions, image, difficulty;
};

struct IngredientRow {
    QString number;
    QVariant amount, measurement, ingredients;
};

// Creates the book at path (a new file) and makes it dbRoutines::recipeDB.
void openSmallRecipeBook(const QString& path, const std::vector<RecipeRow>& recipes,
                         const std::vector<IngredientRow>& lines, const QStringList& categories = {});
// Closes dbRoutines::recipeDB and forgets every shared recordset.
void closeSmallRecipeBook();
