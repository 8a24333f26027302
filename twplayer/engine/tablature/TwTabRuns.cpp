#include "TwTabRuns.h"

#include <algorithm>

namespace {

// A bar line belongs to the shape a run's strings draw when more than one in this many of its lines that draw
// bar lines draw it: a judgement, so that a line drawn otherwise among them leaves the shape alone.
constexpr size_t kShapeShare = 2;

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

// Judged alone, the line is no string: words or a time, letters or marks but no note, or no string's time at
// all. A string's name alone is a string left empty.
bool IsNoStringAlone(const TwTabLine& line) {
    return line.text || line.marksOnly ||
           !(line.drawsStringTime || (line.kind == TwTabLine::Kind::Named && line.end <= line.body));
}

// The bar lines the strings inside the run draw: those that most of the lines between its first and last
// draw (see kShapeShare), of the lines that, judged alone, may be strings and draw bar lines at all. A line
// drawn otherwise among them, stems or a separator, leaves them as they are. Lines without bar lines take no
// part while they are fewer than those with them; a separator drawn with dashes alone is such a line.
std::vector<size_t> SharedBarColumns(const std::vector<TwTabLine>& lines, const std::vector<size_t>& run) {
    std::vector<size_t> columns;
    size_t barred = 0;
    size_t barless = 0;
    for (size_t i = 1; i + 1 < run.size(); ++i) {
        const TwTabLine& line = lines[run[i]];
        if (IsNoStringAlone(line)) {
            continue;
        }
        const std::vector<size_t> bars = BarColumns(line);
        barred += bars.empty() ? 0 : 1;
        barless += bars.empty() ? 1 : 0;
        columns.insert(columns.end(), bars.begin(), bars.end());
    }
    std::vector<size_t> shared;
    if (barless >= barred) {
        return shared;
    }
    std::sort(columns.begin(), columns.end());
    for (auto same = columns.begin(); same != columns.end();) {
        const auto next = std::upper_bound(same, columns.end(), *same);
        if (kShapeShare * static_cast<size_t>(next - same) > barred) {
            shared.push_back(*same);
        }
        same = next;
    }
    return shared;
}

// How surely a line of a run is no string.
enum class Stray { No, Likely, Sure };

// A line of the run is no string when it holds letters or marks but no note, when it lacks a bar line the
// strings inside the run draw (unless a hasty hand pushed it aside from a line next to it, above or below,
// either of which may be none), or, less surely, when judged alone it draws words or no string's time: a
// string may have a technique written out among its notes. An empty string in the run's shape stays.
Stray Judge(const TwTabLine& line, const std::vector<size_t>& sharedBars, const TwTabLine* above,
            const TwTabLine* below) {
    if (line.marksOnly) {
        return Stray::Sure;
    }
    const std::vector<size_t> columns = BarColumns(line);
    const bool inShape = std::all_of(sharedBars.begin(), sharedBars.end(),
                                     [&](size_t column) { return HasBarNear(columns, column); });
    const bool shifted =
        (above && TwTabLine::IsShifted(*above, line)) || (below && TwTabLine::IsShifted(*below, line));
    if (!inShape && !shifted) {
        return Stray::Sure;
    }
    return IsNoStringAlone(line) ? Stray::Likely : Stray::No;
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

std::vector<size_t> TwTabRuns::Strings(const std::vector<TwTabLine>& lines, const std::vector<size_t>& run,
                                       size_t fullBlock, size_t strings) {
    const auto whole = [&](size_t count) {
        return count == kFewestStrings || count == strings || (fullBlock > 0 && count % fullBlock == 0);
    };
    if (run.size() <= kFewestStrings || whole(run.size())) {
        return run;
    }
    const std::vector<size_t> sharedBars = SharedBarColumns(lines, run);
    // The edges first, each judged beside the line inside it now; then the lines between them, from the top,
    // those surely no string before the others.
    size_t first = 0;
    size_t last = run.size() - 1;
    const auto judge = [&](size_t at, bool above, bool below) {
        return Judge(lines[run[at]], sharedBars, above ? &lines[run[at - 1]] : nullptr,
                     below ? &lines[run[at + 1]] : nullptr);
    };
    size_t count = run.size();
    const auto full = [&] { return count <= kFewestStrings || whole(count); };
    for (; !full() && judge(first, false, true) != Stray::No; --count) {
        ++first;
    }
    for (; !full() && judge(last, true, false) != Stray::No; --count) {
        --last;
    }
    std::vector<Stray> verdicts(run.size(), Stray::No);
    for (size_t at = first + 1; at < last && !full(); ++at) {
        verdicts[at] = judge(at, true, true);
    }
    std::vector<bool> setAside(run.size(), false);
    for (const Stray surely : {Stray::Sure, Stray::Likely}) {
        for (size_t at = first + 1; at < last && !full(); ++at) {
            if (!setAside[at] && verdicts[at] == surely) {
                setAside[at] = true;
                --count;
            }
        }
    }
    std::vector<size_t> kept;
    for (size_t at = first; at <= last; ++at) {
        if (!setAside[at]) {
            kept.push_back(run[at]);
        }
    }
    return kept;
}
