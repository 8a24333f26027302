#include "TwTabRuns.h"

#include <algorithm>
#include <tuple>

namespace {

// A bar line belongs to the shape a run's strings draw when more than one in this many of its lines that draw
// bar lines draw it: a judgement, so that a line drawn otherwise among them leaves the shape alone.
constexpr size_t kShapeShare = 2;
// A hasty hand may begin a string's time a column before or after the others'.
constexpr size_t kHastyColumns = 1;
// ... and draw a bar line a column or two off where the others draw it; a tuplet's bracket over a measure
// ("|--3--|" over "|---------------|") stands farther off.
constexpr size_t kBarSlack = 2;
// Names of strings are judged in windows of this many lines: enough that a chord's name over a block
// ("A7-----" over G D A E) fits no tuning that the block's names fit.
constexpr size_t kNameWindow = 5;
// A line out of the strings' shape whose time spans less than one in this many of their columns is a mark
// drawn over part of their time, a tuplet's bracket say, and no string: a judgement.
constexpr size_t kSpanShare = 2;

// Columns counted from a line's body as the run lines them up: named strings' from their names' bar lines,
// whatever the names' widths; others' as they stand in the line.
std::vector<size_t> Lined(const TwTabLine& line, std::vector<size_t> columns) {
    if (line.kind != TwTabLine::Kind::Named) {
        for (size_t& column : columns) {
            column += line.body;
        }
    }
    return columns;
}

std::vector<size_t> BarColumns(const TwTabLine& line) {
    return Lined(line, line.bars);
}

// A colon may stand for a bar line ("D:.---:|").
std::vector<size_t> ColonColumns(const TwTabLine& line) {
    return Lined(line, line.colons);
}

// Where the time ends, in the columns BarColumns gives.
size_t EndColumn(const TwTabLine& line) {
    return line.kind == TwTabLine::Kind::Named ? line.end - line.body : line.end;
}

// The rising columns hold one within slack columns of the given one.
bool HasBarNear(const std::vector<size_t>& columns, size_t column, size_t slack = 1) {
    const auto near = std::lower_bound(columns.begin(), columns.end(), column > slack ? column - slack : 0);
    return near != columns.end() && *near <= column + slack;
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
        std::vector<size_t> bars = BarColumns(line);
        const std::vector<size_t> colons = ColonColumns(line);
        bars.insert(bars.end(), colons.begin(), colons.end());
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

// How a line's bar lines stand against those the run's strings draw.
struct BarFit {
    // All of theirs, the closing one perhaps missing where its time ends there, and no other.
    bool inShape = true;
    // A bar line inside its time where they draw none: a bracket's.
    bool extra = false;
    // None of theirs: a barre or position line drawn across their time.
    bool none = false;
};

BarFit FitBars(const TwTabLine& line, const std::vector<size_t>& columns, const Shape& shape) {
    BarFit fit;
    if (shape.bars.empty()) {
        return fit;
    }
    std::vector<size_t> marks = ColonColumns(line);
    marks.insert(marks.end(), columns.begin(), columns.end());
    std::sort(marks.begin(), marks.end());
    const size_t end = EndColumn(line);
    const size_t closing = shape.bars.back();
    size_t shared = 0;
    bool missing = false;
    for (const size_t bar : shape.bars) {
        if (HasBarNear(marks, bar, kBarSlack)) {
            ++shared;
        } else if (bar != closing || end + kBarSlack < bar + 1 || end > bar + 1 + kBarSlack) {
            missing = true;
        }
    }
    // The bar line that closes the line's time is where its time ends, however long that is.
    const size_t inner = !columns.empty() && columns.back() + 1 == end ? columns.size() - 1 : columns.size();
    fit.extra = std::any_of(columns.begin(), columns.begin() + static_cast<std::ptrdiff_t>(inner),
                            [&](size_t column) { return !HasBarNear(shape.bars, column, kBarSlack); });
    const bool closedElsewhere = inner < columns.size() && !HasBarNear(shape.bars, columns.back(), kBarSlack);
    fit.none = shared == 0;
    fit.inShape = !missing && !fit.extra && !closedElsewhere;
    return fit;
}

// The notes of the tunings whose names a tab's strings commonly follow, the first string first: a guitar's
// standard, drop D, DADGAD, open G, D, E and C, and a bass with a low B.
const std::vector<TwTabRuns::Names>& KnownTunings() {
    static const std::vector<TwTabRuns::Names> tunings = {
        {4, 11, 7, 2, 9, 4}, {4, 11, 7, 2, 9, 2},  {2, 9, 7, 2, 9, 2}, {2, 11, 7, 2, 7, 2},
        {2, 9, 6, 2, 9, 2},  {4, 11, 8, 4, 11, 4}, {4, 0, 7, 0, 7, 0}, {7, 2, 9, 4, 11},
    };
    return tunings;
}

constexpr uint32_t kSemitones = 12;

// The steps down from each name to the next, from position from on, up to kNameWindow names, coded as one
// number.
uint32_t StepCode(const TwTabRuns::Names& names, size_t from, size_t count) {
    uint32_t code = static_cast<uint32_t>(count);
    for (size_t k = from + 1; k < from + count; ++k) {
        code = code * kSemitones + static_cast<uint32_t>(((names[k - 1] - names[k]) % 12 + 12) % 12);
    }
    return code;
}

}  // namespace

TwTabRuns::Tunings::Tunings(const std::vector<Names>& given) {
    for (const Names& tuning : KnownTunings()) {
        Add(tuning);
    }
    for (const Names& tuning : given) {
        Add(tuning);
    }
}

void TwTabRuns::Tunings::Add(const Names& tuning) {
    for (size_t from = 0; from < tuning.size(); ++from) {
        for (size_t count = 2; count <= kNameWindow && from + count <= tuning.size(); ++count) {
            windows_.insert(StepCode(tuning, from, count));
        }
    }
}

bool TwTabRuns::Tunings::Fit(const Names& names) const {
    return names.size() >= 2 && names.size() <= kNameWindow &&
           windows_.count(StepCode(names, 0, names.size())) > 0;
}

namespace {

// The named line at the position follows the names above or below it as a tuning's strings do. A name of a
// string's number follows the numbers counting down, as every run of them does.
bool NameFollows(const std::vector<TwTabLine>& lines, const std::vector<size_t>& run, size_t at,
                 const TwTabRuns::Tunings& tunings) {
    const auto names = [&](size_t from, size_t to) {
        TwTabRuns::Names window;
        for (size_t k = from; k <= to; ++k) {
            window.push_back(lines[run[k]].semitone);
        }
        return window;
    };
    if (lines[run[at]].semitone < 0 || run.size() < 2) {
        return true;
    }
    const size_t reach = kNameWindow - 1;
    const auto judged = [&](const TwTabRuns::Names& window) {
        return std::all_of(window.begin(), window.end(), [](int note) { return note >= 0; }) &&
               tunings.Fit(window);
    };
    return (at + 1 < run.size() && judged(names(at, std::min(at + reach, run.size() - 1)))) ||
           (at > 0 && judged(names(at > reach ? at - reach : 0, at)));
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

// How like a string an unnamed line is among the run's, given its bar lines' columns and how they fit.
TwTabRuns::Rank::Kind KindOf(const TwTabLine& line, const std::vector<size_t>& columns, const Shape& shape,
                             const BarFit& fit, bool inShape) {
    using Kind = TwTabRuns::Rank::Kind;
    const bool drawn = line.drawsStringTime || line.writtenOut;
    if (IsSeparator(line, columns, shape.bars)) {
        return Kind::Separator;
    }
    // Words, a number set apart, marks without a note, a count of beats, bar lines that draw no string's
    // time, or out of the strings' shape, stems and brackets: bar lines among blanks, a time begun where the
    // strings' is not, or one that spans less than half theirs ("|--3--|" over "|---------------|").
    const size_t apart = line.body > shape.body ? line.body - shape.body : shape.body - line.body;
    const bool spansLittle =
        line.end < line.body + (shape.end > shape.body ? shape.end - shape.body : 0) / kSpanShare;
    if ((line.text && !line.writtenOut) || line.marksOnly || line.countsBeats ||
        (line.kind == TwTabLine::Kind::Bare && !drawn) ||
        (!inShape && (line.mostlyBlank || apart > kHastyColumns || spansLittle))) {
        return Kind::Marks;
    }
    // Out of shape, a line drawn across the strings' time without any of their bar lines, or with bar lines
    // where they have none, is no string whatever it holds.
    if (!inShape && (fit.none || fit.extra)) {
        return Kind::Shapeless;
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

std::vector<TwTabRuns::Names> TwTabRuns::NamedBlocks(const std::vector<TwTabLine>& lines,
                                                     size_t strings) const {
    std::vector<Names> blocks;
    for (const std::vector<size_t>& run : runs_) {
        // A run of as many lines as the song's strings, each named by its note and drawn like a string: a
        // whole block, no chord's name over fewer strings.
        const bool block = run.size() == strings && std::all_of(run.begin(), run.end(), [&](size_t line) {
                               return lines[line].kind == TwTabLine::Kind::Named &&
                                      lines[line].semitone >= 0 && lines[line].drawsStringTime;
                           });
        if (block) {
            Names names;
            for (const size_t line : run) {
                names.push_back(lines[line].semitone);
            }
            blocks.push_back(std::move(names));
        }
    }
    return blocks;
}

std::vector<TwTabRuns::Rank> TwTabRuns::Ranks(const std::vector<TwTabLine>& lines,
                                              const std::vector<size_t>& run, const Tunings& tunings) {
    const Shape shape = ShapeOf(lines, run);
    std::vector<Rank> ranks(run.size());
    for (size_t at = 0; at < run.size(); ++at) {
        const TwTabLine& line = lines[run[at]];
        const std::vector<size_t> columns = BarColumns(line);
        const bool shifted = (at > 0 && TwTabLine::IsShifted(lines[run[at - 1]], line)) ||
                             (at + 1 < run.size() && TwTabLine::IsShifted(lines[run[at + 1]], line));
        const BarFit fit = FitBars(line, columns, shape);
        Rank& rank = ranks[at];
        rank.inShape = shifted || fit.inShape;
        if (line.kind != TwTabLine::Kind::Named) {
            rank.kind = KindOf(line, columns, shape, fit, rank.inShape);
            continue;
        }
        // A named line is a string when its name follows the names around it, whatever it holds (the letters
        // of "TAB" down a margin, "7B9", "(A.H.)"), or when it is drawn like a string in the strings' shape;
        // else it names a chord held over the block ("G-------", "A7------", "  D").
        rank.inSequence = NameFollows(lines, run, at, tunings);
        const bool drawn = line.drawsStringTime || line.writtenOut;
        rank.kind = rank.inSequence || (rank.inShape && drawn) ? Rank::Kind::String : Rank::Kind::Marks;
    }
    return ranks;
}

bool TwTabRuns::DrawsBars(const std::vector<TwTabLine>& lines, const std::vector<size_t>& run) {
    return !ShapeOf(lines, run).bars.empty();
}

std::vector<size_t> TwTabRuns::Strings(const std::vector<size_t>& run, const std::vector<Rank>& ranks,
                                       size_t block, size_t continued) {
    const auto whole = [&](size_t count) {
        return count <= kFewestStrings || (block > 0 && count % block == 0) ||
               (continued > 0 && count % continued == 0);
    };
    // The lines that may be set aside, the least string-like first, those out of the strings' shape before
    // those in it; among equals those above the first firm string, then those below the last, then those
    // between, each from the top.
    size_t firstFirm = run.size();
    size_t lastFirm = 0;
    for (size_t at = 0; at < ranks.size(); ++at) {
        if (ranks[at].Firm()) {
            firstFirm = std::min(firstFirm, at);
            lastFirm = at;
        }
    }
    const auto place = [&](size_t at) { return at < firstFirm ? 0 : at > lastFirm ? 1 : 2; };
    std::vector<size_t> order;
    for (size_t at = 0; at < run.size(); ++at) {
        if (!ranks[at].Firm()) {
            order.push_back(at);
        }
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::make_tuple(ranks[a].kind, ranks[a].inShape, place(a)) <
               std::make_tuple(ranks[b].kind, ranks[b].inShape, place(b));
    });
    // Lines that are no strings make way even where the run is whole already, down to the fewest lines in
    // whole blocks that setting aside no string leaves.
    const size_t strings = static_cast<size_t>(std::count_if(
        ranks.begin(), ranks.end(), [](const Rank& rank) { return rank.kind == Rank::Kind::String; }));
    size_t fewest = run.size();
    for (const size_t size : {block, continued}) {
        if (size > 0 && strings > 0) {
            fewest = std::min(fewest, (strings + size - 1) / size * size);
        }
    }
    std::vector<bool> setAside(run.size(), false);
    size_t count = run.size();
    for (size_t k = 0; k < order.size() && (!whole(count) || count > fewest); ++k, --count) {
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
