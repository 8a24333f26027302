/*
 * Checks that an update region merges added rectangles into one area and posts it as a single
 * repaint event at Flush, to the owner given to Attach or, without one, to the window. A
 * RepaintRecorder plays the receiver, and its Take must run before the events can be looked at. A
 * successful flush empties the region, so one region can serve several rounds.
 */
#include <gtest/gtest.h>

#include <memory>

#include "FretboardTestSupport.h"
#include "engine/fretboard/UpdateRegion.h"

namespace {

class UpdateRegionTest : public ::testing::Test {
protected:
    void SetUp() override {
        region.Attach(&window, nullptr, 0);
        region.SetClientSize(200, 100);
    }
    void TearDown() override { region.Clear(); }

    RepaintRecorder window;
    // Declared after the window, so it is destroyed first, while the window it was attached to
    // still exists.
    UpdateRegion region;
};

TEST_F(UpdateRegionTest, FlushWithNothingAddedPostsNothingAndSucceeds) {
    EXPECT_TRUE(region.Flush(false));
    EXPECT_TRUE(window.Take().empty());
    region.Add(IntRect(10, 10, 5, 5));
    EXPECT_TRUE(region.Flush(false));
    EXPECT_EQ(window.Take().size(), 1u);
    EXPECT_TRUE(region.Flush(false));
    EXPECT_TRUE(window.Take().empty());
}

// In the second case the union runs over x 10 to 60 and y 5 to 60, which gives 50 x 55 although
// the rectangles do not touch. In the third, x -20 to 30 and y -10 to 20 are cut at 0, leaving 30
// x 20.
TEST_F(UpdateRegionTest, PostsTheUnionClippedToTheClientArea) {
    const struct {
        std::vector<IntRect> added;
        QRect posted;
    } cases[] = {
        {{IntRect(10, 20, 30, 40)}, QRect(10, 20, 30, 40)},
        {{IntRect(10, 20, 30, 40), IntRect(50, 5, 10, 10)}, QRect(10, 5, 50, 55)},
        {{IntRect(-20, -10, 50, 30)}, QRect(0, 0, 30, 20)},
        {{IntRect(180, 90, 100, 100)}, QRect(180, 90, 20, 10)},
    };
    for (const auto& c : cases) {
        for (const IntRect& rect : c.added) {
            region.Add(rect);
        }
        EXPECT_TRUE(region.Flush(true));
        const auto posted = window.Take();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].rect, c.posted);
        EXPECT_TRUE(posted[0].erase);
        EXPECT_FALSE(posted[0].wholeWindow);
        EXPECT_EQ(posted[0].type, RegionRepaintEvent::RepaintType());
        EXPECT_EQ(posted[0].window, &window);
        EXPECT_TRUE(region.IsEmpty());
    }
}

TEST_F(UpdateRegionTest, WholeWindowWinsOverRectanglesBeforeAndAfter) {
    region.Add(IntRect(10, 10, 5, 5));
    region.AddWholeWindow();
    region.Add(IntRect(20, 20, 5, 5));
    EXPECT_TRUE(region.Flush(false));
    const auto posted = window.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].rect, QRect(0, 0, 200, 100));
    EXPECT_TRUE(posted[0].wholeWindow);
    EXPECT_TRUE(region.WholeAtLastFlush());
    // The flush has reset the gathering state; WholeAtLastFlush still remembers the whole window.
    EXPECT_FALSE(region.IsWholeWindow());
}

TEST_F(UpdateRegionTest, AnAreaWhollyOutsideTheWindowPostsNothing) {
    region.Add(IntRect(300, 300, 10, 10));
    EXPECT_TRUE(region.Flush(false));
    EXPECT_TRUE(window.Take().empty());
    EXPECT_TRUE(region.IsEmpty());
}

TEST_F(UpdateRegionTest, TheOwnerGetsItsMessageWithACopyThatLaterAddsLeaveAlone) {
    RepaintRecorder owner;
    region.Attach(&window, &owner, 1025);
    region.Add(IntRect(10, 10, 20, 20));
    EXPECT_TRUE(region.Flush(false));
    // Comes between the post and its delivery: an event that referred to the live region would now
    // show this rectangle.
    region.Add(IntRect(100, 50, 20, 20));
    const auto posted = owner.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].type, static_cast<QEvent::Type>(1025));
    EXPECT_EQ(posted[0].rect, QRect(10, 10, 20, 20));
    EXPECT_EQ(posted[0].window, &window);
    EXPECT_TRUE(window.Take().empty());
    EXPECT_EQ(region.Area(), QRect(100, 50, 20, 20));
}

TEST(UpdateRegionWindow, ARepaintForAWindowThatIsGoneNamesNoWindow) {
    RepaintRecorder owner;
    UpdateRegion region;
    auto window = std::make_unique<QObject>();
    region.Attach(window.get(), &owner, 1024);
    region.SetClientSize(50, 50);
    region.Add(IntRect(1, 1, 5, 5));
    EXPECT_TRUE(region.Flush(false));
    // The event is still queued when its window dies, so it must yield null and not a dangling
    // pointer.
    window.reset();
    const auto posted = owner.Take();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].window, nullptr);
}

TEST(UpdateRegionWindow, WithoutAWindowAFlushFailsAndKeepsTheArea) {
    UpdateRegion region;
    region.SetClientSize(50, 50);
    region.Add(IntRect(1, 1, 5, 5));
    EXPECT_FALSE(region.Flush(false));
    EXPECT_FALSE(region.IsEmpty());
    RepaintRecorder window;
    region.Attach(&window, nullptr, 0);
    // Clear also detaches the window: a flush with nothing added succeeds while attached, but
    // fails here.
    region.Clear();
    EXPECT_FALSE(region.Flush(false));
}

}  // namespace
