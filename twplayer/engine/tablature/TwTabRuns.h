#pragma once

#include <cstddef>
#include <vector>

#include "TwTabLine.h"

// The runs of a file's lines that may hold blocks of plain tablature: consecutive lines that draw time and
// stand over each other, decided for the run as a whole before any of its lines is read. A page that puts
// a blank line after every line makes runs over every second line.
class TwTabRuns {
public:
    // Fewer lines than a bass has strings make no block.
    static constexpr size_t kFewestStrings = 4;

    // How like a string a line of a run is, judged among the run's other lines.
    struct Rank {
        // The least string-like first: words and marks (a heading, a palm-mute, let-ring, count, finger or
        // chord line), a separator drawn of one mark alone and no note, and a string: a line that draws the
        // run's time, whatever it holds (frets, muted notes, repeat dots, holds, techniques or nothing).
        enum class Kind : char { Marks, Separator, String };
        Kind kind = Kind::String;
        // It draws the bar lines the run's strings draw, or a hasty hand pushed it aside from a line next to
        // it that does; among lines of one kind, those that do not are the less string-like.
        bool inShape = true;
    };

    explicit TwTabRuns(const std::vector<TwTabLine>& lines);

    // The run beginning at the line (the indices of its lines), or none.
    const std::vector<size_t>* RunAt(size_t line) const;

    // Each line of the run ranked. A named string is a string whatever it looks like; only a line that names
    // no string, or whose name draws no string's time ("  D", "C-------G-------"), may rank lower.
    static std::vector<Rank> Ranks(const std::vector<TwTabLine>& lines, const std::vector<size_t>& run);
    // The run's lines that are strings: while the run holds more lines than whole blocks (as many lines as a
    // bass has strings or fewer, or a multiple of block or of continued, when that is not 0), its least
    // string-like lines are set aside wherever they stand, the topmost first among equals; never a string.
    static std::vector<size_t> Strings(const std::vector<size_t>& run, const std::vector<Rank>& ranks,
                                       size_t block, size_t continued);

private:
    std::vector<std::vector<size_t>> runs_;
};
