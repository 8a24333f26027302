// Feeds arbitrary bytes to Gridsleuth's puzzle-file reader as a file's contents. A puzzle it loads must
// be complete and within the largest size, a refusal must say why, and a word cut from the loaded
// grid's last row must be found where it spells that word.
// Seeds: small puzzle files written by hand in fuzz/corpus/gridsleuth_puzzle_fuzzer.

#include <cstdint>
#include <cstdlib>

#include "PuzzleFile.h"
#include "PuzzleGrid.h"
#include "WordSearch.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

bool inside(const PuzzleGrid& grid, int row, int column) {
    return row >= 0 && row < grid.rows() && column >= 0 && column < grid.columns();
}

void checkHit(PuzzleGrid& grid, const QString& word) {
    const std::optional<WordSearch::Hit> hit = WordSearch::findAndMark(grid, word);
    if (!hit) {
        return;
    }
    check(hit->length == word.size());
    int i = 0;
    for (const auto& [row, column] : hit->cells()) {
        check(inside(grid, row, column) && grid.letter(row, column) == word.at(i++) &&
              grid.isMarked(row, column));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The reader works on the fuzzer's own buffer, so a read past its end is caught.
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    PuzzleFile::Result result = PuzzleFile::parse(bytes);
    if (result.status != PuzzleFile::Status::Loaded) {
        check(result.status == PuzzleFile::Status::Refused && !result.message.isEmpty());
        return 0;
    }
    PuzzleGrid& grid = result.grid;
    check(result.message.isEmpty() && grid.isComplete());
    check(grid.rows() >= 1 && grid.rows() <= PuzzleGrid::kMaxSide);
    check(grid.columns() >= 1 && grid.columns() <= PuzzleGrid::kMaxSide);

    const QString lastRow = grid.rowText(grid.rows() - 1);
    check(lastRow.size() == grid.columns());
    const int length = size == 0 ? 0 : int(data[0] % (grid.columns() + 1));
    const QString word = lastRow.right(length);
    if (word.size() >= WordSearch::kMinWordLength) {
        check(WordSearch::find(grid, word).has_value());
    }
    checkHit(grid, word);
    // Any other word, here the input's first bytes read as text, is either found where it spells or not at
    // all.
    checkHit(grid, toPuzzleCase(QString::fromUtf8(bytes.left(8))));
    return 0;
}
