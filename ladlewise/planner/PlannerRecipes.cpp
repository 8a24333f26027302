/*
 * Reads the categories and recipes that can be planned. ofCategory hands the "All" choice to
 * RecipeStore and queries the recipe book itself for any other category.
 */
#include "PlannerRecipes.h"

#include "core/StoredOrder.h"
#include "core/dbRoutines.h"

namespace PlannerRecipes {

bool isAll(const QString& category) {
    return category.toUpper() == QLatin1String("ALL");
}

QStringList categories() {
    QStringList names;
    dbRoutines::recipeDB.readRows(QStringLiteral("SELECT [Categories] FROM [DB_Cat] ORDER BY rowid"), {},
                                  [&](const platform::dao::RowReader& row) {
                                      names << row.text(0);
                                      return true;
                                  });
    return names;
}

// The query has no ORDER BY; each entry is paired with its rowid, by which inStoredOrder puts the
// list in order. The last two fields of these entries stay empty, so callers can rely on number,
// category and title only.
std::vector<RecipeStore::IndexEntry> ofCategory(const QString& category) {
    if (isAll(category)) {
        return RecipeStore::allRecipes();
    }
    std::vector<std::pair<qint64, RecipeStore::IndexEntry>> listed;
    dbRoutines::recipeDB.readRows(
        QStringLiteral("SELECT rowid, [ID_Number], [Category], [Title] FROM [DB_Dir] WHERE [Category] = ?"),
        {category}, [&](const platform::dao::RowReader& row) {
            listed.emplace_back(row.value(0).toLongLong(),
                                RecipeStore::IndexEntry{row.text(1), row.text(2), row.text(3), {}, {}});
            return true;
        });
    return inStoredOrder(std::move(listed));
}

}  // namespace PlannerRecipes
