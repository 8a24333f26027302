#pragma once

// What the main window needs to show recipes one at a time: the recipes of a category, the fields of the
// recipe a set stands on, its ingredient lines and the steps through the set. Showing a recipe only reads
// the book.

#include <QString>
#include <QVector>

#include "dao/Database.h"
#include "dao/Recordset.h"

namespace RecipeBrowser {

// The DB_Dir fields of one recipe as the window shows them; a field without a value is "".
struct Recipe {
    QString number;
    QString category;
    QString title;
    QString author;
    QString servings;
    QString rating;
    QString directions;
    QString image;
    QString difficulty;
};

struct IngredientLine {
    QString amount;
    QString measurement;
    QString ingredient;
};

// The DB_Dir rows of the category (names compared as the book compares text), in stored order; an
// updatable set standing on its first row. An empty name stands for the recipes without a category,
// empty or Null.
platform::dao::Recordset openCategory(platform::dao::Database& db, const QString& category);

// The recipe the set stands on.
Recipe current(const platform::dao::Recordset& set);

// The recipe number of the row the set stands on, or 0 (no recipe) when the set stands on none or the
// row's number is not a number.
qint32 currentNumber(const platform::dao::Recordset& set);

// The picture file to show for a stored picture path: the placeholder when the path is blank.
QString pictureFile(const QString& storedPath, const QString& placeholder);

// The DB_Ingr rows of recipe `number`, in stored order.
platform::dao::Recordset openIngredientLines(platform::dao::Database& db, qint32 number);

// The lines of `lines` from where it stands to its end.
QVector<IngredientLine> readLines(platform::dao::Recordset& lines);

enum class Direction { Previous, Next };

// Moves the set one recipe on. At either end it stays on (or goes back to) the first or last recipe and
// returns false, as it does for an empty set.
bool step(platform::dao::Recordset& set, Direction direction);

}  // namespace RecipeBrowser
