/*
 * Checks the geometry that a TwFretboard takes from a view: where nut, frets, finger points and
 * bridge lie in picture pixels, and where the picture lands in the window. The necks are either
 * plain bitmaps with four hand-set points, for which the expected pixels can be worked out on
 * paper, or generated guitars whose painted wires are the yardstick. Each test prepares the view
 * first, then calls Attach and queries the fretboard. The fret ratio table outlives a single
 * fretboard, so the fixture replaces it after each test.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cmath>

#include "FretboardTestSupport.h"
#include "NeckPainter.h"
#include "engine/guitars/FretRatioTable.h"

namespace {

// A picture set made by hand: a plain picture of the size with the four points.
struct HandMadeView {
    HandMadeView(int width, int height, IntPoint pegHigh, IntPoint pegLow, IntPoint fret12High,
                 IntPoint fret12Low) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(90, 60, 40));
        const QString path = dir.filePath("neck.bmp");
        image.save(path, "BMP");
        // The picture goes through a real file because LoadFile takes a path. The four points are
        // assigned after the load, so these values are the ones Attach finds.
        view.foreground.LoadFile(path.toStdString());
        view.foreground.pegHigh = pegHigh;
        view.foreground.pegLow = pegLow;
        view.foreground.fret12High = fret12High;
        view.foreground.fret12Low = fret12Low;
    }

    // Declared before the view, so the folder and its bitmap are removed only after the view has
    // been destroyed.
    QTemporaryDir dir;
    TwGuitarView view;
};

class FretboardLayout : public ::testing::Test {
protected:
    // A list of fret positions stays in the shared table after the picture that brought it is
    // gone. Without this call the shifted frets of one test would reach the next.
    void TearDown() override { FretRatioTable::Replace({}); }

    void Attach(TwGuitarView& view, int width, int height, int frets = 20, int kind = 1) {
        context.width = width;
        context.height = height;
        fretboard.Attach(&view, &context, frets, kind);
    }

    // The fretboard holds the address of the region, so the region must be declared first; members
    // are destroyed in reverse order and the fretboard goes before it.
    UpdateRegion region;
    CTwWin32Platform context;
    TwFretboard fretboard{nullptr, nullptr, &region};
};

// The nut runs 3 pixels across and 60 down, so each string adds 0.6 and 12. String 3 gets x 101.8,
// which is cut to 101 and not rounded to 102. With no fret pressed, finger point and fret point
// are the same.
TEST_F(FretboardLayout, NutPointsDivideTheNutInFifthsTruncated) {
    HandMadeView neck(1400, 200, {100, 50}, {103, 110}, {700, 44}, {703, 116});
    Attach(neck.view, 1400, 200);
    const IntPoint expected[] = {{100, 50}, {100, 62}, {101, 74}, {101, 86}, {102, 98}, {103, 110}};
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(fretboard.FretPoint(s, 0), expected[s]) << "string " << s;
        EXPECT_EQ(fretboard.FingerPoint(s, 0), expected[s]);
    }
    // The bridge lies as far beyond fret 12 as the nut lies before it: 2 * 700 - 100 = 1300 and 2
    // * 44 - 50 = 38.
    EXPECT_EQ(fretboard.BridgeHigh(), IntPoint(1300, 38));
    EXPECT_EQ(fretboard.BridgeLow(), IntPoint(1303, 122));
}

TEST_F(FretboardLayout, FretsLieAtPowersOfTheFretFactorFromTheBridge) {
    HandMadeView neck(1400, 200, {100, 50}, {100, 110}, {700, 50}, {700, 110});
    // The scale is 1200 pixels, from the nut at 100 to the bridge at 1300. Fret 12 is just under
    // 600 from the bridge; cut to 599 this gives 701 and not 700. Fret 39 is about 126 away, which
    // gives 1174.
    Attach(neck.view, 1400, 200, 20);
    // Fret 12 lies at 0.49999992 of the scale from the bridge, fret 39 at about 0.105.
    EXPECT_EQ(fretboard.FretPoint(0, 12), IntPoint(701, 50));
    EXPECT_EQ(fretboard.FretPoint(0, 39), IntPoint(1174, 50));
    // The finger presses a third of the way back from fret wire 12 towards wire 11.
    const IntPoint wire11 = fretboard.FretPoint(0, 11);
    EXPECT_EQ(fretboard.FingerPoint(0, 12).x, 701 + (wire11.x - 701) / 3);
    // The far end lies on fret point 39 with a bridge modifier of 1.0, and past the last fret.
    EXPECT_EQ(fretboard.FretPoint(0, 21), fretboard.FretPoint(0, 39));
    // The midpoint is taken between the nut and the far end at 1174, not the bridge at 1300, so it
    // lies at 637.
    EXPECT_EQ(fretboard.StringMidpoint(0), IntPoint((100 + 1174) / 2, 50));
}

TEST_F(FretboardLayout, AFretListOfThreeValuesMovesOnlyTheFirstThreeFrets) {
    HandMadeView neck(1400, 200, {100, 50}, {100, 110}, {700, 50}, {700, 110});
    Attach(neck.view, 1400, 200, 30);
    // Fret f is stored at index f - 1, because the list starts at fret 1 and leaves out the nut.
    std::vector<IntPoint> plain;
    for (int f = 1; f <= 30; ++f) {
        plain.push_back(fretboard.FretPoint(0, f));
    }
    neck.view.fretPositions = {1.02, 1.04, 0.98};
    Attach(neck.view, 1400, 200, 30);
    for (int f = 1; f <= 30; ++f) {
        if (f <= 3) {
            EXPECT_NE(fretboard.FretPoint(0, f), plain[f - 1]) << "fret " << f;
        } else {
            EXPECT_EQ(fretboard.FretPoint(0, f), plain[f - 1]) << "fret " << f;
        }
    }
    // The table is shared: a picture without a list keeps the last one.
    neck.view.fretPositions.clear();
    Attach(neck.view, 1400, 200, 30);
    EXPECT_NE(fretboard.FretPoint(0, 1), plain[0]);
}

TEST_F(FretboardLayout, TheBridgeModifierMovesTheFarEndAlongTheString) {
    HandMadeView neck(1400, 200, {100, 50}, {100, 110}, {700, 50}, {700, 110});
    // The modifier stretches the distance from the nut, not the coordinate: 1074 * 1.1 = 1181.4,
    // cut to 1181.
    neck.view.bridgeValue = 1.1;
    Attach(neck.view, 1400, 200, 20);
    // 1074 pixels from the nut to fret point 39, 10 % further.
    EXPECT_EQ(fretboard.FretPoint(0, 21), IntPoint(100 + 1181, 50));
    EXPECT_DOUBLE_EQ(fretboard.BridgeModifier(), 1.1);
}

TEST_F(FretboardLayout, CoincidingNutPointsGiveThinStringsAndTheSmallestMarkers) {
    // Only the nut is collapsed; the points at fret 12 stay 60 pixels apart. Widths and marker
    // size must still come out at their lower limits, 1 and 8, and not at zero.
    HandMadeView neck(1400, 200, {100, 80}, {100, 80}, {700, 50}, {700, 110});
    Attach(neck.view, 1400, 200);
    EXPECT_EQ(fretboard.MarkerSize(), 8);
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(fretboard.StringWidth(s), 1);
        EXPECT_EQ(fretboard.FretPoint(s, 0), IntPoint(100, 80));
    }
}

TEST_F(FretboardLayout, ScrollOriginsStayWithinTheLimitsAndSmallPicturesAreCentred) {
    HandMadeView neck(1000, 200, {100, 70}, {100, 130}, {550, 64}, {550, 136});
    // The scroll target is brought to the middle of the window and then limited. In a window of
    // 400, target 500 gives 500 - 200 = 300; target 100 would give -100 and is raised to 50;
    // target 950 would give 750 and is held at 1000 - 400 = 600. A window of 1200 leaves (1200 -
    // 1000) / 2 = 100 on each side.
    const struct {
        int windowWidth;
        IntPoint scrollTo;
        int32_t originX;  // where picture x 0 lands in the window
    } cases[] = {
        {400, {100, 100}, -50},                            // the left limit: the nut minus 50
        {400, {500, 100}, -300}, {400, {950, 100}, -600},  // the picture's right edge
        {1200, {950, 100}, 100},                           // wider window: centred whatever the scroll
        {1200, {100, 100}, 100},
    };
    for (const auto& c : cases) {
        Attach(neck.view, c.windowWidth, 300);
        fretboard.ScrollTo(c.scrollTo);
        // The vertical origin is the same in all cases: a picture 200 high in a window 300 high
        // leaves 50 above it.
        EXPECT_EQ(fretboard.DrawingOrigin(), IntPoint(c.originX, 50)) << c.windowWidth << " " << c.scrollTo.x;
        EXPECT_GE(fretboard.ScrollOrigin().x, 50);
    }
}

TEST_F(FretboardLayout, GeneratedNecksPutFretsOnThePaintedWires) {
    TwGuitarDef& guitar = GeneratedGuitars::Instance().Guitar("SunburstAcoustic");
    for (size_t v = 0; v < guitar.views.size(); ++v) {
        TwGuitarView& view = *guitar.views[v];
        view.SelectImage(1800, 400, TwGuitarView::PictureSize);
        // FretX counts in pixels of the painted neck, so the comparison below only holds while the
        // selected picture has that same width.
        ASSERT_EQ(view.foreground.Width(), NeckPainter::kWidth);
        Attach(view, 1800, 400, guitar.numFrets);
        for (int fret : {1, 5, 12, 20}) {
            const double wire = NeckPainter::FretX(fret);
            // View 0 has the wires where FretX puts them; the other views are mirrored, so x is
            // counted from the opposite edge.
            const double x = v == 0 ? wire : NeckPainter::kWidth - wire;
            EXPECT_NEAR(fretboard.FretPoint(0, fret).x, x, 2.0) << "view " << v << " fret " << fret;
        }
    }
}

TEST_F(FretboardLayout, ThePickGuitarCentresWhereItsStrokesFall) {
    TwGuitarDef& guitar = GeneratedGuitars::Instance().Guitar("AcousticPickingHand");
    ASSERT_EQ(guitar.pickGuitar, 1);
    TwGuitarView& view = *guitar.views[0];
    // Several sizes are tried because the four points have to follow the picture that SelectImage
    // picks for each of them.
    for (int width : {300, 480, 720}) {
        view.SelectImage(width, width / 2, TwGuitarView::PictureSize);
        Attach(view, width, width / 2, guitar.numFrets, TwAnimation::kPickGuitar);
        const IntPoint centre = fretboard.Centre();
        EXPECT_NEAR(centre.x, view.foreground.Width() / 2, 3) << width;
        EXPECT_NEAR(centre.y, view.foreground.Height() / 2, 3) << width;
        for (int s = 0; s < 6; ++s) {
            const IntPoint middle = fretboard.StringMidpoint(s);
            EXPECT_GT(middle.y, 0);
            EXPECT_LT(middle.y, view.foreground.Height());
        }
    }
}

TEST_F(FretboardLayout, OpenStringNamesFollowTheSectionPitch) {
    HandMadeView neck(1400, 200, {100, 50}, {100, 110}, {700, 50}, {700, 110});
    Attach(neck.view, 1400, 200);
    // Names move by pitch - 64 semitones: at 62 the second string goes from 59 to 57, an A. The
    // spelling depends on the octave as well as the note: the fourth string is "Eb" for 51 (pitch
    // 60, third row of strings G at 55 minus 4), but "D#" for 55 - 64 = -9.
    const struct {
        int pitch;
        std::vector<std::string> names;
    } cases[] = {
        {64, {"E", "B", "G", "D", "A", "E"}},
        {62, {"D", "A", "F", "C", "G", "D"}},
        {66, {"Gb", "Db", "A", "E", "B", "Gb"}},  // B (11) + 2 leaves the table: an octave down
        {60, {"C", "G", "Eb", "A#", "F", "C"}},
        {0, {"C", "G", "D#", "A#", "F", "C"}},  // 64 semitones down: octaves up into the table
        {200, {"Ab", "Eb", "B", "Gb", "Db", "Ab"}},
    };
    for (const auto& c : cases) {
        TwSection section(6, nullptr);
        section.tuning = {64, 59, 55, 50, 45, 40};
        // The pitch is an unsigned byte, so 200 stays 200 and raises the strings by 136 semitones
        // instead of turning negative.
        section.pitch = static_cast<uint8_t>(c.pitch);
        TwFrame frame(6, &section, nullptr);
        fretboard.SetSection(&frame);
        for (int s = 0; s < 6; ++s) {
            EXPECT_EQ(fretboard.OpenStringName(s), c.names[static_cast<size_t>(s)]) << c.pitch << " " << s;
        }
    }
}

}  // namespace
