/*
 * Reads, adds and removes single planned dishes of one day in rec_Menus. The meal travels as a
 * word, translated by Meals on the way in and out, and rowid gives the stored order that both the
 * listing and the choice of the row to delete follow.
 */
#include "MenuDay.h"

namespace MenuDay {

std::vector<PlannedDish> read(platform::dao::Database& db, qint32 day) {
    std::vector<PlannedDish> dishes;
    db.readRows(
        QStringLiteral("SELECT [rec_Meal], [rec_Number], [rec_Category], [rec_Title] FROM [rec_Menus] "
                       "WHERE [rec_date] = ? ORDER BY rowid"),
        {day}, [&](const platform::dao::RowReader& row) {
            if (const auto meal = Meals::fromWord(row.text(0))) {
                dishes.push_back(PlannedDish{*meal, Dish{row.text(1), row.text(2), row.text(3)}});
            }
            return true;
        });
    return dishes;
}

void add(platform::dao::Database& db, qint32 day, Meal meal, const Dish& dish) {
    db.execute(
        QStringLiteral("INSERT INTO [rec_Menus] ([rec_date], [rec_Number], [rec_Category], [rec_Title], "
                       "[rec_Meal]) VALUES (?, ?, ?, ?, ?)"),
        {day, dish.number, dish.category, dish.title, Meals::storedWord(meal)});
}

// Equal rows may exist, so the inner SELECT picks the lowest rowid and one call takes off one of
// them: a dish planned twice for lunch is still planned once afterwards. The result of IFNULL
// carries no column collation, so each comparison names GENERAL itself; this also lets the bound
// "LUNCH" find a stored "lunch".
bool removeOne(platform::dao::Database& db, qint32 day, Meal meal, const Dish& dish) {
    // A field without a value shows as "" in the lists, so it is removed as "".
    return db.execute(QStringLiteral("DELETE FROM [rec_Menus] WHERE rowid IN (SELECT rowid FROM [rec_Menus] "
                                     "WHERE [rec_date] = ? "
                                     "AND IFNULL([rec_Number], '') = ? COLLATE GENERAL "
                                     "AND IFNULL([rec_Category], '') = ? COLLATE GENERAL "
                                     "AND IFNULL([rec_Title], '') = ? COLLATE GENERAL "
                                     "AND IFNULL([rec_Meal], '') = ? COLLATE GENERAL "
                                     "ORDER BY rowid LIMIT 1)"),
                      {day, dish.number, dish.category, dish.title, Meals::heading(meal).toUpper()}) > 0;
}

}  // namespace MenuDay
