#pragma once

// A recipe book the size of a large real collection, for benchmarks: built straight into a new
// recipes.lwb (schema and key as the program makes them) in a few seconds.
//
// Categories are named "Category 0001" to "Category NNNN"; recipe r (numbered 1 to recipes, stored in
// that order) is titled "Recipe r" and belongs to category 1 + (r - 1) % categories, so every category
// holds about the same number of recipes and recipe 1 is the first of "Category 0001". The lines are
// spread evenly (the first recipes get one more), stored recipe by recipe with Item_Num 1, 2, ...;
// ID_Nums holds the last recipe number.

#include <QString>
#include <QStringList>

namespace LargeRecipeBook {

struct Shape {
    int recipes = 30000;
    int lines = 290000;
    int categories = 1600;
    // When given, line k of recipe r names two of these foods ("butter, sugar"), picked so that a pair of
    // foods occurs together in a small share of the recipes; otherwise it reads "ingredient k of recipe r".
    QStringList foods;
    // The Image field of every recipe.
    QString picture;
};

// Creates the book at path (which must not exist yet); throws platform::VbError on failure.
void build(const QString& path, const Shape& shape = Shape());

// The name of category i (1-based).
QString categoryName(int i);

}  // namespace LargeRecipeBook
