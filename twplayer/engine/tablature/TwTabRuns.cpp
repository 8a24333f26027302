#include "TwTabRuns.h"

#include <algorithm>

namespace {

constexpr size_t kNoRun = static_cast<size_t>(-1);

// A line set aside at a run's edge: judged alone, it draws no string's time.
bool IsStray(const TwTabLine& line) {
    return line.text ||
           !(line.drawsStringTime || (line.kind == TwTabLine::Kind::Named && line.end <= line.body));
}

// Lines with a blank line between them are strings of one block when they stand over each other and name
// no string twice: examples on one string, each under the other ("e|--5h7--|", "e|--7p5--|"), are none.
bool StandOverSpaced(const TwTabLine& above, const TwTabLine& below) {
    return TwTabLine::StandOver(above, below) &&
           (below.kind != TwTabLine::Kind::Named || below.name != above.name);
}

}  // namespace

TwTabRuns::TwTabRuns(const std::vector<TwTabLine>& lines) : runAt_(lines.size(), kNoRun) {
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
    for (size_t r = 0; r < runs_.size(); ++r) {
        runAt_[runs_[r].front()] = r;
    }
}

const std::vector<size_t>* TwTabRuns::RunAt(size_t line) const {
    return line < runAt_.size() && runAt_[line] != kNoRun ? &runs_[runAt_[line]] : nullptr;
}

std::vector<size_t> TwTabRuns::WithoutStrayEdges(const std::vector<TwTabLine>& lines, std::vector<size_t> run,
                                                 size_t fullBlock, size_t strings) {
    const auto whole = [&](size_t count) {
        return count == kFewestStrings || count == strings || (fullBlock > 0 && count % fullBlock == 0);
    };
    while (run.size() > kFewestStrings && !whole(run.size())) {
        if (IsStray(lines[run.front()])) {
            run.erase(run.begin());
        } else if (IsStray(lines[run.back()])) {
            run.pop_back();
        } else {
            break;
        }
    }
    return run;
}
