/*
 * Writes the shipped guitars into a temporary folder, reads the definitions back through the
 * player's parser and checks that names, pictures and neck points agree. The folder is shared by
 * the whole suite, while a test gets its own definition from Read. The point tests compare the
 * coordinates with the pixels of the pictures or with the geometry of the strings. The last test
 * ties the generator's picture sizes to the view's selection rules.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <map>

#include "GuitarDefWriter.h"
#include "GuitarStyle.h"
#include "NeckPainter.h"
#include "engine/base/PlayerFolders.h"
#include "engine/base/TwErrors.h"
#include "engine/guitars/TwXMLParser.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

bool Near(QRgb pixel, const QColor& colour) {
    return std::abs(qRed(pixel) - colour.red()) <= 24 && std::abs(qGreen(pixel) - colour.green()) <= 24 &&
           std::abs(qBlue(pixel) - colour.blue()) <= 24;
}

// The generator writes into a folder that the player's own reader then reads back.
class GeneratedGuitars : public ::testing::Test {
protected:
    // Generating once is enough, as the tests only read the files. A failed ASSERT returns from
    // here at once and prints the writer's error.
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        GuitarDefWriter writer(folder->path().toStdString());
        ASSERT_TRUE(writer.WritePickGuitar(ShippedPickGuitar())) << writer.Error();
        for (const GuitarStyle& style : ShippedGuitars()) {
            ASSERT_TRUE(writer.WriteGuitar(style)) << writer.Error();
        }
    }
    static void TearDownTestSuite() { delete folder; }

    std::unique_ptr<TwGuitarDef> Read(const std::string& stem) {
        auto def = std::make_unique<TwGuitarDef>();
        TwXMLParser reader(folder->path().toStdString());
        // EXPECT and not ASSERT, because ASSERT works only in functions returning void; the caller
        // gets a definition even after a failed load.
        EXPECT_EQ(reader.Load(FilePath(WithSeparator(folder->path().toStdString()) + stem + ".xml"), *def),
                  twerr::Success);
        return def;
    }

    static QTemporaryDir* folder;
    platform::ScriptedDialogs dialogs;
};

QTemporaryDir* GeneratedGuitars::folder = nullptr;

TEST_F(GeneratedGuitars, DefinitionsReadBackWithTheirViews) {
    const struct {
        std::string stem;
        std::string name;
        int frets;
        int pick;
        std::vector<std::string> views;
    } guitars[] = {
        {"SunburstAcoustic", "Sunburst Acoustic", 20, 0, {"Right-handed", "Left-handed"}},
        {"CherrySolidBody", "Cherry Solid Body", 22, 0, {"Right-handed"}},
        {"AcousticPickingHand", "Acoustic Picking Hand", 20, 1, {"Picking hand"}},
    };
    for (const auto& g : guitars) {
        const auto def = Read(g.stem);
        EXPECT_EQ(def->descriptiveName, g.name);
        EXPECT_EQ(def->numFrets, g.frets);
        EXPECT_EQ(def->pickGuitar, g.pick);
        // A guitar with pick 0 refers to the pick guitar by its descriptive name, so the two texts
        // must stay equal; the pick guitar itself suggests none.
        EXPECT_EQ(def->suggestedPick, g.pick ? "" : ShippedPickGuitar().descriptiveName);
        EXPECT_EQ(def->fretPositions, std::vector<double>(24, 1.0));
        ASSERT_EQ(def->views.size(), g.views.size());
        for (size_t i = 0; i < g.views.size(); ++i) {
            const TwGuitarView& view = *def->views[i];
            EXPECT_EQ(view.descriptiveName, g.views[i]);
            EXPECT_TRUE(view.background.IsLoaded());
            EXPECT_TRUE(view.foreground.IsLoaded());
            EXPECT_EQ(view.candidates.size(),
                      (g.pick ? GuitarDefWriter::kPickScales : GuitarDefWriter::kNeckScales).size());
        }
    }
    EXPECT_TRUE(dialogs.records().empty());
}

// Between each pair of neighbouring strings, the nut line and the 12th-fret line that the points give are
// drawn in the nut's and the fret wire's colours: the points lie where the picture shows them.
TEST_F(GeneratedGuitars, NeckPointsLieOnTheDrawnNutAndTwelfthFret) {
    for (const char* stem : {"SunburstAcoustic", "CherrySolidBody"}) {
        const auto def = Read(stem);
        for (const auto& view : def->views) {
            for (const auto& candidate : view->candidates) {
                // The picture is read from disk again, because a candidate holds its size and
                // points but not its pixels.
                const QImage image(QString::fromStdString(candidate->path.Joined()));
                ASSERT_FALSE(image.isNull());
                const auto check = [&](IntPoint high, IntPoint low, const QColor& colour, const char* what) {
                    for (int gap = 0; gap < 5; ++gap) {
                        // Samples halfway between strings, at 1/10, 3/10 and so on to 9/10 of the
                        // way from high to low: for y from 100 to 200 that is 110, 130, 150, 170
                        // and 190. The signed difference also works when low lies above high.
                        // Using high.x throughout takes the line as upright.
                        const int y = high.y + (low.y - high.y) * (2 * gap + 1) / 10;
                        EXPECT_TRUE(Near(image.pixel(high.x, y), colour))
                            << candidate->path.name << " " << what << " between strings " << gap << " and "
                            << gap + 1;
                    }
                };
                check(candidate->pegHigh, candidate->pegLow, NeckPainter::kNutColour, "nut");
                check(candidate->fret12High, candidate->fret12Low, NeckPainter::kFretColour, "12th fret");
            }
        }
    }
}

TEST_F(GeneratedGuitars, PickPictureCentresTheStringsMiddles) {
    const auto def = Read("AcousticPickingHand");
    // The player ends the strings at fret point 39 and strokes across their midpoints, which lie at this
    // fraction of the way from the nut to the 12th fret.
    const double middle = 1.0 - std::pow(0.9438743, 39);
    // With fret n at 2 * (1 - 0.9438743^n) of the way from the nut to the 12th fret, point 39 lies
    // at about 1.79 and half of that is 0.895. For a nut at -1000 and a 12th fret at 200 the
    // middle is then at about 74.
    for (const auto& candidate : def->views[0]->candidates) {
        const auto along = [middle](int32_t nut, int32_t fret12) { return nut + (fret12 - nut) * middle; };
        // Averaging the high and low strings gives the centre across the strings as well; the
        // tolerance of 2 pixels leaves room for rounded points and the integer halving.
        EXPECT_NEAR((along(candidate->pegHigh.x, candidate->fret12High.x) +
                     along(candidate->pegLow.x, candidate->fret12Low.x)) /
                        2,
                    candidate->Width() / 2, 2);
        EXPECT_NEAR((along(candidate->pegHigh.y, candidate->fret12High.y) +
                     along(candidate->pegLow.y, candidate->fret12Low.y)) /
                        2,
                    candidate->Height() / 2, 2);
        EXPECT_LT(candidate->pegHigh.x, 0) << "the nut lies far outside the close-up";
    }
}

TEST_F(GeneratedGuitars, WindowSizesChooseMatchingPictureSizes) {
    const auto def = Read("SunburstAcoustic");
    TwGuitarView& view = *def->views[0];
    // Full neck measures a box built from the neck points and not the whole picture, so at 1000
    // wide it takes the 100 picture that picture size refuses at 1699. Partial neck uses a smaller
    // box still, and 700 is enough for the 140 picture.
    const struct {
        int width;
        int height;
        int zoom;
        const char* chosen;
    } cases[] = {
        {1700, 260, TwGuitarView::PictureSize, "SunburstAcoustic_Right_100.bmp"},
        {1699, 600, TwGuitarView::PictureSize, "SunburstAcoustic_Right_75.bmp"},
        {3000, 400, TwGuitarView::PictureSize, "SunburstAcoustic_Right_140.bmp"},
        {1000, 400, TwGuitarView::FullNeck, "SunburstAcoustic_Right_100.bmp"},
        {700, 400, TwGuitarView::FullNeck, "SunburstAcoustic_Right_50.bmp"},
        {700, 400, TwGuitarView::PartialNeck, "SunburstAcoustic_Right_140.bmp"},
        {200, 100, TwGuitarView::PartialNeck, "SunburstAcoustic_Right_100.bmp"},  // nothing fits: the first
    };
    for (const auto& c : cases) {
        EXPECT_EQ(view.SelectImage(c.width, c.height, c.zoom), twerr::Success);
        EXPECT_EQ(view.foreground.path.name, c.chosen) << c.width << " x " << c.height << " zoom " << c.zoom;
    }
}

}  // namespace
