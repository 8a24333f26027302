/*
 * Fills a new planner file by letting SQL generate the rows: recursive queries count the days and
 * the dishes, and one INSERT per table turns each pair into a dish. dishColumns supplies the
 * shared column expressions, so planned days and favourites choose recipes by the same rule. The
 * tables are created first, in the same callback that fills them.
 */
#include "LargeMenuFile.h"

#include "core/LadlewiseSettings.h"
#include "dao/Database.h"
#include "planner/MenuFile.h"

namespace LargeMenuFile {

namespace {

// The SQL of the number, category, title and meal of dish n (from 0) of a run of dishes.
QString dishColumns(const Shape& shape, const QString& n) {
    // n is an SQL expression such as "d.i * 8 + k.j", so it needs its brackets: % binds tighter
    // than +. With the default shape, dish 2 of day 3 has n = 26, which gives recipe 27, "Category
    // 0027" and dinner (26 % 4 = 2). The space after each SQL % keeps QString::arg from taking it
    // for a place marker.
    const QString recipe = QStringLiteral("(1 + (%1) % %2)").arg(n).arg(shape.recipes);
    return QStringLiteral(
               "CAST(%1 AS TEXT), 'Category ' || substr('000' || (1 + (%1 - 1) % %2), -4), 'Recipe ' || %1, "
               "CASE (%3) % 4 WHEN 0 THEN 'breakfast' WHEN 1 THEN 'lunch' WHEN 2 THEN 'dinner' "
               "ELSE 'snacks' END")
        .arg(recipe)
        .arg(shape.categories)
        .arg(n);
}

}  // namespace

void build(const QString& path, const Shape& shape) {
    using platform::dao::Database;
    Database file = Database::create(path, LadlewiseSettings::databasePassword(), [&](Database& db) {
        MenuFile::createTables(db);
        // Counting starts at 0, hence the limits of one less than the wanted number. The first
        // date is bound as ISO text and moved on by d.i days, so day 0 of the default shape is
        // stored as the integer 20160101.
        db.execute(
            QStringLiteral("WITH RECURSIVE d(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM d WHERE i < %1), "
                           "k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < %2) "
                           "INSERT INTO rec_Menus SELECT "
                           "CAST(strftime('%Y%m%d', date(?, '+' || d.i || ' days')) AS INTEGER), %3 "
                           "FROM d, k ORDER BY d.i, k.j")
                .arg(shape.days - 1)
                .arg(shape.dishesPerDay - 1)
                .arg(dishColumns(shape, QStringLiteral("d.i * %1 + k.j").arg(shape.dishesPerDay))),
            {shape.first.toString(Qt::ISODate)});
        // The recursive count yields its first row unconditionally, so without this test a shape
        // with no favourites would still get favourite 1.
        if (shape.favorites > 0) {
            db.execute(
                QStringLiteral(
                    "WITH RECURSIVE f(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM f WHERE i < %1), "
                    "k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < %2) "
                    "INSERT INTO Fav_Menus SELECT 'Favourite ' || substr('000' || f.i, -4), %3 "
                    "FROM f, k ORDER BY f.i, k.j")
                    .arg(shape.favorites)
                    .arg(shape.favoriteDishes - 1)
                    .arg(dishColumns(shape, QStringLiteral("f.i * %1 + k.j").arg(shape.favoriteDishes))));
        }
    });
    file.close();
}

}  // namespace LargeMenuFile
