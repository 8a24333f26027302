#pragma once

// Writing whole recipes (a DB_Dir row with its DB_Ingr lines) through the shared database state of
// dbRoutines, and the list of every recipe for the recipe index. The windows hand in what the user typed
// and show what comes back; nothing here knows a widget.
//
// Every write of a recipe is one transaction: the counter, the recipe row and its lines land whole or
// not at all. A failure throws platform::VbError after everything was undone.

#include <QString>
#include <vector>

#include "RecipeBrowser.h"
#include "dao/Recordset.h"

namespace RecipeStore {

// One line of the ingredient grid with the grid row it is on (stored as Item_Num).
struct GridLine {
    int row = 0;
    QString amount;
    QString measurement;
    QString ingredients;
};

// One line of the recipe index: the fields it lists, as text (Null as empty).
struct IndexEntry {
    QString number;
    QString category;
    QString title;
    QString difficulty;
    QString servings;
};

// Empty or spaces only; tabs and line breaks are content.
bool isBlank(const QString& text);
// A line is stored unless its amount, measurement and ingredient are all blank.
bool isBlankLine(const GridLine& line);

// Stores the recipe (its number is not read) as a new one with the next recipe number through
// recipeSetRS and makes it the set's current row; the lines go through ingredientRS, blank ones left out.
// A blank picture path stores the placeholder path. When recipeSetRS is not open (after the book was
// reopened), the recipes of the new recipe's category become the set first. Returns the number, which is
// also left in currentRecipeID.
qint32 addRecipe(const RecipeBrowser::Recipe& recipe, const std::vector<GridLine>& lines);

// Stores the recipe over the current row of recipeSetRS (the row keeps its number) and replaces its
// lines. False, and nothing changed, when the set has no current row or the recipe cannot be written; on
// success currentRecipeID holds the recipe's number and ingredientQueryRS is left closed.
bool updateCurrentRecipe(const RecipeBrowser::Recipe& recipe, const std::vector<GridLine>& lines);

// Makes the first row whose ID_Number equals `number` current; false (the set then stands after its last
// row, with no current recipe) when there is none.
bool moveToRecipe(platform::dao::Recordset& set, const QString& number);

// Every recipe, in stored order.
std::vector<IndexEntry> allRecipes();
// The index line of the recipe the set stands on.
IndexEntry indexEntry(const platform::dao::Recordset& set);

}  // namespace RecipeStore
