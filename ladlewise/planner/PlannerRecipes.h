#pragma once

// What the planner offers to plan, read from the recipe book (recipeDB), never written.

#include <QString>
#include <QStringList>
#include <vector>

#include "core/RecipeStore.h"

namespace PlannerRecipes {

// Whether a category text asks for every recipe: "All" in any letter case.
bool isAll(const QString& category);
// The names of DB_Cat in stored order.
QStringList categories();
// The recipes of a category (every recipe for "All"), in stored order.
std::vector<RecipeStore::IndexEntry> ofCategory(const QString& category);

}  // namespace PlannerRecipes
