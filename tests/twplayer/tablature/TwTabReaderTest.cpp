/*
 * Feeds tabs written out as text, and fixture files, to TwTabReader and compares what it strikes
 * with an expected text of ticks, strings and notes. Tests read mainly through Import, which
 * returns the song with the read's outcome and the count of blocks left out; a few go through
 * ReadFile on files in a temporary directory to check result codes. Many later tests read the same
 * music twice, once as people post it and once drawn plainly, and want equal events. In plain tabs
 * a column is worth two ticks; in the four-character form a group of four characters is.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "TabReadSupport.h"
#include "engine/base/TwErrors.h"
#include "engine/song/TwSection.h"
#include "engine/song/TwSong.h"
#include "engine/tablature/TwTabReader.h"

namespace {

// The outcome of one read, kept together so a test can check song, completeness and left-out
// blocks. It owns the song, so references from Section and Frame last only as long as it does.
// Both need song to be set, and at throws, failing the test, when there is no such section or
// frame.
struct Imported {
    bool complete = false;
    int skipped = 0;
    std::unique_ptr<TwSong> song;
    const TwSection& Section() const { return *song->sections.at(0); }
    const TwFrame& Frame(size_t i) const { return *Section().frames.at(i); }
};

// A song passed in is read into first and moved into the result afterwards, which lets a test
// start from a song that already holds data; without one, a new six-string song is used. The
// skipped count is fetched before returning, since the reader ends with this call.
Imported Import(const std::string& text, std::unique_ptr<TwSong> song = std::make_unique<TwSong>(6)) {
    Imported result;
    TwTabReader reader;
    result.complete = tabtest::ReadText(reader, *song, text);
    result.skipped = reader.SkippedBlocks();
    result.song = std::move(song);
    return result;
}

// TAB_FIXTURE_DIR must be defined by the build as a string holding the fixture directory.
std::string FixturePath(const char* name) {
    return std::string(TAB_FIXTURE_DIR) + "/" + name;
}

// Read in binary so that the line ends reach the reader as stored. A file that cannot be opened
// gives an empty text rather than an error, which is why the fixture table asserts that its text
// is not empty.
std::string FixtureText(const char* name) {
    std::ifstream in(FixturePath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Events(const Imported& imported) {
    return tabtest::Events(imported.Section());
}

// Joins the lines, each ended by a line end.
std::string Lines(std::initializer_list<std::string> drawn) {
    std::string text;
    for (const std::string& line : drawn) {
        text += line + "\n";
    }
    return text;
}

// The tab is read to its end and strikes the events.
void ExpectReadWhole(const std::string& why, const std::string& text, const std::string& events) {
    // Both checks go on after a failure, so a row that breaks reports its completeness and its
    // events together.
    const Imported imported = Import(text);
    EXPECT_TRUE(imported.complete) << why;
    EXPECT_EQ(Events(imported), events) << why;
}

// A tab as people post it strikes the same notes at the same times as the same music drawn plainly, which
// sounds on the given string (or sounds at all).
void ExpectSoundsAsDrawnPlainly(const std::string& why, const std::string& posted, const std::string& plain,
                                int string = -1) {
    // The expected side is produced by the reader itself, so a row holds no ticks or notes to keep
    // in step: it says only that two drawings mean the same. Absolute ticks and pitches are
    // covered by the tables that spell out their events.
    const Imported read = Import(posted);
    const Imported expected = Import(plain);
    EXPECT_TRUE(read.complete) << why;
    if (string >= 0) {
        // Guards against two silent songs passing as equal. In the event text the digits before
        // "=" are string numbers, since a tick is followed by ":" and a note by a comma, a blank
        // or the end, so finding "5=" proves that the lowest string sounds.
        EXPECT_NE(Events(expected).find(std::to_string(string) + "="), std::string::npos) << why;
    } else {
        EXPECT_NE(Events(expected), "0:") << why;
    }
    EXPECT_EQ(Events(read), Events(expected)) << why << "\n" << posted;
}

// The first name sets the lowest string, index 5, and each further one the string above, so
// "C#2,Eb2" gives 37 at index 5 and 39 at index 4. A name that cannot be used still takes its
// place: after "Ebbb2" the A1, 33, lands on index 4 and index 5 keeps 40. Names past the sixth
// have no string left and change nothing.
TEST(TwTabReader, TuningLinesSetTheStringsFromTheLast) {
    const struct {
        const char* line;
        std::array<int32_t, 6> tuning;
    } cases[] = {
        {"Tuning=E2,A2,D3,G3,B3,E4", {64, 59, 55, 50, 45, 40}},
        {"Tuning=D2, A2 ,D3,G3,B3,D4", {62, 59, 55, 50, 45, 38}},
        {"Tuning=F#3,Gb3", {64, 59, 55, 50, 54, 54}},
        {"Tuning=C#2,Eb2", {64, 59, 55, 50, 39, 37}},
        {"  Tuning=Ebbb2,A1", {64, 59, 55, 50, 33, 40}},  // a name of 4 characters or more is passed over
        {"Tuning=E,X2,,D3", {64, 59, 50, 50, 45, 40}},    // names without an octave change nothing
        {"Tuning=E2,A2,D3,G3,B3,E4,A4,B4", {64, 59, 55, 50, 45, 40}},
    };
    for (const auto& c : cases) {
        // The line ends in CR LF, so a last name such as "E4" must be read without the carriage
        // return behind it.
        const Imported imported = Import(std::string(c.line) + "\r\n");
        EXPECT_TRUE(imported.complete);
        EXPECT_EQ(imported.Section().tuning, c.tuning) << c.line;
    }
}

// Looks at one line by itself, without the lines around it. That makes it stricter than reading: "
// E----" is no start here, while indented string names are read as strings in
// StringNamesInEveryFormPeopleWrite. After a name, or a name and its octave, a dash or bar line
// must follow at once, which keeps "E5  A5  D5" and "G7" out.
TEST(TwTabReader, BlockStarts) {
    const struct {
        const char* line;
        bool start;
    } cases[] = {
        {"E-----", true},
        {"|-3---", true},
        {"C#----", true},
        {"Bb----", true},
        {"G3----", true},
        {"e|----", true},
        {"B|----", true},
        {"H-----", false},
        {"E", false},
        {"", false},
        {"Em7 chord", false},
        {" E----", false},
        {"Tuning=E2", false},
        // Chord names above a block are no string lines.
        {"C#m   A   E", false},
        {"E5  A5  D5", false},
        {"G7", false},
        {"Bb", false},
        {"Eb|--3--", true},
        {"D|-0-", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TwTabReader::IsBlockStart(c.line), c.start) << c.line;
    }
}

// Only the ending of the last path part counts, in either case. A directory called "my.tabs" or a
// ".tab" in the middle of the name does not make a tab, and a name that is nothing but ".tab" has
// no ending.
TEST(TwTabReader, TablatureIsKnownByTheFileExtension) {
    const struct {
        const char* path;
        bool tablature;
    } cases[] = {
        {"/songs/riff.tab", true},      {"riff.TAB", true},
        {"/songs/riff.tws", false},     {"/my.tabs/riff.tws", false},
        {"/songs/riff.tab.tws", false}, {"/songs/.tab", false},
        {"/songs/tab", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TwTabReader::IsTablaturePath(c.path), c.tablature) << c.path;
    }
}

TEST(TwTabReader, FourCharacterColumnsCarryFingersTechniquesAndDurations) {
    // The "q" line turns on the four-character form, and the five empty lines stand for the other
    // five strings. After the name, "-5m^" is one group of tens, units, finger and technique: fret
    // 5 gives 69, "m" finger 2 and "^" a bend up. Each group lasts 2 ticks, which puts "-7--" at
    // tick 2 and the end at 4.
    const Imported imported = Import(
        "q=90\n"
        "E-5m^-7--\n"
        "\n\n\n\n\n");
    ASSERT_TRUE(imported.complete);
    EXPECT_EQ(Events(imported), "0:0=69 2:0=71 4:");
    EXPECT_EQ(imported.song->beatsPerMinute, 90u);
    EXPECT_EQ(imported.song->ticksPerBeat, 8u);

    // The "^" names no target, so the bend goes to the string's next note, 64 + 7 = 71. Its time
    // and the note's duration both run to that note at tick 2.
    const TwStringEvent& first = imported.Frame(0).String(0);
    EXPECT_EQ(first.finger, 2);
    EXPECT_EQ(first.technique.Type(), technique::BendUp);
    EXPECT_EQ(first.technique.firstNote, 69);
    EXPECT_EQ(first.technique.secondNote, 71);
    EXPECT_EQ(first.technique.time, 2u);
    EXPECT_EQ(first.duration, 2u);
    EXPECT_EQ(first.velocity, TwTabBuffer::kVelocity);
    EXPECT_EQ(first.technique.velocity1, TwTabBuffer::kVelocity);
    const TwStringEvent& second = imported.Frame(1).String(0);
    EXPECT_EQ(second.finger, 1);
    EXPECT_EQ(second.technique.Type(), technique::Plain);
    EXPECT_EQ(second.duration, 2u) << "the last note lasts until the song ends";
    // The closing event is a frame too and goes on with the numbering: two notes at indexes 0 and
    // 1, then the end at index 2.
    EXPECT_EQ(imported.Frame(2).index, 2);
}

// The first row's groups are "12--" and "-7--" over "-9--" and "10--": 64 + 12 = 76 with 59 + 9 =
// 68, then 71 with 59 + 10 = 69. In the details a type of 0 is a plain note, whose second note is
// still filled with the string's next note; where no note follows, as after fret 4 in the finger
// row, it stays 0.
TEST(TwTabReader, FourCharacterColumnTable) {
    const struct {
        std::string block;
        std::string events;
        std::vector<std::tuple<int, int, int32_t, uint32_t, int32_t, int32_t>>
            details;  // frame, string, finger,
                      // type, first, second
    } cases[] = {
        // Two-digit frets take the prefix as tens; a single digit after them stays one digit.
        {"E12---7--\nB-9--10--\n\n\n\n\n", "0:0=76,1=68 2:0=71,1=69 4:", {}},
        // Fingers i, m, r, p; an unknown letter keeps the default. Each note learns the string's next note.
        {"E-1i--2r--3p--4x--\n\n\n\n\n\n",
         "0:0=65 2:0=66 4:0=67 6:0=68 8:",
         {{0, 0, 1, 0, 0, 66}, {1, 0, 3, 0, 0, 67}, {2, 0, 4, 0, 0, 68}, {3, 0, 1, 0, 0, 0}}},
        // Hammer-on and pull-off: first note this note, second note the next one on the string.
        {"E-5-h-7-p-5--\n\n\n\n\n\n",
         "0:0=69 2:0=71 4:0=69 6:",
         {{0, 0, 1, 1, 69, 71}, {1, 0, 1, 2, 71, 69}}},
        // A slide becomes a slide down when the next note lies below.
        {"E-5-s-7-s-3--\n\n\n\n\n\n",
         "0:0=69 2:0=71 4:0=67 6:",
         {{0, 0, 1, 32, 69, 71}, {1, 0, 1, 64, 71, 67}}},
        // Pre-bent and bend release keep their own note until the next.
        {"E-7-b-7-v----\n\n\n\n\n\n", "0:0=71 2:0=71 6:", {{0, 0, 1, 8, 71, 71}, {1, 0, 1, 16, 71, 71}}},
        // A note's duration runs to the string's next note, over events of other strings.
        {"E-1-------5-\nB-----3-----\n\n\n\n\n", "0:0=65 2:1=62 4:0=69 6:", {}},
        // Lines shorter than the first, and longer ones, are read to their own ends only.
        {"E-1--\nB-2-------3-\n\n\n\n\n", "0:0=65,1=61 4:1=62 6:", {}},
    };
    for (const auto& c : cases) {
        // The bare "q" gives no tempo and only switches to four-character groups; without it these
        // lines would be read column by column.
        const Imported imported = Import("q\n" + c.block);
        ASSERT_TRUE(imported.complete) << c.block;
        EXPECT_EQ(Events(imported), c.events) << c.block;
        // An empty details list checks the events alone. Types are compared by their numbers, such
        // as 32 for a slide and 64 for a slide down.
        for (const auto& [frame, string, finger, type, first, second] : c.details) {
            const TwStringEvent& event = imported.Frame(static_cast<size_t>(frame)).String(string);
            EXPECT_EQ(event.finger, finger) << c.block << " frame " << frame;
            EXPECT_EQ(event.technique.Type(), static_cast<uint32_t>(type)) << c.block << " frame " << frame;
            EXPECT_EQ(event.technique.firstNote, first) << c.block << " frame " << frame;
            EXPECT_EQ(event.technique.secondNote, second) << c.block << " frame " << frame;
        }
    }
}

// A column is two ticks wide, but bar lines and the technique marks between notes take no ticks.
// In "-5h7-/9-" the 5 is at 2, the 7 at 4 since "h" is gone, and the 9 at 8 since "/" is gone,
// with the end at 12. A muted "x" keeps its column but strikes nothing, which is why the long
// technique row ends at 52 with no event after 40.
TEST(TwTabReader, PlainTablatureTable) {
    const struct {
        std::string text;
        std::string events;
    } cases[] = {
        {"E-0-1-\nB-----\nG-----\nD-----\nA-----\nE-----\n", "2:0=64 6:0=65 10:"},
        // Bar lines take no time, however many strings show them.
        {"E|0-|-1-|\nB|--|---|\nG|--|---|\nD|--|---|\nA|--|---|\nE|--|--3|\n", "0:0=64 6:0=65 8:5=43 10:"},
        // A two-digit fret is one note; its second digit's column still passes.
        {"E-12-3-\nB-----1\nG------\nD------\nA------\nE------\n", "2:0=76 8:0=67 10:1=60 12:"},
        // Hammer and slide marks take no time; the notes on both sides stay in place.
        {"E-5h7-/9-\nB--------\nG--------\nD--------\nA--------\nE--------\n", "2:0=69 4:0=71 8:0=73 12:"},
        // Short string lines read as rests beyond their ends.
        {"E-------5\nB-3\nG\nD-2-\nA\nE--0\n", "2:1=62,3=52 4:5=40 14:0=69 16:"},
        // Every technique letter between two notes joins them, as "h" and "/" do; "~" and "x" take time.
        {"e|--5h7--7p5--5/7--7\\5--5b7r5--x--|\nB|\nG|\nD|\nA|\nE|\n",
         "4:0=69 6:0=71 12:0=71 14:0=69 20:0=69 22:0=71 28:0=71 30:0=69 36:0=69 40:0=69 52:"},
        {"E|-5~~~-7-|\nB|\nG|\nD|\nA|\nE|\n", "2:0=69 12:0=71 16:"},
        // A single digit under the second digit of a two-digit fret sounds with it.
        {"e|-12--|-15--|\nB|--5--|-10--|\nG|-(7)-|--12-|\nD|\nA|\nE|\n",
         "2:0=76,1=64,2=62 12:0=79,1=69,2=67 20:"},
        // Lowercase and uppercase string names, CRLF line ends.
        {"e|-0-|\r\nb|-1-|\r\ng|-0-|\r\nd|-2-|\r\na|-3-|\r\nE|---|\r\n", "2:0=64,1=60,2=55,3=52,4=48 6:"},
    };
    for (const auto& c : cases) {
        const Imported imported = Import(c.text);
        ASSERT_TRUE(imported.complete) << c.text;
        EXPECT_EQ(Events(imported), c.events) << c.text;
    }
}

// The target fret of a bend is no second note. In "--7b9--5--" the 7 is struck at 4 and the 9 only
// passes a column, so the next event is the 5 at 12 and the bend lasts 8 ticks. Two frets are two
// semitones, hence 4 quarter tones. With "r7" a second event appears at 8 without an attack and
// with velocity 0, going from 73 back to 71.
TEST(TwTabReader, PlainBendsSoundAsOneNoteBentAndReleased) {
    constexpr uint32_t kBend = technique::BendUp;
    constexpr uint32_t kRelease = technique::BendRelease;
    const struct {
        const char* why;
        std::string firstString;
        std::string events;
        // frame, type, no attack, first note, second note, bend (quarter tones), technique time, velocity
        std::vector<std::tuple<size_t, uint32_t, bool, int32_t, int32_t, int32_t, uint32_t, int>> details;
    } cases[] = {
        {"a whole-step bend is one struck note, bent until the next event; its target fret passes as time",
         "e|--7b9--5--|",
         "4:0=71 12:0=69 18:",
         {{0, kBend, false, 71, 73, 4, 8, 100}, {1, 0, false, 0, 0, 0, 0, 100}}},
        {"bend and release: the release strikes nothing and lets the bend back down",
         "e|--7b9r7--|",
         "4:0=71 8:0=71 14:",
         {{0, kBend, false, 71, 73, 4, 4, 100}, {1, kRelease, true, 73, 71, 0, 6, 0}}},
        {"two-digit frets on both sides of the bend, a half step",
         "e|-12b13---|",
         "2:0=76 16:",
         {{0, kBend, false, 76, 77, 2, 14, 100}}},
        {"a one-digit fret bent to a two-digit one",
         "e|-8b10-|",
         "2:0=72 10:",
         {{0, kBend, false, 72, 74, 4, 8, 100}}},
        {"a \"b\" without a fret after it leaves a plain note",
         "e|-7b--5-|",
         "2:0=71 8:0=69 12:",
         {{0, 0, false, 0, 69, 0, 6, 100}}},
        {"the held bend written again in brackets before its release sounds nothing",
         "e|-7b9-(9)r7-|",
         "2:0=71 14:0=71 18:",
         {{0, kBend, false, 71, 73, 4, 12, 100}, {1, kRelease, true, 73, 71, 0, 4, 0}}},
        {"a bracketed note still ringing is bent without a new stroke",
         "e|-7--(7)b9-|",
         "2:0=71 10:0=71 18:",
         {{1, kBend, true, 71, 73, 4, 8, 0}}},
        {"a \"bend\" down to a lower fret and an \"r\" without a bend stay two notes",
         "e|-9b7-7r5-|",
         "2:0=73 4:0=71 8:0=71 10:0=69 14:",
         {{0, 0, false, 0, 71, 0, 2, 100}, {2, 0, false, 0, 69, 0, 2, 100}}},
    };
    // The events text shows where an event stands but not whether it is struck: a release prints
    // like a note, so attack and velocity have to be checked through the details. These name the
    // frame to look at on the first string, and may leave frames out.
    for (const auto& c : cases) {
        const Imported imported = Import(c.firstString + "\nB|\nG|\nD|\nA|\nE|\n");
        ASSERT_TRUE(imported.complete) << c.why;
        EXPECT_EQ(Events(imported), c.events) << c.why;
        for (const auto& [frame, type, noAttack, first, second, bend, time, velocity] : c.details) {
            const TwStringEvent& event = imported.Frame(frame).String(0);
            EXPECT_EQ(event.technique.Type(), type) << c.why << " frame " << frame;
            EXPECT_EQ(event.technique.NoAttack(), noAttack) << c.why << " frame " << frame;
            EXPECT_EQ(event.technique.firstNote, first) << c.why << " frame " << frame;
            EXPECT_EQ(event.technique.secondNote, second) << c.why << " frame " << frame;
            EXPECT_EQ(event.bend, bend) << c.why << " frame " << frame;
            EXPECT_EQ(event.technique.time, time) << c.why << " frame " << frame;
            EXPECT_EQ(event.velocity, velocity) << c.why << " frame " << frame;
        }
    }
}

TEST(TwTabReader, APlainBendLastsUntilTheNextEventOfAnyString) {
    // The B string's note under the bend's target fret comes one column after the bend.
    const Imported imported = Import("e|-7b9-|\nB|---8-|\nG|\nD|\nA|\nE|\n");
    // Dropping the "b" column moves the 8 from column 3 to tick 4, where it limits the bend's time
    // to 2. The note itself rings on to the end at 8, as no further note stands on its own string,
    // which gives a duration of 6.
    ASSERT_TRUE(imported.complete);
    EXPECT_EQ(Events(imported), "2:0=71 4:1=67 8:");
    const TwStringEvent& bend = imported.Frame(0).String(0);
    EXPECT_EQ(bend.technique.Type(), technique::BendUp);
    EXPECT_EQ(bend.technique.time, 2u);
    EXPECT_EQ(bend.duration, 6u);
}

// Names tune a string to the pitch nearest its standard one: the lowest D is 38, two below 40, and
// not 50. Four strings named as a bass's take indexes 2 to 5, so G with fret 5 is 55 + 5 = 60 on
// string 2. Blocks follow each other without a pause: a first block of three columns fills ticks 0
// to 6, and the next block's first dash starts at 6.
TEST(TwTabReader, PlainBlocksOfRealWorldShapes) {
    const struct {
        const char* why;
        std::string text;
        std::string events;
        std::array<int32_t, 6> tuning;
        bool complete;
    } cases[] = {
        {"string names tune the strings, nearest their standard pitch: drop D",
         "e|-0-|\nB|---|\nG|---|\nD|---|\nA|---|\nD|-0-|\n",
         "2:0=64,5=38 6:",
         {64, 59, 55, 50, 45, 38},
         true},
        {"a whole step flat",
         "Eb|-0-|\nBb|---|\nGb|---|\nDb|---|\nAb|---|\nEb|-1-|\n",
         "2:0=63,5=40 6:",
         {63, 58, 54, 49, 44, 39},
         true},
        {"chord names and lyrics between blocks are passed over",
         "  C#m        E5\nE5  A5  G7\ne|-0-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\nG7 la la\n"
         "e|-1-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\n",
         "2:0=64 8:0=65 12:",
         {64, 59, 55, 50, 45, 40},
         true},
        {"a bass's four strings sound on the lowest four, also at the file's end",
         "G|-----5-|\nD|---5---|\nA|-3-----|\nE|-------|\n\nG|-7-|\nD|---|\nA|---|\nE|---|",
         "2:4=48 6:3=55 10:2=60 16:2=62 20:",
         {64, 59, 55, 50, 45, 40},
         true},
        {"a bass block followed at once by words",
         "G|-2-|\nD|---|\nA|---|\nE|-0-|\nVerse 1\n",
         "2:2=57,5=40 6:",
         {64, 59, 55, 50, 45, 40},
         true},
        {"a seventh string is passed over, not taken for a new block",
         "e|---0-|\nB|---1-|\nG|---0-|\nD|---2-|\nA|---3-|\nE|-----|\nB|-0---|\n",
         "6:0=64,1=60,2=55,3=52,4=48 10:",
         {64, 59, 55, 50, 45, 40},
         true},
        {"blocks without a blank line between them",
         "e|-0-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\ne|-1-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\n",
         "2:0=64 8:0=65 12:",
         {64, 59, 55, 50, 45, 40},
         true},
        {"words beginning with q and a tuning line without notes leave the columns plain",
         "quite slowly\nTuning=Standard\ne|-0-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\n",
         "2:0=64 6:",
         {64, 59, 55, 50, 45, 40},
         true},
        {"remarks after the closing bar line are no notes",
         "e|-0-|  x4\nB|---|\nG|---|   (let ring 2 bars)\nD|---|\nA|---|\nE|---|\t3x\n",
         "2:0=64 6:",
         {64, 59, 55, 50, 45, 40},
         true},
        {"three lines at the file's end are a cut block",
         "e|-0-|\nB|-1-|\nG|-0-|",
         "0:",
         {64, 59, 55, 50, 45, 40},
         false},
    };
    // Completeness is compared apart from the events, since a cut block still leaves a usable,
    // empty song: the last row wants false together with "0:" and standard tuning.
    for (const auto& c : cases) {
        const Imported imported = Import(c.text);
        EXPECT_EQ(imported.complete, c.complete) << c.why;
        EXPECT_EQ(Events(imported), c.events) << c.why;
        EXPECT_EQ(imported.Section().tuning, c.tuning) << c.why;
    }
}

TEST(TwTabReader, PlainNotesTakeTheFingersOfAHandInOnePlace) {
    // A chord picked string by string, then the hand moves up the neck: one finger a fret from the lowest
    // fretted note of each place, and the notes left behind stop where the hand moves.
    const Imported imported = Import(
        "e|-------------|\nB|-----1-------|\nG|-------------|\nD|---2---------|\nA|-3-------7---|\n"
        "E|-------------|\n");
    // The first three notes lie in frets 1 to 3, so fret 1 takes finger 1 and frets 2 and 3 take
    // fingers 2 and 3. Fret 7 at tick 18 starts a new place with finger 1. The earlier notes all
    // stop there: fret 2 from tick 6 lasts 12, though no later note on its string would end it
    // before 26.
    ASSERT_TRUE(imported.complete);
    ASSERT_EQ(Events(imported), "2:4=48 6:3=52 10:1=60 18:4=52 26:");
    const struct {
        size_t frame;
        int string;
        int32_t finger;
        uint32_t duration;
    } notes[] = {{0, 4, 3, 16}, {1, 3, 2, 12}, {2, 1, 1, 8}, {3, 4, 1, 8}};
    for (const auto& n : notes) {
        const TwStringEvent& event = imported.Frame(n.frame).String(n.string);
        EXPECT_EQ(event.finger, n.finger) << "frame " << n.frame;
        EXPECT_EQ(event.duration, n.duration) << "frame " << n.frame;
    }
    // Notes of one event stay in one place, however far apart: the widest reach takes the little finger.
    const Imported chord = Import("e|-12-|\nB|----|\nG|----|\nD|----|\nA|----|\nE|--3-|\n");
    // Frets 3 and 12 are struck together because the 3 stands under the second digit of the 12.
    // Counted one finger a fret from 3, the 12 would need a tenth finger, so it is held at 4.
    EXPECT_EQ(chord.Frame(0).String(5).finger, 1);
    EXPECT_EQ(chord.Frame(0).String(0).finger, 4);
}

TEST(TwTabReader, PlainNotesSoundAndLastUntilTheNextNote) {
    // The words between the blocks take no time: the first block's seven columns end at 14 and the
    // second block starts there, putting its fret 7 at 16.
    const Imported imported = Import(
        "E|-3---5-|\nB|-------|\nG|-------|\nD|-------|\nA|-------|\nE|-----3-|\n"
        "Text between the blocks\n"
        "E|-7-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\n");
    ASSERT_TRUE(imported.complete);
    EXPECT_EQ(Events(imported), "2:0=67 10:0=69,5=43 16:0=71 20:");
    // A duration here runs to the next note on the same string, or to the song's end. The low fret
    // 3 struck at 10 is the last on string 5 and gets 20 - 10 = 10, while the note struck with it
    // on string 0 gets 6 because that string plays again at 16.
    const struct {
        size_t frame;
        int string;
        uint32_t duration;
    } durations[] = {{0, 0, 8}, {1, 0, 6}, {1, 5, 10}, {2, 0, 4}};
    for (const auto& d : durations) {
        const TwStringEvent& event = imported.Frame(d.frame).String(d.string);
        EXPECT_EQ(event.duration, d.duration) << "frame " << d.frame << " string " << d.string;
        EXPECT_EQ(event.velocity, TwTabBuffer::kVelocity);
    }
    EXPECT_EQ(imported.Frame(0).barNumber, 1);
    EXPECT_EQ(imported.Frame(2).barNumber, 2)
        << "the bar lines ending one block and opening the next are one";
    EXPECT_EQ(imported.song->GetLength(), 20u);
}

TEST(TwTabReader, FilesWithoutBlocksOrWithAMissingStringLine) {
    // Words alone are a complete read of nothing, and the trailing "q" has no columns to act on.
    // The lone closing event at 0 is what an empty song gives.
    const Imported empty = Import("Just some words\nq\n");
    EXPECT_TRUE(empty.complete);
    EXPECT_EQ(Events(empty), "0:");

    // The second block has three of its six lines when the text ends. Read reports that as
    // incomplete yet keeps the whole first block, and the song ends at 6 as if the cut one took no
    // time.
    const Imported cut = Import("E-0-\nB---\nG---\nD---\nA---\nE---\nE-1-\nB-2-\nG---\n");
    EXPECT_FALSE(cut.complete) << "the engine reports this as 11";
    EXPECT_EQ(Events(cut), "2:0=64 6:") << "events read before the cut block stay";
}

// A cut block gives BadFormat here only because the file holds nothing else; next to a readable
// block it is counted and the read succeeds, as BlocksLeftOutAreCountedAndTheSongKeepsTheRest
// shows. A path to a directory exists but cannot be read as a tab, and gets AccessDenied instead
// of FileNotFound.
TEST(TwTabReader, ReadFileGivesTheEngineItsCodes) {
    QTemporaryDir dir;
    // Runs while the table below is built, so the files exist before the loop starts. They go away
    // with dir at the end of the test, which must therefore outlive the reads.
    const auto write = [&](const char* name, const std::string& text) {
        const std::string path = dir.filePath(name).toStdString();
        std::FILE* file = std::fopen(path.c_str(), "w");
        std::fputs(text.c_str(), file);
        std::fclose(file);
        return path;
    };
    // The limit is inclusive. "longest.tab" has kLongest - 2 line ends plus the two bytes of CR
    // LF, exactly kLongest, and is accepted; "too-long.tab" has one byte more than the limit and
    // is refused.
    constexpr size_t kLongest = TwTabReader::kMaxFileBytes;
    const struct {
        std::string path;
        long result;
    } cases[] = {
        {write("good.tab", "E-3-\nB---\nG---\nD---\nA---\nE---\n"), twerr::Success},
        {write("cut.tab", "E-3-\nB---\nG---\n"), twerr::BadFormat},
        // Words ending in a time drawn with dashes: no tablature, which the document tells, rather than a
        // file that cannot be read.
        {write("words.tab", "Verse 1\nDown the road\n2:30 ---- 3:45\n"), twerr::Success},
        {write("longest.tab", std::string(kLongest - 2, '\n') + "\r\n"), twerr::Success},
        {write("too-long.tab", std::string(kLongest + 1, '\n')), twerr::FileTooLarge},
        {dir.filePath("missing.tab").toStdString(), twerr::FileNotFound},
        {dir.path().toStdString(), twerr::AccessDenied},
    };
    for (const auto& c : cases) {
        TwSong song(6);
        TwTabReader reader;
        EXPECT_EQ(reader.ReadFile(song, c.path), c.result) << c.path;
    }
}

TEST(TwTabReader, AStreamLongerThanAnyTablatureIsNotRead) {
    const std::string block = "e|-0-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\n";
    // Fills the stream to exactly the limit, so a single line end is all that separates the
    // accepted text from the refused one. The block stands at the front, where a reader that
    // simply stopped at the limit would already have taken it; the refused text must still give no
    // notes.
    const std::string padding(TwTabReader::kMaxFileBytes - block.size(), '\n');
    const Imported longest = Import(block + padding);
    EXPECT_TRUE(longest.complete);
    EXPECT_EQ(Events(longest), "2:0=64 6:");
    const Imported tooLong = Import(block + padding + "\n");
    EXPECT_FALSE(tooLong.complete);
    EXPECT_EQ(Events(tooLong), "0:") << "nothing of a file refused is read";
}

TEST(TwTabReader, ReadingStartsFromAnEmptySongWithTabTiming) {
    // Each value set here differs from what a tab gives, so anything left over would show: 480
    // ticks a beat must become 8, tempo 60 must become 120, and the added section must be
    // replaced, not joined, leaving one. With two ticks a column, 8 makes a beat of four columns.
    auto song = std::make_unique<TwSong>(6);
    song->ticksPerBeat = 480;
    song->beatsPerMinute = 60;
    song->title = "Earlier song";
    song->AddSection(std::make_unique<TwSection>(6, &song->stream));
    const Imported imported = Import("E-1-\nB---\nG---\nD---\nA---\nE---\n", std::move(song));
    EXPECT_EQ(imported.song->sections.size(), 1u);
    EXPECT_EQ(imported.song->title, "");
    EXPECT_EQ(imported.song->ticksPerBeat, 8u);
    EXPECT_EQ(imported.song->beatsPerMinute, 120u);
}

// Each row gives the outcome of one fixture file: events, tuning, left-out blocks and
// completeness. A legend drawn like strings held no notes, so it counts as nothing lost, while a
// block cut by the file's end is counted and makes the read incomplete. In the cut-at-end row that
// is 1 and false, with the first block still at "2:0=64 6:".
TEST(TwTabReader, TablatureAsPeopleWriteItReadsWhole) {
    constexpr std::array<int32_t, 6> kStandard{64, 59, 55, 50, 45, 40};
    const struct {
        const char* file;
        const char* why;
        std::string events;
        std::array<int32_t, 6> tuning;
        int skipped;
        bool complete;
    } cases[] = {
        {"bare-later-blocks.tab",
         "blocks after a named one, bare or opening with a bar line, keep its strings and drop D tuning",
         "2:0=64,5=38 8:0=66,5=40 14:0=67,5=41 20:",
         {64, 59, 55, 50, 45, 38},
         0,
         true},
        {"bare-bass-blocks.tab", "bare blocks after a named bass block sound on the bass's strings",
         "2:4=48 6:5=40 12:5=43 14:3=52 20:", kStandard, 0, true},
        {"indented.tab", "indented string lines under an indented timing bracket",
         "2:4=48 6:0=64,1=60,2=55,3=52 14:", kStandard, 0, true},
        {"no-names.tab", "six bare lines are a guitar in standard tuning, high e on top",
         "6:0=64,1=60,2=55,3=52,4=48 20:0=67,2=55,3=50,4=47,5=43 28:", kStandard, 0, true},
        {"no-names-bass.tab", "four bare lines are a bass", "2:2=55,3=52,4=47,5=40 6:", kStandard, 0, true},
        {"tempo-legend.tab", "a legend's \"q  = quarter\" is no tempo and leaves the columns plain",
         "2:0=64 6:", kStandard, 0, true},
        {"legend-at-end.tab",
         "a legend drawn with dashes and words at the end is text, the song before it kept; it held no notes "
         "to miss",
         "2:0=64 6:", kStandard, 0, true},
        {"short-block.tab", "a riff on the two highest strings between blocks sounds there, as it always did",
         "2:0=64 8:0=69,1=64 14:0=65 18:", kStandard, 0, true},
        {"cut-at-end.tab",
         "a block cut short by the file's end is left out and counted, the song before it kept",
         "2:0=64 6:", kStandard, 1, false},
        {"double-spaced.tab", "a blank line after every line", "2:0=64 6:3=52 12:0=65 16:5=43 20:", kStandard,
         0, true},
        {"chords-separators-remarks.tab",
         "chords drawn with dashes, a line of names, a separator and remarks without a bar line are no "
         "strings; "
         "a bare line may open with a fret",
         "4:0=64,1=60,2=55,3=52,4=48 16:0=67,1=59,2=55,3=50,4=47,5=43 28:0=64,1=60,2=57,3=52,4=45 "
         "40:0=65,1=60,2=57,3=53,5=41 48:2=55 54:1=60 58:0=64 74:0=69 86:0=76 96:",
         kStandard, 0, true},
        {"bare-block-without-gap.tab", "a bare block right under a named one without a blank line",
         "2:0=64 8:0=65 12:", kStandard, 0, true},
        {"words-dates-times.tab",
         "a sheet of chords and words, separators, dates and times between dashes holds no tablature",
         "0:", kStandard, 0, true},
        {"time-above-block.tab", "a time drawn with dashes right above a block is none of its strings",
         "2:2=60 6:1=64 10:0=69 14:", kStandard, 0, true},
        {"named-four-lines.tab",
         "in a guitar tab, four lines named e, B, G and D are those strings, mid-file and as the last block",
         "2:0=64,1=60,2=55,3=52,4=48 8:0=67,1=59,2=55,3=50 14:0=65 20:1=60 24:2=57 28:", kStandard, 0, true},
        {"bass-then-mail.tab", "an e-mail address under a named bass block is no fifth string",
         "2:5=40 6:4=48 10:3=52 14:", kStandard, 0, true},
    };
    for (const auto& c : cases) {
        const std::string text = FixtureText(c.file);
        // Stops at a missing fixture. An empty text would read as a complete, empty song, and the
        // row that expects "0:" would pass on it.
        ASSERT_FALSE(text.empty()) << c.file;
        const Imported imported = Import(text);
        EXPECT_EQ(Events(imported), c.events) << c.why;
        EXPECT_EQ(imported.Section().tuning, c.tuning) << c.why;
        EXPECT_EQ(imported.skipped, c.skipped) << c.why;
        EXPECT_EQ(imported.complete, c.complete) << c.why;
        // Every row expects the default of 120. For the legend with "q  = quarter" this shows that
        // the line was not taken for a tempo.
        EXPECT_EQ(imported.song->beatsPerMinute, 120u) << c.why;
    }
}

TEST(TwTabReader, WordsDatesAndTimesBetweenDashesAreText) {
    // None of the lines below may strike a note, take time or count as a lost block, though each
    // holds a dash and several hold digits that could pass for frets. The block has notes on its
    // first and last strings, 64 and 40 + 3 = 43, so a line taken for a string at either edge
    // would shift them or add to them.
    const std::string block = "e|-0-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|-3-|\n";
    const char* const lines[] = {
        "------ Verse 2 ------",
        "-- 1 --",
        "---- 4/4 ----",
        "-- 12/08/2003 --",
        "A - 2 - 3 - 4",
        "2:30 ---- 3:45",
        "E-mail: john2000@example.com",
        "|-- Chorus --|",
    };
    for (const char* line : lines) {
        // Alone, at the file's end, under a block and above one: never a string.
        for (const std::string& text : {std::string(line) + "\n", std::string(line), block + line + "\n",
                                        std::string(line) + "\n" + block}) {
            const Imported imported = Import(text);
            EXPECT_TRUE(imported.complete) << text;
            EXPECT_EQ(imported.skipped, 0) << text;
            // The length tells which text this is: each line is shorter than the block, so only a
            // text that contains the block can be longer than it. Adding a line of 42 characters
            // or more, the block's own length, would break this choice.
            EXPECT_EQ(Events(imported), text.size() > block.size() ? "2:0=64,5=43 6:" : "0:") << text;
        }
        // Right under a bass block, named with or without bar lines or bare, which could take more strings:
        // no string of it either.
        for (const std::string bass : {"G|-----|\nD|-----|\nA|-3---|\nE|---0-|\n",
                                       "G-----\nD-----\nA-3---\nE---0-\n", "-0-\n-2-\n-2-\n-0-\n"}) {
            // Compared with the bass block alone rather than with a literal, since the drawings do
            // not all strike the same notes. A line read as a further string would change the
            // string numbers, and one read as a block of its own would move the closing event.
            EXPECT_EQ(Events(Import(bass + line + "\n")), Events(Import(bass))) << bass << line;
        }
    }
}

TEST(TwTabReader, BlanksAmongFretsBetweenBarLinesAreNoText) {
    // Some tabs leave the columns blank rather than drawing dashes, set the bar lines off by blanks, or part
    // the bars of named strings with blanks; only a number standing alone between dashes is text.
    const struct {
        std::string text;
        const char* events;
    } cases[] = {
        {"e|  0   3  |\nB|         |\nG|         |\nD|         |\nA|         |\nE|  0      |\n",
         "4:0=64,5=40 12:0=67 18:"},
        {"e| --0--3-- |\nB| -------- |\nG| -------- |\nD| -------- |\nA| -------- |\nE| 0------- |\n",
         "2:5=40 6:0=64 12:0=67 20:"},
        {"e ---0---3---   ---5---\nB ---1-------   -------\nG ---0-------   -------\n"
         "D ---2-------   -------\nA ---3-------   -------\nE -----------   -------\n",
         "6:0=64,1=60,2=55,3=52,4=48 14:0=67 34:0=69 42:"},
        {"e|-0-  -3-|\nB|-1-  -0-|\nG|-0-  -0-|\nD|-2-  -0-|\nA|-3-  -2-|\nE|---  -3-|\n",
         "2:0=64,1=60,2=55,3=52,4=48 12:0=67,1=59,2=55,3=50,4=47,5=43 16:"},
    };
    // A blank fills a column just as a dash does. In the first row the 0 follows two blanks and
    // sounds at 4, the 3 in column 6 at 12, and the nine columns end at 18. In the third the gap
    // of three blanks is three columns of rest, which puts the 5 in column 17, tick 34. Blanks
    // next to a bar line count as well: the second row's lowest string is struck at 2, not 0.
    for (const auto& c : cases) {
        ExpectReadWhole(c.text, c.text, c.events);
    }
}

// Each string line below is drawn as people post it, inside a block whose other lines are plain; the block
// is read against the same block with the line drawn plainly, and a player strikes the same notes in both.
TEST(TwTabReader, StringLinesKeepTheirBlockWhateverTheyHold) {
    using Names = std::array<const char*, 6>;
    // The names go in front of the lines in both drawings, and may be blanks or empty for a bare
    // block. What is no note still keeps its width in the plain drawing: "slide" becomes five
    // dashes, so the 7 after it stays in its column. A count after the last dash, such as " x4",
    // is cut off and adds no columns.
    const Names standard{"e", "B", "G", "D", "A", "E"};
    const struct {
        const char* why;
        Names names;
        size_t string;
        std::string posted;
        std::string plain;
    } cases[] = {
        {"words in a bar", standard, 1, "||---3---3---|-----3-------|--THEN REPEAT------|",
         "||---3---3---|-----3-------|-------------------|"},
        {"a rest in words and brackets", standard, 2, "|--5----|----(rest)----|", "|--5----|--------------|"},
        {"a technique named between two frets", standard, 3, "|--2--slide--7------|",
         "|--2---------7------|"},
        {"words right after frets, a harmonic's among them", standard, 5, "|--7vib--|--12harm--|",
         "|--7-----|--12------|"},
        {"a word between slide marks", standard, 1, "||--10-10--10-/-sextuplet-\\-|",
         "||--10-10--10-/-----------\\-|"},
        {"words and a sign over a bar", standard, 2, "||-5-|-----all-triplets!------|",
         "||-5-|------------------------|"},
        {"letters of no technique between frets", standard, 3, "||-1ac2-|-1ac2-|", "||-1--2-|-1--2-|"},
        {"a fret set apart by blanks", standard, 1, "|--3-- 5 --7--|", "|--3---5---7--|"},
        {"frets held with underscores and set apart by blanks", standard, 4, "-2__ ----2__ 5__-/----5__-/",
         "-2-------2---5---/----5---/"},
        {"a German tab's h string with blanks among its frets",
         {"e", "h", "g", "d", "a", "e"},
         1,
         "----0-----/--0----- -/-----8 10-12-8-12----/",
         "----0-----/--0-------/-----8-10-12-8-12----/"},
        {"a blank just after the opening bar lines",
         {"  ", "  ", "  ", "  ", "  ", "  "},
         1,
         "|| 3-2-0---0-------|----0-2-3===----|",
         "||-3-2-0---0-------|----0-2-3===----|"},
        {"a repeat count after one blank, no closing bar", standard, 5, "|--0--2--- x4", "|--0--2---"},
        {"a repeat count after a string drawn without bar lines", standard, 5, "---0---2--- x2",
         "---0---2---"},
        {"a bracketed count after a bare string", {"", "", "", "", "", ""}, 2, "--0--2-- (x2)", "--0--2--"},
        {"a bare string with a blank between its measures",
         {"", "", "", "", "", ""},
         3,
         "|---5-1---1----3---|---5-1----5/6\\5------0- ------:",
         "|---5-1---1----3---|---5-1----5/6\\5------0--------:"},
    };
    for (const auto& c : cases) {
        // The other strings hold the plain line's bar lines and dashes.
        std::string others = c.plain;
        // Turning each character except a bar line into a dash gives lines as long as the plain
        // one with bar lines in the same places, so the line under test is the only odd one in its
        // block and the only one with notes.
        std::replace_if(
            others.begin(), others.end(), [](char ch) { return ch != '|'; }, '-');
        std::string posted;
        std::string plain;
        for (size_t s = 0; s < 6; ++s) {
            posted += c.names[s] + (s == c.string ? c.posted : others) + "\n";
            plain += c.names[s] + (s == c.string ? c.plain : others) + "\n";
        }
        // Requiring a note on the tested string makes sure the line was read at all; if both
        // drawings lost it, their events would be equal too.
        ExpectSoundsAsDrawnPlainly(c.why, posted, plain, static_cast<int>(c.string));
    }
}

// Whole blocks drawn as people post them sound as the same blocks drawn plainly.
TEST(TwTabReader, BlocksDrawnWithBlanksOrOtherDashesReadAsDrawnPlainly) {
    // The three notes stand in columns 1, 2 and 3 on different strings, each with another number
    // of dashes before it, so a dash counted as more or less than one column would move them.
    const std::string block = "e|-0--|\nB|----|\nG|--2-|\nD|----|\nA|----|\nE|---3|\n";
    // The text with its dashes drawn as a word processor draws them, every third an em dash.
    const auto withDashes = [](const std::string& text, const std::string& en, const std::string& em) {
        // Counts the dashes over the whole text, so each third one becomes the em dash and the
        // lines mix both kinds. In UTF-8 such a dash is three bytes but must take one column; in
        // Windows-1252 it is a single byte outside ASCII. Passing the two spellings in lets one
        // helper draw both encodings.
        std::string dashed;
        size_t dashes = 0;
        for (const char c : text) {
            dashed += c != '-' ? std::string(1, c) : ++dashes % 3 ? en : em;
        }
        return dashed;
    };
    // A blank inside the time stands for a dash in the plain drawing, so "|- - 2 3 - -|" has its
    // frets in columns 4 and 6, as "|----2-3----|" does. The last row is in the four-character
    // form: the heading above the strings must neither be taken for the first string nor push the
    // others down by one.
    const struct {
        const char* why;
        std::string posted;
        std::string plain;
    } cases[] = {
        {"frets set apart by blanks in every string",
         "e|-- 0 --- 3 --|\nB|-- 1 --- 0 --|\nG|-- 0 --- 0 --|\nD|-- 2 --- 0 --|\nA|-- 3 --- 2 --|\n"
         "E|-------- 3 --|\n",
         "e|---0-----3---|\nB|---1-----0---|\nG|---0-----0---|\nD|---2-----0---|\nA|---3-----2---|\n"
         "E|---------3---|\n"},
        {"a blank between every column",
         "|- - 2 3 - -|- - - - 6 -|\n|- - - - - -|- - - - - -|\n|- - - - - -|- 5 - - - -|\n"
         "|- - - - - -|- - - - - -|\n|- - - - - -|- - - - - -|\n|- 0 - - - -|- - - - - -|\n",
         "|----2-3----|--------6--|\n|-----------|-----------|\n|-----------|--5--------|\n"
         "|-----------|-----------|\n|-----------|-----------|\n|--0--------|-----------|\n"},
        {"a repeat count after one blank on the first string",
         "e|--0--2--- x4\nB|--1--3---\nG|---------\nD|---------\nA|---------\nE|---------\n",
         "e|--0--2---\nB|--1--3---\nG|---------\nD|---------\nA|---------\nE|---------\n"},
        {"a blank line after every string, one string's frets set apart by blanks",
         "e|--0----|\n\nB|--3-- 5 |\n\nG|-------|\n\nD|-------|\n\nA|-------|\n\nE|-------|\n",
         "e|--0----|\nB|--3---5-|\nG|-------|\nD|-------|\nA|-------|\nE|-------|\n"},
        {"en and em dashes of Windows-1252", withDashes(block, "\x96", "\x97"), block},
        {"en and em dashes of UTF-8", withDashes(block, "\xE2\x80\x93", "\xE2\x80\x94"), block},
        {"the mark an editor writes before UTF-8", "\xEF\xBB\xBF" + block, block},
        {"a heading drawn with dashes above four-character columns",
         "q=90\n|-- Chorus --|\nE-5m^-7--\n\n\n\n\n\n", "q=90\nE-5m^-7--\n\n\n\n\n\n"},
    };
    for (const auto& c : cases) {
        ExpectSoundsAsDrawnPlainly(c.why, c.posted, c.plain);
    }
}

// Blocks as people post them: marks, words and remarks on any line, the first included, lines between bar
// lines that are no strings, blanks between measures, blocks side by side. Which lines make a block is
// decided for the whole run of lines, so each block sounds as the same block drawn plainly.
TEST(TwTabReader, BlocksAreFoundAsWholeRunsOfLines) {
    // Rows written by hand and rows built by the loops below share this shape, so that all go
    // through the same check at the end. The generated rows build their why from the line and the
    // block, since a failing one has no text of its own in the source to look up.
    struct Case {
        std::string why;
        std::string posted;
        std::string plain;
        int string;  // a string the block must sound on
    };
    // Words, signs and brackets inside the time become as many dashes in the plain drawing:
    // "--[7]" turns into "---7-", the brackets keeping their columns. A blank between two measures
    // becomes a dash and not a bar line, so it takes two ticks. Blocks side by side become two
    // blocks one after the other, parted by an empty line.
    std::vector<Case> cases = {
        {"a technique written out on the first string line",
         Lines({"e|--5--slide--7--|", "B|---------------|", "G|---------------|", "D|---------------|",
                "A|---------------|", "E|--0------------|"}),
         Lines({"e|--5---------7--|", "B|---------------|", "G|---------------|", "D|---------------|",
                "A|---------------|", "E|--0------------|"}),
         0},
        {"a technique written out on the first line of a bare block",
         Lines({"|-12-hammer-on-14--|", "|------------------|", "|------------------|",
                "|------------------|", "|------------------|", "|-----------------0|"}),
         Lines({"|-12-----------14--|", "|------------------|", "|------------------|",
                "|------------------|", "|------------------|", "|-----------------0|"}),
         0},
        {"bracketed frets on the first string line",
         Lines({"e|--[7]---[5]--|", "B|-------------|", "G|-------------|", "D|-------------|",
                "A|-------------|", "E|-------------|"}),
         Lines({"e|---7-----5---|", "B|-------------|", "G|-------------|", "D|-------------|",
                "A|-------------|", "E|-------------|"}),
         0},
        {"frets in parentheses on the first line of a bare block and on another",
         Lines({"|-(0)----|", "|--------|", "|--------|", "|-(2)----|", "|--------|", "|------3-|"}),
         Lines({"|--0-----|", "|--------|", "|--------|", "|--2-----|", "|--------|", "|------3-|"}), 0},
        {"letter marks in the first line of a bare block drawn without opening bars",
         Lines({"--5--L--L--L--|", "--------------|", "--------------|", "--------------|", "--------------|",
                "--------------|"}),
         Lines({"--5-----------|", "--------------|", "--------------|", "--------------|", "--------------|",
                "--------------|"}),
         0},
        {"a brace after a fret on the first string line",
         Lines({"e|--3-}--|", "B|-------|", "G|-------|", "D|-------|", "A|-------|", "E|-------|"}),
         Lines({"e|--3----|", "B|-------|", "G|-------|", "D|-------|", "A|-------|", "E|-------|"}), 0},
        {"a sign before each fret on the first line and on another",
         Lines({"e|-!5-!5-|", "B|-------|", "G|-!7-!7-|", "D|-------|", "A|-------|", "E|-------|"}),
         Lines({"e|--5--5-|", "B|-------|", "G|--7--7-|", "D|-------|", "A|-------|", "E|-------|"}), 2},
        {"a remark straight after the closing bar of a bare block's first line",
         Lines({"---7-5---|(1st string)", "---------|", "---------|", "---------|", "---------|",
                "--0------|"}),
         Lines({"---7-5---|", "---------|", "---------|", "---------|", "---------|", "--0------|"}), 0},
        {"a blank between two measures on every line of a bare block",
         Lines({"|---0---| |---3---|", "|---1---| |---0---|", "|---0---| |---0---|", "|---2---| |---0---|",
                "|---3---| |---2---|", "|-------| |---3---|"}),
         Lines({"|---0---|-|---3---|", "|---1---|-|---0---|", "|---0---|-|---0---|", "|---2---|-|---0---|",
                "|---3---|-|---2---|", "|-------|-|---3---|"}),
         0},
        {"a blank between two measures on every line of a bare block without bar lines",
         Lines({"---0--- ---3---", "---1--- ---0---", "---0--- ---0---", "---2--- ---0---", "---3--- ---2---",
                "------- ---3---"}),
         Lines({"---0-------3---", "---1-------0---", "---0-------0---", "---2-------0---", "---3-------2---",
                "-----------3---"}),
         0},
        {"a repeat mark right above a bare block",
         Lines({"|---- x3 ---|", "|---0---3---|", "|---1---0---|", "|---0---0---|", "|---2---0---|",
                "|---3---2---|", "|-------3---|"}),
         Lines({"|---0---3---|", "|---1---0---|", "|---0---0---|", "|---2---0---|", "|---3---2---|",
                "|-------3---|"}),
         0},
        {"two blocks side by side, read left then right",
         Lines({"e|--0--3--|   e|--5--7--|", "B|--1--0--|   B|--------|", "G|--0--0--|   G|--------|",
                "D|--2--0--|   D|--------|", "A|--3--2--|   A|--------|", "E|-----3--|   E|--0-----|"}),
         Lines({"e|--0--3--|", "B|--1--0--|", "G|--0--0--|", "D|--2--0--|", "A|--3--2--|", "E|-----3--|", "",
                "e|--5--7--|", "B|--------|", "G|--------|", "D|--------|", "A|--------|", "E|--0-----|"}),
         0},
        {"four-character columns under a tempo, a count after the first string's time",
         Lines({"q=90", "E-5m^-7--    x2", "B-----3--", "G--------", "D--------", "A--------", "E--------"}),
         Lines({"q=90", "E-5m^-7--", "B-----3--", "G--------", "D--------", "A--------", "E--------"}), 0},
        {"four-character columns under a tuning, a remark after the first string's bar line",
         Lines({"Tuning=E2,A2,D3,G3,B3,E4", "E-5---7--| let ring", "B-----3--|", "G--------|", "D--------|",
                "A--------|", "E--------|"}),
         Lines({"Tuning=E2,A2,D3,G3,B3,E4", "E-5---7--|", "B-----3--|", "G--------|", "D--------|",
                "A--------|", "E--------|"}),
         0},
    };
    // Counts and remarks after a string's time, on the first string and on another, in blocks named or bare,
    // closed by bar lines or not. Straight after the time only where a bar line closes it: after a dash,
    // "(x3)" would hold a bracketed fret.
    const struct {
        // Says whether the lines end in a bar line, which decides if a remark may follow with no
        // blank between. The four chords are the same music, named or bare, closed or open.
        bool closed;
        std::array<std::string, 6> lines;
    } chords[] = {
        {true, {"e|--0--3--|", "B|--1--0--|", "G|--0--0--|", "D|--2--0--|", "A|--3--2--|", "E|-----3--|"}},
        {true, {"|--0--3--|", "|--1--0--|", "|--0--0--|", "|--2--0--|", "|--3--2--|", "|-----3--|"}},
        {false, {"e|--0--3--", "B|--1--0--", "G|--0--0--", "D|--2--0--", "A|--3--2--", "E|-----3--"}},
        {false, {"--0--3--", "--1--0--", "--0--0--", "--2--0--", "--3--2--", "-----3--"}},
    };
    const char* const remarks[] = {" repeat 3 times", " x 2",     " x4.",          " *4",
                                   " 3 times",        " 2 times", " repeat twice", " let ring",
                                   " (bass string)",  " (x3)",    "(x3)",          "(1st string)"};
    for (const auto& block : chords) {
        for (const std::string remark : remarks) {
            // Leaves out "(x3)" and "(1st string)" for the open blocks. With twelve remarks and
            // two strings that makes 48 rows for the two closed blocks and 40 for the two open
            // ones.
            if (remark[0] != ' ' && !block.closed) {
                continue;
            }
            // The first line and one well inside the block: the remark must be cut off whether or
            // not it stands on the line the block begins with. Both strings hold notes in all four
            // chords, which the last member of the row requires.
            for (const size_t string : {size_t{0}, size_t{4}}) {
                std::string posted;
                std::string plain;
                for (size_t s = 0; s < block.lines.size(); ++s) {
                    posted += block.lines[s] + (s == string ? remark : "") + "\n";
                    plain += block.lines[s] + "\n";
                }
                cases.push_back({"\"" + remark + "\" after string " + std::to_string(string) + " of " +
                                     block.lines[string],
                                 posted, plain, static_cast<int>(string)});
            }
        }
    }
    // Lines between bar lines that draw no time, right under a block or between two stacked blocks, of a bass
    // and of a guitar, named or bare; their bar lines stand where the block's do.
    const struct {
        // One letter for each line, or empty for a bare block. The string to check is counted
        // among six, so a bass's four lines are strings 2 to 5 and its third line, the one with
        // the open note, is string 4.
        const char* names;
        std::vector<std::string> lines;
        int string;
    } blocks[] = {
        {"GDAE", {"|-----5-------|", "|-------------|", "|-0-----------|", "|---------3---|"}, 4},
        {"", {"|-----5-------|", "|-------------|", "|-0-----------|", "|---------3---|"}, 4},
        {"eBGDAE",
         {"|-0---3---2-0-|", "|-------------|", "|-------------|", "|-------------|", "|-------------|",
          "|-3-----------|"},
         0},
        {"",
         {"|-0---3---2-0-|", "|-------------|", "|-------------|", "|-------------|", "|-------------|",
          "|-3-----------|"},
         0},
    };
    const char* const between[] = {"| q   q   e e |", "| 1 & 2 & 3 & |", "|             |",
                                   "Am | F | C | G |"};
    for (const auto& block : blocks) {
        std::string drawn;
        for (size_t s = 0; s < block.lines.size(); ++s) {
            // The names are indexed by line only when there are any, as an empty text has no
            // letter to take. A names text shorter than its lines would read past its end.
            drawn += (*block.names ? std::string(1, block.names[s]) : "") + block.lines[s] + "\n";
        }
        for (const std::string line : between) {
            // Under named lines, a blank in the names' column puts the line's bar lines under theirs.
            const std::string under = (*block.names && line[0] == '|' ? " " : "") + line + "\n";
            const std::string why = "\"" + line + "\" under a block of " +
                                    std::to_string(block.lines.size()) + " lines" +
                                    (*block.names ? " named " + std::string(block.names) : " bare");
            // Under the block the line must add nothing, neither a string nor time, so the plain
            // side is the block alone.
            cases.push_back({why, drawn + under, drawn, block.string});
            // Between two stacked blocks the line must part them just as the empty line does in
            // the plain drawing, so the second block begins again at the first string, right where
            // the first one ends. With the row above, each of the four lines is tried in both
            // places on all four blocks, which makes 32 rows.
            cases.push_back(
                {why + ", above another", drawn + under + drawn, drawn + "\n" + drawn, block.string});
        }
    }
    for (const auto& c : cases) {
        ExpectSoundsAsDrawnPlainly(c.why, c.posted, c.plain, c.string);
    }
}

// Lines drawn like strings above, inside and beside blocks, strings named in other forms and blocks stacked
// without a line between: each tab sounds as the same music drawn plainly.
TEST(TwTabReader, WhatStandsAroundABlockDecidesWhichLinesAreStrings) {
    // Both guitar blocks hold a note on their lowest string. If a mark above one were taken for
    // its first string, the real strings would move down by one and that lowest line would be left
    // over, so the events would differ.
    const std::string bare = Lines({"|---0---|---3---|", "|---1---|---0---|", "|---0---|---0---|",
                                    "|---2---|---0---|", "|---3---|---2---|", "|-------|---3---|"});
    const std::string named =
        Lines({"e|--2-----|", "B|--3-----|", "G|--2-----|", "D|--0-----|", "A|--------|", "E|------0-|"});
    const std::string bass = Lines({"G|--0-----|", "D|--2-----|", "A|--3-----|", "E|------0-|"});
    const std::string bassBare = Lines({"|--0-----|", "|--2-----|", "|--3-----|", "|------0-|"});
    // The diagram inside the frame looks like six named strings with an open note each. It belongs
    // to the text box and must strike nothing, since the row using it wants the events of the bare
    // block alone.
    const std::string box =
        Lines({"+-----------------------------------------+", "| Arranged by A. Person        D|-0---- |",
               "| 12 Long Road, Springfield 84 A|-0---- |", "| Tel. 555-0184                D|-0---- |",
               "|                              G|-0---- |", "| Tuning:                      B|-0---- |",
               "|                              D|-0---- |", "+-----------------------------------------+"});
    // A mark above a block is dropped without moving the strings, so the posted and plain sides
    // share the same block. Words written inside the strings do take time: the remark down the
    // middle becomes sixteen dashes on each line. Names with octaves, as "E4", and numbers with a
    // bracket, as "1)", must give the same strings as plain letters.
    const struct {
        const char* why;
        std::string posted;
        std::string plain;
        int string;  // a string the plain music sounds on
    } cases[] = {
        {"stems and a tuplet mark right above a bare block", "  |  |  |-3-|  |  |  |-|\n" + bare, bare, 5},
        {"a lone chord letter D above a named block", "  D\n" + named, named, 5},
        {"a lone chord letter C above a named block", "  C\n" + named, named, 5},
        {"a lone chord letter E above a named block", "  E\n" + named, named, 5},
        {"a remark written down the middle of a block",
         Lines({"e|--0--3--||  back to the   |--5--7--|", "B|--1--0--||  start, then   |--------|",
                "G|--0--0--||  play the      |--------|", "D|--2--0--||  ending below  |--------|",
                "A|--3--2--||  and hold it   |--------|", "E|-----3--||  to the end    |--0-----|"}),
         Lines({"e|--0--3--||----------------|--5--7--|", "B|--1--0--||----------------|--------|",
                "G|--0--0--||----------------|--------|", "D|--2--0--||----------------|--------|",
                "A|--3--2--||----------------|--------|", "E|-----3--||----------------|--0-----|"}),
         0},
        {"a trill word beside held notes",
         Lines({"e|------------|", "B|-1=trill=====|", "G|------------|", "D|------------|",
                "A|------------|", "E|-0----------|"}),
         Lines({"e|------------|", "B|-1===========|", "G|------------|", "D|------------|",
                "A|------------|", "E|-0----------|"}),
         1},
        {"a palm-mute line above a bare block", "|PM-----|-------|\n" + bare, bare, 5},
        {"a palm-mute line drawn with stops above a bare block", "|P.M.---|-------|\n" + bare, bare, 5},
        {"a let-ring line above a bare block", "|L.R.-----------|\n" + bare, bare, 5},
        {"a vibrato line above a bare block", "|-------|-~~~~~~|\n" + bare, bare, 5},
        {"a volta above a bare block", "|1.------|\n" + bare, bare, 5},
        {"a dashed separator above a bare block", "-----------------\n" + bare, bare, 5},
        {"strings named with their octaves",
         Lines({"E4|--2-----|", "B3|--3-----|", "G3|--2-----|", "D3|--0-----|", "A2|--------|",
                "E2|------0-|"}),
         named, 5},
        {"strings numbered with a bracket",
         Lines({"1)--2-----|", "2)--3-----|", "3)--2-----|", "4)--0-----|", "5)--------|", "6)------0-|"}),
         named, 5},
        {"two named bass blocks stacked", bass + bass, bass + "\n" + bass, 5},
        {"two bare bass blocks stacked", bassBare + bassBare, bassBare + "\n" + bassBare, 5},
        {"a named bass block stacked under a guitar's", named + bass, named + "\n" + bass, 5},
        {"a text box beside a small tuning diagram", box + "\n" + bare, bare, 5},
        {"a block framed in a box, a word beside its first string",
         Lines({"+--------------------+", "| Intro  e|--2-----| |", "|        B|--3-----| |",
                "|        G|--2-----| |", "|        D|--0-----| |", "|        A|--------| |",
                "|        E|------0-| |", "+--------------------+"}),
         named, 5},
    };
    for (const auto& c : cases) {
        ExpectSoundsAsDrawnPlainly(c.why, c.posted, c.plain, c.string);
    }
}

// A line inside a run of bare lines that is no string, a palm-mute line or a separator between blocks stacked
// without a blank line, is set aside wherever it stands; a bass's blocks are known as such after it is.
TEST(TwTabReader, LinesThatAreNoStringsAreSetAsideAnywhereInARun) {
    // The separators tried between these blocks are exactly as wide as their lines, 17 characters
    // for the guitar and 10 for the bass, so width alone cannot tell them from strings.
    const std::string guitar = Lines({"|---0---|---3---|", "|---1---|---0---|", "|---0---|---0---|",
                                      "|---2---|---0---|", "|---3---|---2---|", "|-------|---3---|"});
    const std::string bass = Lines({"|--0-----|", "|--2-----|", "|--3-----|", "|------0-|"});
    const struct {
        const char* name;
        // A reference, not a copy: the two texts above must outlive the table, as they do inside
        // this test.
        const std::string& block;
        std::vector<const char*> separators;
    } blocks[] = {
        {"guitar",
         guitar,
         {"-----------------", "|===============|", "|PM-----|-------|", "|P.M.---|-------|"}},
        {"bass", bass, {"----------", "|========|", "|PM------|", "|P.M.----|"}},
    };
    struct Case {
        std::string why;
        std::string posted;
        std::string plain;
    };
    std::vector<Case> cases = {
        {"a palm-mute line above two bare bass blocks stacked", "|PM------|\n" + bass + bass,
         bass + "\n" + bass},
        {"a palm-mute line drawn with stops above two bare bass blocks stacked", "|P.M.----|\n" + bass + bass,
         bass + "\n" + bass},
    };
    // A separator kept by mistake would make 13 lines of two guitar blocks or 9 of two bass
    // blocks, and would shift the strings of the second by one. The plain side has an empty line
    // in the separator's place, so the mark must part the blocks and do nothing more.
    for (const auto& block : blocks) {
        for (const char* separator : block.separators) {
            const std::string why =
                std::string("\"") + separator + "\" between two stacked " + block.name + " blocks";
            cases.push_back(
                {why, block.block + separator + "\n" + block.block, block.block + "\n" + block.block});
        }
    }
    // String 5 holds fret 3 in the guitar block and an open note in the bass block, so every row
    // can ask for the same one.
    for (const auto& c : cases) {
        ExpectSoundsAsDrawnPlainly(c.why, c.posted, c.plain, 5);
    }
}

// A tab whose runs of strings hold no whole blocks of a bass is a guitar's, so a riff on named strings in a
// tab without whole blocks sounds on the strings its names say.
TEST(TwTabReader, ARiffWithoutBlocksSoundsOnTheStringsItsNamesSay) {
    // The events show both string and pitch. A is string 4, so its frets give 45 + 5 = 50 at tick
    // 4 and 45 + 7 = 52 at 10, the heading above having taken no time. With two lines, G and D
    // land on strings 2 and 3: the open G is 55 and D with fret 2 is 52. The word after the empty
    // line adds nothing.
    const struct {
        const char* why;
        const char* text;
        const char* events;
    } cases[] = {
        {"one string", "Riff:\nA|--5--7--|\n\nthen\n", "4:4=50 10:4=52 16:"},
        {"two strings", "G|--0--|\nD|--2--|\n\nthen\n", "4:2=55,3=52 10:"},
    };
    for (const auto& c : cases) {
        ExpectReadWhole(c.why, c.text, c.events);
    }
}

// Two bass blocks stacked without a blank line, named or not, one of whose strings holds no note or is drawn
// otherwise than the rest: every one of the eight lines is a string, so the tab is a bass's and the lines
// part into two blocks of four, as the same blocks drawn apart do.
TEST(TwTabReader, StackedBassBlocksKeepEveryStringWhateverItHolds) {
    // Each shape has a string that differs from its neighbours in a way that could cost it its
    // place: no sounding note, no closing bar line, blanks or another width. Losing one line from
    // each block would leave six, a guitar's count, in place of eight. The E string holds fret 3
    // in all five shapes, which the check at the end asks for.
    const struct {
        const char* why;
        std::array<const char*, 4> times;  // the G, D, A and E strings'; drawn plainly, a rest is dashes
    } blocks[] = {
        {"an empty string drawn with repeat dots",
         {"||*-----0--*||", "||*--------*||", "||*--2-----*||", "||*-3------*||"}},
        {"a string of muted notes only", {"|--------|", "|--x-x---|", "|--5---5-|", "|-3------|"}},
        {"an empty string missing its closing bar line",
         {"|---------", "|--0-----|", "|-----2--|", "|-3------|"}},
        {"a rest typed as blanks inside a string's time",
         {"|--------------|", "|--5--    --7--|", "|--------------|", "|-3------------|"}},
        {"a string two columns longer for its two-digit frets",
         {"|----------|", "|--10--12----|", "|----------|", "|-3--------|"}},
    };
    static const char* const kNames[] = {"G", "D", "A", "E"};
    for (const auto& block : blocks) {
        for (const bool named : {false, true}) {
            std::string posted;
            for (size_t s = 0; s < 4; ++s) {
                posted += std::string(named ? kNames[s] : "") + block.times[s] + "\n";
            }
            std::string plain = posted;
            // This changes nothing in the names or line ends, as neither holds a blank. Only the
            // row with the typed rest has any; for the others the plain side differs just by the
            // empty line between its two blocks.
            std::replace(plain.begin(), plain.end(), ' ', '-');
            const std::string why = std::string(block.why) + (named ? ", strings named" : ", strings bare");
            ExpectSoundsAsDrawnPlainly(why, posted + posted, plain + "\n" + plain, 5);
        }
    }
}

// Whether a tab is a bass's is decided before any line of its runs is set aside, from the runs' strings'
// names and how many strings each run holds; then each run loses its least string-like lines down to whole
// blocks.
TEST(TwTabReader, TheBassIsDecidedBeforeARunLosesItsLeastStringLikeLines) {
    // Five strings, G, D, A, E and a low B, so two such blocks stacked are ten lines, a multiple
    // of neither four nor six, that must part into five and five.
    const std::string fiveString = Lines(
        {"G||*--------*||", "D||*--------*||", "A||*--3-----*||", "E||*-----5--*||", "B||*-3------*||"});
    const std::string bassBare = Lines({"|--0-----|", "|--2-----|", "|--3-----|", "|------0-|"});
    const std::string bassLong =
        Lines({"|-5-5-5-----------|", "|-----------------|", "|-----------3-----|", "|-3---------------|"});
    const std::string bassVerse = Lines({"G|--------|", "D|--2-----|", "A|-----3--|", "E|-0------|"});
    const std::string guitar = Lines({"|---0---|---3---|", "|---1---|---0---|", "|---0---|---0---|",
                                      "|---2---|---0---|", "|---3---|---2---|", "|-------|---3---|"});
    // In each of the next five blocks one true string is drawn unlike the rest: a top line of "="
    // only, a top line without the middle bar line, a string with only an "x", an empty string
    // with repeat dots, and a top line a few columns short. With a mark line beside the block, the
    // mark must go and that string stay, or the notes would end up on other strings.
    const std::string heldOver = Lines({"|=================|", "|-----------------|", "|---------0-------|",
                                        "|-----------------|", "|-----------------|", "|-0---------------|"});
    const std::string emptyTop = Lines({"|----------------|", "|-----------------|", "|--------|---0----|",
                                        "|--2-----|--------|", "|--3-----|--------|", "|--------|---0----|"});
    const std::string slashChord =
        Lines({"|--0-----|--------|", "|--1-----|--------|", "|--0-----|--------|", "|--2-----|--------|",
               "|--x-----|--------|", "|--3-----|--------|"});
    const std::string dotted = Lines({"||*--0-----*||", "||*--1-----*||", "||*--0-----*||", "||*--2-----*||",
                                      "||*--3-----*||", "||*--------*||"});
    const std::string shortTop = Lines({"|------------|", "|--1-----0--------|", "|--0-----0--------|",
                                        "|--2-----1--------|", "|--3-----2--------|", "|--------2--------|"});
    // The row with the dotted block asks for string 4 because its lowest string is empty; the
    // others have a note on string 5. In the row with the bass verse, twelve named lines stacked
    // must part into three fours, and the eight bare ones before them into two.
    const struct {
        const char* why;
        std::string posted;
        std::string plain;
        int string;  // a string the plain music sounds on
    } cases[] = {
        {"a five-string bass named and stacked, an empty string with repeat dots", fiveString + fiveString,
         fiveString + "\n" + fiveString, 5},
        {"a bare stacked bass intro, then a named verse of three stacked blocks",
         bassBare + bassBare + "\n" + bassVerse + bassVerse + bassVerse,
         bassBare + "\n" + bassBare + "\n" + bassVerse + "\n" + bassVerse + "\n" + bassVerse, 5},
        {"a top string holding a note with \"=\" all along, a palm-mute line under the block",
         guitar + "\n" + heldOver + "|P.M.-------------|\n", guitar + "\n" + heldOver, 5},
        {"empty top strings without the middle bar line, a palm-mute line under the block",
         emptyTop + "|P.M.----|--------|\n", emptyTop, 5},
        {"a let-ring line between stacked blocks, one string of muted notes only",
         slashChord + "let ring - - - - -\n" + slashChord, slashChord + "\n" + slashChord, 5},
        {"an empty string with repeat dots above a palm-mute line between stacked blocks",
         dotted + "|P.M.--------|\n" + dotted, dotted + "\n" + dotted, 4},
        {"an empty top string a few columns shorter, a palm-mute line under the block",
         shortTop + "|P.M.-------------|\n", shortTop, 5},
        {"a tuplet's bracket right above a bass block", "|--3--|\n" + bassLong + "\n" + bassLong,
         bassLong + "\n" + bassLong, 5},
    };
    for (const auto& c : cases) {
        ExpectSoundsAsDrawnPlainly(c.why, c.posted, c.plain, c.string);
    }
}

// Eight bare lines stacked part as two blocks of a bass's four strings in a bass's tab, and as a guitar's six
// and two left over otherwise. Whether the tab is a bass's is decided by what its runs say: a run's strings
// named as a bass's or as a guitar's from the first, or how many strings it holds (a multiple of four and not
// of six, or the other way round; twelve says nothing); it is a bass's when something says so and nothing
// says it is a guitar's.
TEST(TwTabReader, ATabIsABasssWhenSomethingSaysSoAndNothingSaysAGuitars) {
    // Eight lines with one note each, so the two ways of parting them give different strings and
    // ticks. Split four and four, the fifth line is string 2 of a second block; split six and two,
    // it is string 4 of the first.
    const std::vector<std::string> probe = {"|--0-----|", "|--2-----|", "|--3-----|", "|------0-|",
                                            "|---5----|", "|-----3--|", "|--2-----|", "|-0------|"};
    const auto drawn = [&](size_t from, size_t to) {
        std::string text;
        for (size_t line = from; line < to; ++line) {
            text += probe[line] + "\n";
        }
        return text;
    };
    const std::string asBass = drawn(0, 4) + "\n" + drawn(4, 8);
    const std::string asGuitar = drawn(0, 6) + "\n" + drawn(6, 8);
    // If the two drawings sounded alike, a wrong choice of instrument would go unnoticed in all
    // the rows below.
    ASSERT_NE(Events(Import(asBass)), Events(Import(asGuitar)));
    const std::string six = Lines({"|--0--|", "|--1--|", "|--0--|", "|--2--|", "|--3--|", "|-----|"});
    const std::string lowDown =
        Lines({"Eb|--0--|", "Bb|--1--|", "Gb|--0--|", "Db|--2--|", "Ab|--3--|", "Eb|-----|"});
    const std::string dadgad =
        Lines({"D|--0--|", "A|--0--|", "G|--0--|", "D|--2--|", "A|--0--|", "D|-----|"});
    // The text after the probe is the evidence under test. With nothing there the probe decides
    // for itself: 8 is a multiple of four and not of six, so it is a bass's. Six bare strings, or
    // strings named e, B, G and D, speak for a guitar and win over that count. Names in flats, or
    // a lowest string a tone down, still leave a bass a bass.
    const struct {
        const char* why;
        std::string after;  // what stands after the probe, a blank line before it
        bool bass;
    } cases[] = {
        {"nothing", "", true},
        {"six bare strings", six, false},
        {"a palm-mute line and four bare strings", "|PM------|\n" + drawn(0, 4), true},
        {"strings named as a guitar's", "e|-0-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\n", false},
        {"a guitar's top four strings named", "e|-3-|\nB|-0-|\nG|-0-|\nD|-0-|\n", false},
        {"a bass's strings named", "G|-3-|\nD|-0-|\nA|-0-|\nE|-0-|\n", true},
        {"a five-string bass's strings named", "G|-3-|\nD|-0-|\nA|-0-|\nE|-0-|\nB|-0-|\n", true},
        {"a guitar's lowest five strings named, a third between G and B",
         "B|-3-|\nG|-0-|\nD|-0-|\nA|-0-|\nE|-0-|\n", false},
        {"stacked blocks named as a guitar's tuned down a half step, then four strings",
         lowDown + lowDown + "\n" + drawn(0, 4), false},
        {"stacked blocks named in DADGAD, then four strings", dadgad + dadgad + "\n" + drawn(0, 4), false},
        {"a guitar's top four strings named in DADGAD", "D|-3-|\nA|-0-|\nG|-0-|\nD|-0-|\n", false},
        {"a bass's strings named in flats", "Gb|-3-|\nDb|-0-|\nAb|-0-|\nEb|-0-|\n", true},
        {"a bass's strings named, the lowest a tone down", "G|-3-|\nD|-0-|\nA|-0-|\nD|-0-|\n", true},
    };
    for (const auto& c : cases) {
        // An empty line goes before the evidence to keep it from joining the probe's run of lines,
        // and is left out when there is no evidence.
        const std::string after = c.after.empty() ? "" : "\n" + c.after;
        // The same evidence follows the expected drawing, so both sides sound it and the only
        // thing left to differ is how the eight lines part.
        EXPECT_EQ(Events(Import(drawn(0, 8) + after)), Events(Import((c.bass ? asBass : asGuitar) + after)))
            << c.why;
    }
    // Twelve stacked bare strings say nothing; in a bass's tab they part as three blocks of a bass's strings.
    const std::string twelve = six + six;
    // The length of four lines with their line ends. Every line of six has 7 characters, so this
    // is 4 * 7 + 4 = 32, and the twelve lines are cut at 32 and 64 into three blocks. A line of
    // another width in six would put the cuts in the wrong places.
    const size_t four = 4 * six.find('\n') + 4;
    EXPECT_EQ(Events(Import(drawn(0, 8) + "\n" + twelve)),
              Events(Import(asBass + "\n" + twelve.substr(0, four) + "\n" + twelve.substr(four, four) + "\n" +
                            twelve.substr(2 * four))));
}

// Lines drawn across a block that are no strings: a barre or position line without the strings' bar lines, a
// bracket with bar lines where they have none, a count of beats, a chord's name held by dashes over named
// strings. Each goes, and the block sounds as drawn plainly, not shifted a string down.
TEST(TwTabReader, MarksDrawnAcrossABlockAreNoStrings) {
    // Each of the blocks below already has all its six or four strings, so a mark kept as a string
    // would leave one line too many and push the notes onto other strings. The wide block goes
    // with brackets whose own bar lines fall where it has none, and the two named ones with chord
    // letters that could pass for string names.
    const std::string block = Lines({"|-------5-----|-------5-----|", "|-----5---5---|-----6---6---|",
                                     "|---5-------5-|---7-------7-|", "|-------------|-------------|",
                                     "|-------------|-5-----------|", "|-5-----------|-------------|"});
    const std::string wide =
        Lines({"|------------------------------0---|-------------------------------0---|",
               "|---------0----------------0-------|----------0----------------0-------|",
               "|-----0-------0--------0-----------|------0-------0--------0-----------|",
               "|------------------2---------------|-------------------2---------------|",
               "|----------------------------------|--3--------------------------------|",
               "|-0--------------------------------|-----------------------------------|"});
    const std::string named = Lines({"e|-------0-------|", "B|-----1---1-----|", "G|---0-------0---|",
                                     "D|-2-----------2-|", "A|---------------|", "E|---------------|"});
    const std::string bass =
        Lines({"G|-------0-------|", "D|-----2---2-----|", "A|---3-------3---|", "E|-0-----------0-|"});
    const struct {
        // No string is asked for, so besides the comparison the check wants just some note in the
        // plain drawing. Each mark resembles a string in its own way: "G---" starts like the G
        // string, "A7---" like an A string with fret 7, and the count "|-1-&-2-" has digits,
        // dashes and bar lines like a bare string.
        const char* why;
        std::string posted;
        std::string plain;
    } cases[] = {
        {"a barre line with its fret", "7 C5------------------------\\\n" + block, block},
        {"a position in Roman numerals", " IV--------------------------\n" + block, block},
        {"a bar's number glued to a barre with words", "50VI-1&2-----  V------strings-1-2&3\n" + block,
         block},
        {"a bar's number set apart from a barre", "81    C1---------------------\n" + block, block},
        {"a tuplet's brackets with bar lines",
         " |------4-------| |------4-------|   |------4-------| |------4-------|\n" + wide, wide},
        {"a count of beats with \"&\" between stacked blocks",
         block + "|-1-&-2-&-3-&-|-1-&-2-&-3-&-|\n" + block, block + "\n" + block},
        {"a count of beats with \"+\" under a block", block + "|-1-+-2-+-3-+-|-1-+-2-+-3-+-|\n", block},
        {"a chord held by dashes over named strings", "G----------------\n" + named, named},
        {"a chord with a number held by dashes over a bass's named strings", "A7---------------\n" + bass,
         bass},
    };
    for (const auto& c : cases) {
        ExpectSoundsAsDrawnPlainly(c.why, c.posted, c.plain);
    }
}

// A guitar's tab is known by the strongest evidence: six names, names with a step that is no fourth, or
// groups of six strings between the marks that part stacked blocks, whatever marks stand in its strings.
TEST(TwTabReader, AGuitarsTabIsKnownWhateverMarksItsStringsHold) {
    const std::string stacked =
        Lines({"|Am------|C-------|", "|P.M.----|--------|", "|---0----|---0----|", "|---1----|---1----|",
               "|---2----|---0----|", "|---2----|---2----|", "|-0------|-3------|", "|--------|--------|"});
    // Cuts off the first two lines, the chord names and the palm-mute mark, leaving the six
    // strings. The first line fills indexes 0 to 18 with its line end at 19, so the search from 20
    // finds the end of the second line. A longer first line would make it stop one line early.
    const std::string pair = stacked.substr(stacked.find('\n', 20) + 1);
    const std::string riff = Lines({"G|---------|", "D|---------|", "A|--0-2-3--|", "E|-3-------|"});
    // The first row also speaks for a bass: its 16 bare lines are a multiple of four and not of
    // six, and the riff is named G, D, A, E. The groups of six between the marks must outweigh
    // both. In the harmonics row the "H" on the B string stands in column 11, where no string has
    // a fret, so it takes no time and the e string's 0 moves from column 12 to 11. Square
    // brackets, unlike bar lines, take a column each.
    const struct {
        const char* why;
        std::string posted;
        std::string plain;
    } cases[] = {
        {"stacked pairs under their chord and palm-mute lines, a riff named as a bass's",
         stacked + stacked + "\n" + riff, pair + "\n" + pair + "\n" + riff},
        {"the letters T, A, B down the margin of named strings",
         Lines({"e---------------------|", "B--T------------------|", "G--A------------------|",
                "D--B--2-2-2-2-5-5-5-5-|", "A-----2-2-2-2-5-5-5-5-|", "E-----0-0-0-0-3-3-3-3-|"}),
         Lines({"e---------------------|", "B---------------------|", "G---------------------|",
                "D-----2-2-2-2-5-5-5-5-|", "A-----2-2-2-2-5-5-5-5-|", "E-----0-0-0-0-3-3-3-3-|"})},
        {"bends written with a capital B on two strings",
         Lines({"e|-----------------|", "B|-----------------|", "G|----5--7B9r7--5--|",
                "D|-7-----------5B7-|", "A|-----------------|", "E|-----------------|"}),
         Lines({"e|-----------------|", "B|-----------------|", "G|----5--7b9r7--5--|",
                "D|-7-----------5b7-|", "A|-----------------|", "E|-----------------|"})},
        {"harmonics marked on two strings",
         Lines({"e|------------0--|", "B|-------5(A.H.)-|", "G|---4(A.H.)-----|", "D|-2-------------|",
                "A|---------------|", "E|0--------------|"}),
         // The "H" of the first mark takes no time, as a hammer-on's does, in a column holding no fret.
         Lines({"e|-----------0--|", "B|-------5------|", "G|---4----------|", "D|-2------------|",
                "A|--------------|", "E|0-------------|"})},
        {"empty strings drawn with square brackets",
         Lines({"[-------------5--][-------------5--]", "[-7-7-------7----][-5-5-------5----]",
                "[-7-7-----7------][-6-6-----6------]", "[-------7--------][-------7--------]",
                "[----------------][----------------]", "[----------------][----------------]"}),
         Lines({"--------------5-----------------5---", "--7-7-------7-------5-5-------5-----",
                "--7-7-----7---------6-6-----6-------", "--------7-----------------7---------",
                "------------------------------------", "------------------------------------"})},
    };
    for (const auto& c : cases) {
        ExpectSoundsAsDrawnPlainly(c.why, c.posted, c.plain);
    }
}

// Blocks part by the tab's instrument and the named block before them, and a bass's few named strings sound
// where their names say.
TEST(TwTabReader, BlocksPartAsTheirTabsInstrumentAndNamesSay) {
    const std::string bass = Lines({"|--------|", "|--2-----|", "|-----3--|", "|-0------|"});
    const std::string bassNamed = Lines({"G|--------|", "D|--2-----|", "A|-----3--|", "E|-0------|"});
    const std::string top = Lines({"e|--3--|", "B|--0--|", "G|--0--|", "D|--0--|"});
    const std::string six = Lines({"|--0--|", "|--1--|", "|--0--|", "|--2--|", "|--3--|", "|--0--|"});
    // The same music as the bare block above; the names on the plain side say which strings the
    // bare lines must fall on.
    const std::string sixNamed =
        Lines({"e|--0--|", "B|--1--|", "G|--0--|", "D|--2--|", "A|--3--|", "E|--0--|"});
    // After four named top strings, six bare lines must still be one whole guitar block and not
    // four strings with two left over. The two-line fill on A and E gets empty G and D strings in
    // its plain drawing, so it must land on strings 4 and 5. Two bass blocks, each with a mark
    // above and below, are twelve lines, a count that fits both instruments.
    const struct {
        const char* why;
        std::string posted;
        std::string plain;
    } cases[] = {
        {"a bare six-line block after a named block of the top four strings", top + "\n" + six,
         top + "\n" + sixNamed},
        {"two stacked bass blocks, each with a palm-mute line above and a vibrato line below",
         "|P.M.----|\n" + bass + "|----~~~~|\n|P.M.----|\n" + bass + "|----~~~~|\n", bass + "\n" + bass},
        {"a bass's fill on its two lowest strings", bassNamed + "\nA|--3--5--|\nE|-3------|\n\n" + bassNamed,
         bassNamed + "\nG|---------|\nD|---------|\nA|--3--5--|\nE|-3------|\n\n" + bassNamed},
    };
    for (const auto& c : cases) {
        ExpectSoundsAsDrawnPlainly(c.why, c.posted, c.plain, 5);
    }
}

TEST(TwTabReader, FourNamedLinesAreTheStringsTheirNamesSay) {
    const std::string six = "e|-0-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\n\n";
    // The events tell which strings four named lines took: e, B, G, D give 0 to 3, B, G, D, A give
    // 1 to 4, and G, D, A, E give 2 to 5. In the open tuning row D, A, G, D are placed by the
    // tuning of the block above, with the top D at 62. E, A, D, G fit no place and fall to strings
    // 2 to 5, where the open E is 52, the E nearest to 55.
    const struct {
        const char* why;
        std::string text;
        const char* events;
    } cases[] = {
        {"the top four strings as the last block", six + "e|-3-|\nB|-0-|\nG|-0-|\nD|-0-|\n",
         "2:0=64 8:0=67,1=59,2=55,3=50 12:"},
        {"the top four strings before the six", "e|-3-|\nB|-0-|\nG|-0-|\nD|-0-|\n\n" + six,
         "2:0=67,1=59,2=55,3=50 8:0=64 12:"},
        {"the middle four", six + "B|-0-|\nG|-0-|\nD|-0-|\nA|-0-|\n", "2:0=64 8:1=59,2=55,3=50,4=45 12:"},
        {"the lowest four, as before", six + "G|-0-|\nD|-0-|\nA|-0-|\nE|-0-|\n",
         "2:0=64 8:2=55,3=50,4=45,5=40 12:"},
        {"strings by number", six + "1|-3-|\n2|-0-|\n3|-0-|\n4|-0-|\n", "2:0=64 8:0=67,1=59,2=55,3=50 12:"},
        {"an open tuning's top four, by the tuning in use",
         "D|-0-|\nA|---|\nG|---|\nD|---|\nA|---|\nD|-0-|\n\nD|-0-|\nA|-0-|\nG|-0-|\nD|-0-|\n",
         "2:0=62,5=38 8:0=62,1=57,2=55,3=50 12:"},
        {"names that fit no four strings of the tab stay on the lowest",
         six + "E|-0-|\nA|---|\nD|---|\nG|---|\n", "2:0=64 8:2=52 12:"},
        {"a solo on the top four strings alone, in a file without a six-line block",
         "e|-3-|\nB|-0-|\nG|-0-|\nD|-0-|\n", "2:0=67,1=59,2=55,3=50 6:"},
        {"a file of bass blocks only is a bass's", "G|-3-|\nD|-0-|\nA|-0-|\nE|-0-|\n",
         "2:2=58,3=50,4=45,5=40 6:"},
    };
    for (const auto& c : cases) {
        ExpectReadWhole(c.why, c.text, c.events);
    }
}

TEST(TwTabReader, StringNamesInEveryFormPeopleWrite) {
    // Each form names the strings from the high e down, the lowest tuned to D where the form names notes.
    const struct {
        std::array<const char*, 6> names;
        const char* events;
        int32_t lowest;
    } cases[] = {
        {{"e |", "B |", "G |", "D |", "A |", "D |"}, "6:0=64,5=41 14:", 38},
        {{"e||", "B||", "G||", "D||", "A||", "D||"}, "6:0=64,5=41 14:", 38},
        {{"e:", "B:", "G:", "D:", "A:", "D:"}, "6:0=64,5=41 14:", 38},
        {{"e*", "B*", "G*", "D*", "A*", "D*"}, "6:0=64,5=41 14:", 38},
        {{"e ", "B ", "G ", "D ", "A ", "D "}, "6:0=64,5=41 14:", 38},
        {{"|e|", "|B|", "|G|", "|D|", "|A|", "|D|"}, "6:0=64,5=41 14:", 38},
        {{" e|", " B|", " G|", " D|", " A|", " D|"}, "6:0=64,5=41 14:", 38},
        {{"\te|", "\tB|", "\tG|", "\tD|", "\tA|", "\tD|"}, "6:0=64,5=41 14:", 38},
        {{"1|", "2|", "3|", "4|", "5|", "6|"}, "6:0=64,5=43 14:", 40},
        {{"1 |", "2 |", "3 |", "4 |", "5 |", "6 |"}, "6:0=64,5=43 14:", 40},
    };
    // Each text draws an open note on the first string and fret 3 on the last, both in column 3,
    // tick 6. The seven columns end at 14 in every form, so blanks, tabs and doubled bar lines
    // around the name take no time. The last pitch shows the tuning: 38 + 3 = 41 for a D, and 40 +
    // 3 = 43 for a string that is only numbered.
    for (const auto& c : cases) {
        std::string text = "Intro\n";
        for (size_t s = 0; s < c.names.size(); ++s) {
            const std::string name = c.names[s];
            // A name closed by a bar line draws one; the others draw the dashes at once.
            const bool bar = name.back() == '|';
            const char* time = s == 0 ? "---0---" : s == 5 ? "---3---" : "-------";
            text += name + time + (bar ? "|" : "") + "\n";
        }
        const Imported imported = Import(text);
        EXPECT_TRUE(imported.complete) << text;
        EXPECT_EQ(Events(imported), c.events) << text;
        EXPECT_EQ(imported.Section().tuning[5], c.lowest) << text;
        EXPECT_EQ(imported.skipped, 0) << text;
    }
}

TEST(TwTabReader, OnlyAQWithANumberIsATempo) {
    // Here "2:" is the sign of the four-character form: after the name, "|-0-" is one group of 2
    // ticks whose units place holds a dash, so nothing is struck, and the last "|" is too short
    // for another. Read column by column, the same line gives 64 at 2 and ends at 6. A lone "q"
    // therefore switches the form and keeps 120, while "q =" without a number changes neither.
    const struct {
        const char* line;
        uint32_t tempo;
        const char* events;  // four-character columns read the block differently
    } cases[] = {
        {"q=96", 96, "2:"},        {"q = 100 bpm", 100, "2:"},
        {"q", 120, "2:"},          {"q  = quarter", 120, "2:0=64 6:"},
        {"q= ", 120, "2:0=64 6:"}, {"q =", 120, "2:0=64 6:"},
    };
    for (const auto& c : cases) {
        const Imported imported =
            Import(std::string(c.line) + "\ne|-0-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\n");
        EXPECT_EQ(imported.song->beatsPerMinute, c.tempo) << c.line;
        EXPECT_EQ(Events(imported), c.events) << c.line;
    }
}

TEST(TwTabReader, BlocksLeftOutAreCountedAndTheSongKeepsTheRest) {
    // Shows what an incomplete read turns into for a file: with notes already read, a block cut by
    // the end gives Success and a count of 1, and only the file with nothing else gives BadFormat.
    // Lines drawn like strings that hold no frets, or only chord names, are not counted, as no
    // notes were lost with them.
    const struct {
        const char* why;
        std::string text;
        long result;
        int skipped;
        const char* events;
    } cases[] = {
        {"a legend drawn like a block at the file's end", FixtureText("legend-at-end.tab"), twerr::Success, 0,
         "2:0=64 6:"},
        {"a block cut short by the file's end", FixtureText("cut-at-end.tab"), twerr::Success, 1,
         "2:0=64 6:"},
        {"four-character columns cut short by the file's end", "q\nE-5------\n\n\n\n\n\nE-7--\nB---\n",
         twerr::Success, 1, "0:0=69 4:"},
        {"chords drawn with dashes between the blocks",
         "A5------D5------\ne|-0-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\n\nA5------D5------\n\n"
         "e|-1-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\n",
         twerr::Success, 0, "2:0=64 8:0=65 12:"},
        {"lines drawn like tablature without frets are no lost block",
         "------------------\nE------ Intro ------\n\ne|-0-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\n",
         twerr::Success, 0, "2:0=64 6:"},
        {"a file of nothing but a cut block", "E-3-\nB---\nG---\n", twerr::BadFormat, 1, "0:"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        // All rows use the same file name; opening it with "w" empties the file first, so nothing
        // of the row before is left.
        const std::string path = dir.filePath("song.tab").toStdString();
        std::FILE* file = std::fopen(path.c_str(), "w");
        std::fputs(c.text.c_str(), file);
        std::fclose(file);
        TwSong song(6);
        TwTabReader reader;
        EXPECT_EQ(reader.ReadFile(song, path), c.result) << c.why;
        EXPECT_EQ(reader.SkippedBlocks(), c.skipped) << c.why;
        // The same reader reads the same file a second time into a new song, so the result must
        // not depend on what the first read left in the reader. Only song is filled in; complete
        // and skipped keep their defaults and are not looked at.
        Imported imported;
        imported.song = std::make_unique<TwSong>(6);
        EXPECT_EQ(reader.ReadFile(*imported.song, path), c.result) << c.why;
        EXPECT_EQ(Events(imported), c.events) << c.why;
    }
}

TEST(TwTabReader, TheSentenceNamesHowManyBlocksWereLeftOut) {
    // With nothing left out there is no sentence, only an empty text. One block and several need
    // their own wording, in the verb as well as the noun.
    EXPECT_EQ(SkippedTabBlocksMessage(0), QString());
    EXPECT_EQ(SkippedTabBlocksMessage(1), "1 block of tablature could not be read and was left out.");
    EXPECT_EQ(SkippedTabBlocksMessage(3), "3 blocks of tablature could not be read and were left out.");
}

TEST(TwTabReader, LineEndsOfEverySystemAndBlocksWithoutGaps) {
    // With CR CR LF the spare carriage return must cost no string and no tick, so the six lines
    // still make one block ending at 6. In the third row eight bare lines after a bass block part
    // into two fours: the open string is 55 at tick 12, and fret 2 in the next block is 57 at 18.
    // In the last row "F#" is one character wider than the other names, so its bar lines stand one
    // place further right and the strings must still line up.
    const struct {
        const char* why;
        std::string text;
        const char* events;
    } cases[] = {
        {"carriage returns alone", "e|-0-|\rB|---|\rG|---|\rD|---|\rA|---|\rE|-3-|\r", "2:0=64,5=43 6:"},
        {"a file converted twice", "e|-0-|\r\r\nB|---|\r\r\nG|---|\r\r\nD|---|\r\r\nA|---|\r\r\nE|-3-|\r\r\n",
         "2:0=64,5=43 6:"},
        {"bare bass blocks one under the other",
         "G|-----|\nD|-----|\nA|-3---|\nE|---0-|\n\n-0-\n---\n---\n---\n-2-\n---\n---\n---\n",
         "2:4=48 6:5=40 12:2=55 18:2=57 22:"},
        {"open D: names of two widths line up, and the names repeated within the block part nothing",
         "D|-0-|\nA|---|\nF#|---|\nD|---|\nA|---|\nD|-0-|\n", "2:0=62,5=38 6:"},
    };
    for (const auto& c : cases) {
        ExpectReadWhole(c.why, c.text, c.events);
    }
}

}  // namespace
