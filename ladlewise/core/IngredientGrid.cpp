/*
 * Works out the ingredient grid's size, captions and column widths, and which cell becomes current
 * after a key. The functions hold no changing state. next() and editorArrowMove() get the last row
 * from the caller, because a grown grid ends below row 149, and they return a target cell without
 * moving anything themselves.
 */
#include "IngredientGrid.h"

#include <QChar>

#include "flexgrid/KeyCodes.h"

namespace IngredientGrid {

int rowsFor(int lineCount) {
    const int needed = lineCount + 1;  // and the header row
    // 149 lines need 150 rows and fit the usual grid; 150 lines need 151 and give 161, ten of them
    // empty.
    return needed <= kRows ? kRows : needed + kRoomToAdd;
}

QStringList headers() {
    return {"Cnt", "Amt.", "Msmt.", "Ingredient"};
}

const int* columnWidthsTwips() {
    static const int widths[kCols] = {0, 550, 650, 1850};
    return widths;
}

Cell next(Cell cell, int lastRow) {
    if (cell.col < kLastCol) {
        return {cell.row, cell.col + 1};
    }
    if (cell.row < lastRow) {
        return {cell.row + 1, kFirstCol};
    }
    return cell;
}

std::optional<Cell> editorArrowMove(int keyCode, int caret, int textLength, Cell cell, int lastRow) {
    namespace key = platform::vbKey;
    switch (keyCode) {
        case key::Left:
            // In an empty text the caret is at 0 and at textLength at once, so Left and Right both
            // leave the cell.
            if (caret != 0) {
                return std::nullopt;
            }
            if (cell.col > kFirstCol) {
                return Cell{cell.row, cell.col - 1};
            }
            if (cell.row > kFirstRow) {
                return Cell{cell.row - 1, kLastCol};
            }
            return std::nullopt;
        case key::Right:
            if (caret != textLength) {
                return std::nullopt;
            }
            if (cell.col < kLastCol) {
                return Cell{cell.row, cell.col + 1};
            }
            if (cell.row < lastRow) {
                return Cell{cell.row + 1, kFirstCol};
            }
            return std::nullopt;
        case key::Up:
            return cell.row > kFirstRow ? std::optional<Cell>(Cell{cell.row - 1, cell.col}) : std::nullopt;
        case key::Down:
            return cell.row < lastRow ? std::optional<Cell>(Cell{cell.row + 1, cell.col}) : std::nullopt;
        default:
            return std::nullopt;
    }
}

bool isTypedText(int keyAscii) {
    // Tested before the cast, which would turn a negative code into a huge unsigned one.
    if (keyAscii < 0x20 || keyAscii > 0x10FFFF) {
        return false;
    }
    const char32_t ch = static_cast<char32_t>(keyAscii);
    return QChar::isPrint(ch);
}

}  // namespace IngredientGrid
