/*
 * Checks how lines of text tablature are grouped into runs and which lines of a run are kept as
 * its strings. Runs drives the grouping itself through a TwTabRuns object and RunAt. Kept and
 * Kinds skip that step: they take every line as one run, have TwTabRuns::Ranks rank its lines,
 * then either write the ranks out or hand them to TwTabRuns::Strings, which picks the lines to
 * keep. These helpers turn their results into short texts, so a table row can hold a drawing
 * beside its expected answer. Indexes in the code count from 0, while Runs and Kept print line
 * numbers from 1.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "engine/tablature/TwTabLine.h"
#include "engine/tablature/TwTabRuns.h"

namespace {

std::vector<TwTabLine> Measured(const std::string& text) {
    std::vector<TwTabLine> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(TwTabLine::Measure(line));
    }
    return lines;
}

// Every line as one run.
std::vector<size_t> WholeRun(const std::vector<TwTabLine>& lines) {
    // The run holds indexes into lines, from 0 to the size less one. Naming every line puts words,
    // brackets and separators into the run even where the grouping would leave them out, so
    // ranking can be tested on them directly.
    std::vector<size_t> run(lines.size());
    std::iota(run.begin(), run.end(), 0);
    return run;
}

// The runs by their lines' numbers, counted from 1: "2-7 9-14" for consecutive lines, "1,3,5,7" for others.
std::string Runs(const std::string& text) {
    const std::vector<TwTabLine> lines = Measured(text);
    const TwTabRuns runs(lines);
    std::string listed;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The expected texts name each run once, so RunAt may answer for only one line of a run
        // and must give null for the others. A run answered at each of its lines would be listed
        // again every time.
        const std::vector<size_t>* run = runs.RunAt(i);
        if (!run) {
            continue;
        }
        listed += listed.empty() ? "" : " ";
        // Holds for consecutive lines only, given ascending indexes without repeats. Indexes 1 to
        // 6 give 6 - 1 + 1 = 6, the run's size, and print as "2-7"; indexes 0, 2, 4, 6 give 7
        // against a size of 4 and are listed one by one. The run must not be empty, or front and
        // back have nothing to refer to.
        if (run->back() - run->front() + 1 == run->size()) {
            listed += std::to_string(run->front() + 1) + "-" + std::to_string(run->back() + 1);
            continue;
        }
        for (const size_t line : *run) {
            listed += (line == run->front() ? "" : ",") + std::to_string(line + 1);
        }
    }
    return listed;
}

TEST(TwTabRuns, RunsAreLinesThatDrawTimeAndStandOverEachOther) {
    const std::string six = "e|-0-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\n";
    const std::string bare = "|-0-|\n|---|\n|---|\n|---|\n|---|\n|---|\n";
    const struct {
        const char* why;
        std::string text;
        const char* runs;
    } cases[] = {
        {"words between blocks", "Intro\n" + six + "Verse\n" + six, "2-7 9-14"},
        {"two blocks stacked with no line between", six + six, "1-12"},
        {"a rhythm line between stacked blocks", six + "| q   q   e e |\n" + six, "1-6 8-13"},
        {"a count line under a block", bare + "|1 & 2 & 3 & |\n", "1-6"},
        {"an empty bar line between stacked blocks", bare + "|   |\n" + bare, "1-6 8-13"},
        {"a chord chart under a bass block", "G|-0-|\nD|---|\nA|---|\nE|---|\nAm | F | C |\n", "1-4"},
        {"a time above a block", "2:30 ---- 3:45\n" + six, "2-7"},
        {"a bracket and a count line above a block", "   |--3--|\n5   |   .   |\n" + six, "3-8"},
        {"a bracket alone, a blank line above a block", "   |--3--|\n\n" + six, "1-1 3-8"},
        {"a blank line after every string", "e|-0-|\n\nB|---|\n\nG|---|\n\nD|---|\n", "1,3,5,7"},
        {"one string's examples, each under the other", "e|-5h7-|\n\ne|-7p5-|\n\ne|-5-|\n\ne|-7-|\n",
         "1-1 3-3 5-5 7-7"},
    };
    for (const auto& c : cases) {
        // The left side is a std::string, so the comparison is of characters and not of pointers.
        // The row's reason is printed on failure, as the line number is the same for the whole
        // table.
        EXPECT_EQ(Runs(c.text), c.runs) << c.why;
    }
}

TEST(TwTabRuns, StrayLinesAtARunsEdgesAreSetAsideUntilItHoldsWholeBlocks) {
    const std::string bare = "|---0---|\n|-------|\n|-------|\n|-------|\n|-------|\n|---3---|\n";
    const struct {
        const char* why;
        std::string text;
        // An index from 0, unlike the numbers Runs and Kept print: 1 means that the run's first
        // line was set aside, 0 that any line lost stood further down. The count need not be a
        // multiple of six, since a seventh named string is kept with the other six.
        size_t first;
        size_t count;
    } cases[] = {
        {"a repeat mark in the block's columns", "|-- x3 -|\n" + bare, 1, 6},
        {"a heading under a bass block", "-0-\n-2-\n-2-\n-0-\n-- 1 --\n", 0, 4},
        {"six lines are a block whatever they hold",
         "|-- x3 -|\n|-------|\n|-------|\n|-------|\n|-------|\n|---3---|\n", 0, 6},
        {"a seventh string is no stray", "e|-0-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\nB|-0-|\n", 0, 7},
        {"stems and a tuplet mark without the block's bar lines", "  |  |-3-|  |\n" + bare, 1, 6},
        {"a volta over the block's first measure only", "|1.-----|-------|\n" + bare, 1, 6},
        {"a palm-mute line under the block, its first string empty",
         "|-------|\n|-------|\n|-------|\n|-------|\n|-------|\n|---3---|\n|PM-----|\n", 0, 6},
        {"a lone chord letter over named strings", "  D\ne|-0-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\n", 1,
         6},
    };
    for (const auto& c : cases) {
        const std::vector<TwTabLine> lines = Measured(c.text);
        const std::vector<size_t> run = WholeRun(lines);
        // Ranks gives one rank for each line of the run, in the run's order, and Strings reads the
        // two side by side, so both must come from the same run. Here whole blocks are six lines.
        const std::vector<size_t> kept = TwTabRuns::Strings(run, TwTabRuns::Ranks(lines, run), 6, 0);
        // Has to stop the test rather than just report, because front on an empty vector below is
        // undefined.
        ASSERT_FALSE(kept.empty()) << c.why;
        EXPECT_EQ(kept.front(), c.first) << c.why;
        EXPECT_EQ(kept.size(), c.count) << c.why;
    }
}

// The lines a run keeps as its strings in blocks of the given size, counted from 1 as "1-6 8-13".
std::string Kept(const std::string& text, size_t block = 6) {
    const std::vector<TwTabLine> lines = Measured(text);
    const std::vector<size_t> run = WholeRun(lines);
    std::string listed;
    // A position in kept, not a line number: where the stretch now being read begins.
    size_t from = 0;
    const std::vector<size_t> kept = TwTabRuns::Strings(run, TwTabRuns::Ranks(lines, run), block, 0);
    for (size_t k = 0; k < kept.size(); ++k) {
        // A stretch ends at the last kept line or before a jump. The size is tested first so that
        // kept[k + 1] is never read past the end. For indexes 0-5 and 7-12, k = 5 sees 7 where 6
        // would follow and writes "1-6", then from becomes 6; k = 11 is the last and writes
        // "8-13".
        if (k + 1 == kept.size() || kept[k + 1] != kept[k] + 1) {
            listed += (listed.empty() ? "" : " ") + std::to_string(kept[from] + 1) + "-" +
                      std::to_string(kept[k] + 1);
            from = k + 1;
        }
    }
    return listed;
}

TEST(TwTabRuns, LinesThatAreNoStringsAreSetAsideInsideARunToo) {
    const std::string bare =
        "|---0---|---3---|\n|---1---|---0---|\n|-------|-------|\n"
        "|---2---|---0---|\n|---3---|---2---|\n|-------|---3---|\n";
    // No bar lines anywhere, so a line of dashes cannot be told from a string by lacking them and
    // must be kept. Between blocks that do draw bar lines, a similar line is a separator and is
    // set aside.
    const std::string barless = "-0-----\n-------\n-------\n-2-----\n-------\n-------\n";
    const struct {
        const char* why;
        std::string text;
        const char* kept;
    } cases[] = {
        {"a separator of dashes between stacked blocks", bare + "-----------------\n" + bare, "1-6 8-13"},
        {"stems between stacked blocks", bare + "  |  |  |-3-|  |  |  |-|\n" + bare, "1-6 8-13"},
        {"a palm-mute line between stacked blocks", bare + "|P.M.---|-------|\n" + bare, "1-6 8-13"},
        {"a palm-mute line above and a separator between",
         "|PM-----|-------|\n" + bare + "-----------------\n" + bare, "2-7 9-14"},
        {"a string with a word among its notes stays while a separator goes",
         "|---0---|---3---|\n|-5-hold|---0---|\n" + bare.substr(bare.find('\n', 18) + 1) +
             "-----------------\n" + bare,
         "1-6 8-13"},
        {"an empty string inside a run of seven lines stays", bare + "|---5---|-------|\n", "1-7"},
        {"without bar lines, a line of dashes is an empty string", barless + "-----3-\n", "1-7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Kept(c.text), c.kept) << c.why;
    }
}

// How each line of a run is ranked among the others, as "S" (a string), "N" (no string by its shape alone),
// "_" (a separator) or "M" (words or marks), the lines counted from the first.
std::string Kinds(const std::string& text) {
    const std::vector<TwTabLine> lines = Measured(text);
    const std::vector<size_t> run = WholeRun(lines);
    std::string kinds;
    for (const TwTabRuns::Rank& rank : TwTabRuns::Ranks(lines, run)) {
        // Any kind other than the three named here comes out as 'M', so a kind added to Rank::Kind
        // would pass as words or marks until it gets a letter of its own.
        kinds += rank.kind == TwTabRuns::Rank::Kind::String      ? 'S'
                 : rank.kind == TwTabRuns::Rank::Kind::Shapeless ? 'N'
                 : rank.kind == TwTabRuns::Rank::Kind::Separator ? '_'
                                                                 : 'M';
    }
    return kinds;
}

// The added line is the last letter of the expected text, or the first where it stands above the
// strings. Small differences decide: dashes between two outer bar lines are an empty string,
// dashes with no bar line a separator. A line of "=" alone is a separator under the unnamed
// strings, but a string when it bears the name A after E, B, G and D.
TEST(TwTabRuns, ALineThatDrawsTheRunsTimeIsAStringWhateverItHolds) {
    const std::string bare = "|---0---|---3---|\n|---1---|---0---|\n|---0---|---0---|\n|---2---|---0---|\n";
    const std::string named = "e|---0---|\nB|---1---|\nG|---0---|\nD|---2---|\n";
    const struct {
        const char* why;
        std::string text;
        const char* kinds;
    } cases[] = {
        {"muted notes only", bare + "|--x---x|--x---x|\n", "SSSSS"},
        {"an empty string with repeat dots", bare + "|*------|------*|\n", "SSSSS"},
        {"an empty string missing its closing bar line", bare + "|-------|--------\n", "SSSSS"},
        {"an empty string without the middle bar line", bare + "|----------------|\n", "SSSSS"},
        {"a rest typed as blanks", bare + "|--5--  |  --7--|\n", "SSSSS"},
        {"a string two columns longer for its two-digit frets", bare + "|--10---|--12-----|\n", "SSSSS"},
        {"a technique written out", bare + "|-5-hold|---0---|\n", "SSSSS"},
        {"holds alone", bare + "|===============|\n", "SSSS_"},
        {"dashes without the strings' bar lines", bare + "-----------------\n", "SSSS_"},
        {"a palm-mute line", bare + "|P.M.---|-------|\n", "SSSSM"},
        {"a let-ring line", bare + "let ring - - - - \n", "SSSSM"},
        {"stems and a tuplet mark", bare + "  |  |  |-3-|  |  |\n", "SSSSM"},
        {"a tuplet's bracket", "|--3--|\n" + bare, "MSSSS"},
        {"a repeat mark", bare + "|-- x3 -|-------|\n", "SSSSM"},
        {"a count", bare + "|1 & 2 & 3 & 4 & |\n", "SSSSM"},
        {"a named string holding a note", named + "A|=======|\n", "SSSSS"},
        {"a named string of muted notes", named + "A|--x-x--|\n", "SSSSS"},
        {"a named string with a technique written out", named + "A|-5-slide-7-|\n", "SSSSS"},
        {"a lone chord letter above named strings", "  D\n" + named, "MSSSS"},
        {"chord names drawn over named strings", "C-------G-------\n" + named, "MSSSS"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Kinds(c.text), c.kinds) << c.why;
    }
}

// Each text is one line over whole blocks of six, 13 or 7 lines, so exactly one line must go, and
// the gap in the expected numbers shows which. The doubtful line stands above the one to be lost,
// so a choice made simply from the top would fail.
TEST(TwTabRuns, ARunLosesItsLeastStringLikeLinesWhereverTheyStand) {
    // The three variants below differ from this block only in their first two lines, so any change
    // in what is kept comes from those.
    const std::string block =
        "|---0---|---3---|\n|---1---|---0---|\n|-------|-------|\n"
        "|---2---|---0---|\n|---3---|---2---|\n|-------|---3---|\n";
    const std::string muted =
        "|---0---|---3---|\n|--x-x--|--x-x--|\n|-------|-------|\n"
        "|---2---|---0---|\n|---3---|---2---|\n|-------|---3---|\n";
    const std::string written =
        "|-5-hold|---3---|\n|---1---|---0----\n|-------|-------|\n"
        "|---2---|---0---|\n|---3---|---2---|\n|-------|---3---|\n";
    // The top line holds nothing but "=", so its content alone does not tell it from a separator.
    // It stays because a palm-mute line, or dashes without bar lines, is less like a string and
    // goes first.
    const std::string heldTop =
        "|===============|\n|---1---|---0---|\n|-------|-------|\n"
        "|---2---|---0---|\n|---3---|---2---|\n|-------|---3---|\n";
    const struct {
        const char* why;
        std::string text;
        const char* kept;
    } cases[] = {
        {"a string of muted notes stays, a separator of holds lower down goes",
         muted + "|===============|\n" + block, "1-6 8-13"},
        {"a technique written out and a string a bar line short stay, a let-ring line lower down goes",
         written + block + "let ring - - - - \n", "1-12"},
        {"a string holding a note stays, a palm-mute line under its block goes",
         heldTop + "|P.M.---|-------|\n", "1-6"},
        {"a separator without the strings' bar lines goes before a string held all along above it",
         heldTop + "-----------------\n" + block, "1-6 8-13"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Kept(c.text), c.kept) << c.why;
    }
}

// Four strings of two wide measures, wide enough for a bracket's bar lines to stand apart from theirs.
const std::string kWide =
    "|-------0-------|-------3-------|\n|-------1-------|-------0-------|\n"
    "|-------0-------|-------0-------|\n|-------2-------|-------0-------|\n";

// A line is judged against the shape the run's strings draw: in shape, a string holds notes, techniques or
// nothing, and never goes; words or marks in shape stay marks; out of shape, a line without any of the
// strings' bar lines or with bar lines where they have none is no string, whatever it holds. A named line is
// judged by whether its name follows the names around it as a tuning's strings do.
TEST(TwTabRuns, ALineIsJudgedAgainstTheShapeItsStringsDrawAndTheNamesAroundIt) {
    const std::string bare = "|---0---|---3---|\n|---1---|---0---|\n|---0---|---0---|\n|---2---|---0---|\n";
    const std::string named = "e|---0---|\nB|---1---|\nG|---0---|\nD|---2---|\n";
    const std::string bass = "G|---0---|\nD|---2---|\nA|---3---|\nE|-------|\n";
    // Kind and shape are checked apart because neither settles the other. Under strings of two
    // measures, "|---5---|" is still a string but out of shape, while "|PM-----|PM-----|" is in
    // shape but only marks.
    const struct {
        const char* why;
        std::string text;
        const char* kinds;
        const char* inShape;  // "1" for each line in the strings' shape
    } cases[] = {
        {"a barre line with its fret drawn across the strings", "7 C5-------------\\\n" + bare, "NSSSS",
         "01111"},
        {"a bracket with bar lines where the strings draw none", " |---4---|   |---4---|\n" + kWide, "NSSSS",
         "01111"},
        {"a count of beats between bar lines", bare + "|-1-&-2-|-3-&-4-|\n", "SSSSM", "11111"},
        {"a palm-mute line in shape", bare + "|PM-----|PM-----|\n", "SSSSM", "11111"},
        {"a repeat mark in shape", bare + "|-- x2 -|-------|\n", "SSSSM", "11111"},
        {"note values between bar lines", bare + "| Q   Q |   Q   |\n", "SSSSM", "11111"},
        {"a string missing only its closing bar line", bare + "|-------|--5-----\n", "SSSSS", "11111"},
        {"a string whose bar lines a hasty hand drew a column or two off", bare + "|--5------|-------|\n",
         "SSSSS", "11111"},
        {"a string a bar line short, its time ending elsewhere", bare + "|---5---|\n", "SSSSS", "11110"},
        {"a string with a colon for a bar line", bare + "|---5---:---0---|\n", "SSSSS", "11111"},
        {"a chord held by dashes over named strings", "G----------\n" + named, "MSSSS", "01111"},
        {"the letters T, A, B down the margin of named strings",
         "e|---0---|\nB--T-----|\nG--A-----|\nD--B-2---|\nA|---2---|\n", "SSSSS", "10001"},
        {"a chord with a number held by dashes over a bass's named strings", "A7---------\n" + bass, "MSSSS",
         "01111"},
        {"a guitar's strings tuned down a half step", "Eb|-0-|\nBb|-1-|\nGb|-0-|\nDb|-2-|\n", "SSSS", "1111"},
    };
    for (const auto& c : cases) {
        const std::vector<TwTabLine> lines = Measured(c.text);
        std::string inShape;
        for (const TwTabRuns::Rank& rank : TwTabRuns::Ranks(lines, WholeRun(lines))) {
            // Added in the order of the ranks, as Kinds does, so the same position in both texts
            // stands for the same line.
            inShape += rank.inShape ? '1' : '0';
        }
        EXPECT_EQ(Kinds(c.text), c.kinds) << c.why;
        EXPECT_EQ(inShape, c.inShape) << c.why;
    }
}

// A run keeps every string in shape and every named string in sequence; among the rest, marks go before
// separators, separators before lines that are no strings by their shape, and those before strings out of
// shape. A run whose count is whole already still loses marks down to the fewest whole blocks that hold all
// its strings.
TEST(TwTabRuns, ARunLosesLinesInOrderOfHowLittleTheyAreStrings) {
    // Each line takes 18 characters with its newline, so substr(0, 90) in the table is the first
    // five strings. Two such pieces make ten lines, and all ten stay although ten is no multiple
    // of six, since each is in shape.
    const std::string block =
        "|---0---|---3---|\n|---1---|---0---|\n|-------|-------|\n"
        "|---2---|---0---|\n|---3---|---2---|\n|-------|---3---|\n";
    // Four strings, used with a block size of 4. The case built from it has 12 lines, already
    // three blocks' worth, but only 8 are strings; two blocks hold those, so the four marked lines
    // go and 2-5 and 8-11 remain.
    const std::string bassBlock = "|--------|\n|--2-----|\n|-----3--|\n|-0------|\n";
    const struct {
        const char* why;
        std::string text;
        size_t block;
        const char* kept;
    } cases[] = {
        {"a barre line over six strings", "7 C5-------------\\\n" + block, 6, "2-7"},
        {"a bracket under five strings, a string a bar line short above them",
         "|-------5-------|\n" + kWide + "|-------0-------|-------0-------|\n |---4---|   |---4---|\n", 6,
         "1-6"},
        {"a seventh string in shape", block + "|---5---|-------|\n", 6, "1-7"},
        {"two blocks of five, every line in shape", block.substr(0, 90) + block.substr(0, 90), 6, "1-10"},
        {"two bass blocks, each between a palm-mute line and a vibrato line",
         "|P.M.----|\n" + bassBlock + "|----~~~~|\n|P.M.----|\n" + bassBlock + "|----~~~~|\n", 4, "2-5 8-11"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Kept(c.text, c.block), c.kept) << c.why;
    }
}

}  // namespace
