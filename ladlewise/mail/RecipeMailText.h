#pragma once

// The mail made from the recipe on display: subject and body texts for the mail window. Line breaks in
// the body are "\n", as the window's text box holds them; the sender turns them into CR LF on the wire.

#include <QString>
#include <functional>

namespace RecipeMailText {

// "Recipe: " followed by the title.
QString subject(const QString& title);

// The directions, two line breaks, then one line per ingredient row from row 1 down: amount, a blank,
// measure, a tab, ingredient. The walk ends at the first row whose four cells (counter, amount, measure,
// ingredient) are all empty, or after the last row; a row whose counter cell contains "Qty" or "Item #"
// is left out. `cell(row, column)` reads the grid.
QString body(const QString& directions, int rowCount,
             const std::function<QString(int row, int column)>& cell);

}  // namespace RecipeMailText
