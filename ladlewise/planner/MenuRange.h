#pragma once

// The planned dishes of a range of days in rec_Menus of menu.dat: purging them, and reading them day by
// day for the range printout. Both days are day keys, bound as numbers and compared numerically, which is
// calendar order; both are part of the range.

#include <vector>

#include "Meal.h"
#include "dao/Database.h"

namespace MenuRange {

// One day with planned rows: its titles meal by meal (indexed by Meal), each meal in stored order. A day
// whose rows all carry another meal word has no titles.
struct DayMenu {
    qint32 day = 0;
    Meals::Titles titles;

    bool hasMeals() const {
        for (const QStringList& meal : titles) {
            if (!meal.isEmpty()) {
                return true;
            }
        }
        return false;
    }
};

// Deletes every row of the days from `first` to `last` in one statement; returns how many.
qint64 purge(platform::dao::Database& db, qint32 first, qint32 last);
// The days of the range that hold a planned row, in calendar order.
std::vector<DayMenu> read(platform::dao::Database& db, qint32 first, qint32 last);

}  // namespace MenuRange
