#pragma once

// The planner's printouts, drawn through the print engine from texts the command took when it started, so
// that every pass of a job (a preview, then the printer) draws the same pages. Nothing is drawn past a
// page's bottom: what does not fit goes on on a new page. Positions are inches from the page's left edge.

#include <QStringList>
#include <vector>

#include "Meal.h"
#include "MenuRange.h"

class clsMultiPgPreview;

namespace MenuPrintouts {

// "My Shopping List" at 2.0 in 11 points, then the lines two to a row, at 2.0 and at 4.0; a line too wide
// for its column wraps within it.
void drawShoppingList(clsMultiPgPreview& job, const QStringList& lines);

// The day's menu: "Menu" at 1.0 in 14 points, then for each meal that has dishes its heading and titles
// at 2.2 in 12 points.
void drawDayMenu(clsMultiPgPreview& job, const Meals::Titles& titles);

// The range: a page for each day, headed "Menu: " with the day key at 1.0 in 14 points, then every meal's
// heading at 1.1 with its titles at 2.2 below, each meal ending with an empty line.
void drawRange(clsMultiPgPreview& job, const std::vector<MenuRange::DayMenu>& days);

// Starts a new page when `lines` more lines of the current font would come too near the page's bottom.
void keepOnPage(clsMultiPgPreview& job, int lines);
// How many lines the text takes when it is wrapped between left and right (a generous count: a line
// break can cost a word's room).
int linesNeeded(const clsMultiPgPreview& job, const QString& text, double left, double right);

}  // namespace MenuPrintouts
