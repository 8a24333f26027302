// The progress view: the range triangles dragged with the mouse, and the green strip of the played part.

#include <gtest/gtest.h>

#include "BarsFixture.h"

#include <QImage>
#include <QPainter>

#include "CTwAnimationWnd.h"
#include "CTwMainFrame.h"
#include "CTwPlayerDoc.h"
#include "CTwProgressView.h"
#include "CTwWinProgressAnimator.h"
#include "PlayerFixture.h"
#include "engine/TwEngine.h"
#include "engine/base/CTwWin32Platform.h"

namespace {

// Tests a progress view of its own, built on the running player's document, so that its size is
// fixed while its drags still change the range of the player's engine.
class ProgressView : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        // The song must be loaded before the view is made from its document. With ten events the
        // full range is 0 to 10.
        ASSERT_TRUE(Start({installation.WriteSong("even.tws", EvenSong(10))}));
        view = std::make_unique<CTwProgressView>(Frame()->Document(), nullptr);
        ASSERT_TRUE(view->Create());
        view->resize(620, 25);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        view->repaint();
    }
    void TearDown() override {
        // The view goes first, since it was built on a document of the player that the base class
        // then takes down.
        view.reset();
        PlayerTest::TearDown();
    }

    TwEngine* Engine() const { return app->Engine(); }
    std::pair<int32_t, int32_t> Range() const {
        int32_t first = 0, last = 0;
        Engine()->GetRange(&first, &last);
        return {first, last};
    }
    // The x of the middle of the event's span in the marker area.
    int XOfEvent(int32_t event) const {
        const MarkerArea zone = view->MarkerZone();
        // Aiming at the middle of the span keeps rounding from landing on a neighbouring event. In
        // a zone from 10 to 210, an event lasting from 200 to 300 in a song of 1000 gives 10 +
        // 0.25 * 200 = 60. The event needs a following one to have a span.
        const double middle = (Engine()->EventTime(event) + Engine()->EventTime(event + 1)) / 2.0;
        return zone.left +
               static_cast<int>(middle / Engine()->eventInfo.songLength * (zone.right - zone.left));
    }
    QPoint Grip(const RangeMarker& marker) const {
        const MarkerArea box = marker.Box();
        return QPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    }
    void Drag(const QPoint& from, int toX) {
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        for (int step = 1; step <= 4; ++step) {
            // Multiplying before dividing makes the fourth step land exactly on toX: from 20 to
            // 100 the moves go to 40, 60, 80 and 100.
            QTest::mouseMove(view.get(), QPoint(from.x() + (toX - from.x()) * step / 4, from.y()));
        }
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(toX, from.y()));
    }

    // Paints the animation into an image 400 pixels wide instead of the window, so a played
    // fraction of 0.5 is 200 pixels. The grey fill differs from the played colour and cannot be
    // counted as progress.
    QImage PaintStrip() const {
        QImage image(400, 4, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter painter(&image);
        CTwWin32Platform context;
        context.width = image.width();
        context.height = image.height();
        context.deviceContext = &painter;
        EXPECT_EQ(view->AnimationWnd()->Animation()->Paint(&context), 0);
        return image;
    }
    // Counts played pixels from the left edge along row 1 up to the first other colour; 0 means no
    // green at the start.
    int GreenUpTo(const QImage& strip) const {
        int x = 0;
        while (x < strip.width() && strip.pixel(x, 1) == CTwWinProgressAnimator::kPlayedColour) {
            ++x;
        }
        return x;
    }

    std::unique_ptr<CTwProgressView> view;
};

}  // namespace

TEST_F(ProgressView, TrianglesMarkTheRangeAndDragWithTheMouse) {
    const MarkerArea zone = view->MarkerZone();
    EXPECT_EQ(view->StartMarker().Box().left, zone.left);
    EXPECT_EQ(view->EndMarker().Box().right, zone.right);
    EXPECT_EQ(view->AnimationWnd()->geometry(), QRect(18, 14, 620 - 36, 4));

    // Far from both triangles, which sit at the ends of the zone while the range is the whole
    // song.
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(300, 5));
    EXPECT_EQ(view->DragSide(), 0) << "a press beside the triangles";
    EXPECT_EQ(Range(), std::make_pair(0, 10));

    // The cases run in order, and each starts from the range the one before left: 0 to 10, then 2
    // to 10, 2 to 8, 8 to 9 and 2 to 3. In the third, event 7 lies in the right half and snaps to
    // 8, which pushes the end to 9.
    struct Case {
        const char* what;
        bool start;
        int32_t toEvent;
        std::pair<int32_t, int32_t> range;
    } cases[] = {
        {"the start snaps to the event under the pointer in the left half", true, 2, {2, 10}},
        {"the end snaps to the next event in the right half", false, 7, {2, 8}},
        {"the start dragged past the end takes the end to the event after it", true, 7, {8, 9}},
        {"the end dragged onto the start's side puts the start just before it", false, 3, {2, 3}},
    };
    for (const Case& c : cases) {
        const RangeMarker& marker = c.start ? view->StartMarker() : view->EndMarker();
        // The grip is taken anew for each case because the previous drag moved the markers.
        Drag(Grip(marker), XOfEvent(c.toEvent));
        EXPECT_EQ(view->DragSide(), 0) << c.what;
        EXPECT_EQ(view->DragMarker(), nullptr) << c.what;
        EXPECT_EQ(Range(), c.range) << c.what;
    }
}

