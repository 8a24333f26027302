/*
 * Keeps the letters and the marks in two flat vectors, row after row, with rowsEntered_ telling
 * how many rows count as entered. Appending writes at that row and moves the count on, while
 * erasing only moves it back and leaves the letters until the next row overwrites them.
 */
#include "PuzzleGrid.h"

#include <algorithm>

PuzzleGrid::PuzzleGrid(int rows, int columns)
    : rows_(std::clamp(rows, 1, kMaxSide)),
      columns_(std::clamp(columns, 1, kMaxSide)),
      letters_(static_cast<size_t>(rows_ * columns_), QChar(u' ')),
      marks_(static_cast<size_t>(rows_ * columns_), false) {}

PuzzleGrid::RowResult PuzzleGrid::appendRow(const QString& row) {
    if (rowsEntered_ >= rows_) {
        return RowResult::GridFull;
    }
    if (row.size() > columns_) {
        return RowResult::TooLong;
    }
    if (row.size() < columns_) {
        return RowResult::TooShort;
    }
    const QString upper = toPuzzleCase(row);
    // The length checks above ensure exactly columns_ letters, so the copy cannot run into the
    // next row.
    std::copy(upper.begin(), upper.end(), letters_.begin() + index(rowsEntered_, 0));
    ++rowsEntered_;
    return RowResult::Accepted;
}

void PuzzleGrid::eraseLastRow() {
    rowsEntered_ = std::max(0, rowsEntered_ - 1);
}

QString PuzzleGrid::rowText(int row) const {
    return QString(letters_.data() + index(row, 0), columns_);
}

void PuzzleGrid::clearMarks() {
    std::fill(marks_.begin(), marks_.end(), false);
}

QString toPuzzleCase(const QString& text) {
    QString upper = text;
    for (QChar& c : upper) {
        c = c.toUpper();
    }
    return upper;
}
