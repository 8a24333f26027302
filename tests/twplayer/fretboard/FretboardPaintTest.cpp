/*
 * Checks what the fretboard paints and how its effects run over time, by rendering into a QImage
 * and comparing pixels. Show turns a short song text into an event and hands it to the board; Tick
 * then advances the effects frame by frame, and Render or PaintArea gives the picture at that
 * moment. Positions come from the fretboard in picture coordinates and pass through the harness's
 * Window before they are used as pixels. Other tests drive a string or a pick directly and read
 * its counters, and the last one compares painting in pieces with painting in full.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>

#include "FretboardTestSupport.h"
#include "engine/fretboard/FretboardDrawing.h"
#include "engine/fretboard/GuitarString.h"
#include "engine/fretboard/Pick.h"
#include "engine/fretboard/PickBitmaps.h"

namespace {

const QColor kWhite(255, 255, 255);
const QColor kGrey(102, 102, 102);
const QColor kGreen(0, 255, 0);
const QColor kMagenta(255, 0, 255);

int CountNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance = 20) {
    int count = 0;
    // Clipping lets callers pass boxes that reach past the edge. A box wholly outside becomes
    // empty, and the loops then count 0. QRect's bottom and right belong to the rectangle, hence
    // the <= below.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            count += Near(image.pixel(x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return count;
}

// The box around the pixels in which the images differ; empty when they are equal.
QRect DifferingArea(const QImage& a, const QImage& b) {
    QRect area;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                // Uniting with a null QRect yields the other rectangle, so the first differing
                // pixel starts the box and needs no special case.
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    return area;
}

class FretboardPainting : public ::testing::Test {
protected:
    FretboardPainting() : harness(GeneratedGuitars::Instance().Guitar("SunburstAcoustic"), 1800, 400) {}

    void Show(const std::string& strings) {
        // The song is kept in a member because Event returns a pointer into the song's engine,
        // which must live as long as the test uses the event.
        song = std::make_unique<LoadedSong>("file-format: 1008\nticks-per-beat: 4\nsection S\nframe 0\n" +
                                            strings);
        board().SetStepLength(100);
        board().ShowEvent(song->Event(0));
    }
    TwFretboard& board() { return *harness.fretboard; }
    // A point on the string's sounding part, between where it is pressed and its far end.
    QPoint Sounding(int string, double fraction = 0.5) {
        // Fraction 0 is the pressed point and 1 the far end, which is asked for as the fret after
        // the last one. Values well inside keep the sample away from the marker.
        return Between(harness.Window(board().String(string).PressedPoint()),
                       harness.Window(board().FretPoint(string, harness.guitar.numFrets + 1)), fraction);
    }

    FretboardHarness harness;
    std::unique_ptr<LoadedSong> song;
};

TEST_F(FretboardPainting, AMarkerIsDrawnAtItsStringAndFret) {
    // The song text counts strings from 1 and the code from 0, so string 3 is index 2 here and in
    // the tests below. Note 57 is expected at fret 2.
    Show("string 3: note 57 velocity 100 duration 40 finger 2\n");
    const QImage image = harness.Render();
    const QPoint centre = harness.FingerPixel(2, 2);
    // The samples are 4 pixels inside the rim to miss the outline and near the rim to miss the
    // label.
    const int radius = board().MarkerSize() / 2;
    // Fill between the outline and the label, on both sides of the centre.
    EXPECT_TRUE(NearAround(image, centre + QPoint(-radius + 4, -2), QColor(0, 100, 200), 1, 20));
    EXPECT_TRUE(NearAround(image, centre + QPoint(radius - 4, -2), QColor(0, 100, 200), 1, 20));
    // The label "m" in white over the middle.
    EXPECT_GT(CountNear(image, QRect(centre - QPoint(4, 4), centre + QPoint(4, 4)), kWhite, 40), 3);
}

TEST_F(FretboardPainting, AStruckStringSoundsWhiteAndFadesToGreyIn45Ticks) {
    Show("string 3: note 57 velocity 100 duration 400 finger 2\n");
    EXPECT_TRUE(NearAround(harness.Render(), Sounding(2), kWhite, 1, 20));
    EXPECT_TRUE(NearAround(harness.Render(),
                           Between(harness.Window(board().FretPoint(2, 0)),
                                   harness.Window(board().String(2).PressedPoint()), 0.5),
                           kGrey, 1, 20))
        << "the part behind the finger keeps the string colour";
    harness.Tick(1);
    // The first tick takes 26 of the 153 levels between 255 and 102. An even fade over 45 ticks
    // would take about 3, so the fade starts fast and flattens out.
    EXPECT_EQ(board().String(2).CurrentColour(), (RgbColour{229, 229, 229}));
    // Together with the tick before, this makes 44. The colour must still differ from grey here
    // and reach it exactly on tick 45.
    harness.Tick(43);
    EXPECT_NE(board().String(2).CurrentColour(), (RgbColour{102, 102, 102}));
    harness.Tick(1);
    EXPECT_EQ(board().String(2).CurrentColour(), (RgbColour{102, 102, 102}));
    const QImage faded = harness.Render();
    EXPECT_TRUE(NearAround(faded, Sounding(2), kGrey, 1, 20));
    EXPECT_FALSE(NearAround(faded, Sounding(2), kWhite, 1, 40));
}

TEST_F(FretboardPainting, AnOpenStringSoundsGreen) {
    Show("string 1: note 64 velocity 100 duration 40 finger 1\n");
    // An open string is pressed by no finger, so it has no marker and shows its green over the
    // whole length; hence the samples near both ends.
    EXPECT_FALSE(board().EventMarker(0).IsVisible());
    const QImage image = harness.Render();
    EXPECT_TRUE(NearAround(image, Sounding(0, 0.3), kGreen, 1, 30));
    EXPECT_TRUE(NearAround(image, Sounding(0, 0.9), kGreen, 1, 30));
}

TEST_F(FretboardPainting, PickPicturesHaveTheirTipsOnTheStringAndMagentaAround) {
    for (int id : {pickbitmaps::kUpStroke, pickbitmaps::kDownStroke}) {
        const QImage& bitmap = pickbitmaps::Bitmap(id);
        ASSERT_EQ(bitmap.size(), QSize(65, 70));
        // The tip has to be the last painted pixel of its column: the pixel itself is not the key
        // colour, the one below it is. Tolerance 0 is used because transparency depends on the
        // exact colour.
        EXPECT_FALSE(Near(bitmap.pixel(pickbitmaps::kTipX, pickbitmaps::TipY(id)), kMagenta, 0)) << id;
        EXPECT_TRUE(Near(bitmap.pixel(pickbitmaps::kTipX, pickbitmaps::TipY(id) + 1), kMagenta, 0)) << id;
        EXPECT_TRUE(Near(bitmap.pixel(0, 0), kMagenta, 0));
        EXPECT_TRUE(Near(bitmap.pixel(64, 69), kMagenta, 0));
    }
    // An id without a picture gives a null image.
    EXPECT_TRUE(pickbitmaps::Bitmap(1).isNull());

    // Two strings sound together, which makes the pick appear and stroke across them.
    Show(
        "string 2: note 60 velocity 100 duration 40 finger 1\nstring 4: note 52 velocity 100 duration 40 "
        "finger 2\n");
    const TwFretboard::Pick& pick = board().ThePick();
    ASSERT_TRUE(pick.IsVisible());
    const QPoint tip = harness.Window(pick.Position());
    const int id =
        pick.Kind() == TwFretboard::Pick::kDownStroke ? pickbitmaps::kDownStroke : pickbitmaps::kUpStroke;
    const QImage image = harness.Render();
    // The bitmap must be placed so that its tip pixel, not its corner, falls on the pick's
    // position.
    EXPECT_EQ(image.pixel(tip), pickbitmaps::Bitmap(id).pixel(pickbitmaps::kTipX, pickbitmaps::TipY(id)));
    const QPoint corner = tip - QPoint(pickbitmaps::kTipX, pickbitmaps::TipY(id));
    EXPECT_FALSE(Near(image.pixel(corner), kMagenta, 10)) << "magenta stays transparent";
    EXPECT_EQ(CountNear(image, QRect(corner, QSize(65, 70)), kMagenta, 10), 0);
}

TEST_F(FretboardPainting, AStrokeDownTheStringsUsesPicture141) {
    // Only the vertical direction decides: y from 10 to 40 gives kind 1, from 40 to 10 gives 0. A
    // level stroke, with y 20 at both ends, counts as kind 1.
    const struct {
        IntPoint start;
        IntPoint end;
        int32_t kind;
    } cases[] = {{{10, 10}, {10, 40}, 1}, {{10, 40}, {10, 10}, 0}, {{10, 20}, {30, 20}, 1}};
    for (const auto& c : cases) {
        UpdateRegion region;
        TwFretboard::Pick pick(nullptr, &region);
        pick.Stroke(c.start, c.end);
        EXPECT_EQ(pick.Kind(), c.kind);
        EXPECT_EQ(pick.FramesLeft(), 6);
    }
}

TEST_F(FretboardPainting, LabelGlyphsOfBendAmountsAreCovered) {
    // A glyph missing from the font would be drawn as a substitute box or not at all, so coverage
    // is asked of the font before pixels are counted.
    const QFontMetrics metrics(MarkerFont(20));
    for (char32_t glyph : {U'¼', U'½', U'¾', U'T', U'i', U'1'}) {
        EXPECT_TRUE(metrics.inFontUcs4(glyph)) << static_cast<uint32_t>(glyph);
    }
    const auto draw = [](const std::string& label) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::black);
        FingerMarker marker;
        marker.SetSize(30);
        marker.SetPosition(20, 20, 0);
        marker.SetLabel(label);
        QPainter painter(&image);
        marker.Draw(painter, 0, 0);
        // The painter has to finish before the image is read.
        painter.end();
        return CountNear(image, image.rect(), kWhite, 60);
    };
    // The marker without a label gives the number of light pixels that its own drawing
    // contributes. A label must add more than 10 to that, which separates real glyphs from an
    // empty marker.
    const int outline = draw("");
    EXPECT_GT(draw("½"), outline + 10);
    EXPECT_GT(draw("1½"), outline + 10);
}

TEST_F(FretboardPainting, FretNumbersAndOpenStringNamesFitTheGuitar) {
    TwGuitarView& view = harness.view;
    // Attaching again with 12 frets replaces the guitar's own number, so the number at fret 15
    // must disappear although the picture still shows that part of the neck.
    board().Attach(&view, &harness.context, 12, TwAnimation::kOrdinaryGuitar);
    const QImage image = harness.Render();
    const auto numberArea = [&](int fret) {
        // Fret numbers stand one string spacing beyond the sixth string. The offset is added in
        // picture coordinates, before the conversion to window pixels.
        const QPoint centre = harness.Window(
            board().FingerPoint(5, fret).Add(board().SpacingVector().x, board().SpacingVector().y));
        return QRect(centre - QPoint(8, 8), centre + QPoint(8, 8));
    };
    for (int fret : {3, 5, 7, 9, 12}) {
        EXPECT_GT(CountNear(image, numberArea(fret), QColor(255, 0, 0), 10), 20) << fret;
    }
    // The same box as for the numbers above, so a count of 0 means that nothing red is left of the
    // number, not that the search looked elsewhere.
    EXPECT_EQ(CountNear(image, numberArea(15), QColor(255, 0, 0), 10), 0);
    const QPoint name = harness.Window(
        board().FretPoint(2, 0).Add(board().OpenStringOffset().x, board().OpenStringOffset().y));
    EXPECT_GT(CountNear(image, QRect(name - QPoint(6, 6), name + QPoint(6, 6)), QColor(0, 143, 224), 10), 10);
}

TEST(FretboardSmallNames, NoOpenStringNamesWhenTheStringsLieClose) {
    QTemporaryDir dir;
    QImage picture(800, 120, QImage::Format_RGB32);
    picture.fill(QColor(40, 40, 40));
    picture.save(dir.filePath("neck.bmp"), "BMP");
    TwGuitarView view;
    view.foreground.LoadFile(dir.filePath("neck.bmp").toStdString());
    // The nut is 20 pixels high, which leaves 4 between neighbouring strings, too little for
    // names. The fret numbers do not depend on that and must still appear, which also proves that
    // the fretboard was painted at all.
    view.foreground.pegHigh = IntPoint(100, 50);
    view.foreground.pegLow = IntPoint(100, 70);
    view.foreground.fret12High = IntPoint(450, 48);
    view.foreground.fret12Low = IntPoint(450, 72);
    UpdateRegion region;
    RepaintRecorder window;
    CTwWin32Platform context;
    context.width = 800;
    context.height = 120;
    context.window = &window;
    TwFretboard fretboard(nullptr, nullptr, &region);
    fretboard.Attach(&view, &context, 12, TwAnimation::kOrdinaryGuitar);
    QImage image(800, 120, QImage::Format_RGB32);
    QPainter painter(&image);
    // Paint draws through the painter in the context, so it has to be set before the call.
    context.deviceContext = &painter;
    fretboard.Paint(&context);
    painter.end();
    EXPECT_EQ(CountNear(image, image.rect(), QColor(0, 143, 224), 10), 0);
    EXPECT_GT(CountNear(image, image.rect(), QColor(255, 0, 0), 10), 0);
}

// Effect timings of a string at 100 ms steps and 40 ms frames.
TEST_F(FretboardPainting, EffectsRunForTheirFrames) {
    TwFretboard::GuitarString& string = board().String(2);
    const IntPoint a = board().FingerPoint(2, 5);
    const IntPoint b = board().FingerPoint(2, 7);
    // Steps last 100 ms and frames 40 ms, and the division is cut: 2 steps are 200 / 40 = 5
    // frames, 1 step is 2.5 and becomes 2, 10 steps are 25. A move of 0 steps still takes 1 frame,
    // so it reaches its target on the next tick.
    const struct {
        int64_t steps;
        int64_t frames;
    } moves[] = {{2, 5}, {0, 1}, {1, 2}, {10, 25}};
    for (const auto& move : moves) {
        // Striking at the start point again puts the string back, so each case moves the full way
        // from a to b.
        string.Strike(a, false);
        string.MoveMarker(b, move.steps, nullptr);
        EXPECT_EQ(string.MoveFramesLeft(), move.frames) << move.steps;
        harness.Tick(static_cast<int>(move.frames));
        EXPECT_EQ(string.PressedPoint(), b);
    }

    string.Strike(a, false);
    EXPECT_EQ(string.StartBendUp(b, nullptr, nullptr, 20, 1), 0);
    EXPECT_EQ(string.BendUpFramesLeft(), 2);
    // The lift of 20 is spread over the 2 frames of one step, which makes 10 per frame.
    EXPECT_DOUBLE_EQ(string.LiftPerFrame(), 10.0);
    harness.Tick(2);
    EXPECT_EQ(string.PressedPoint(), b);
    string.SetStepMode(true);
    string.StartBendUp(a, nullptr, nullptr, 20, 1);
    // Ten ticks would use up any bend of one step; in step mode the counter must stand still
    // instead.
    harness.Tick(10);
    EXPECT_EQ(string.BendUpFramesLeft(), 4) << "step mode shows one fixed state";
    string.SetStepMode(false);

    // A start method answers 0 when the effect begins and 13 when the number of steps is zero or
    // negative. The calls run in the order in which they stand in the list.
    const struct {
        long result;
        long got;
    } zeros[] = {{13, string.StartBendUp(b, nullptr, nullptr, 20, 0)},
                 {13, string.StartBendRelease(b, nullptr, nullptr, 20, 0)},
                 {13, string.StartAlternation(a, b, 0, nullptr, 0)},
                 {13, string.StartAlternation(a, b, -3, nullptr, 0)}};
    for (const auto& zero : zeros) {
        EXPECT_EQ(zero.got, zero.result);
    }
}

TEST_F(FretboardPainting, VibratoSwingsToAAtFourAndBAtTwelve) {
    TwFretboard::GuitarString& string = board().String(2);
    const IntPoint a = board().FingerPoint(2, 5);
    const IntPoint b = board().FingerPoint(1, 5);
    const IntPoint middle = a.Add(b.x, b.y).Divide(2);
    string.Strike(board().FingerPoint(2, 5), false);
    ASSERT_EQ(string.StartAlternation(a, b, 10, nullptr, 0), 0);
    EXPECT_EQ(string.AlternationFramesLeft(), 25);
    // One full swing takes 16 frames: out to a in 4, back through the middle at 8, to b at 12 and
    // to the middle at 16. Ten steps are 25 frames, so the effect stops one frame into the second
    // half of another swing, and the string must then rest in the middle.
    const struct {
        int tick;
        IntPoint at;
    } swings[] = {{4, a}, {8, middle}, {12, b}, {16, middle}, {20, a}, {25, middle}};
    int ticked = 0;
    for (const auto& swing : swings) {
        // The table holds ticks counted from the start, while Tick takes a number of further
        // ticks, so the difference is passed: 4 each time and 5 at the end.
        harness.Tick(swing.tick - ticked);
        ticked = swing.tick;
        EXPECT_EQ(string.PressedPoint(), swing.at) << swing.tick;
    }
    EXPECT_EQ(string.AlternationFramesLeft(), 0);
}

TEST_F(FretboardPainting, AnIdleFretboardPostsNothingAndAStruckStringOnlyItsBand) {
    harness.Render();
    // Sixty ticks let anything still running come to rest, and the flush after them throws away
    // what was reported on the way. Only then does an empty result mean that an idle board is
    // silent.
    harness.Tick(60);
    harness.Flushed();
    harness.Tick(3);
    EXPECT_TRUE(harness.Flushed().empty());
    board().String(0).Strike(board().FingerPoint(0, 3), false);
    harness.Tick(1);
    const auto rects = harness.Flushed();
    ASSERT_EQ(rects.size(), 1u);
    const QPoint nut = harness.Window(board().FretPoint(0, 0));
    const QPoint end = harness.Window(board().FretPoint(0, harness.guitar.numFrets + 1));
    // The string may slope, so the band is its rise between nut and far end plus the margin on
    // both sides; the last 2 pixels allow for rounding.
    const int band = std::abs(end.y() - nut.y()) + 2 * TwFretboard::GuitarString::kDirtyMargin + 2;
    EXPECT_LE(rects[0].height(), band);
    EXPECT_LE(rects[0].width(),
              std::abs(end.x() - nut.x()) + 2 * TwFretboard::GuitarString::kDirtyMargin + 2);
    EXPECT_GT(rects[0].bottom(), nut.y());
}

// Through a whole lesson, repainting only what the fretboard reports dirty gives the same picture as
// repainting everything.
TEST(FretboardDirtyPainting, PaintingDirtyAreasOnlyMatchesAFullRepaint) {
    const struct {
        const char* stem;
        size_t view;
    } guitars[] = {{"SunburstAcoustic", 0}, {"SunburstAcoustic", 1}, {"AcousticPickingHand", 0}};
    for (const auto& [stem, view] : guitars) {
        TwGuitarDef& guitar = GeneratedGuitars::Instance().Guitar(stem);
        const int width = guitar.pickGuitar ? 500 : 1000;
        FretboardHarness harness(guitar, width, 300, TwGuitarView::FullNeck, view);
        auto song = LoadedSong::Fixture("Lesson");
        harness.fretboard->SetStepLength(song->Engine().GetStepLength());
        QImage shown = harness.Render();
        // The first picture is already complete, so repaints left over from setting up are
        // dropped. From here on the shown image changes only through reported areas.
        harness.window.Take();
        int compared = 0;
        for (int event = 0; event < song->EventCount(); ++event) {
            harness.fretboard->ShowEvent(song->Event(event));
            for (int tick = 0; tick < 14; ++tick) {
                harness.Tick();
                for (const RepaintRecorder::Repaint& repaint : harness.window.Take()) {
                    // Each tick's areas are painted before the next tick moves the strings, as the
                    // image would otherwise get a later state than the one reported.
                    harness.PaintArea(shown, repaint.rect);
                }
                // Comparing after ticks 2, 5, 8 and 11 gives 4 full pictures per event, which
                // keeps the time down and still catches effects halfway.
                if (tick % 3 == 2) {
                    const QImage full = harness.Render();
                    ASSERT_TRUE(shown == full) << "differing in " << DifferingArea(shown, full).x() << ","
                                               << DifferingArea(shown, full).y() << " " << stem << " event "
                                               << event << " tick " << tick;
                    ++compared;
                }
            }
        }
        // More than 20 comparisons need at least 6 events, so a lesson that loads almost empty
        // cannot pass unnoticed.
        EXPECT_GT(compared, 20);
    }
}

}  // namespace
