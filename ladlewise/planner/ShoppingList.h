#pragma once

// The shopping list's candidate lines: the ingredient texts of the recipes planned for a day, read from
// the recipe book (DB_Ingr), never written.

#include <QString>
#include <QStringList>

#include "dao/Database.h"

namespace ShoppingList {

// The Ingredients text of every line of recipe `number`, in stored order, leaving out the section
// headings of imported recipes ("-----TOPPING-----", "MMMMM-----TOPPING-----";
// MealMasterFormat::isHeadingRow); none when it has no lines.
QStringList ingredientsOf(platform::dao::Database& book, const QString& number);

}  // namespace ShoppingList
