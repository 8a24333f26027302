/*
 * Table and spot checks of the note-name helpers: an index for the bare name, a pitch number once
 * an octave digit follows, and -1 where either cannot be told.
 */
#include <gtest/gtest.h>

#include "engine/song/TwNoteNames.h"

namespace {

TEST(TwNoteNames, NamesGiveTheirSemitones) {
    const struct {
        const char* name;
        int index;
        int number;
    } cases[] = {
        {"C", 0, -1},    {"C#", 2, -1},   {"Db", 3, -1},  {"E2", 8, 40},   {"E4", 8, 64},   {"A2", 18, 45},
        {"F#3", 12, 54}, {"Gb3", 13, 54}, {"Eb3", 7, 51}, {"Bb1", 21, 34}, {"B3", 22, 59},  {"Ab0", 17, 20},
        {"x", -1, -1},   {"", -1, -1},    {"E", 8, -1},   {"Eb", 7, -1},   {"G#x", 16, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NoteIndex(c.name), c.index) << c.name;
        EXPECT_EQ(NoteNumber(c.name), c.number) << c.name;
    }
}

TEST(TwNoteNames, DistancesAccidentalsAndRemovals) {
    EXPECT_EQ(NoteDistance("C", "E"), 4);
    // The distance is the plain gap inside one octave, |11 - 1| = 10, and is not folded to the 2
    // semitones between B and the next C#.
    EXPECT_EQ(NoteDistance("B", "C#"), 10);
    EXPECT_EQ(NoteDistance("F#", "Gb"), 0);
    EXPECT_EQ(NoteDistance("nothing", "D"), 2) << "a name that is none counts as C";

    EXPECT_TRUE(HasAccidental("F#"));
    EXPECT_TRUE(HasAccidental("Bb"));
    EXPECT_FALSE(HasAccidental("B"));

    EXPECT_EQ(RemoveChar("a\rb\r\r", '\r'), "ab");
    EXPECT_EQ(RemoveChar("abc", 'x'), "abc");
}

}  // namespace
