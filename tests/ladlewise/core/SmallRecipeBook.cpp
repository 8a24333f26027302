/*
 * Fills a new book in the create callback, schema before rows, and hands it to the shared
 * recipeDB, which the closing function later drops after the recordsets.
 */
#include "SmallRecipeBook.h"

#include "core/dbRoutines.h"

void openSmallRecipeBook(const QString& path, const std::vector<RecipeRow>& recipes,
                         const std::vector<IngredientRow>& lines, const QStringList& categories) {
    using platform::dao::Database;
    dbRoutines::recipeDB = Database::create(path, QString(), [&](Database& db) {
        dbRoutines::createSchema(db);
        dbRoutines::addDefaultCategories(db, categories);
        for (const RecipeRow& r : recipes) {
            db.execute(QStringLiteral("INSERT INTO DB_Dir VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {r.number, r.category, r.title, r.author, r.servings, r.rating, r.directions, r.image,
                        r.difficulty});
        }
        // One count runs through the whole list, not per recipe: two lines of recipe 1 and one of
        // recipe 2 get Item_Num 1, 2 and 3.
        int item = 0;
        for (const IngredientRow& l : lines) {
            db.execute(QStringLiteral("INSERT INTO DB_Ingr VALUES (?, ?, ?, ?, ?)"),
                       {l.number, l.amount, l.measurement, l.ingredients, QString::number(++item)});
        }
    });
}

void closeSmallRecipeBook() {
    // Recordsets go before the database they read from.
    dbRoutines::printRecipeRS = {};
    dbRoutines::recipeSetRS = {};
    dbRoutines::ingredientRS = {};
    dbRoutines::ingredientQueryRS = {};
    dbRoutines::recipeDB.close();
    dbRoutines::recipeDB = {};
}
