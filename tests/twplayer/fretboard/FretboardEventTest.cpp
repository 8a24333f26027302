/*
 * Checks what the fretboard shows for a single event of a song: finger markers, barres, bends,
 * hammer-ons, slides, the pick stroke and the constellation. Most tests write a few lines of song
 * text, load them through a real engine and hand the resulting events to the fretboard. They then
 * read its markers and strings directly, and a few also render a picture and look for a colour.
 * Time moves only through harness.Tick, so a move stands still until a test ticks it. Song text
 * counts strings from 1 while the fretboard's accessors count from 0, so "string 3" is index 2 in
 * the checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "FretboardTestSupport.h"
#include "engine/fretboard/GuitarString.h"
#include "engine/fretboard/Pick.h"

namespace {

// The tuning line gives the open note of strings 1 to 6, and the fret follows by subtraction: note
// 57 on string 3 is 57 - 55 = fret 2, note 41 on string 6 is 41 - 40 = fret 1. The expected
// FingerPoint arguments rest on this, so changing the tuning shifts them. The file format matters
// for bends, which 1008 songs write as an amount and 1007 songs as two notes.
std::string SongText(const std::string& frames, int fileFormat = 1008) {
    return "title: events\nfile-format: " + std::to_string(fileFormat) +
           "\nticks-per-beat: 4\nsection S\ntuning: 64 59 55 50 45 40\n" + frames;
}

double Distance(IntPoint a, IntPoint b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Gives each test a fresh harness, but tests that loop over cases share one board and call Reset
// between them, so that markers of one case cannot satisfy the next.
class FretboardEvents : public ::testing::Test {
protected:
    FretboardEvents() : harness(GeneratedGuitars::Instance().Guitar("SunburstAcoustic"), 1800, 400) {}

    // Loads the song and shows its events up to and including `last`.
    void Show(const std::string& frames, int last = 0, int fileFormat = 1008) {
        // Replaces and destroys the song of an earlier call, so nothing that points into that song
        // may be kept across two calls.
        song = std::make_unique<LoadedSong>(SongText(frames, fileFormat));
        // The step length belongs to the loaded song, so it is set after the load and before the
        // first event is shown.
        harness.fretboard->SetStepLength(song->Engine().GetStepLength());
        for (int i = 0; i <= last; ++i) {
            harness.fretboard->ShowEvent(song->Event(i));
        }
    }
    // Needs a song loaded before, by Show or by the test itself. It does not tick, and the index
    // may also go back to an earlier event.
    void ShowNext(int index) { harness.fretboard->ShowEvent(song->Event(index)); }
    TwFretboard& board() { return *harness.fretboard; }

    FretboardHarness harness;
    std::unique_ptr<LoadedSong> song;
};

// Notation 1 labels fingers with letters and notation 2 with digits, except finger 9, which is "T"
// in both. Finger 7 has no label, and its marker stays hidden.
TEST_F(FretboardEvents, MarkersStandAtTheirFretLabelledByTheFingerNotation) {
    const struct {
        int finger;
        int notation;
        const char* label;
        bool visible;
    } cases[] = {
        {3, 1, "r", true}, {3, 2, "3", true}, {1, 1, "i", true}, {4, 2, "4", true},
        {9, 1, "T", true}, {9, 2, "T", true}, {7, 1, "", false},
    };
    for (const auto& c : cases) {
        board().Reset();
        AnimationAppearance look = board().GetAppearance();
        look.fingerNotation = c.notation;
        ASSERT_EQ(board().SetAppearance(look), 0);
        // Note 57 on string 3 is fret 2, hence FingerPoint(2, 2) and marker index 2 below.
        Show("frame 0\nstring 3: note 57 velocity 100 duration 4 finger " + std::to_string(c.finger) + "\n");
        const FingerMarker& marker = board().EventMarker(2);
        EXPECT_EQ(marker.IsVisible(), c.visible) << c.finger << " " << c.notation;
        if (c.visible) {
            EXPECT_EQ(marker.Label(), c.label) << c.finger << " " << c.notation;
            EXPECT_EQ(IntPoint(marker.X(), marker.Y()), board().FingerPoint(2, 2));
            EXPECT_TRUE(board().String(2).IsPressed());
        }
    }
}

TEST_F(FretboardEvents, AnAppearanceWithoutFingerNotationIsRefused) {
    AnimationAppearance look = board().GetAppearance();
    look.fingerNotation = 0;
    look.markerFill = RgbColour{1, 2, 3};
    EXPECT_EQ(board().SetAppearance(look), 50);
    // The refusal covers the whole appearance: the marker fill, set together with the bad
    // notation, must not have been taken over either.
    EXPECT_EQ(board().GetAppearance(), AnimationAppearance());
    look.fingerNotation = 2;
    EXPECT_EQ(board().SetAppearance(look), 0);
    EXPECT_EQ(board().GetAppearance(), look);
}

// Each line spoils a playable note in one way. The last asks for fret 90 - 55 = 35. Both the
// marker and the pressed state are checked, since hiding the marker alone would leave the string
// pressed down.
TEST_F(FretboardEvents, HiddenStringsShowNothing) {
    const char* const strings[] = {
        "string 3: note 57 velocity 100 duration 4 finger 2 attr6 10\n",
        "string 3: note 57 velocity 100 duration 4 finger 10\n",
        "string 3: note 57 velocity 100 duration 4 finger 0\n",
        "string 3: note 90 velocity 100 duration 4 finger 2\n",  // beyond the last fret
    };
    for (const char* string : strings) {
        board().Reset();
        Show(std::string("frame 0\n") + string);
        EXPECT_FALSE(board().EventMarker(2).IsVisible()) << string;
        EXPECT_FALSE(board().String(2).IsPressed()) << string;
    }
}

TEST_F(FretboardEvents, OneFingerOnSeveralStringsMakesABarre) {
    Show(
        "frame 0\n"
        "string 1: note 65 velocity 100 duration 4 finger 1\n"
        "string 2: note 60 velocity 100 duration 4 finger 1\n"
        "string 3: note 57 velocity 100 duration 4 finger 2\n"
        "string 6: note 41 velocity 100 duration 4 finger 1\n");
    // Barres are looked up by finger number. Finger 1 holds strings 1, 2 and 6, so it has three
    // markers, while finger 2 has just the one on string 3.
    const BarreGroup& index = board().Barre(1);
    EXPECT_EQ(index.Finger(), 1);
    EXPECT_TRUE(index.IsVisible());
    EXPECT_EQ(index.Markers().size(), 3u);
    EXPECT_EQ(board().Barre(2).Markers().size(), 1u);
    EXPECT_FALSE(board().Barre(0).IsVisible());
    const QImage image = harness.Render();
    // The barre line runs between the markers of strings 2 and 6, over strings 3 to 5.
    const QPoint between = Between(harness.FingerPixel(1, 1), harness.FingerPixel(5, 1), 0.6);
    EXPECT_TRUE(NearAround(image, between, QColor(0, 100, 200), 1, 20));
}

// Amounts are cut down to a quarter, not rounded to the nearest: 2.9 gives 2¾ although 3 is
// closer. A negative amount and one as large as 9.5 give an empty label.
TEST_F(FretboardEvents, BendLabelsByAmount) {
    const struct {
        double amount;
        const char* label;
    } cases[] = {{0.25, "¼"}, {0.5, "½"},  {0.75, "¾"}, {1.0, "1"}, {1.25, "1¼"},
                 {1.5, "1½"}, {2.9, "2¾"}, {-0.5, ""},  {9.5, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(TwFretboard::GuitarString::BendLabel(c.amount), c.label) << c.amount;
    }
}

// Labels count whole tones, whichever way the file writes the bend. In format 1008 the amount is
// in quarters of a tone: 2 gives ½ and 6 gives 1½. In format 1007 it is the distance between two
// notes: 62 - 60 = 2 semitones gives 1.
TEST_F(FretboardEvents, BendsShowTheirAmountOnTheMarker) {
    const struct {
        int fileFormat;
        std::string frames;
        int string;
        const char* label;
    } cases[] = {
        {1008,
         "frame 0\nstring 3: note 57 velocity 100 duration 8 finger 3 technique bend-up bend 2 time 4\n", 2,
         "½"},
        {1008,
         "frame 0\nstring 3: note 57 velocity 100 duration 8 finger 3 technique bend-up bend 6 time 4\n", 2,
         "1½"},
        {1007,
         "frame 0\nstring 2: note 60 velocity 100 duration 8 finger 3 technique bend-up from 60 to 62 time "
         "4\n",
         1, "1"},
        {1007,
         "frame 0\nstring 2: note 60 velocity 100 duration 8 finger 3 technique pre-bent from 62 to 60 time "
         "4\n"
         "frame 8\nstring 2: note 60 velocity 1 duration 8 finger 3 technique release from 62 to 60 time 4 "
         "no-attack\n",
         1, "1"},
    };
    for (const auto& c : cases) {
        board().Reset();
        // The release is the second event of its song, so the pre-bent note has to be shown first.
        Show(c.frames, c.frames.find("frame 8") == std::string::npos ? 0 : 1, c.fileFormat);
        harness.Tick(1);
        const FingerMarker& marker = board().EventMarker(c.string);
        const bool release = c.frames.find("release") != std::string::npos;
        // A bend up is read at the end of its move, when the full amount is reached. A release is
        // read after a single tick, because its move ends with the string let down.
        if (!release) {
            while (board().String(c.string).MoveFramesLeft() > 0) {
                harness.Tick(1);
            }
        }
        EXPECT_EQ(marker.Label(), c.label) << c.frames;
        EXPECT_EQ(marker.Fill(), (RgbColour{10, 175, 10}));
    }
}

// Side 0 means no technique in the frame, side 1 pushes towards lower string indices and side 2
// towards higher ones. The side depends on all bends of the frame and not just on the string asked
// about: string 0 still gets an answer after its own bend is removed.
TEST_F(FretboardEvents, BentStringsArePushedTowardsTheSideOfTheBend) {
    TwSection section(6, nullptr);
    TwFrame frame(6, &section, nullptr);
    EXPECT_EQ(board().TechniqueSide(frame, 0), 0);
    TwTechnique bend;
    bend.type = technique::BendUp;
    frame.SetTechnique(0, bend);
    frame.SetTechnique(5, bend);
    frame.SetFinger(0, 9);
    // Finger 9 turns the side for its own string only; string 3, asked in the same frame, keeps
    // side 1.
    EXPECT_EQ(board().TechniqueSide(frame, 0), 2);
    EXPECT_EQ(board().TechniqueSide(frame, 3), 1);
    frame.SetFinger(0, 1);
    EXPECT_EQ(board().TechniqueSide(frame, 0), 1);
    frame.SetTechnique(0, TwTechnique());
    frame.SetTechnique(4, bend);
    EXPECT_EQ(board().TechniqueSide(frame, 0), 1);  // strings 4 and 5: the lower half
    frame.SetTechnique(4, TwTechnique());
    frame.SetTechnique(5, TwTechnique());
    frame.SetTechnique(1, bend);
    // A bend on index 1 alone lies in the upper half and is pushed the other way.
    EXPECT_EQ(board().TechniqueSide(frame, 0), 2);
}

TEST_F(FretboardEvents, ABendOnAnEdgeStringMirrorsItsOneNeighbour) {
    // Bends spanning all strings push the first string towards index -1, past the edge of the neck.
    Show(
        "frame 0\nstring 1: note 65 velocity 100 duration 8 finger 3 technique bend-up bend 4 time 2\n"
        "string 6: note 41 velocity 100 duration 8 finger 3 technique bend-up bend 4 time 2\n");
    // Both bends take the same time, so string 6 has also arrived when string 1 has.
    while (board().String(0).MoveFramesLeft() > 0) {
        harness.Tick(1);
    }
    const IntPoint fret = board().FingerPoint(0, 1);
    const IntPoint bent = board().String(0).PressedPoint();
    const IntPoint neighbour = board().FingerPoint(1, 1);
    // The push must be visible, more than 2 pixels, yet stay below the distance to the next
    // string.
    EXPECT_LT(Distance(bent, fret), Distance(neighbour, fret));
    EXPECT_GT(Distance(bent, fret), 2.0);
    EXPECT_LT(bent.y, fret.y) << "pushed away from string 2";
    EXPECT_GT(board().String(5).PressedPoint().y, 0);
    EXPECT_LT(board().String(5).PressedPoint().y, board().FingerPoint(5, 1).y) << "towards string 5";
}

// String 2 is open at 59, so the move from 64 to 66 goes from fret 5 to fret 7. The hold marker
// stays on the first fret while the event marker waits lifted above the second, already with
// finger 2 of the following event.
TEST_F(FretboardEvents, AHammerOnHoldsTheFirstFretAndLandsOnTheSecond) {
    Show(
        "frame 0\nstring 2: note 66 velocity 100 duration 4 finger 1 technique hammer-on from 64 to 66 time "
        "1\n"
        "frame 4\nstring 2: note 66 velocity 1 duration 4 finger 2\n");
    const FingerMarker& hold = board().HoldMarker(1);
    const FingerMarker& landing = board().EventMarker(1);
    EXPECT_TRUE(hold.IsVisible());
    EXPECT_EQ(IntPoint(hold.X(), hold.Y()), board().FingerPoint(1, 5));
    EXPECT_EQ(hold.Label(), "i");
    EXPECT_EQ(IntPoint(landing.X(), landing.Y()), board().FingerPoint(1, 7));
    EXPECT_GT(landing.Lift(), 0);
    EXPECT_TRUE(board().Barre(2).Contains(&landing)) << "joins the next event's finger";
    harness.Tick(40);
    EXPECT_EQ(landing.Lift(), 0);
    EXPECT_FALSE(hold.IsVisible());
    // The legato note after it is shown as a new note although it carries no new attack.
    ShowNext(1);
    EXPECT_EQ(landing.Label(), "m");
    EXPECT_EQ(IntPoint(landing.X(), landing.Y()), board().FingerPoint(1, 7));
}

// With no following event to take a finger from, the landing marker joins the barre of finger 3,
// the note's own.
TEST_F(FretboardEvents, AHammerOnAtTheLastEventLandsWithItsOwnFingerAndDuration) {
    Show(
        "frame 0\nstring 2: note 66 velocity 100 duration 6 finger 3 technique hammer-on from 64 to 66 time "
        "1\n");
    const FingerMarker& landing = board().EventMarker(1);
    EXPECT_TRUE(board().Barre(3).Contains(&landing));
    EXPECT_GT(board().String(1).BendUpFramesLeft(), 0);
    harness.Tick(100);
    EXPECT_EQ(landing.Lift(), 0);
}

// The reverse of the hammer-on: the hold marker starts on fret 7 (note 66) and disappears, leaving
// the string pressed at fret 5 (note 64).
TEST_F(FretboardEvents, APullOffLiftsTheFirstFingerOff) {
    Show(
        "frame 0\nstring 2: note 64 velocity 100 duration 4 finger 1 technique pull-off from 66 to 64 time "
        "1\n"
        "frame 4\nstring 2: note 64 velocity 1 duration 4 finger 1\n");
    const FingerMarker& hold = board().HoldMarker(1);
    const FingerMarker& landing = board().EventMarker(1);
    EXPECT_TRUE(hold.IsVisible());
    EXPECT_EQ(IntPoint(hold.X(), hold.Y()), board().FingerPoint(1, 7));
    EXPECT_EQ(IntPoint(landing.X(), landing.Y()), board().FingerPoint(1, 5));
    EXPECT_TRUE(board().Barre(1).Contains(&landing));
    harness.Tick(60);
    EXPECT_FALSE(hold.IsVisible());
    EXPECT_EQ(board().String(1).PressedPoint(), board().FingerPoint(1, 5));
}

// The attribute stands on one of the three struck strings only, yet sets the direction of the
// whole stroke.
TEST_F(FretboardEvents, ThePickCrossesTheStruckStrings) {
    for (int attribute : {0, 1}) {
        board().Reset();
        const std::string attr = " attr7 " + std::to_string(attribute);
        Show(
            "frame 0\n"
            "string 2: note 60 velocity 100 duration 4 finger 1\n"
            "string 3: note 57 velocity 100 duration 4 finger 2\n"
            "string 4: note 52 velocity 100 duration 4 finger 3" +
            attr + "\n");
        // Half the gap between two strings, by which the stroke overshoots the outer struck
        // strings. With midpoints at y 100, 120 and 140, d.y is -10, so the ends lie at 150 and
        // 90. Attribute 0 then runs from 150 to 90 and is kind 0; attribute 1 runs back down the
        // picture and is kind 1.
        const IntPoint d = board()
                               .StringMidpoint(1)
                               .Subtract(board().StringMidpoint(2).x, board().StringMidpoint(2).y)
                               .Divide(2);
        const IntPoint highEnd = board().StringMidpoint(3).Subtract(d.x, d.y);
        const IntPoint lowEnd = board().StringMidpoint(1).Add(d.x, d.y);
        const IntPoint start = attribute ? lowEnd : highEnd;
        const IntPoint end = attribute ? highEnd : lowEnd;
        const TwFretboard::Pick& pick = board().ThePick();
        EXPECT_TRUE(pick.IsVisible());
        EXPECT_EQ(pick.Position(), start) << attribute;
        EXPECT_EQ(pick.Kind(), end.y >= start.y ? 1 : 0);
        harness.Tick(6);
        EXPECT_EQ(pick.Position(), end) << attribute;
    }
}

TEST_F(FretboardEvents, TheNoteAfterASlideIsNeitherStruckNorPicked) {
    Show(
        "frame 0\nstring 4: note 52 velocity 100 duration 4 finger 2 technique slide-up from 52 to 57 time "
        "2\n"
        "frame 4\nstring 4: note 57 velocity 100 duration 4 finger 2\n");
    // Lets the first stroke finish, so that a new one would show in the pick's remaining frames.
    harness.Tick(10);
    const int32_t fading = board().String(3).FadeCount();
    const IntPoint pickAt = board().ThePick().Position();
    ShowNext(1);
    // The second note has full velocity, so it is the slide before it, not a weak attack, that
    // keeps the string from being struck again.
    EXPECT_EQ(board().String(3).FadeCount(), fading);
    EXPECT_EQ(board().ThePick().Position(), pickAt);
    EXPECT_EQ(board().ThePick().FramesLeft(), 0);
}

TEST_F(FretboardEvents, TheConstellationShowsEveryPositionOfTheRangeAndGoesAwayWhenSwitchedOff) {
    song = std::make_unique<LoadedSong>(SongText(
        "frame 0\nstring 1: note 65 velocity 100 duration 4 finger 1\n"
        "frame 4\nstring 3: note 57 velocity 100 duration 4 finger 3 technique slide-up-2 from 57 to 59\n"));
    std::vector<TwFrame*> frames;
    song->Engine().CollectFrames(frames, 0, 0);
    ASSERT_EQ(frames.size(), 2u);
    // A single frame makes no constellation; it takes at least the two frames used next.
    board().SetConstellation({frames[0]});
    EXPECT_TRUE(board().Constellation().empty());
    board().SetConstellation(frames);
    // Pairs of string index and fret. The slide adds both its ends: 57 - 55 = 2 and 59 - 55 = 4.
    const std::vector<std::pair<int, int>> expected{{0, 1}, {2, 2}, {2, 4}};
    EXPECT_EQ(board().Constellation(), expected);
    EXPECT_TRUE(board().ConstellationMarker(2, 4).IsVisible());
    const QImage with = harness.Render();
    // Beside the string drawn over its middle.
    const QPoint at = harness.FingerPixel(0, 1) + QPoint(0, -3);
    EXPECT_TRUE(NearAround(with, at, QColor(250, 250, 100), 1, 20));
    board().SetConstellation({});
    // The constellation is part of the background, so clearing it must invalidate the background,
    // or the next render would still show the old markers.
    EXPECT_FALSE(board().BackgroundValid());
    const QImage without = harness.Render();
    EXPECT_FALSE(NearAround(without, at, QColor(250, 250, 100), 1, 20));
}

TEST_F(FretboardEvents, HugeDurationsFromASongStayBounded) {
    Show(
        "frame 0\n"
        "string 3: note 57 velocity 100 duration 4294967295 finger 2 vibrato 1 technique slide-up from 57 to "
        "59 "
        "time 4294967295\n");
    // 4294967295 is the largest unsigned 32-bit value and would become -1 if cast to a signed one,
    // which this check would catch.
    EXPECT_GT(board().String(2).MoveFramesLeft(), 0);
    EXPECT_LE(board().String(2).MoveFramesLeft(), std::numeric_limits<int32_t>::max());
    EXPECT_LE(board().String(2).AlternationFramesLeft(), std::numeric_limits<int32_t>::max());
    harness.Tick(3);
    // The note ends far beyond any 32-bit step: a later event does not release it.
    song->Engine().eventInfo.position = std::numeric_limits<int32_t>::max();
    ShowNext(0);
    EXPECT_TRUE(board().String(2).IsPressed());
}

// Event 1 starts at tick 8 and its note lasts until tick 16, so going back to event 0 cannot rely
// on the note having run out. String 2 has to be released because the position moved backwards,
// and its marker must leave the barre of finger 2.
TEST_F(FretboardEvents, PlayingBackwardsReleasesEveryString) {
    Show(
        "frame 0\nstring 1: note 65 velocity 100 duration 2 finger 1\n"
        "frame 8\nstring 2: note 61 velocity 100 duration 8 finger 2\n",
        1);
    EXPECT_TRUE(board().EventMarker(1).IsVisible());
    ShowNext(0);
    EXPECT_FALSE(board().Barre(2).Contains(&board().EventMarker(1)));
    EXPECT_FALSE(board().String(1).IsPressed());
    EXPECT_TRUE(board().String(0).IsPressed());
}

}  // namespace
