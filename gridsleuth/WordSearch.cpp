/*
 * Finds a word by trying each direction of a step table in turn, testing every start cell from
 * which the word fits, and stopping at the first match. A hit stores only its start, direction and
 * length; its cells are worked out again from the same table when they are to be marked.
 */
#include "WordSearch.h"

#include <array>

#include "PuzzleGrid.h"

namespace {

struct Step {
    WordSearch::Direction direction;
    int dRow;
    int dColumn;
};

// The order decides which run is reported when several spell the word: ANNA lying in a row reads
// the same both ways and is reported as East, since West is tried later.
constexpr std::array<Step, 8> kSearchOrder = {{
    {WordSearch::Direction::East, 0, 1},
    {WordSearch::Direction::West, 0, -1},
    {WordSearch::Direction::North, -1, 0},
    {WordSearch::Direction::South, 1, 0},
    {WordSearch::Direction::NorthEast, -1, 1},
    {WordSearch::Direction::NorthWest, -1, -1},
    {WordSearch::Direction::SouthEast, 1, 1},
    {WordSearch::Direction::SouthWest, 1, -1},
}};

// The table has an entry for each Direction value, so the final return is only there for a value
// outside the enumeration.
const Step& stepOf(WordSearch::Direction direction) {
    for (const Step& step : kSearchOrder) {
        if (step.direction == direction) {
            return step;
        }
    }
    return kSearchOrder.front();
}

// The first and last start index along one axis from which a run of `length` cells stays in the grid.
std::pair<int, int> startRange(int delta, int size, int length) {
    // With 10 cells and a length of 4 the span is 3: a positive delta starts at 0 to 6, a negative
    // one at 3 to 9, and zero at 0 to 9. A word longer than the axis gives a first index above the
    // last on an axis it moves along, so the loops in the search do not run.
    const int span = length - 1;
    return {delta < 0 ? span : 0, delta > 0 ? size - 1 - span : size - 1};
}

// Does no bounds check of its own; the start cell must come from startRange for the same step and
// word length.
bool spellsAt(const PuzzleGrid& grid, const QString& word, int row, int column, const Step& step) {
    for (int i = 0; i < word.size(); ++i) {
        if (grid.letter(row + step.dRow * i, column + step.dColumn * i) != word.at(i)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<std::pair<int, int>> WordSearch::Hit::cells() const {
    const Step& step = stepOf(direction);
    std::vector<std::pair<int, int>> result;
    result.reserve(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i) {
        result.emplace_back(row + step.dRow * i, column + step.dColumn * i);
    }
    return result;
}

bool WordSearch::Hit::operator==(const Hit& other) const {
    return row == other.row && column == other.column && direction == other.direction &&
           length == other.length;
}

std::optional<WordSearch::Hit> WordSearch::find(const PuzzleGrid& grid, const QString& word) {
    const int length = static_cast<int>(word.size());
    if (length < kMinWordLength || !grid.hasDimensions()) {
        return std::nullopt;
    }
    for (const Step& step : kSearchOrder) {
        // Only start cells from which the whole run lies inside the grid.
        const auto [firstRow, lastRow] = startRange(step.dRow, grid.rows(), length);
        const auto [firstColumn, lastColumn] = startRange(step.dColumn, grid.columns(), length);
        for (int row = firstRow; row <= lastRow; ++row) {
            for (int column = firstColumn; column <= lastColumn; ++column) {
                if (spellsAt(grid, word, row, column, step)) {
                    return Hit{row, column, step.direction, length};
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<WordSearch::Hit> WordSearch::findAndMark(PuzzleGrid& grid, const QString& word) {
    // Clearing before the search means that a word not found leaves no earlier word marked.
    grid.clearMarks();
    const std::optional<Hit> hit = find(grid, word);
    if (hit) {
        for (const auto& [row, column] : hit->cells()) {
            grid.mark(row, column);
        }
    }
    return hit;
}
