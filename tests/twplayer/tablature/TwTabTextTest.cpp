#include <gtest/gtest.h>

#include <string>

#include "engine/tablature/TwTabText.h"

namespace {

TEST(TwTabText, DashesDrawTimeAndHoldNotes) {
    const struct {
        const char* line;
        size_t dashes;  // counted over the whole line, its time beginning at its start
    } cases[] = {
        {"|--0--|", 4},  {"|-1=====|", 6},  // "=" holds the note
        {"|5~~~--|", 5},                    // "~" holds the fret before it
        {"|-~~~--|", 6},                    // and the dash before it
        {"| ~~~~ |", 0},                    // a vibrato line above the strings holds nothing
        {"~~~---", 3},                      // nor "~" at the time's start
        {"-trill-", 2},                     // letters are no dashes
        {"", 0},
    };
    for (const auto& c : cases) {
        const std::string line = c.line;
        EXPECT_EQ(tabtext::CountDashes(line, 0, line.size()), c.dashes) << c.line;
    }
}

// Whether the sign draws time like a dash, found by looking back from it over every "~" as far as from.
bool HeldLookingBack(const std::string& line, size_t at, size_t from) {
    if (line[at] == '-' || line[at] == '=') {
        return true;
    }
    size_t held = at;
    while (held > from && line[held] == '~') {
        --held;
    }
    return line[at] == '~' && held < at &&
           (tabtext::IsDigit(line[held]) || line[held] == '-' || line[held] == '=');
}

TEST(TwTabText, ScannerCarriesHeldNotesAsLookingBackFindsThem) {
    const std::string lines[] = {
        "~~~---",
        "| ~~~~ |",
        "e|5~~~--|",
        "-~~ ~~5~~|~~",
        "pm~~~x~h~~7~",
        "|-1===~~|",
        "3==~~ ==~ 5 ~",
        "~-~=~5~h~ ~",
        "-" + std::string(300, '~'),
        "e|5" + std::string(300, '~') + "|",
        "",
    };
    for (const std::string& line : lines) {
        for (size_t from = 0; from <= line.size(); ++from) {
            // Asked about every sign twice, as a gap asks again about the sign before it, and about the "~"
            // alone, passing over the signs between.
            tabtext::DashScanner every(line, from);
            tabtext::DashScanner holds(line, from);
            for (size_t at = from; at < line.size(); ++at) {
                const bool dash = HeldLookingBack(line, at, from);
                EXPECT_EQ(every.IsDash(at), dash) << line << " from " << from << " at " << at;
                EXPECT_EQ(every.IsDash(at), dash) << line << " from " << from << " at " << at << " again";
                if (line[at] == '~') {
                    EXPECT_EQ(holds.IsDash(at), dash) << line << " from " << from << " at " << at << " alone";
                }
            }
        }
    }
}

TEST(TwTabText, WordsAreRunsOfLettersThatMarkNoTechnique) {
    const struct {
        const char* line;
        size_t at;
        size_t word;  // WordAt
        bool remark;  // HasWord over the whole line
    } cases[] = {
        {"Verse 1", 0, 5, true},    {"7vib", 1, 3, true},
        {"1ac2", 1, 2, false},    // a short word sounds nothing but makes no remark
        {"5h7", 1, 0, false},     // a technique letter
        {"--xx--", 2, 0, false},  // muted strings
        {"pm---", 0, 2, false},   // "m" marks no technique
        {"hold barre", 5, 5, true},
    };
    for (const auto& c : cases) {
        const std::string line = c.line;
        EXPECT_EQ(tabtext::WordAt(line, c.at), c.word) << c.line;
        EXPECT_EQ(tabtext::HasWord(line, 0, line.size()), c.remark) << c.line;
    }
    // A word is looked for only within the range, and only from its first letter.
    EXPECT_FALSE(tabtext::HasWord("ab|cdef", 0, 2));
    EXPECT_FALSE(tabtext::HasWord("abcdef", 1, 6 - 4));
    EXPECT_TRUE(tabtext::HasWord("x4 then", 0, 99));
}

TEST(TwTabText, WideGapsAreTabsOrTwoBlanks) {
    EXPECT_TRUE(tabtext::IsWideGap("a  b", 1));
    EXPECT_TRUE(tabtext::IsWideGap("a\tb", 1));
    EXPECT_FALSE(tabtext::IsWideGap("a b", 1));
    EXPECT_FALSE(tabtext::IsWideGap("a ", 1));
    EXPECT_EQ(tabtext::SkipBlanks(" \t x", 0), 3u);
    EXPECT_EQ(tabtext::SkipBlanks("  ", 0), 2u);
}

TEST(TwTabText, AWideGapEndsBeforeTheSignAfterIt) {
    const struct {
        const char* line;
        size_t at;
        bool ends;
    } cases[] = {
        {"a  D|", 3, true}, {"a\tD|", 2, true}, {"a \tD|", 3, true}, {"a D|", 2, false},
        {"  D|", 2, true},  {"D|", 0, false},   {"a  ", 3, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tabtext::EndsWideGap(c.line, c.at), c.ends) << c.line << " at " << c.at;
    }
}

}  // namespace
