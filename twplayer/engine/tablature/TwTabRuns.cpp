#include "TwTabRuns.h"

#include <algorithm>

namespace {

// The bar lines' columns as the run lines them up: named strings from their names' bar lines, whatever the
// names' widths; others as they stand in the line.
std::vector<size_t> BarColumns(const TwTabLine& line) {
    std::vector<size_t> columns = line.bars;
    if (line.kind != TwTabLine::Kind::Named) {
        for (size_t& column : columns) {
            column += line.body;
        }
    }
    return columns;
}

// The rising columns hold one within a column of the given one.
bool HasBarNear(const std::vector<size_t>& columns, size_t column) {
    const auto near = std::lower_bound(columns.begin(), columns.end(), column > 0 ? column - 1 : 0);
    return near != columns.end() && *near <= column + 1;
}

// The bar lines every line between the run's first and last draws, give or take a column.
std::vector<size_t> SharedBarColumns(const std::vector<TwTabLine>& lines, const std::vector<size_t>& run) {
    std::vector<size_t> shared = BarColumns(lines[run[1]]);
    for (size_t i = 2; i + 1 < run.size() && !shared.empty(); ++i) {
        const std::vector<size_t> columns = BarColumns(lines[run[i]]);
        shared.erase(std::remove_if(shared.begin(), shared.end(),
                                    [&](size_t column) { return !HasBarNear(columns, column); }),
                     shared.end());
    }
    return shared;
}

// A line at the run's edge is no string when, judged alone, it draws no string's time, when it holds letters
// or marks but no note, or when it lacks a bar line that all the lines between the run's first and last draw
// (unless a hasty hand pushed it aside). An empty string in the run's shape stays.
bool IsStrayEdge(const std::vector<TwTabLine>& lines, const std::vector<size_t>& run, size_t edge,
                 const std::vector<size_t>& sharedBars) {
    const TwTabLine& line = lines[run[edge]];
    if (line.text || line.marksOnly ||
        !(line.drawsStringTime || (line.kind == TwTabLine::Kind::Named && line.end <= line.body))) {
        return true;
    }
    const std::vector<size_t> columns = BarColumns(line);
    const bool inShape = std::all_of(sharedBars.begin(), sharedBars.end(),
                                     [&](size_t column) { return HasBarNear(columns, column); });
    const TwTabLine& neighbour = lines[run[edge == 0 ? 1 : edge - 1]];
    return !inShape && !TwTabLine::IsShifted(neighbour, line);
}

// Lines with a blank line between them are strings of one block when they stand over each other and name
// no string twice: examples on one string, each under the other ("e|--5h7--|", "e|--7p5--|"), are none.
bool StandOverSpaced(const TwTabLine& above, const TwTabLine& below) {
    return TwTabLine::StandOver(above, below) &&
           (below.kind != TwTabLine::Kind::Named || below.name != above.name);
}

}  // namespace

TwTabRuns::TwTabRuns(const std::vector<TwTabLine>& lines) {
    std::vector<size_t> run;
    const auto close = [&] {
        if (!run.empty()) {
            runs_.push_back(std::move(run));
            run.clear();
        }
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].drawsTime) {
            close();
            continue;
        }
        if (!run.empty() && !TwTabLine::StandOver(lines[run.back()], lines[i])) {
            close();
        }
        run.push_back(i);
    }
    close();

    // Lines alone, each under the last with one blank line between, that stand over each other are one run.
    std::vector<std::vector<size_t>> joined;
    for (size_t r = 0; r < runs_.size(); ++r) {
        size_t last = r;
        while (last + 1 < runs_.size() && runs_[last].size() == 1 && runs_[last + 1].size() == 1 &&
               runs_[last + 1][0] == runs_[last][0] + 2 && lines[runs_[last][0] + 1].blank &&
               StandOverSpaced(lines[runs_[last][0]], lines[runs_[last + 1][0]])) {
            ++last;
        }
        if (last + 1 - r >= kFewestStrings) {
            std::vector<size_t> spaced;
            for (size_t k = r; k <= last; ++k) {
                spaced.push_back(runs_[k][0]);
            }
            joined.push_back(std::move(spaced));
            r = last;
        } else {
            joined.push_back(std::move(runs_[r]));
        }
    }
    // A line or two drawn above a block, with no blank line between, mark its timing or its position on the
    // neck ("|-3-|", "C7-------"): no strings, even with a line of counts or fingers between.
    std::vector<bool> drawnAbove(joined.size(), false);
    for (size_t r = joined.size(); r-- > 1;) {
        const std::vector<size_t>& run = joined[r - 1];
        bool above = run.size() < kFewestStrings && (joined[r].size() >= kFewestStrings || drawnAbove[r]);
        for (size_t line = run.back() + 1; above && line < joined[r].front(); ++line) {
            above = !lines[line].blank;
        }
        drawnAbove[r - 1] = above;
    }
    runs_.clear();
    for (size_t r = 0; r < joined.size(); ++r) {
        if (!drawnAbove[r]) {
            runs_.push_back(std::move(joined[r]));
        }
    }
}

const std::vector<size_t>* TwTabRuns::RunAt(size_t line) const {
    // The runs begin in the order of their lines.
    const auto run = std::lower_bound(runs_.begin(), runs_.end(), line,
                                      [](const std::vector<size_t>& r, size_t at) { return r.front() < at; });
    return run != runs_.end() && run->front() == line ? &*run : nullptr;
}

std::vector<size_t> TwTabRuns::WithoutStrayEdges(const std::vector<TwTabLine>& lines, std::vector<size_t> run,
                                                 size_t fullBlock, size_t strings) {
    const auto whole = [&](size_t count) {
        return count == kFewestStrings || count == strings || (fullBlock > 0 && count % fullBlock == 0);
    };
    const std::vector<size_t> sharedBars =
        run.size() > kFewestStrings ? SharedBarColumns(lines, run) : std::vector<size_t>();
    while (run.size() > kFewestStrings && !whole(run.size())) {
        if (IsStrayEdge(lines, run, 0, sharedBars)) {
            run.erase(run.begin());
        } else if (IsStrayEdge(lines, run, run.size() - 1, sharedBars)) {
            run.pop_back();
        } else {
            break;
        }
    }
    return run;
}
