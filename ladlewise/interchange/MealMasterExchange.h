#pragma once

#include <QString>
#include <QVariantList>

#include "interchange/MealMasterRecipe.h"

namespace platform::dao {
class Database;
}

namespace ladlewise {

// Meal-Master text in and out of the recipe book.
class MealMasterExchange {
public:
    struct ImportResult {
        int added = 0;
        // Recipes under headers of another form than Meal-Master 8, passed over.
        int skipped = 0;
    };

    // The recipe given by its nine DB_Dir fields, with its ingredient lines as the book returns them.
    static MealMasterRecipe loadRecipe(platform::dao::Database& book, const QVariantList& recipe);

    // Writes every recipe of the book in the table's order; throws InterchangeError when it fails.
    static void exportAll(platform::dao::Database& book, const QString& fileName);
    // Writes the one recipe given by its nine DB_Dir fields.
    static void exportRecipe(platform::dao::Database& book, const QVariantList& recipe,
                             const QString& fileName);

    // Adds every recipe of the file to the book in one transaction; returns how many, and how many
    // were passed over. Throws InterchangeError (the book unchanged) when the file is missing,
    // unreadable or the recipes cannot be stored.
    static ImportResult importFile(platform::dao::Database& book, const QString& fileName);
};

}  // namespace ladlewise
