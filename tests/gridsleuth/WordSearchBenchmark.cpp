// Times the search of 500 words in a 100 x 100 puzzle. Every other word is planted in the grid (a later
// one may cross an earlier one), in every direction; the rest mostly cost a full scan of all eight
// directions.

#include <benchmark/benchmark.h>

#include <QStringList>
#include <random>

#include "PuzzleGrid.h"
#include "WordSearch.h"

namespace {

constexpr int kSide = PuzzleGrid::kMaxSide;
constexpr int kWords = 500;

struct Puzzle {
    PuzzleGrid grid;
    QStringList words;
};

// The fixed seed gives the same puzzle on each run with the same standard library, so timings can
// be compared. The letters are drawn first and words are then written over them.
Puzzle makePuzzle() {
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> length(4, 12);
    std::uniform_int_distribution<int> cell(0, kSide - 1);

    QStringList rows;
    for (int row = 0; row < kSide; ++row) {
        QString text;
        for (int column = 0; column < kSide; ++column) {
            text += QChar(u'A' + letter(random));
        }
        rows << text;
    }
    const int steps[8][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    Puzzle puzzle;
    while (puzzle.words.size() < kWords) {
        const int n = length(random);
        QString word;
        for (int i = 0; i < n; ++i) {
            word += QChar(u'A' + letter(random));
        }
        const bool plant = puzzle.words.size() % 2 == 0;
        const auto& step = steps[puzzle.words.size() % 8];
        const int row = cell(random);
        const int column = cell(random);
        // A run is straight and its start is inside the grid, so checking its last cell is enough.
        // From row 5 going up, a word of 8 letters ends at 5 - 7 = -2 and is rejected.
        const int lastRow = row + step[0] * (n - 1);
        const int lastColumn = column + step[1] * (n - 1);
        if (plant) {
            if (lastRow < 0 || lastRow >= kSide || lastColumn < 0 || lastColumn >= kSide) {
                // The word is dropped before it is counted, so the next try draws a new word and
                // position but keeps the same direction.
                continue;
            }
            for (int i = 0; i < n; ++i) {
                rows[row + step[0] * i][column + step[1] * i] = word.at(i);
            }
        }
        puzzle.words << word;
    }
    // The grid is filled only now because planting changes rows anywhere in the puzzle until the
    // last word is placed.
    puzzle.grid = PuzzleGrid(kSide, kSide);
    for (const QString& row : rows) {
        puzzle.grid.appendRow(row);
    }
    return puzzle;
}

void BM_Search500WordsIn100x100(benchmark::State& state) {
    Puzzle puzzle = makePuzzle();
    int found = 0;
    for (auto _ : state) {
        // Starting from 0 in each pass makes the counter the number of words found in one pass,
        // not a sum that grows with the iterations.
        found = 0;
        for (const QString& word : puzzle.words) {
            found += WordSearch::findAndMark(puzzle.grid, word).has_value() ? 1 : 0;
        }
        // Keeps the compiler from dropping the searches because their result is not used inside
        // the loop.
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
    state.counters["words"] = kWords;
}
BENCHMARK(BM_Search500WordsIn100x100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
