/*
 * Each test reads a short tab through TwTabReader and compares the struck events as text, in which
 * a dash or digit column is worth two ticks and a note is the string's open pitch plus the fret.
 * Where that text cannot show bends, durations or strokes, a second tab drawn in a plainer way is
 * read and the two songs are compared event by event. Two tests also ask TwTabLine how it splits a
 * single line into name and time.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "TabReadSupport.h"
#include "engine/song/TwSection.h"
#include "engine/song/TwSong.h"
#include "engine/tablature/TwTabLine.h"
#include "engine/tablature/TwTabReader.h"

// How plain tablature's digits, string names and bend letters turn into the notes struck: digits run
// together, a colon's name before a repeat dot, a bend written with a capital "B".

namespace {

// The song of six strings read from the text, which must be read to its end.
std::unique_ptr<TwSong> Read(const std::string& text) {
    // The caller owns the song and must keep it alive while using a section or frame taken from
    // it. A failed read only marks the test as failed, so the song comes back either way.
    auto song = std::make_unique<TwSong>(6);
    TwTabReader reader;
    EXPECT_TRUE(tabtest::ReadText(reader, *song, text)) << text;
    return song;
}

const TwSection& SectionOf(const TwSong& song) {
    return *song.sections.at(0);
}

std::string Events(const TwSong& song) {
    return tabtest::Events(SectionOf(song));
}

// A guitar tab whose first string is drawn as given, its other strings named and left empty.
std::string OnFirstString(const std::string& time) {
    // The other five lines end right after their bar line and read as rests, so the first string
    // alone sets the song's length.
    return time + "\nB|\nG|\nD|\nA|\nE|\n";
}

// Both songs sound alike string by string: notes, strokes, durations, bends and techniques.
void ExpectSameSounds(const TwSong& read, const TwSong& expected, const std::string& why) {
    // Equal texts prove equal frame counts, so the loop below can index both songs with one i;
    // when they differ, ASSERT_EQ leaves this helper before that.
    ASSERT_EQ(Events(read), Events(expected)) << why;
    const auto& frames = SectionOf(read).frames;
    for (size_t i = 0; i < frames.size(); ++i) {
        for (int s = 0; s < frames[i]->StringCount(); ++s) {
            const TwStringEvent& got = frames[i]->String(s);
            const TwStringEvent& want = SectionOf(expected).frames[i]->String(s);
            const std::string where = why + ", frame " + std::to_string(i) + " string " + std::to_string(s);
            EXPECT_EQ(got.velocity, want.velocity) << where;
            EXPECT_EQ(got.duration, want.duration) << where;
            EXPECT_EQ(got.bend, want.bend) << where;
            EXPECT_EQ(got.technique.type, want.technique.type) << where;
            EXPECT_EQ(got.technique.firstNote, want.technique.firstNote) << where;
            EXPECT_EQ(got.technique.secondNote, want.technique.secondNote) << where;
            EXPECT_EQ(got.technique.time, want.technique.time) << where;
        }
    }
}

// A pair of digits can be one fret only up to 24. In "-109-919-" the 10 takes columns 1 and 2 and
// sounds at tick 2 as 64 + 10 = 74, and the 9 left over sounds at 6. In 919 the leading 91 is too
// high, so 9 sounds at 10 and 19 at 12.
TEST(TwTabFrets, DigitsRunTogetherMakeNoFretPastTheHighest) {
    const struct {
        const char* why;
        const char* time;
        const char* events;
    } cases[] = {
        {"two digits alone make one fret, the same digits run together two", "e|-12-66-|",
         "2:0=76 8:0=70 10:0=70 14:"},
        {"\"00\" alone is one open string, \"000\" three", "e|-00-000-|",
         "2:0=64 8:0=64 10:0=64 12:0=64 16:"},
        {"\"05\" alone is fret 5; \"055\" is 0, 5 and 5", "e|-05-055-|", "2:0=69 8:0=64 10:0=69 12:0=69 16:"},
        {"24 is the highest fret; 25 is 2 then 5", "e|-24-25-|", "2:0=88 8:0=66 10:0=69 14:"},
        {"a longer run is read from its left: 109 is 10 and 9, 919 is 9 and 19", "e|-109-919-|",
         "2:0=74 6:0=73 10:0=73 12:0=83 18:"},
        {"a tremolo of single digits, then of two-digit frets", "e|-777-121212-|",
         "2:0=71 4:0=71 6:0=71 10:0=76 14:0=76 18:0=76 24:"},
        {"a bass line's repeated notes, each in its own column", "e|6--66--66--6|",
         "0:0=70 6:0=70 8:0=70 14:0=70 16:0=70 22:0=70 24:"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Events(*Read(OnFirstString(c.time))), c.events) << c.why;
    }
}

// In the first row the 12 spans ticks 2 and 4 and the B string's first 6 is drawn at 4, yet it is
// struck at 2 with the 12. Only that first note moves: the second 6 keeps its own column, tick 6.
TEST(TwTabFrets, AFretBeginningUnderATwoDigitFretsSecondDigitSoundsWithIt) {
    const struct {
        const char* why;
        const char* text;
        const char* events;
    } cases[] = {
        {"the first of two digits run together", "e|-12--|\nB|--66-|\nG|\nD|\nA|\nE|\n",
         "2:0=76,1=65 6:1=65 10:"},
        {"the first note of a tremolo", "e|-12---|\nB|--777-|\nG|\nD|\nA|\nE|\n",
         "2:0=76,1=66 6:1=66 8:1=66 12:"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Events(*Read(c.text)), c.events) << c.why;
    }
}

TEST(TwTabFrets, ABendsTargetIsTheFretItsDigitsBeginWith) {
    // "7b97": bent up to 9, then 7 struck anew; 97 is no fret.
    const std::unique_ptr<TwSong> song = Read(OnFirstString("e|-7b97-|"));
    // The "b" takes no time and the target 9 keeps its column, so the second 7 lands at tick 6.
    // The bend runs from 64 + 7 = 71 to 64 + 9 = 73.
    EXPECT_EQ(Events(*song), "2:0=71 6:0=71 10:");
    const TwStringEvent& bent = SectionOf(*song).frames.at(0)->String(0);
    EXPECT_EQ(bent.technique.Type(), technique::BendUp);
    EXPECT_EQ(bent.technique.firstNote, 71);
    EXPECT_EQ(bent.technique.secondNote, 73);
    EXPECT_EQ(SectionOf(*song).frames.at(1)->String(0).technique.Type(), technique::Plain);
}

TEST(TwTabFrets, ACapitalBBetweenTwoFretsBendsAsASmallOneDoes) {
    const struct {
        const char* why;
        std::string text;
        std::string small;  // the same bend written with "b"
        const char* events;
        size_t bentFrame;
        int bentString;
        int32_t from;
        int32_t to;
    } cases[] = {
        {"a bend and its release", OnFirstString("e|--7B9r7--|"), OnFirstString("e|--7b9r7--|"),
         "4:0=71 8:0=71 14:", 0, 0, 71, 73},
        {"a bend, then a note", OnFirstString("e|-5B7--5-|"), OnFirstString("e|-5b7--5-|"),
         "2:0=69 10:0=69 14:", 0, 0, 69, 71},
        {"a bend up to a two-digit fret", OnFirstString("e|-7B12-|"), OnFirstString("e|-7b12-|"),
         "2:0=71 10:", 0, 0, 71, 76},
        {"a bracketed note still ringing, bent on", OnFirstString("e|-7--(7)B9-|"),
         OnFirstString("e|-7--(7)b9-|"), "2:0=71 10:0=71 18:", 1, 0, 71, 73},
        {"chord names over the strings, a bend on the third string",
         "C-------G-------\n"
         "e|------0-------|\n"
         "B|-1----0-------|\n"
         "G|-0--7B9r7--0--|\n"
         "D|-2--------0---|\n"
         "A|-3------------|\n"
         "E|--------------|\n",
         "C-------G-------\n"
         "e|------0-------|\n"
         "B|-1----0-------|\n"
         "G|-0--7b9r7--0--|\n"
         "D|-2--------0---|\n"
         "A|-3------------|\n"
         "E|--------------|\n",
         "2:1=60,2=55,3=52,4=48 8:2=62 10:0=64,1=59 12:2=62 16:3=50 18:2=55 24:", 1, 2, 62, 64},
    };
    // The column of a bend letter is dropped from all six strings, not just its own. In the chord
    // row the open e drawn in column 6 sounds at tick 10 instead of 12 once the "B" is gone, and
    // the open D in column 10 sounds at 16 after the "r" goes too. Reading the small-letter twin
    // also pins the velocities and durations the table leaves out.
    for (const auto& c : cases) {
        const std::unique_ptr<TwSong> song = Read(c.text);
        EXPECT_EQ(Events(*song), c.events) << c.why;
        const TwStringEvent& bent = SectionOf(*song).frames.at(c.bentFrame)->String(c.bentString);
        EXPECT_EQ(bent.technique.Type(), technique::BendUp) << c.why;
        EXPECT_EQ(bent.technique.firstNote, c.from) << c.why;
        EXPECT_EQ(bent.technique.secondNote, c.to) << c.why;
        ExpectSameSounds(*song, *Read(c.small), c.why);
    }
}

TEST(TwTabFrets, AStringLineHoldingACapitalBendStillDrawsAStringsTime) {
    for (const std::string line :
         {"G|----5--7B9r7--5---|", "D|-7--5B7r5--7---|", "G|-7--(7)B9-|", "G|-7B(9)----|"}) {
        // Time draws words as dashes, so getting the line back unchanged shows that the capital
        // letter was kept as a technique.
        const TwTabLine measure = TwTabLine::Measure(line);
        EXPECT_TRUE(measure.drawsStringTime) << line;
        EXPECT_EQ(measure.Time(line), line) << "the bend's letter is no word: " << line;
    }
}

TEST(TwTabFrets, AColonsNameBeforeARepeatDotNamesTheString) {
    // A colon closes the name here as a bar line would, so the time begins at index 2 with the
    // dot. In the block below the dot fills a column: the B string's 1 stands in column 6 and
    // sounds at tick 12.
    const std::string line = "D:.-----4---4---4-2-|-----0---0-------.|";
    const TwTabLine measure = TwTabLine::Measure(line);
    EXPECT_EQ(measure.kind, TwTabLine::Kind::Named);
    EXPECT_EQ(measure.name, 'D');
    EXPECT_EQ(measure.body, 2u) << "the dot stays in the time, as after \"D|\"";
    EXPECT_TRUE(measure.drawsStringTime);

    // The dots open and close a repeat on the middle strings; every string keeps its columns.
    EXPECT_EQ(Events(*Read("e:--------0-|\n"
                           "B:.-----1--.|\n"
                           "G:.---0----.|\n"
                           "D:----2-----|\n"
                           "A:--3-------|\n"
                           "E:----------|\n")),
              "4:4=48 8:2=55,3=52 12:1=60 16:0=64 20:");
}

TEST(TwTabFrets, ABassBlockNamedWithColonsAndRepeatDotsSoundsAsDrawnPlainly) {
    const std::unique_ptr<TwSong> posted = Read(
        "G:------------------|------------------|\n"
        "D:.-----4---4---4-2-|-----0---0-------.|\n"
        "A:.-2-2---2---2-----|-----------------.|\n"
        "E:------------------|-3-3---3---3-5-6--|\n");
    const std::unique_ptr<TwSong> plain = Read(
        "G|------------------|------------------|\n"
        "D|------4---4---4-2-|-----0---0--------|\n"
        "A|--2-2---2---2-----|------------------|\n"
        "E|------------------|-3-3---3---3-5-6--|\n");
    // "0:" is what a song without notes gives; without this check two silent songs would compare
    // equal.
    ASSERT_NE(Events(*plain), "0:");
    ExpectSameSounds(*posted, *plain, "a bass's strings named with colons");
}

}  // namespace
