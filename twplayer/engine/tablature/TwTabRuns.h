#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "TwTabLine.h"

// The runs of a file's lines that may hold blocks of plain tablature: consecutive lines that draw time and
// stand over each other, decided for the run as a whole before any of its lines is read. A page that puts
// a blank line after every line makes runs over every second line.
class TwTabRuns {
public:
    // Fewer lines than a bass has strings make no block.
    static constexpr size_t kFewestStrings = 4;

    // The notes of strings named from the first ("e B G D A E" as 4 11 7 2 9 4): a tuning.
    using Names = std::vector<int>;

    // The steps from string to string that tunings show, at any pitch: a guitar's standard tuning, drop D,
    // DADGAD, open G, D, E and C, a bass's with a low B, and those given.
    class Tunings {
    public:
        explicit Tunings(const std::vector<Names>& given = {});
        // The names step down as the strings of one of the tunings do, somewhere along it.
        bool Fit(const Names& names) const;

    private:
        void Add(const Names& tuning);
        std::unordered_set<uint32_t> windows_;  // every stretch of a tuning's steps, coded as a number
    };

    // How like a string a line of a run is, judged against the shape its strings draw and the names around
    // it.
    struct Rank {
        // The least string-like first: words and marks (a heading, a palm-mute, let-ring, count, finger or
        // chord line, a name out of the strings' sequence), a separator drawn of one mark alone and no note,
        // a line that is no string by its shape alone (a barre line without the strings' bar lines, a bracket
        // with bar lines where they have none), and a string: a line that holds frets, muted notes, repeat
        // dots, holds, techniques or nothing.
        enum class Kind : char { Marks, Separator, Shapeless, String };
        Kind kind = Kind::String;
        // It begins and ends where the strings do and draws their bar lines and none of its own, or a hasty
        // hand pushed it aside from a line next to it that does.
        bool inShape = true;
        // Its name follows the names around it as a tuning's strings do.
        bool inSequence = false;

        // A string in shape, or named in sequence: never set aside.
        bool Firm() const { return kind == Kind::String && (inShape || inSequence); }
    };

    explicit TwTabRuns(const std::vector<TwTabLine>& lines);

    // The run beginning at the line (the indices of its lines), or none.
    const std::vector<size_t>* RunAt(size_t line) const;

    // The names of the tab's blocks that stand alone, a line for each of the song's strings, every one named
    // by its note and drawn like a string: tunings the tab itself shows.
    std::vector<Names> NamedBlocks(const std::vector<TwTabLine>& lines, size_t strings) const;

    // Each line of the run ranked. A named line whose name follows the names next to it, as the strings of a
    // guitar, a bass, a common tuning or one of the tunings given do, is a string whatever it holds.
    static std::vector<Rank> Ranks(const std::vector<TwTabLine>& lines, const std::vector<size_t>& run,
                                   const Tunings& tunings = Tunings());
    // The run's strings draw bar lines in common.
    static bool DrawsBars(const std::vector<TwTabLine>& lines, const std::vector<size_t>& run);
    // The run's lines that are strings. While the run holds more lines than whole blocks (as many lines as a
    // bass has strings or fewer, or a multiple of block or of continued, when that is not 0), its least
    // string-like lines are set aside; and its lines that are no strings make way even where it is whole,
    // down to the fewest whole blocks that hold all its strings. Among equals the top of the run goes first,
    // then its bottom, then the places where stacked blocks part. A firm string never goes.
    static std::vector<size_t> Strings(const std::vector<size_t>& run, const std::vector<Rank>& ranks,
                                       size_t block, size_t continued);

private:
    std::vector<std::vector<size_t>> runs_;
};
