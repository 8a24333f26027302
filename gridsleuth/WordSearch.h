#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

class PuzzleGrid;

// Looks for a word in the eight directions of a puzzle grid. The directions are tried in a fixed order,
// and within a direction the start cells row by row from the top, column by column from the left; the
// first run that spells the word wins.
class WordSearch {
public:
    enum class Direction { East, West, North, South, NorthEast, NorthWest, SouthEast, SouthWest };

    struct Hit {
        int row = 0;
        int column = 0;
        Direction direction = Direction::East;
        int length = 0;

        // The cells of the run as (row, column), from the first letter to the last.
        std::vector<std::pair<int, int>> cells() const;
        bool operator==(const Hit& other) const;
    };

    static constexpr int kMinWordLength = 2;

    // The first run of `word` (compared exactly, so upper-case it first); none for a word shorter than
    // kMinWordLength or one that appears nowhere.
    static std::optional<Hit> find(const PuzzleGrid& grid, const QString& word);

    // Clears the grid's marks and, when `word` is found, marks the cells of its first run.
    static std::optional<Hit> findAndMark(PuzzleGrid& grid, const QString& word);
};
