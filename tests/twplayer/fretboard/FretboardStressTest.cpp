/*
 * Runs a fretboard with a live timer to show that ticks from the timer thread and calls from the
 * interface thread get along. The first test keeps one board and mixes events, resizing,
 * appearance changes, resets and painting while ticks arrive; the second creates and deletes
 * boards while the shared timer is running. Repaint requests are collected by a recorder, which
 * the test thread empties itself because no event loop runs here. Little is asserted about the
 * pictures: the tests mainly have to finish, and a thread sanitizer can watch them.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "FretboardTestSupport.h"
#include "engine/timing/MultimediaTimer.h"

namespace {

// How long the stress test runs: one second in the test suite; the thread-sanitizer run sets 10.
double StressSeconds() {
    const char* text = std::getenv("FRETBOARD_STRESS_SECONDS");
    // atof gives 0 for text that is not a number, so a missing, unreadable, zero or negative
    // setting ends up as one second.
    const double seconds = text != nullptr ? std::atof(text) : 0.0;
    return seconds > 0 ? seconds : 1.0;
}

// The timer thread ticks the fretboard every millisecond while this thread shows events, attaches, changes
// the appearance and the constellation, resets and paints, as the windows would.
TEST(FretboardStress, TicksEveryMillisecondWhileTheInterfaceThreadWorks) {
    auto song = LoadedSong::Fixture("Lesson");
    std::vector<TwFrame*> frames;
    song->Engine().CollectFrames(frames, 0, 0);
    FretboardHarness harness(GeneratedGuitars::Instance().Guitar("SunburstAcoustic"), 900, 300,
                             TwGuitarView::FullNeck);
    TwFretboard& board = *harness.fretboard;
    board.SetStepLength(20);
    // Declared after the harness, so the timer is destroyed before the board it calls, even if the
    // test leaves early.
    MultimediaTimer timer;
    ASSERT_TRUE(timer.Start(1, 1, &board));

    QImage image = harness.Render();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(StressSeconds());
    int round = 0;
    size_t repaints = 0;
    // The actions below come every 7, 11, 13 and 29 rounds. These are primes, so the actions meet
    // in changing combinations, for example appearance and constellation in round 77.
    while (std::chrono::steady_clock::now() < deadline) {
        ++round;
        board.ShowEvent(song->Event(round % song->EventCount()));
        for (const RepaintRecorder::Repaint& repaint : harness.window.Take()) {
            harness.PaintArea(image, repaint.rect);
            ++repaints;
        }
        if (round % 13 == 0) {
            // The width alternates: 700 in round 13, 900 in round 26. Region and context must both
            // have the new width before Attach, and the image is rendered anew because its size
            // follows the context.
            const int width = round % 26 == 0 ? 900 : 700;
            harness.region.SetClientSize(width, 300);
            harness.context.width = width;
            board.Attach(&harness.view, &harness.context, harness.guitar.numFrets,
                         TwAnimation::kOrdinaryGuitar);
            image = harness.Render();
        }
        if (round % 7 == 0) {
            AnimationAppearance look = board.GetAppearance();
            look.fingerNotation = look.fingerNotation == 1 ? 2 : 1;
            board.SetAppearance(look);
        }
        if (round % 11 == 0) {
            // Round 11 clears the constellation and round 22 sets all collected frames, so both
            // changes happen in turn.
            board.SetConstellation(round % 22 == 0 ? frames : std::vector<TwFrame*>());
        }
        if (round % 29 == 0) {
            board.ShowEvent(nullptr);
            board.Reset();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(timer.Stop());
    // These limits guard against a run that does nothing: the loop must have turned often enough
    // for the first actions, and repaint requests must really have arrived.
    EXPECT_GT(round, 10);
    EXPECT_GT(repaints, 0u);
}

TEST(FretboardStress, DeletingAFretboardWhileItsTimerRunsIsSafe) {
    auto song = LoadedSong::Fixture("Lesson");
    TwGuitarDef& guitar = GeneratedGuitars::Instance().Guitar("SunburstAcoustic");
    TwGuitarView& view = *guitar.views[0];
    view.SelectImage(900, 300, TwGuitarView::FullNeck);
    // Timer, window, region and context are declared outside the loop because every board uses
    // them and must be gone before they are.
    MultimediaTimer timer;
    RepaintRecorder window;
    UpdateRegion region;
    region.Attach(&window, nullptr, 0);
    region.SetClientSize(900, 300);
    CTwWin32Platform context;
    context.width = 900;
    context.height = 300;
    context.window = &window;
    for (int round = 0; round < 20; ++round) {
        auto board = std::make_unique<TwFretboard>(nullptr, &timer, &region);
        // The board starts the timer it is given, at 40 ms. Each round ends with the timer
        // stopped, so a running timer here can only come from the constructor.
        EXPECT_TRUE(timer.IsRunning());
        EXPECT_EQ(timer.Period(), 40u);
        // Starting again while it runs shortens the period to 1 ms, so that several ticks can fall
        // into the 3 ms sleep and into the deletion.
        ASSERT_TRUE(timer.Start(1, 1, board.get()));
        board->SetStepLength(20);
        board->Attach(&view, &context, guitar.numFrets, TwAnimation::kOrdinaryGuitar);
        board->ShowEvent(song->Event(round % song->EventCount()));
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        board.reset();
        // Deleting the board must stop the timer, or the next tick would call an object that no
        // longer exists.
        EXPECT_FALSE(timer.IsRunning());
        window.Take();
    }
    region.Clear();
}

}  // namespace
