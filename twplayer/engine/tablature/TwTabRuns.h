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

    // Sets aside lines at either edge of the run that, judged alone, are no string (a heading, a repeat mark
    // or a chord line drawn like the strings under it) while the run holds more lines than whole blocks of
    // the given size, a bass's or the song's strings.
    static std::vector<size_t> WithoutStrayEdges(const std::vector<TwTabLine>& lines, std::vector<size_t> run,
                                                 size_t fullBlock, size_t strings);

private:
    std::vector<std::vector<size_t>> runs_;
};
