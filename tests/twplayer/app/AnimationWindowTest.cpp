/*
 * Tests the animation window of the player from the outside: its floating size, its place inside
 * the host view, its painting through a back buffer and the mouse events it hands on. The host is
 * a probe view whose animation fills itself with one settable colour, so single pixels tell what
 * was painted. The last test loads a real tablature and reads the string names from the fretboard
 * that the window shows.
 */
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include "PlayerFixture.h"
#include "Probes.h"
#include "app/CTwAnimationWnd.h"
#include "app/CTwMainFrame.h"
#include "app/CTwPlayerView.h"
#include "app/PlayerPictures.h"
#include "engine/fretboard/TwFretboard.h"
#include "engine/guitars/TwGuitarView.h"

namespace {

// A host that records the mouse presses that reach it.
class ClickHost : public ProbeView {
public:
    ClickHost() : ProbeView(nullptr, nullptr) {}
    // Does not call the base class, so the press ends here; the position is in the host's
    // coordinates, not the animation window's.
    void mousePressEvent(QMouseEvent* e) override { presses << e->position().toPoint(); }
    QList<QPoint> presses;
};

}  // namespace

TEST(CTwAnimationBar, FloatingSizeFollowsTheGuitarPicture) {
    TwGuitarView view;
    const struct {
        IntPoint pegLow;
        IntPoint fret12High;
        QSize size;
    } cases[] = {
        {{10, 20}, {410, 80}, {200, 156}},
        {{0, 0}, {0, 0}, {100, 236}},
        {{0, 0}, {100, 10}, {100, 100}},
    };
    // One view serves all cases, so both points are set anew each time. In the second case the
    // points coincide and the width comes out as the 100 that was passed in.
    for (const auto& c : cases) {
        view.foreground.pegLow = c.pegLow;
        view.foreground.fret12High = c.fret12High;
        EXPECT_EQ(CTwAnimationBar::FloatingSizeFor(&view, 18, QSize(100, 100)), c.size);
    }
    // Without a guitar view the size passed in comes back unchanged.
    EXPECT_EQ(CTwAnimationBar::FloatingSizeFor(nullptr, 18, QSize(120, 130)), QSize(120, 130));
}

TEST(CTwAnimationWnd, HostLaysOutPaintsAndForwardsTheMouse) {
    ClickHost host;
    ASSERT_TRUE(host.Create());
    CTwAnimationWnd* wnd = host.AnimationWnd();
    ASSERT_NE(wnd, nullptr);
    EXPECT_EQ(wnd->objectName(), "TwAnimationWnd");
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    host.resize(200, 100);
    // A margin of 3 on every side: 200 - 6 = 194 wide and 100 - 6 = 94 high.
    EXPECT_EQ(wnd->geometry(), QRect(3, 3, 194, 94));
    // Narrower than its margins: the animation takes the whole width.
    host.resize(5, 100);
    EXPECT_EQ(wnd->geometry(), QRect(0, 3, 5, 94));
    host.resize(200, 100);
    const QImage grab = host.grab().toImage();
    EXPECT_EQ(grab.pixelColor(1, 1), QColor(Qt::black));          // margin
    EXPECT_EQ(grab.pixelColor(3, 3), QColor(Qt::black));          // rounded corner
    EXPECT_EQ(grab.pixelColor(100, 50), QColor(Qt::red));         // the animation
    EXPECT_EQ(grab.pixelColor(3 + 19, 3 + 19), QColor(Qt::red));  // inside the corner's rounding
    EXPECT_EQ(grab.pixelColor(196, 96), QColor(Qt::black));       // lower right corner
    ASSERT_FALSE(wnd->BackBuffer().isNull());

    // Later paints draw into the same back buffer and copy only what is dirty.
    QCoreApplication::processEvents();
    // constBits() does not detach the image, so an equal address after the repaint shows that the
    // buffer was not allocated again.
    const uchar* buffer = wnd->BackBuffer().constBits();
    host.probe->colour = Qt::blue;
    // The dirty square covers 10 to 14 both ways: (12, 12) turns blue, while (50, 50) keeps the
    // red of the earlier paint.
    wnd->repaint(QRect(10, 10, 5, 5));
    EXPECT_EQ(wnd->BackBuffer().constBits(), buffer);
    EXPECT_EQ(wnd->BackBuffer().pixelColor(12, 12), QColor(Qt::blue));
    EXPECT_EQ(wnd->BackBuffer().pixelColor(50, 50), QColor(Qt::red));

    const int attaches = host.probe->attaches;
    host.resize(180, 90);
    EXPECT_GT(host.probe->attaches, attaches);
    // After a resize the buffer may be gone until the next paint, but one of the old size must not
    // remain.
    EXPECT_TRUE(wnd->BackBuffer().isNull() || wnd->BackBuffer().size() == wnd->size());

    QTest::mouseClick(wnd, Qt::LeftButton, Qt::NoModifier, QPoint(5, 6));
    // The click at (5, 6) in the window reaches the host moved by the margin of 3, as (8, 9).
    EXPECT_EQ(host.presses, QList<QPoint>{QPoint(8, 9)});
}

TEST(PlayerPictures, CornerPictureIsTransparentInsideItsRounding) {
    const QImage& corners = pictures::Corners();
    EXPECT_EQ(corners.size(), QSize(41, 41));
    EXPECT_EQ(corners.pixel(0, 0), qRgb(0, 0, 0));
    // The centre of the 41 by 41 picture holds the key colour, which marks where the animation
    // shows through; the outer corners are opaque black.
    EXPECT_EQ(corners.pixel(20, 20), pictures::kTransparentKey);
    EXPECT_EQ(corners.pixel(40, 40), qRgb(0, 0, 0));
    EXPECT_FALSE(pictures::Splash().isNull());
}

TEST_F(PlayerTest, TheFretboardNamesTheStringsOfATablatureWhoseFirstNoteComesLate) {
    // Drop D, and the first note three columns in: there is no event at the song's start.
    const QString tab =
        installation.WriteText("DropD.tab", "e|---0-|\nB|-----|\nG|-----|\nD|-----|\nA|-----|\nD|---0-|\n");
    ASSERT_TRUE(Start({tab}));
    CTwAnimationWnd* wnd = Frame()->MainView()->AnimationWnd();
    ASSERT_NE(wnd, nullptr);
    const auto* fretboard = dynamic_cast<const TwFretboard*>(wnd->Animation());
    ASSERT_NE(fretboard, nullptr);
    // Index 0 is the highest string and 5 the lowest, the top and bottom lines of the tablature.
    EXPECT_EQ(fretboard->OpenStringName(5), "D");
    EXPECT_EQ(fretboard->OpenStringName(0), "E");
}
