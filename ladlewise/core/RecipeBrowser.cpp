/*
 * Opens the recipe and ingredient rows of the book and turns them into plain structs for display.
 * A caller opens a category, reads the row the set stands on with current() or currentNumber(),
 * and moves with step(). The position lives in the set itself, so these functions keep nothing
 * between calls.
 */
#include "RecipeBrowser.h"

#include "forms/VbError.h"

namespace RecipeBrowser {

using platform::dao::Database;
using platform::dao::Recordset;

Recordset openCategory(Database& db, const QString& category) {
    if (category.isEmpty()) {
        // Recipes without a category: books and imports may hold the missing category as Null.
        return db.openRecordset("SELECT * FROM [DB_Dir] WHERE [Category] = '' OR [Category] IS NULL");
    }
    return db.openRecordset("SELECT * FROM [DB_Dir] WHERE [Category] = ?", {category});
}

Recipe current(const Recordset& set) {
    Recipe r;
    // Filled by position, so this order must match the columns that SELECT * gives: column 2 goes
    // to title, column 8 to difficulty.
    QString* const fields[] = {&r.number, &r.category,   &r.title, &r.author,    &r.servings,
                               &r.rating, &r.directions, &r.image, &r.difficulty};
    for (int i = 0; i < static_cast<int>(std::size(fields)); ++i) {
        *fields[i] = set.text(i);
    }
    return r;
}

qint32 currentNumber(const Recordset& set) {
    try {
        bool ok = false;
        // " 12 " gives 12, while "12a" does not convert and gives 0.
        const qint32 number = set.text(0).trimmed().toInt(&ok);
        return ok ? number : 0;
    } catch (const platform::VbError&) {
        return 0;  // no set, no current row, or a deleted one
    }
}

QString pictureFile(const QString& storedPath, const QString& placeholder) {
    return storedPath.trimmed().isEmpty() ? placeholder : storedPath;
}

Recordset openIngredientLines(Database& db, qint32 number) {
    return db.openRecordset("SELECT * FROM [DB_Ingr] WHERE [ID_Number] = ?", {QString::number(number)});
}

QVector<IngredientLine> readLines(Recordset& lines) {
    QVector<IngredientLine> result;
    while (!lines.eof()) {
        result.push_back({lines.text("Amount"), lines.text("Measurement"), lines.text("Ingredients")});
        lines.moveNext();
    }
    return result;
}

bool step(Recordset& set, Direction direction) {
    // Both flags at once mean a set without rows, which has no first or last row to return to.
    if (set.bof() && set.eof()) {
        return false;
    }
    if (direction == Direction::Previous) {
        set.movePrevious();
        // Stepping back from the first row lands before it; moveFirst() puts the set on a row
        // again, so current() still has one to read.
        if (set.bof()) {
            set.moveFirst();
            return false;
        }
    } else {
        set.moveNext();
        if (set.eof()) {
            set.moveLast();
            return false;
        }
    }
    return true;
}

}  // namespace RecipeBrowser
