#include <gtest/gtest.h>

#include <QStringList>
#include <array>

#include "PuzzleGrid.h"
#include "WordSearch.h"

namespace {

using Direction = WordSearch::Direction;
using Hit = WordSearch::Hit;

PuzzleGrid gridOf(const QStringList& rows) {
    PuzzleGrid grid(static_cast<int>(rows.size()), static_cast<int>(rows.first().size()));
    for (const QString& row : rows) {
        EXPECT_EQ(grid.appendRow(row), PuzzleGrid::RowResult::Accepted) << row.toStdString();
    }
    return grid;
}

// Every letter differs, so each two-letter word from the centre M reads in exactly one direction.
const QStringList kDistinct = {"ABCDE", "FGHIJ", "KLMNO", "PQRST", "UVWXY"};

constexpr std::array<Direction, 8> kStatedOrder = {
    Direction::East,      Direction::West,      Direction::North,     Direction::South,
    Direction::NorthEast, Direction::NorthWest, Direction::SouthEast, Direction::SouthWest};

std::pair<int, int> stepOf(Direction d) {
    return Hit{0, 0, d, 2}.cells().back();
}

}  // namespace

TEST(WordSearch, FindsEachDirection) {
    const PuzzleGrid grid = gridOf(kDistinct);
    const struct {
        const char* word;
        Direction direction;
    } cases[] = {
        {"MNO", Direction::East},      {"MLK", Direction::West},      {"MHC", Direction::North},
        {"MRW", Direction::South},     {"MIE", Direction::NorthEast}, {"MGA", Direction::NorthWest},
        {"MSY", Direction::SouthEast}, {"MQU", Direction::SouthWest},
    };
    for (const auto& c : cases) {
        const auto hit = WordSearch::find(grid, c.word);
        ASSERT_TRUE(hit.has_value()) << c.word;
        EXPECT_EQ(*hit, (Hit{2, 2, c.direction, 3})) << c.word;
    }
}

TEST(WordSearch, EarlierDirectionWinsOverEarlierCell) {
    // For each pair of directions, the later one reads "AB" near the top left (first in scan order) and the
    // earlier one near the bottom right: the earlier direction must still win.
    for (size_t first = 0; first < kStatedOrder.size(); ++first) {
        for (size_t later = first + 1; later < kStatedOrder.size(); ++later) {
            QStringList rows(9, QString(9, QLatin1Char('.')));
            const auto place = [&rows](int row, int column, Direction d) {
                const auto [dRow, dColumn] = stepOf(d);
                rows[row][column] = QLatin1Char('A');
                rows[row + dRow][column + dColumn] = QLatin1Char('B');
            };
            place(1, 1, kStatedOrder[later]);
            place(7, 7, kStatedOrder[first]);
            const auto hit = WordSearch::find(gridOf(rows), "AB");
            ASSERT_TRUE(hit.has_value());
            EXPECT_EQ(*hit, (Hit{7, 7, kStatedOrder[first], 2})) << first << " before " << later;
        }
    }
}

TEST(WordSearch, FirstCellRowByRowWinsWithinADirection) {
    const PuzzleGrid grid = gridOf({"XXXCA", "CAXXX", "XXCAX"});
    EXPECT_EQ(WordSearch::find(grid, "CA"), (Hit{0, 3, Direction::East, 2}));
    const PuzzleGrid typed = gridOf({"CAT", "XOX", "TAC"});
    EXPECT_EQ(WordSearch::find(typed, "CAT"), (Hit{0, 0, Direction::East, 3}));
    EXPECT_EQ(WordSearch::find(typed, "TAC"), (Hit{2, 0, Direction::East, 3}));
}

TEST(WordSearch, RunsNeverLeaveTheGrid) {
    const PuzzleGrid grid = gridOf({"XABC", "DEFG", "HIJK"});
    const char* notFound[] = {
        "ABCD",   // east from column 1: would wrap into the next row
        "GFEDC",  // west: would wrap into the row above
        "EAX",    // north past the top
        "BFJN",   // south past the bottom
        "XABCD",  // longer than a row
        "A",      // too short to search
        "",       //
        "ZZ",     // not in the grid
        "ab",     // compared exactly: words are upper-cased before the search
    };
    for (const char* word : notFound) {
        EXPECT_FALSE(WordSearch::find(grid, word).has_value()) << word;
    }
    EXPECT_EQ(WordSearch::find(grid, "XABC"), (Hit{0, 0, Direction::East, 4}));
    EXPECT_EQ(WordSearch::find(grid, "KJIH"), (Hit{2, 3, Direction::West, 4}));
}

TEST(WordSearch, MarksOnlyTheLatestRun) {
    PuzzleGrid grid = gridOf(kDistinct);
    WordSearch::findAndMark(grid, "AGMSY");
    EXPECT_FALSE(WordSearch::findAndMark(grid, "MZ").has_value());
    for (int row = 0; row < grid.rows(); ++row) {
        for (int column = 0; column < grid.columns(); ++column) {
            EXPECT_FALSE(grid.isMarked(row, column));
        }
    }
    WordSearch::findAndMark(grid, "AGMSY");
    WordSearch::findAndMark(grid, "PQ");
    for (int row = 0; row < grid.rows(); ++row) {
        for (int column = 0; column < grid.columns(); ++column) {
            EXPECT_EQ(grid.isMarked(row, column), row == 3 && column < 2) << row << "," << column;
        }
    }
}
