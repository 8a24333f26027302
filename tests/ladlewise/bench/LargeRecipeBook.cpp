/*
 * Builds a recipe book from a few INSERT statements whose rows come from recursive counting
 * queries rather than from a loop over recipes. Inside the creation callback the schema comes
 * first, then categories, recipes, ingredient lines and the last recipe number. Both helpers
 * return pieces of SQL; ingredientText may also fill a temporary table that its piece reads.
 */
#include "LargeRecipeBook.h"

#include "core/LadlewiseSettings.h"
#include "core/dbRoutines.h"
#include "dao/Database.h"

namespace LargeRecipeBook {

namespace {

// The numbers 1..n as rows of a one-column table `name`.
QString counting(const QString& name, int n) {
    // counting("k", 10) gives the rows 1 to 10. The first row comes before the limit is tested, so
    // a smaller n than 1 still gives the row 1.
    return QStringLiteral("%1(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM %1 WHERE i < %2)").arg(name).arg(n);
}

// The SQL of the Ingredients text of line k.i of recipe r.i. The foods are kept in the temporary table
// `food`, numbered from 0.
QString ingredientText(platform::dao::Database& db, const QStringList& foods) {
    // The returned text refers to r.i and k.i, so it works only inside a query that names its
    // counting tables r and k.
    if (foods.isEmpty()) {
        return QStringLiteral("'ingredient ' || k.i || ' of recipe ' || r.i");
    }
    db.execute(QStringLiteral("CREATE TEMP TABLE food(k INTEGER PRIMARY KEY, name TEXT)"));
    for (int k = 0; k < foods.size(); ++k) {
        db.execute(QStringLiteral("INSERT INTO food VALUES (?, ?)"), {k, foods.at(k)});
    }
    return QStringLiteral(
               "(SELECT name FROM food WHERE food.k = (r.i * 7 + k.i * 3) % %1) || ', ' || "
               "(SELECT name FROM food WHERE food.k = (r.i * 11 + k.i * 5) % %1)")
        .arg(foods.size());
}

}  // namespace

// Must match the names that build writes in SQL with substr('000' || i, -4): both turn 7 into
// "Category 0007", and they agree up to 9999.
QString categoryName(int i) {
    return QStringLiteral("Category %1").arg(i, 4, 10, QLatin1Char('0'));
}

void build(const QString& path, const Shape& shape) {
    using platform::dao::Database;
    // With the defaults, 290000 / 30000 gives 9 lines for each recipe and 20000 left over, so
    // recipes 1 to 20000 get 10 lines and the others 9.
    const int base = shape.lines / shape.recipes;
    const int extra = shape.lines % shape.recipes;
    const QString directions = QStringLiteral(
        "Heat the oven. Mix the dry ingredients in a large bowl, then work in the butter until the mixture "
        "looks like coarse crumbs. Stir in the milk and the eggs, pour the batter into the greased tin and "
        "bake until a skewer comes out clean. Leave to cool for ten minutes before turning out. Serve warm "
        "with cream or keep in a tin for up to three days.");
    Database book = Database::create(path, LadlewiseSettings::databasePassword(), [&](Database& db) {
        dbRoutines::createSchema(db);
        db.execute(QStringLiteral("WITH RECURSIVE %1 INSERT INTO DB_Cat (Categories) "
                                  "SELECT 'Category ' || substr('000' || i, -4) FROM c ORDER BY i")
                       .arg(counting(QStringLiteral("c"), shape.categories)));
        // The directions and the picture are bound as values, so quotes or percent signs in them
        // cannot disturb the SQL. Recipe 1601 wraps round to category 1 + 1600 % 1600 = 1.
        db.execute(
            QStringLiteral("WITH RECURSIVE %1 INSERT INTO DB_Dir (ID_Number, Category, Title, Author, "
                           "Servings, Rating, Directions, Image, Difficulty) "
                           "SELECT CAST(i AS TEXT), 'Category ' || substr('000' || (1 + (i - 1) % %2), -4), "
                           "'Recipe ' || i, 'Cook ' || (i % 50), CAST(2 + i % 6 AS TEXT), "
                           "CAST(1 + i % 5 AS TEXT), ?, ?, "
                           "CASE i % 3 WHEN 0 THEN 'Easy' WHEN 1 THEN 'Medium' ELSE 'Hard' END "
                           "FROM r ORDER BY i")
                .arg(counting(QStringLiteral("r"), shape.recipes))
                .arg(shape.categories),
            {directions, shape.picture});
        // This runs before the INSERT below because it may create and fill the food table which
        // that statement reads.
        const QString ingredient = ingredientText(db, shape.foods);
        db.execute(
            QStringLiteral("WITH RECURSIVE %1, %2 INSERT INTO DB_Ingr (ID_Number, Amount, Measurement, "
                           "Ingredients, Item_Num) "
                           "SELECT CAST(r.i AS TEXT), CAST(k.i AS TEXT), 'cup', "
                           "%3, CAST(k.i AS TEXT) FROM r, k WHERE k.i <= %4 OR r.i <= %5 ORDER BY r.i, k.i")
                .arg(counting(QStringLiteral("r"), shape.recipes), counting(QStringLiteral("k"), base + 1),
                     ingredient)
                .arg(base)
                .arg(extra));
        db.execute(QStringLiteral("INSERT INTO ID_Nums (ID_NUMBER) VALUES (?)"),
                   {QString::number(shape.recipes)});
    });
    book.close();
}

}  // namespace LargeRecipeBook
