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

}  // namespace
