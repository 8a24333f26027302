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

    explicit TwTabRuns(const std::vector<TwTabLine>& lines);

    // The run beginning at the line (the indices of its lines), or none.
    const std::vector<size_t>* RunAt(size_t line) const;
    // Every run, in the order of their lines.
    const std::vector<std::vector<size_t>>& All() const { return runs_; }

    // The run's lines that are strings: while the run holds more lines than whole blocks of the given size, a
    // bass's or the song's strings, lines that are no string (a heading, a repeat mark, a chord or palm-mute
    // line drawn like the strings, a separator between blocks) are set aside, those at its edges first.
    static std::vector<size_t> Strings(const std::vector<TwTabLine>& lines, const std::vector<size_t>& run,
                                       size_t fullBlock, size_t strings);

private:
    std::vector<std::vector<size_t>> runs_;
};
