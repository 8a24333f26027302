#pragma once

// The ingredient grid of the main window: its shape and the rules by which the current cell moves while
// the user browses and edits it. Row 0 is the header row and column 0 a hidden fixed column; the lines
// are rows 1 to 149, and columns 1 to 3 hold amount, measure and ingredient. A recipe with more lines than
// that (an imported one may have any number) grows the grid until the next recipe is shown, so every line
// is seen and stored again.

#include <QString>
#include <QStringList>
#include <optional>

namespace IngredientGrid {

constexpr int kRows = 150;  // the grid's usual size, header row included
constexpr int kCols = 4;
constexpr int kFirstRow = 1;
constexpr int kLastRow = kRows - 1;  // of the usual grid
constexpr int kFirstCol = 1;
constexpr int kLastCol = kCols - 1;
constexpr int kAmountCol = 1;
constexpr int kMeasureCol = 2;
constexpr int kIngredientCol = 3;

// The current cell's background while it is current.
constexpr unsigned kCurrentCellColour = 0xC0FFFF;

// Empty rows a grown grid keeps below the last line, so lines can still be added there.
constexpr int kRoomToAdd = 10;

// Rows (header row included) of a grid that shows `lineCount` lines.
int rowsFor(int lineCount);

QStringList headers();
// Widths of columns 0 to 3 in twips.
const int* columnWidthsTwips();

struct Cell {
    int row = kFirstRow;
    int col = kFirstCol;
    bool operator==(const Cell& other) const { return row == other.row && col == other.col; }
};

// The next cell in reading order: right, then the first column of the next row; the last cell (on row
// `lastRow`) stays.
Cell next(Cell cell, int lastRow = kLastRow);

// Where a cursor key pressed in the cell editor takes the current cell, or nothing when the key only
// moves the caret (or the cell is at the edge). Left and Right leave the cell only with the caret at the
// start or the end of the text; Left from the first column goes to the last column of the row above,
// Right from the last column to the first column of the row below. `keyCode` is a classic key code.
std::optional<Cell> editorArrowMove(int keyCode, int caret, int textLength, Cell cell,
                                    int lastRow = kLastRow);

// Whether a typed character code starts an edit with that character: printable characters only, never
// a control character such as the one Ctrl+C types.
bool isTypedText(int keyAscii);

}  // namespace IngredientGrid
