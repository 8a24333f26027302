/*
 * Exercises the choice of the foreground picture by SelectImage: it takes the largest candidate
 * whose box fits the window, or the first when none fits, and loads that picture with its neck
 * points. The fixture's two candidates have round sizes, so the limits can be tested to the pixel.
 * Further tests cover ties, a picture that cannot be loaded and an empty list.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <algorithm>

#include "GuitarFixtures.h"
#include "engine/base/PlayerFolders.h"
#include "engine/base/TwErrors.h"
#include "engine/guitars/TwGuitarView.h"

namespace {

// Two candidates: pictures of 300 x 100 and 600 x 200 whose points span 200 x 60 and 400 x 120.
class TwoCandidates : public ::testing::Test {
protected:
    void SetUp() override {
        // The point box counts both ends: 209 - 10 + 1 = 200 wide and 69 - 10 + 1 = 60 high.
        // Dropping the extra pixel would move the limits checked below.
        Add(folder.Picture("small.bmp", 300, 100), {10, 10}, {10, 69}, {209, 10}, {209, 69});
        Add(folder.Picture("large.bmp", 600, 200), {20, 20}, {20, 139}, {419, 20}, {419, 139});
    }

    void Add(const std::string& name, IntPoint pegHigh, IntPoint pegLow, IntPoint fret12High,
             IntPoint fret12Low) {
        auto candidate = std::make_unique<BitmapImage>();
        ASSERT_EQ(candidate->Assign(FilePath(WithSeparator(folder.Path()) + name)), twerr::Success);
        candidate->pegHigh = pegHigh;
        candidate->pegLow = pegLow;
        candidate->fret12High = fret12High;
        candidate->fret12Low = fret12Low;
        view.candidates.push_back(std::move(candidate));
    }

    GuitarFolder folder;
    TwGuitarView view;
};

TEST_F(TwoCandidates, ChoosesTheLargestBoxThatFitsTheWindow) {
    // Full neck takes 1.5 times the point box and partial neck 0.75 times, so 400 x 120 becomes
    // 600 x 180 or 300 x 90. A box equal to the window still fits, and one pixel less in width or
    // height rules it out.
    const struct {
        int width;
        int height;
        int zoom;
        const char* chosen;
    } cases[] = {
        {500, 400, TwGuitarView::PictureSize, "small.bmp"},
        {700, 400, TwGuitarView::PictureSize, "large.bmp"},
        {600, 200, TwGuitarView::PictureSize, "large.bmp"},
        {599, 200, TwGuitarView::PictureSize, "small.bmp"},
        {100, 50, TwGuitarView::PictureSize, "small.bmp"},  // nothing fits: the first
        {500, 400, TwGuitarView::FullNeck, "small.bmp"},    // boxes 300 x 90 and 600 x 180
        {600, 180, TwGuitarView::FullNeck, "large.bmp"},
        {600, 179, TwGuitarView::FullNeck, "small.bmp"},
        {300, 90, TwGuitarView::PartialNeck, "large.bmp"},  // boxes 150 x 45 and 300 x 90
        {299, 90, TwGuitarView::PartialNeck, "small.bmp"},
        {400, 120, 7, "large.bmp"},  // other types take the point boxes as they are
        {399, 120, 7, "small.bmp"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(view.SelectImage(c.width, c.height, c.zoom), twerr::Success);
        EXPECT_EQ(view.foreground.path.name, c.chosen) << c.width << " x " << c.height << " zoom " << c.zoom;
        const BitmapImage& source = *view.candidates[view.foreground.path.name == "small.bmp" ? 0 : 1];
        EXPECT_TRUE(view.foreground.IsLoaded());
        EXPECT_EQ(view.foreground.Width(), source.Width());
        EXPECT_EQ(view.foreground.pegHigh, source.pegHigh);
        EXPECT_EQ(view.foreground.pegLow, source.pegLow);
        EXPECT_EQ(view.foreground.fret12High, source.fret12High);
        EXPECT_EQ(view.foreground.fret12Low, source.fret12Low);
    }
}

TEST_F(TwoCandidates, EqualBoxesKeepTheEarlierCandidate) {
    Add(folder.Picture("same.bmp", 300, 100), {0, 0}, {0, 0}, {0, 0}, {0, 0});
    // Moves the new candidate from the end to the front. It ties with small.bmp at 300 x 100 and
    // stays chosen only if a later box must be strictly larger to replace it.
    std::rotate(view.candidates.begin(), view.candidates.end() - 1, view.candidates.end());
    EXPECT_EQ(view.SelectImage(300, 100, TwGuitarView::PictureSize), twerr::Success);
    EXPECT_EQ(view.foreground.path.name, "same.bmp");
}

TEST_F(TwoCandidates, AnUnloadablePictureLeavesThePreviousOne) {
    ASSERT_EQ(view.SelectImage(500, 400, TwGuitarView::PictureSize), twerr::Success);
    QFile::remove(QString::fromStdString(WithSeparator(folder.Path()) + "large.bmp"));
    // The large picture is the choice but its file is gone. The call still succeeds because the
    // small one stays loaded, with its own points and not those of the failed choice.
    EXPECT_EQ(view.SelectImage(700, 400, TwGuitarView::PictureSize), twerr::Success);
    EXPECT_EQ(view.foreground.path.name, "small.bmp");
    EXPECT_EQ(view.foreground.pegHigh, IntPoint(10, 10));
    EXPECT_TRUE(view.foreground.IsLoaded());

    TwGuitarView fresh;
    // The move leaves a null pointer in view.candidates, so view must not select again after this.
    // The fresh view has no earlier picture to keep, and the same failed load becomes an error.
    fresh.candidates.push_back(std::move(view.candidates[1]));
    EXPECT_EQ(fresh.SelectImage(700, 400, TwGuitarView::PictureSize), twerr::NotEnoughMemory);
    EXPECT_FALSE(fresh.foreground.IsLoaded());
}

TEST(TwGuitarView, WithoutCandidatesThereIsNoPicture) {
    TwGuitarView view;
    EXPECT_EQ(view.SelectImage(800, 600, TwGuitarView::FullNeck), twerr::BadArguments);
}

}  // namespace
