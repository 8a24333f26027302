#include "TwTabRuns.h"

#include <algorithm>
#include <utility>

namespace {

// A bar line belongs to the shape a run's strings draw when more than one in this many of its lines that draw
// bar lines draw it: a judgement, so that a line drawn otherwise among them leaves the shape alone.
constexpr size_t kShapeShare = 2;
// A hasty hand may begin a string's time a column before or after the others'.
constexpr size_t kHastyColumns = 1;
// A line out of the strings' shape whose time spans less than one in this many of their columns is a mark
// drawn over part of their time, a tuplet's bracket say, and no string: a judgement.
constexpr size_t kSpanShare = 2;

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

// What the run's strings draw in common, found from its lines that, judged alone, may be strings.
struct Shape {
    // The bar lines: those that most of its lines that draw bar lines at all draw (see kShapeShare). A line
    // drawn otherwise among them, stems or a separator, leaves them as they are. Lines without bar lines take
    // no part while they are fewer than those with them; a separator drawn with dashes alone is such a line.
    std::vector<size_t> bars;
    // Where most of the unnamed ones begin and end their time.
    size_t body = 0;
    size_t end = 0;
};

// The value most often among the values, the least of equals; 0 for none.
size_t MostOften(std::vector<size_t>& values) {
    std::sort(values.begin(), values.end());
    size_t most = 0;
    size_t times = 0;
    for (auto same = values.begin(); same != values.end();) {
        const auto next = std::upper_bound(same, values.end(), *same);
        if (static_cast<size_t>(next - same) > times) {
            most = *same;
            times = static_cast<size_t>(next - same);
        }
        same = next;
    }
    return most;
}

Shape ShapeOf(const std::vector<TwTabLine>& lines, const std::vector<size_t>& run) {
    Shape shape;
    std::vector<size_t> columns;
    std::vector<size_t> bodies;
    std::vector<size_t> ends;
    size_t barred = 0;
    size_t barless = 0;
    for (const size_t at : run) {
        const TwTabLine& line = lines[at];
        if (IsNoStringAlone(line)) {
            continue;
        }
        const std::vector<size_t> bars = BarColumns(line);
        barred += bars.empty() ? 0 : 1;
        barless += bars.empty() ? 1 : 0;
        columns.insert(columns.end(), bars.begin(), bars.end());
        if (line.kind != TwTabLine::Kind::Named) {
            bodies.push_back(line.body);
            ends.push_back(line.end);
        }
    }
    shape.body = MostOften(bodies);
    shape.end = MostOften(ends);
    if (barless >= barred) {
        return shape;
    }
    std::sort(columns.begin(), columns.end());
    for (auto same = columns.begin(); same != columns.end();) {
        const auto next = std::upper_bound(same, columns.end(), *same);
        if (kShapeShare * static_cast<size_t>(next - same) > barred) {
            shape.bars.push_back(*same);
        }
        same = next;
    }
    return shape;
}

// A line of the run that names no string and holds nothing but one mark, "=" or, where the run's strings
// draw bar lines, "-" without any of theirs: a separator between blocks ("|=========|", "-----------").
// "|-----------|" under strings drawn "|-----|-----|" is an empty string a bar line short.
bool IsSeparator(const TwTabLine& line, const std::vector<size_t>& columns,
                 const std::vector<size_t>& sharedBars) {
    if (line.soleSign == '=') {
        return true;
    }
    return line.soleSign == '-' && !sharedBars.empty() &&
           std::none_of(sharedBars.begin(), sharedBars.end(),
                        [&](size_t column) { return HasBarNear(columns, column); });
}

// How like a string the line is among the run's, given its bar lines' columns and whether it is in shape.
TwTabRuns::Rank::Kind KindOf(const TwTabLine& line, const std::vector<size_t>& columns, const Shape& shape,
                             bool inShape) {
    using Kind = TwTabRuns::Rank::Kind;
    const bool drawn = line.drawsStringTime || line.writtenOut;
    // A name that draws no string's time is a chord's ("  D", "C-------G-------").
    if (line.kind == TwTabLine::Kind::Named) {
        return drawn ? Kind::String : Kind::Marks;
    }
    if (IsSeparator(line, columns, shape.bars)) {
        return Kind::Separator;
    }
    // Words, a number set apart, marks without a note, bar lines that draw no string's time, or out of the
    // strings' shape, stems and brackets: bar lines among blanks, a time begun where the strings' is not, or
    // one that spans less than half theirs ("|--3--|" over "|---------------|").
    const size_t apart = line.body > shape.body ? line.body - shape.body : shape.body - line.body;
    const bool spansLittle =
        line.end < line.body + (shape.end > shape.body ? shape.end - shape.body : 0) / kSpanShare;
    if ((line.text && !line.writtenOut) || line.marksOnly || (line.kind == TwTabLine::Kind::Bare && !drawn) ||
        (!inShape && (line.mostlyBlank || apart > kHastyColumns || spansLittle))) {
        return Kind::Marks;
    }
    return Kind::String;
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

std::vector<TwTabRuns::Rank> TwTabRuns::Ranks(const std::vector<TwTabLine>& lines,
                                              const std::vector<size_t>& run) {
    const Shape shape = ShapeOf(lines, run);
    std::vector<Rank> ranks(run.size());
    for (size_t at = 0; at < run.size(); ++at) {
        const TwTabLine& line = lines[run[at]];
        const std::vector<size_t> columns = BarColumns(line);
        const bool shifted = (at > 0 && TwTabLine::IsShifted(lines[run[at - 1]], line)) ||
                             (at + 1 < run.size() && TwTabLine::IsShifted(lines[run[at + 1]], line));
        ranks[at].inShape = shifted || std::all_of(shape.bars.begin(), shape.bars.end(), [&](size_t column) {
                                return HasBarNear(columns, column);
                            });
        ranks[at].kind = KindOf(line, columns, shape, ranks[at].inShape);
    }
    return ranks;
}

std::vector<size_t> TwTabRuns::Strings(const std::vector<size_t>& run, const std::vector<Rank>& ranks,
                                       size_t block, size_t continued) {
    const auto whole = [&](size_t count) {
        return count <= kFewestStrings || (block > 0 && count % block == 0) ||
               (continued > 0 && count % continued == 0);
    };
    if (whole(run.size())) {
        return run;
    }
    // The lines that may be set aside, the least string-like first.
    std::vector<size_t> order;
    for (size_t at = 0; at < run.size(); ++at) {
        if (ranks[at].kind != Rank::Kind::String) {
            order.push_back(at);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::make_pair(ranks[a].kind, ranks[a].inShape) <
               std::make_pair(ranks[b].kind, ranks[b].inShape);
    });
    std::vector<bool> setAside(run.size(), false);
    size_t count = run.size();
    for (size_t k = 0; k < order.size() && !whole(count); ++k, --count) {
        setAside[order[k]] = true;
    }
    std::vector<size_t> kept;
    for (size_t at = 0; at < run.size(); ++at) {
        if (!setAside[at]) {
            kept.push_back(run[at]);
        }
    }
    return kept;
}
