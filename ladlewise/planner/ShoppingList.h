#pragma once

// The shopping list's candidate lines: the ingredient texts of the recipes planned for a day, read from
// the recipe book (DB_Ingr), never written.

#include <QString>
#include <QStringList>

#include "dao/Database.h"

namespace ShoppingList {

// The Ingredients text of every line of recipe `number`, in stored order, leaving out section headings;
// none when it has no lines.
QStringList ingredientsOf(platform::dao::Database& book, const QString& number);

// Whether a stored line is a section heading of an imported recipe ("-----TOPPING-----",
// "MMMMM-----TOPPING-----"): no amount, no unit, and a text that opens with a rule of dashes.
bool isSectionHeading(const QString& amount, const QString& unit, const QString& ingredient);

}  // namespace ShoppingList
