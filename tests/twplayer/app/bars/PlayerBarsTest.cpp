// The bars as the running player makes them: a song played from the Playback Controls shows its chord
// pictures in Song Info, the picking hand in Pick View and its progress in the progress view.

#include <gtest/gtest.h>

#include "BarsFixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

#include "CRoundButton.h"
#include "CTwAnimationWnd.h"
#include "CTwChordBar.h"
#include "CTwControlsView.h"
#include "CTwFixSplitter.h"
#include "CTwFrameCommands.h"
#include "CTwMainFrame.h"
#include "CTwPickBar.h"
#include "CTwProgressView.h"
#include "CTwWinChordAnimator.h"
#include "PlayerFixture.h"
#include "engine/TwEngine.h"
#include "engine/fretboard/TwAnimation.h"

namespace {

// True when the picture holds more than one colour.
bool ShowsSomething(const QImage& image) {
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2) {
            if (image.pixel(x, y) != image.pixel(0, 0)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

TEST_F(PlayerTest, ASongPlayedFromTheBarShowsChordPicturesThePickingHandAndItsProgress) {
    const std::string song = EvenSong(
        6, [](int i) { return i == 1 ? "picture: 3\n" : ""; }, "picture 3: chord x32010\n");
    ASSERT_TRUE(Start({installation.WriteSong("chords.tws", song)}));
    Frame()->show();
    // The start-up's own refresh of the bars is over, as it is by the time a user plays: coming after the
    // song it would take the song's picture away before it is looked at.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
    }
    WAIT_UNTIL(!Frame()->Commands()->IsRefreshPending(), 5000);
    auto* bar = qobject_cast<CTwControlsView*>(Frame()->ControlsBar());
    auto* songInfo = qobject_cast<CTwChordBar*>(Frame()->SongInfoBar());
    auto* pickView = qobject_cast<CTwPickBar*>(Frame()->PickViewBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(songInfo, nullptr);
    ASSERT_NE(pickView, nullptr);
    auto* splitter = qobject_cast<CTwFixSplitter*>(Frame()->centralWidget());
    ASSERT_NE(splitter, nullptr);
    auto* progress = qobject_cast<CTwProgressView*>(splitter->Pane(1));
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->height(), CTwFixSplitter::kProgressRowHeight);

    EXPECT_EQ(bar->StartEdit()->text(), "1");
    EXPECT_EQ(bar->StopEdit()->text(), "7");
    EXPECT_TRUE(bar->PlayButton()->isEnabled());
    ASSERT_NE(pickView->AnimationWnd()->GuitarView(), nullptr) << "the pick guitar's picture";

    bar->PlayButton()->click();
    EXPECT_TRUE(bar->IsPlaying());
    WAIT_UNTIL(!bar->IsPlaying(), 5000);
    // Idle again at the start of the song, which the status bar shows.
    WAIT_UNTIL(Frame()->PositionPane()->text() == "Bar/Beat: 0/0 (Event 0)", 1000);
    auto* chords = dynamic_cast<CTwWinChordAnimator*>(songInfo->AnimationWnd()->Animation());
    ASSERT_NE(chords, nullptr);
    EXPECT_NE(chords->Picture(), nullptr) << "the chord picture of the second event stays";

    pickView->AnimationWnd()->repaint();
    EXPECT_TRUE(ShowsSomething(pickView->AnimationWnd()->BackBuffer()));
    songInfo->AnimationWnd()->repaint();
    EXPECT_TRUE(ShowsSomething(songInfo->AnimationWnd()->BackBuffer()));

    app->SetRange(progress, 2, 4);
    EXPECT_EQ(bar->StartEdit()->text(), "3");
    EXPECT_EQ(bar->StopEdit()->text(), "5");
}
