#pragma once

// The planned dishes of a range of days in rec_Menus of menu.dat: purging them, and reading them day by
// day for the range printout. Both days are day keys, bound as numbers and compared numerically, which is
// calendar order; both are part of the range.

#include <vector>

#include "Meal.h"
#include "dao/Database.h"

namespace MenuRange {

// One day with dishes: its titles meal by meal (indexed by Meal), each meal in stored order.
struct DayMenu {
    qint32 day = 0;
    Meals::Titles titles;
};

// Deletes every row of the days from `first` to `last` in one statement; returns how many.
qint64 purge(platform::dao::Database& db, qint32 first, qint32 last);
// The days of the range that hold a dish of one of the four meals, in calendar order.
std::vector<DayMenu> read(platform::dao::Database& db, qint32 first, qint32 last);

}  // namespace MenuRange
