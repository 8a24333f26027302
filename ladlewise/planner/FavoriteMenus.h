#pragma once

// Favourite menus: named copies of a day's dishes in Fav_Menus of menu.dat, one row per dish, the rows
// of one save sharing the name. Names are compared as the database compares text (without regard to
// letter case), and always bound, so any name is stored, listed, shown and deleted alike.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "Meal.h"
#include "MenuDay.h"
#include "dao/Database.h"

class QTextDocument;

namespace FavoriteMenus {

// Stores the dishes under the name, in the order given, in one transaction: all rows or none.
void save(platform::dao::Database& db, const QString& name, const std::vector<MenuDay::PlannedDish>& dishes);
// One entry per run of rows with equal names, in stored order, in the form of the run's first row.
QStringList listedNames(platform::dao::Database& db);
// The titles of every row of that name, meal by meal in stored order; rows of other meal words left out.
Meals::Titles titlesOf(platform::dao::Database& db, const QString& name);
// Deletes every row of that name; returns how many.
qint64 remove(platform::dao::Database& db, const QString& name);

// The view of a favourite: the name, an empty line, then "~Breakfast~", "~Lunch~", "~Dinner~" and
// "~Snacks~" each on a line of its own with its titles below, an empty line between the blocks; every
// line ends with CR LF.
QString viewText(const QString& name, const Meals::Titles& titles);
// Puts the view into the document: the name bold, 14 points, pure blue; the markers bold, 12 points,
// centred; the rest in the document's own font.
void showView(QTextDocument& document, const QString& name, const Meals::Titles& titles);

}  // namespace FavoriteMenus