TEST_F(ProgressView, ADragInAViewNarrowerThanItsMarginsIsIgnored) {
    QTest::mousePress(view.get(), Qt::LeftButton, {}, Grip(view->StartMarker()));
    ASSERT_EQ(view->DragSide(), 1);
    const int32_t before = view->DragMarker()->Position();
    // The strip leaves 18 pixels free on either side, 36 together, so a width of 20 has no room to
    // turn a pointer position into a song position.
    view->resize(20, 25);
    QTest::mouseMove(view.get(), QPoint(5, 5));
    EXPECT_EQ(view->DragMarker()->Position(), before);
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(view->DragSide(), 0);
    EXPECT_EQ(Range(), std::make_pair(0, 10));
}

TEST_F(ProgressView, GreenStripWhilePlayingGoneAfterStopKeptAfterPause) {
    EXPECT_EQ(GreenUpTo(PaintStrip()), 0);
    // Loads an event and reports it to the player directly, so the strip can be tested without
    // waiting for playback.
    const auto show = [this](int32_t event) {
        Engine()->LoadEvent(event);
        app->OnEvent(&Engine()->eventInfo);
    };
    show(5);
    // The fraction is taken in double and cut to whole pixels, so the strip must round down in the
    // same way.
    const int expected =
        static_cast<int>(static_cast<double>(Engine()->EventTime(5)) / Engine()->eventInfo.songLength * 400);
    EXPECT_EQ(GreenUpTo(PaintStrip()), expected);
    app->Stop();
    EXPECT_EQ(GreenUpTo(PaintStrip()), 0);
    show(5);
    app->Pause();
    // After a pause the strip is measured against the engine's current position, not the time of
    // event 5.
    EXPECT_EQ(GreenUpTo(PaintStrip()), static_cast<int>(static_cast<double>(Engine()->eventInfo.position) /
                                                        Engine()->eventInfo.songLength * 400));
    // Needed because the comparison above would also hold if the position and the strip were both
    // 0.
    EXPECT_GT(GreenUpTo(PaintStrip()), 0);
}

TEST(RangeMarker, PlacesAndDrawsWithinItsArea) {
    RangeMarker start(nullptr, RangeMarker::StartSide, false);
    RangeMarker end(nullptr, RangeMarker::EndSide, false);
    // Position 25 of 100 in an area from 10 to 210 is x = 10 + 200 * 25 / 100 = 60. The start box
    // extends 12 pixels right from there and the end box 12 pixels left, so both meet at the same
    // x.
    start.Place(25, 100, 10, 0, 210, 24);
    end.Place(25, 100, 10, 0, 210, 24);
    EXPECT_EQ(start.Box().left, 60);
    EXPECT_EQ(start.Box().right, 72);
    EXPECT_EQ(end.Box().left, 48);
    EXPECT_EQ(end.Box().right, 60);
    EXPECT_EQ(start.Box().bottom, 12);
    EXPECT_TRUE(start.HitTest(QPoint(61, 5)));
    EXPECT_FALSE(start.HitTest(QPoint(59, 5)));

    QImage image(220, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const MarkerArea area{10, 0, 210, 24};
    EXPECT_EQ(start.Draw(&painter, 100, area), 0);
    EXPECT_EQ(image.pixel(62, 7), RangeMarker::kGreen);
    // Left of the start box the white background must stay untouched.
    EXPECT_EQ(image.pixel(58, 7), 0xFFFFFFFFu);
    // Draw answers 0 on success and something else when it cannot draw: a song length of 0, no
    // painter or, below, a position of 101 in a length of 100.
    EXPECT_NE(start.Draw(&painter, 0, area), 0);
    EXPECT_NE(start.Draw(nullptr, 100, area), 0);
    start.Place(101, 100, 10, 0, 210, 24);
    EXPECT_NE(start.Draw(&painter, 100, area), 0);
}
