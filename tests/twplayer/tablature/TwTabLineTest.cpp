#include <gtest/gtest.h>

#include <string>

#include "engine/tablature/TwTabLine.h"

namespace {

using Kind = TwTabLine::Kind;

// The time a line draws, from where it begins to where its remark begins.
std::string TimeText(const std::string& line) {
    const TwTabLine measure = TwTabLine::Measure(line);
    return line.substr(measure.body, measure.end - measure.body);
}

TEST(TwTabLine, NamesInTheFormsPeopleWrite) {
    const struct {
        const char* line;
        Kind kind;
        char name;
        size_t body;
    } cases[] = {
        {"e|--0--|", Kind::Named, 'E', 1},
        {"Eb |--0--|", Kind::Named, 'E', 3},
        {"|E|--0--|", Kind::Named, 'E', 2},
        {"|E--0---|", Kind::Named, 'E', 2},
        {"B 0---2---|", Kind::Named, 'B', 2},
        {"h|--0--|", Kind::Named, 'B', 1},
        {"3|--0--|", Kind::Named, '3', 1},
        {"E:0-----0---", Kind::Named, 'E', 2},
        {"B=(1)----1--|", Kind::Named, 'B', 1},
        // A note's octave before the bar line is part of its name; a fret after a name opens the time.
        {"E4|--0--|", Kind::Named, 'E', 2},
        {"A2 |--0--|", Kind::Named, 'A', 3},
        {"G3-----|", Kind::Named, 'G', 1},
        {"1)--0--|", Kind::Named, '1', 2},
        // A box's edge and words before a string's name.
        {"| Arranged by A. Person   D|-0---- |", Kind::Named, 'D', 27},
        // A margin set off by a wide gap: a finger's number, a time, a word.
        {"   2   G||-4---|", Kind::Named, 'G', 8},
        {"  4/4     B||---|", Kind::Named, 'B', 11},
        {"  Compas  D||---|", Kind::Named, 'D', 11},
        {"|---0---|", Kind::Bare, 0, 0},
        {"  ---0---", Kind::Bare, 0, 2},
        {"0--------", Kind::None, 0, 0},
        // A remark before an unnamed string; a count between bar lines names no string after its margin.
        {"2nd time |-----3----|", Kind::Bare, 0, 9},
        {"  LHF 1     4    | 1     |", Kind::Bare, 0, 17},
        {"Am | F | C |", Kind::Bare, 0, 3},
    };
    for (const auto& c : cases) {
        const TwTabLine measure = TwTabLine::Measure(c.line);
        EXPECT_EQ(measure.kind, c.kind) << c.line;
        EXPECT_EQ(measure.name, c.name) << c.line;
        EXPECT_EQ(measure.body, c.body) << c.line;
    }
}

TEST(TwTabLine, TheRemarkAfterTheTimeIsCutOnce) {
    const struct {
        const char* line;
        const char* time;
    } cases[] = {
        {"e|--0--3--| repeat 3 times", "|--0--3--|"},
        {"e|--0--3--| x 2", "|--0--3--|"},
        {"---7-5---|(1st string)", "---7-5---|"},
        {"e|--0--3--|x4", "|--0--3--|"},
        {"E|-----|\t3x", "|-----|"},
        {"e|--0--2--- x4.", "|--0--2---"},
        {"---0---2--- *4", "---0---2---"},
        {"--0--2-- (x2)", "--0--2--"},
        {"--0--2-- 2 times", "--0--2--"},
        {"--0--2-- (bass-string)", "--0--2--"},
        {"|-5-|    - pentuplet - 5 notes in the time of 4", "|-5-|"},
        // Inside the time, words, brackets and frets set apart by blanks stay.
        {"e|--5--slide--7--|", "|--5--slide--7--|"},
        {"B|--3-- 5 --7--|", "|--3-- 5 --7--|"},
        {"D|| repeat measures from 1 to 6-|---0---|", "|| repeat measures from 1 to 6-|---0---|"},
        {"|---5---| |---3---|", "|---5---| |---3---|"},
        // A number alone after the last dashes is a fret set apart.
        {"---0---2--- 5", "---0---2--- 5"},
        {"e|--0--|   ", "|--0--|"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TimeText(c.line), c.time) << c.line;
    }
}

TEST(TwTabLine, DashesMustDrawAGoodPartOfTheTime) {
    const struct {
        const char* line;
        bool drawsTime;
    } cases[] = {
        {"e|--5--slide--7--|", true},
        {"|-12-hammer-on-14--|", true},
        {"|--[7]---[5]--|", true},
        {"-!5-!5-|", true},
        {"|-10h12p10-9h10p9-7h9p7-5h7p5-|", true},
        {"|=============|===========0=|", true},
        {"e|  0   3  |", true},
        {"B|         |", true},
        {"G", true},
        {"B-3", true},
        {"------ Verse 2 ------", true},
        // Lines between bar lines that draw no time, and words with a dash or two.
        {"| q   q   e e |", false},
        {"|1 & 2 & 3 & |", false},
        {"|          |", false},
        {"5   |   .   |   .   |", false},
        {"Am | F | C | G |", false},
        {"E-mail: john2000@example.com", false},
        {"E5  A5  G7", false},
        {"   ~~~~   ~~~~", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TwTabLine::Measure(c.line).drawsTime, c.drawsTime) << c.line;
    }
}

TEST(TwTabLine, LinesStandOverEachOtherByColumnsAndNames) {
    const struct {
        const char* above;
        const char* below;
        bool stand;
    } cases[] = {
        {"e|--0--|--3--|", "B|--1--|--0--|", true},
        {"Eb|--0--|", "Bb|--1--|", true},
        {"A||--0-0-0--|", "A||--0-0-0--|", true},  // a string tuned down to the note above it
        {"1|--0--|", "2|--0--|", true},
        {"6|--0--|", "1|--0--|", false},
        {"E-------5", "B-3", true},  // named strings without bar lines, whatever their lengths
        {"|---0---|---3---|", "|-------|-------|", true},
        {"|---0---|---3---|", "    |---0---|---3---|", true},  // a line pushed aside whole
        {"---0---", "---1---", true},
        {"-0-", "-- 1 --", false},
        {"e|--0--|", "|--0--|", false},
        {"C-------G-------Am------F-------", "e|--0---|--3---|", false},
        {"e|--0--|--3--|--5--|--7--|", "  C7-----------\\", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TwTabLine::StandOver(TwTabLine::Measure(c.above), TwTabLine::Measure(c.below)), c.stand)
            << c.above << " / " << c.below;
    }
}

TEST(TwTabLine, WordsSoundNothingAndKeepTheirColumns) {
    const struct {
        const char* line;
        const char* time;
    } cases[] = {
        {"e|--5--slide--7--| let ring", "e|--5---------7--|"},
        {"|-12-hammer-on-14--|", "|-12-----------14--|"},
        {"||-1ac2-|", "||-1--2-|"},
        {"e|--5h7--x--|", "e|--5h7--x--|"},
        {"|---|  (measure 1) until the  ||--3--|", "|---|  -------- -- ----- ---  ||--3--|"},
        {"G|-repeat-measures from 2 to 8|-2---|", "G|---------------- ---- - -- -|-2---|"},
        {"A---3---|| bar 1    |---3---|", "A---3---|| --- -    |---3---|"},
    };
    for (const auto& c : cases) {
        const std::string line = c.line;
        EXPECT_EQ(TwTabLine::Measure(line).Time(line), c.time) << c.line;
    }
}

TEST(TwTabLine, MarksWithoutANoteAreNoString) {
    const struct {
        const char* line;
        bool marksOnly;
    } cases[] = {
        {"|PM-----|-------|", true}, {"|P.M.---|", true},   {"|-~~~~~-|", true},   {"|1.------|", true},
        {"|========|", true},        {"|--5=====|", false}, {"D|=======|", false},  // a named string holds on
        {"|---0---|", false},        {"|-------|", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TwTabLine::Measure(c.line).marksOnly, c.marksOnly) << c.line;
    }
}

}  // namespace
