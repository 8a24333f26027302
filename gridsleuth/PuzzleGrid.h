#pragma once

#include <QChar>
#include <QString>
#include <vector>

// The puzzle: a grid of letters of fixed size, filled row by row, and the marks of the cells that belong
// to the word found last. Knows nothing of windows.
class PuzzleGrid {
public:
    static constexpr int kMaxSide = 100;

    enum class RowResult { Accepted, TooLong, TooShort, GridFull };

    PuzzleGrid() = default;
    // An empty grid of the given size (each side 1 to kMaxSide); no row entered yet.
    PuzzleGrid(int rows, int columns);

    int rows() const { return rows_; }
    int columns() const { return columns_; }
    bool hasDimensions() const { return rows_ > 0 && columns_ > 0; }
    int rowsEntered() const { return rowsEntered_; }
    bool isComplete() const { return hasDimensions() && rowsEntered_ == rows_; }

    // Upper-cases `row` and stores it as the next row when its length is the number of columns.
    RowResult appendRow(const QString& row);
    // Takes back the last entered row; nothing happens when no row is entered.
    void eraseLastRow();
    QString rowText(int row) const;

    QChar letter(int row, int column) const { return letters_[index(row, column)]; }

    bool isMarked(int row, int column) const { return marks_[index(row, column)]; }
    void mark(int row, int column) { marks_[index(row, column)] = true; }
    void clearMarks();

private:
    int index(int row, int column) const { return row * columns_ + column; }

    int rows_ = 0;
    int columns_ = 0;
    int rowsEntered_ = 0;
    std::vector<QChar> letters_;
    std::vector<bool> marks_;
};

// Upper-cases letter by letter, so that the length never changes: rows and words are compared cell by cell.
QString toPuzzleCase(const QString& text);
