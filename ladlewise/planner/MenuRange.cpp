/*
 * Deletes or reads the planned rows between two day keys, both included. When first is greater
 * than last no row matches, so purge returns 0 and read gives an empty list.
 */
#include "MenuRange.h"

#include "Meal.h"

namespace MenuRange {

qint64 purge(platform::dao::Database& db, qint32 first, qint32 last) {
    return db.execute(QStringLiteral("DELETE FROM [rec_Menus] WHERE [rec_date] >= ? AND [rec_date] <= ?"),
                      {first, last});
}

std::vector<DayMenu> read(platform::dao::Database& db, qint32 first, qint32 last) {
    std::vector<DayMenu> days;
    db.readRows(QStringLiteral("SELECT [rec_date], [rec_Title], [rec_Meal] FROM [rec_Menus] "
                               "WHERE [rec_date] >= ? AND [rec_date] <= ? ORDER BY [rec_date], rowid"),
                {first, last}, [&](const platform::dao::RowReader& row) {
                    const qint32 day = row.value(0).toInt();
                    // Grouping looks at the last entry alone, which works because the query sorts
                    // by day. Rows of days 10, 10 and 12 give two entries, and day 11 gets none.
                    if (days.empty() || days.back().day != day) {
                        days.push_back(DayMenu{day, {}});
                    }
                    // A row of another meal word is planned for the day but belongs to no meal.
                    if (const auto meal = Meals::fromWord(row.text(2))) {
                        days.back().titles[static_cast<size_t>(*meal)] << row.text(1);
                    }
                    return true;
                });
    return days;
}

}  // namespace MenuRange
