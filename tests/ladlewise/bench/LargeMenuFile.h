#pragma once

// A planner file for benchmarks, beside the large recipe book: years of days with several dishes each,
// and optionally many favourite menus, built straight into a new menu.dat (tables and key as the planner
// makes them) in a moment.
//
// Day d (0-based from `first`) holds `dishesPerDay` dishes; dish k of it is recipe
// 1 + (d * dishesPerDay + k) % recipes of the large book (its number, category and title), for the meal
// k % 4 (breakfast, lunch, dinner, snacks). Favourite f is named "Favourite NNNN" and holds
// `favoriteDishes` dishes the same way.

#include <QDate>
#include <QString>

namespace LargeMenuFile {

struct Shape {
    QDate first{2016, 1, 1};
    int days = 3653;  // ten years
    int dishesPerDay = 8;
    int recipes = 30000;
    int categories = 1600;
    int favorites = 0;
    int favoriteDishes = 8;
};

// Creates the file at path (which must not exist yet); throws platform::VbError on failure.
void build(const QString& path, const Shape& shape = Shape());

}  // namespace LargeMenuFile
