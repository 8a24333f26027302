#pragma once

// The four meals of a planned day. The planner file stores a meal as its lower-case word; readers compare
// the word without regard to letter case, as the database compares text.

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <optional>

enum class Meal { Breakfast, Lunch, Dinner, Snacks };

namespace Meals {

// In the order readers test them.
constexpr std::array<Meal, 4> all{Meal::Breakfast, Meal::Lunch, Meal::Dinner, Meal::Snacks};
// In the order of the planner's lists (ListView2 to ListView5), which the favourite save and the shopping
// list walk.
constexpr std::array<Meal, 4> listOrder{Meal::Breakfast, Meal::Dinner, Meal::Lunch, Meal::Snacks};

// Titles of dishes meal by meal, indexed by Meal.
using Titles = std::array<QStringList, 4>;

// "breakfast", "lunch", "dinner", "snacks": the word stored in rec_Meal.
QString storedWord(Meal meal);
// "Breakfast", "Lunch", "Dinner", "Snacks".
QString heading(Meal meal);
// The meal a stored word names, in any letter case; none for any other word.
std::optional<Meal> fromWord(QStringView word);

}  // namespace Meals
