#pragma once

// The dishes planned for one day in rec_Menus of menu.dat. Every value is bound, and texts are compared
// as the database compares them (without regard to letter case).

#include <QString>
#include <vector>

#include "Meal.h"
#include "dao/Database.h"

namespace MenuDay {

// A recipe as the planner copies it: number, category and title, as text.
struct Dish {
    QString number;
    QString category;
    QString title;

    bool operator==(const Dish& o) const {
        return number == o.number && category == o.category && title == o.title;
    }
};

struct PlannedDish {
    Meal meal;
    Dish dish;
};

// The dishes of `day` (a day key) in stored order; rows whose meal word is none of the four are left out.
std::vector<PlannedDish> read(platform::dao::Database& db, qint32 day);
// Stores one row for the dish at that meal of that day.
void add(platform::dao::Database& db, qint32 day, Meal meal, const Dish& dish);
// Deletes the first stored row of the dish at that meal of that day; false when there is none.
bool removeOne(platform::dao::Database& db, qint32 day, Meal meal, const Dish& dish);

}  // namespace MenuDay
