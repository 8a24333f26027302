// The controls bar on the running player: clicks and keys on the real bar, the notes heard through the
// recording MIDI output, and the scheduler's timing rules.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <chrono>

#include "BarsFixture.h"
#include "CBitmapCheckBox.h"
#include "CRoundButton.h"
#include "CTwControlsView.h"
#include "CTwFrameCommands.h"
#include "CTwMainFrame.h"
#include "CTwSpinButton.h"
#include "PlayRangeRules.h"
#include "PlayerCommands.h"
#include "PlayerFixture.h"
#include "PlayerSettings.h"
#include "SongClock.h"
#include "engine/TwEngine.h"
#include "engine/midi/TwMidiPlayer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The status is in the low byte, the note in the next and the velocity in the third. In 0x643290
// that is a note on for note 50 at velocity 100. A note on with velocity 0 counts as a note off in
// MIDI, so it is left out.
bool IsNoteOn(uint32_t message) {
    return (message & 0xF0u) == 0x90u && ((message >> 16) & 0x7Fu) != 0;
}
// Takes the second byte, so 0x643290 gives 50.
int NoteOf(uint32_t message) {
    return static_cast<int>((message >> 8) & 0x7Fu);
}

// A bar whose system timer never starts, so the window timer stands in.
class BarWithoutSystemTimer : public CTwControlsView {
public:
    using CTwControlsView::CTwControlsView;
    // Counts how often the bar asked for the system timer.
    int refused = 0;

protected:
    // Returning false tells the bar that the timer did not start, which sends it to the window
    // timer for this event.
    bool StartSongEventTimer(uint32_t) override {
        ++refused;
        return false;
    }
};

// Runs the real player with a bar of its own and keeps two records to compare: the MIDI messages
// that reached the output and the events the bar reported firing, each with its time.
class ControlsBar : public PlayerTest {
protected:
    // Starts the player on a song of `events` events and makes the bar as the frame does.
    template <typename Bar = CTwControlsView>
    Bar* StartWithSong(int events, const std::string& text = {}) {
        // A text that is given takes the place of the even song, and `events` is then ignored.
        const QString song = installation.WriteSong("even.tws", text.empty() ? EvenSong(events) : text);
        EXPECT_TRUE(Start({song}));
        auto* bar = new Bar(Frame());
        // The frame passes its hints to the bar through this function, so a hint such as a changed
        // range or song reaches the bar made here.
        Frame()->SetControlsBar(bar, [bar](QObject* sender, long hintId, const HintObject& object) {
            return bar->Notify(sender, hintId, object);
        });
        // The song was opened before this bar existed, so the bar is told of it by hand and can
        // take over the song's range.
        bar->Notify(nullptr, hint::SongChanged, HintObject());
        Frame()->show();
        bar->show();
        // The floating bars appear once the frame is up; let them, so they do not take the keyboard later.
        EXPECT_TRUE(QTest::qWaitFor([this] { return Frame()->SongInfoBar()->isVisible(); }, 3000))
            << "the floating bars never appeared";
        // So is the start-up's refresh of the bars, which would put the edits back to the range in mid-test.
        for (int i = 0; i < 4; ++i) {
            // A few rounds let queued start-up work ask for its refresh first. Otherwise the wait
            // below could find nothing pending yet and end too soon.
            QCoreApplication::processEvents();
        }
        EXPECT_TRUE(QTest::qWaitFor([this] { return !Frame()->Commands()->IsRefreshPending(); }, 5000));
        // The tests check the focus and type into the edits, which needs an active window.
        QApplication::setActiveWindow(bar->window());
        EXPECT_TRUE(QTest::qWaitForWindowActive(bar->window()));
        fired.clear();
        // The signal is handled in the thread that sends it, so the time taken here is the moment
        // of firing.
        QObject::connect(bar, &CTwControlsView::EventFired, bar, [this](int32_t index, int32_t due) {
            fired.push_back({index, due, Clock::now()});
        });
        return bar;
    }

    TwEngine* Engine() const { return app->Engine(); }

    // Lists the notes since the recording began or was last cleared, in the order they were sent,
    // so a note played twice appears twice.
    std::vector<int> NotesOn() const {
        std::vector<int> notes;
        for (uint32_t m : midi->Messages()) {
            if (IsNoteOn(m)) {
                notes.push_back(NoteOf(m));
            }
        }
        return notes;
    }

    struct Fired {
        int32_t index;
        // Counted on the song clock; SongClockInstant turns it into a time that can be compared
        // with `at`.
        int32_t dueClock;
        Clock::time_point at;
    };
    // Filled in firing order, so a repeated or looped event adds a further entry instead of
    // replacing the first.
    std::vector<Fired> fired;
};

}  // namespace

TEST_F(ControlsBar, PlaysTheSongsNotesInOrderNoneEarlyAndEndsIdleAtTheFirstEvent) {
    CTwControlsView* bar = StartWithSong(6);
    EXPECT_EQ(bar->StartEdit()->text(), "1");
    // The edits show an index plus one. An untouched range ends at index 6, one past the last of
    // the six events, hence 7.
    EXPECT_EQ(bar->StopEdit()->text(), "7");
    // The click goes to the middle because a round button lets presses in its corners through.
    QTest::mouseClick(bar->PlayButton(), Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_TRUE(bar->IsPlaying());
    // Play is disabled while the song runs, so the focus moves to Pause; it returns to Play at the
    // end.
    EXPECT_TRUE(bar->PauseButton()->hasFocus());
    EXPECT_FALSE(bar->PlayButton()->isEnabled());
    EXPECT_TRUE(bar->StopButton()->isEnabled());
    WAIT_UNTIL(fired.size() == 1, 3000);
    // A message of an earlier arming (a second expiry, say) must not bring the next event forward.
    QCoreApplication::postEvent(bar, new SongEventDueEvent(0));
    WAIT_UNTIL(!bar->IsPlaying(), 5000);
    // An event fired twice or skipped because of the stale message would show here as an extra or
    // a missing note.
    EXPECT_EQ(NotesOn(), (std::vector<int>{50, 51, 52, 53, 54, 55}));
    ASSERT_EQ(fired.size(), 6u);
    for (size_t i = 0; i < fired.size(); ++i) {
        EXPECT_EQ(fired[i].index, static_cast<int32_t>(i));
        // The timer expires ahead and the bar waits for the due instant itself: never early.
        EXPECT_GE(fired[i].at, SongClockInstant(fired[i].dueClock)) << i;
    }
    EXPECT_FALSE(bar->IsPaused());
    // At the end the engine is rewound, so the next Play starts from the first event.
    EXPECT_EQ(Engine()->NextScheduledIndex(), 0);
    EXPECT_TRUE(bar->PlayButton()->isEnabled());
    EXPECT_TRUE(bar->PlayButton()->hasFocus());
    EXPECT_FALSE(bar->StopButton()->isEnabled());
}

TEST_F(ControlsBar, LabelsShowWholeAndTheSkipRestsBoxShowsOnTheBlackBar) {
    CTwControlsView* bar = StartWithSong(4);
    // The range labels are wide enough for their texts and overlap nothing.
    QList<QLabel*> labels;
    for (QLabel* label : bar->findChildren<QLabel*>()) {
        if (label->text().startsWith("Start") || label->text().startsWith("Stop")) {
            labels << label;
            // The label is measured in its own font, so a text cut off by a larger font fails
            // here.
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                << label->text().toStdString();
        }
    }
    ASSERT_EQ(labels.size(), 2);
    // The first label found is taken to be the one of the start edit and the second the one of the
    // stop edit.
    EXPECT_LE(labels[0]->geometry().right(), bar->StartEdit()->geometry().left());
    EXPECT_LE(labels[1]->geometry().right(), bar->StopEdit()->geometry().left());
    EXPECT_LE(bar->StartSpin()->geometry().right(), labels[1]->geometry().left());

    // The box is drawn in light pixels, and more of them once ticked.
    QCheckBox* box = bar->SkipRestsBox();
    const auto lightInBox = [box] {
        // Grabs a square as wide as the box is high at the left end, which keeps most of the light
        // caption text out of the count.
        const QImage image = box->grab(QRect(0, 0, box->height(), box->height())).toImage();
        int light = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                light += qGray(image.pixel(x, y)) > 128 ? 1 : 0;
            }
        }
        return light;
    };
    box->setChecked(false);
    const int unticked = lightInBox();
    // The empty box must already stand out from the black bar, not just its tick.
    EXPECT_GT(unticked, 0);
    box->setChecked(true);
    EXPECT_GT(lightInBox(), unticked);
}

TEST_F(ControlsBar, WithoutASongOnlyVolumeAndConstellationAreOffered) {
    ASSERT_TRUE(Start());
    // This test uses the bar the frame made itself, since StartWithSong always opens a song.
    auto* bar = qobject_cast<CTwControlsView*>(Frame()->ControlsBar());
    ASSERT_NE(bar, nullptr);
    // The buttons follow the menu commands: Play and the event steps need a song.
    for (QWidget* button :
         std::initializer_list<QWidget*>{bar->PlayButton(), bar->PauseButton(), bar->PrevButton(),
                                         bar->CurrentButton(), bar->NextButton()}) {
        EXPECT_FALSE(button->isEnabled()) << button->accessibleName().toStdString();
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{bar->TempoSlider(), bar->LoopBox(), bar->StartEdit(),
                                         bar->StopEdit(), bar->StartSpin(), bar->StopSpin()}) {
        EXPECT_FALSE(control->isEnabled()) << control->accessibleName().toStdString();
    }
    EXPECT_TRUE(bar->VolumeSlider()->isEnabled());
    EXPECT_TRUE(bar->ConstellationBox()->isEnabled());
    // The box follows a state set from outside, without a click.
    bar->SetConstellation(1);
    EXPECT_EQ(bar->ConstellationBox()->GetCheck(), 1);
    bar->OnPlay();  // no song: nothing is scheduled
    EXPECT_FALSE(bar->IsPlaying());
}

TEST_F(ControlsBar, PauseBetweenEventsThenPlayGoesOnWithTheNextEvent100msLater) {
    CTwControlsView* bar = StartWithSong(8);
    bar->OnPlay();
    WAIT_UNTIL(fired.size() >= 2, 3000);
    // Events are 100 ms apart, so 20 ms after the second one the third is still about 80 ms away.
    QTest::qWait(20);  // between the second and the third event
    QTest::mouseClick(bar->PauseButton(), Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_TRUE(bar->IsPaused());
    const int32_t last = bar->LastFiredEvent();
    const size_t heard = NotesOn().size();
    // Long enough for two more events to sound if the pause had left a timer running.
    QTest::qWait(250);
    EXPECT_EQ(NotesOn().size(), heard) << "nothing sounds after Pause";
    // Events fire from index 0 without gaps, so the last index plus one is their number.
    EXPECT_EQ(fired.size(), static_cast<size_t>(last + 1));

    // Taken before the click, so the time the click itself needs counts towards the measured
    // delay.
    const Clock::time_point play = Clock::now();
    QTest::mouseClick(bar->PlayButton(), Qt::LeftButton, {}, QPoint(15, 15));
    WAIT_UNTIL(fired.size() > static_cast<size_t>(last + 1), 2000);
    const Fired& next = fired[static_cast<size_t>(last + 1)];
    EXPECT_EQ(next.index, last + 1);
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(next.at - play).count();
    // The cast cuts off fractions of a millisecond, so the lower limit is 99. The upper one leaves
    // room for a busy machine.
    EXPECT_GE(after, 99);
    EXPECT_LT(after, 250);
}

TEST_F(ControlsBar, NothingSoundsAfterStopAndAnOldTimerMessageIsDropped) {
    CTwControlsView* bar = StartWithSong(8);
    bar->OnPlay();
    WAIT_UNTIL(fired.size() >= 1, 3000);
    QTest::mouseClick(bar->StopButton(), Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_FALSE(bar->IsPlaying());
    const size_t heard = NotesOn().size();
    // Both counts are taken after Stop, so whatever is added to them later came from a timer or
    // from the message posted below.
    const size_t firedAtStop = fired.size();
    // The message carries the number of an arming that no longer holds, so the bar must drop it
    // instead of firing an event.
    QCoreApplication::postEvent(bar, new SongEventDueEvent(0));
    // About three events would fall into this time if the song went on.
    QTest::qWait(300);
    EXPECT_EQ(NotesOn().size(), heard);
    EXPECT_EQ(fired.size(), firedAtStop);
    EXPECT_EQ(Engine()->NextScheduledIndex(), 0);
}

namespace {

// Two notes 100 ms apart, the second `lastTicks` long (8 ticks to the 100 ms beat).
std::string TwoNotes(int lastTicks) {
    // EvenSong leaves its section open, so another frame can be added to its end. Tick 8 is one
    // beat, 100 ms, after the first note; 4 ticks last 50 ms and 80 ticks last 1000 ms.
    return EvenSong(1) + "frame 8\nstring 1: note 51 velocity 100 duration " + std::to_string(lastTicks) +
           "\n";
}
// Controller 120 is MIDI's all sound off. The channel bits are masked out, so the message counts
// on any channel.
bool IsSoundOff(uint32_t m) {
    return (m & 0xF0u) == 0xB0u && ((m >> 8) & 0x7Fu) == 120u;
}

}  // namespace

TEST_F(ControlsBar, TheRangesLastNoteRingsForItsLengthBeforeTheBarGoesIdle) {
    CTwControlsView* bar = StartWithSong(0, TwoNotes(4));
    bar->OnPlay();
    WAIT_UNTIL(!bar->IsPlaying(), 4000);
    ASSERT_EQ(fired.size(), 2u);
    // The last note's own timer (all notes off on its channel) ends it before the stop silences every
    // channel.
    Clock::time_point lastOn{}, noteEnded{}, silenced{};
    // Each time is the first match after note 51 has begun. Messages sent earlier, by the start of
    // play or the first note, must not be taken for the end of the last one.
    for (const auto& e : midi->Entries()) {
        if (IsNoteOn(e.message) && NoteOf(e.message) == 51) {
            lastOn = e.time;
        } else if (lastOn != Clock::time_point{} && e.message == 0xB0u + (123u << 8) &&
                   noteEnded == Clock::time_point{}) {
            noteEnded = e.time;
        } else if (lastOn != Clock::time_point{} && IsSoundOff(e.message) &&
                   silenced == Clock::time_point{}) {
            silenced = e.time;
        }
    }
    ASSERT_NE(lastOn, Clock::time_point{});
    ASSERT_NE(noteEnded, Clock::time_point{});
    ASSERT_NE(silenced, Clock::time_point{});
    // In the other order the stop would have cut the note off before its own timer ended it.
    EXPECT_LT(noteEnded, silenced);
    // 50 ms long, its timer ending it up to 12 ms early.
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(silenced - lastOn).count(), 38);
    // The bar rewinds only after the note has rung out, so this also shows that the end was
    // reached in full.
    EXPECT_EQ(Engine()->NextScheduledIndex(), 0);
    EXPECT_TRUE(bar->PlayButton()->isEnabled());
    EXPECT_FALSE(bar->StopButton()->isEnabled());
    // The status bar agrees: back at the start, not at the last event.
    WAIT_UNTIL(Frame()->PositionPane()->text() == "Bar/Beat: 0/0 (Event 0)", 1000);
}

TEST_F(ControlsBar, OpeningAnotherSongPutsTheStatusBarBackAtTheStart) {
    CTwControlsView* bar = StartWithSong(6);
    EXPECT_TRUE(bar->PlayButton()->isEnabled());
    EXPECT_TRUE(bar->NextButton()->isEnabled());
    // Two steps move the position away from the start, so that the return to it can be seen.
    bar->OnNextEvent();
    bar->OnNextEvent();
    WAIT_UNTIL(Frame()->PositionPane()->text() != "Bar/Beat: 0/0 (Event 0)", 1000);
    // The position must go back although nobody pressed Stop on the first song.
    ASSERT_NE(app->OpenDocumentFile(installation.WriteSong("other.tws", EvenSong(3))), nullptr);
    WAIT_UNTIL(Frame()->PositionPane()->text() == "Bar/Beat: 0/0 (Event 0)", 1000);
}

TEST_F(ControlsBar, WhileTheLastNoteRingsStopSilencesAtOnceAndPlayStartsAfresh) {
    // The last note lasts 80 ticks, one second, which leaves time to press the buttons while it
    // rings.
    CTwControlsView* bar = StartWithSong(0, TwoNotes(80));
    bar->OnPlay();
    // Both events have fired by now, yet the bar still counts as playing until the note ends.
    WAIT_UNTIL(fired.size() == 2, 3000);
    WAIT_UNTIL(Frame()->PositionPane()->text().endsWith("(Event 2)"), 1000);
    EXPECT_TRUE(bar->StopButton()->isEnabled());
    // Cleared so that the sound off found below can only come from this Stop.
    midi->Clear();
    QTest::mouseClick(bar->StopButton(), Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_FALSE(bar->IsPlaying());
    std::vector<uint32_t> sent = midi->Messages();
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), IsSoundOff));
    EXPECT_EQ(Engine()->NextScheduledIndex(), 0);
    WAIT_UNTIL(Frame()->PositionPane()->text() == "Bar/Beat: 0/0 (Event 0)", 1000);

    // This pass adds events three and four to the list, and its last note then rings for a second.
    bar->OnPlay();
    WAIT_UNTIL(fired.size() == 4, 3000);
    QTest::qWait(100);
    // Play is pressed about 100 ms into the ringing note and begins a new pass at once, without a
    // Stop in between.
    bar->OnPlay();
    // Cleared after the call, so that messages sent while the new pass was being set up are not
    // counted against it.
    midi->Clear();
    WAIT_UNTIL(fired.size() == 6, 3000);
    // The end of the pass before does not stop this one.
    EXPECT_TRUE(bar->IsPlaying());
    sent = midi->Messages();
    EXPECT_FALSE(std::any_of(sent.begin(), sent.end(), IsSoundOff));
    // The third pass starts from the first event again instead of going on after the last.
    EXPECT_EQ(fired[4].index, 0);
    EXPECT_EQ(fired[5].index, 1);

    // Pause once the range has ended leaves nothing to resume: the bar goes idle at the start.
    QTest::qWait(100);
    // Nothing is left to fire, but the last note still rings, so the bar has not gone idle yet.
    EXPECT_TRUE(bar->IsPlaying());
    QTest::mouseClick(bar->PauseButton(), Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_FALSE(bar->IsPlaying());
    EXPECT_FALSE(bar->IsPaused());
    EXPECT_EQ(Engine()->NextScheduledIndex(), 0);
}

TEST_F(ControlsBar, LoopPlaysTheRangeAgainOneSecondAfterItsEnd) {
    CTwControlsView* bar = StartWithSong(3);
    QTest::mouseClick(bar->LoopBox(), Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(bar->LoopBox()->GetCheck(), 1);
    EXPECT_TRUE(Engine()->IsLooping());
    bar->OnPlay();
    // The fourth event fired is the first of the second round.
    WAIT_UNTIL(fired.size() >= 4, 4000);
    bar->OnStop();
    EXPECT_EQ(fired[3].index, 0);
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(fired[3].at - fired[2].at).count();
    // 1000 ms after the end, which is the last event's own length (100 ms) after it.
    EXPECT_GE(gap, 1000);
    EXPECT_LT(gap, 1400);
}

TEST_F(ControlsBar, WhenTheSystemTimerWillNotStartTheWindowTimerPlaysTheSong) {
    auto* bar = StartWithSong<BarWithoutSystemTimer>(4);
    bar->OnPlay();
    WAIT_UNTIL(!bar->IsPlaying(), 4000);
    EXPECT_EQ(NotesOn(), (std::vector<int>{50, 51, 52, 53}));
    // Each of the four events asks for the system timer anew, so one refusal does not switch it
    // off for the rest of the song.
    EXPECT_GE(bar->refused, 4);
    // The window timer has to keep the same rule as the system timer: no event before its due
    // time.
    for (const Fired& event : fired) {
        EXPECT_GE(event.at, SongClockInstant(event.dueClock)) << event.index;
    }
}

TEST_F(ControlsBar, StepsPlayWithTheSteelStringProgramAndPlayRestoresTheDistortedOne) {
    CTwControlsView* bar = StartWithSong(5);
    // The number is both stored and set on the running player, so the two agree before the first
    // step.
    settings::WriteNumber(settings::Program, 30);
    app->SetProgram(30, true);
    // Finds the last program change sent, on any channel, or -1 if there was none.
    const auto lastProgram = [this] {
        int program = -1;
        for (uint32_t m : midi->Messages()) {
            if ((m & 0xF0u) == 0xC0u) {
                program = static_cast<int>((m >> 8) & 0x7Fu);
            }
        }
        return program;
    };
    EXPECT_EQ(lastProgram(), 30);
    QTest::mouseClick(bar->NextButton(), Qt::LeftButton, {}, QPoint(11, 11));
    // The device switches to program 25 for the step, while the program the player reports stays
    // at 30. That is what Play can restore later.
    EXPECT_EQ(lastProgram(), 25);
    EXPECT_EQ(app->Program(), 30);
    EXPECT_TRUE(bar->IsPaused());
    // A step fires within the click, so no wait is needed. The first Next plays event 0, not event
    // 1.
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0].index, 0);
    QTest::mouseClick(bar->NextButton(), Qt::LeftButton, {}, QPoint(11, 11));
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[1].index, 1);
    // Goes from event 1 back to event 0.
    QTest::mouseClick(bar->PrevButton(), Qt::LeftButton, {}, QPoint(11, 11));
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_EQ(fired[2].index, 0);
    QTest::mouseClick(bar->CurrentButton(), Qt::LeftButton, {}, QPoint(11, 11));
    // Playing the current event again fires it again, so the list grows although the position
    // stays.
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_EQ(Engine()->stepMode, 1);
    bar->OnPlay();
    // Play sends program 30 again and leaves step mode, so the song does not go on with the sound
    // of the steps.
    EXPECT_EQ(lastProgram(), 30);
    EXPECT_EQ(Engine()->stepMode, 0);
    bar->OnStop();
}

TEST_F(ControlsBar, RangeEditsAndSpinsFollowTheBarsRules) {
    CTwControlsView* bar = StartWithSong(10);
    // One action with the range and the texts expected after it. The range counts from 0 and the
    // texts from 1, and the two may differ while an edit is still being typed in.
    struct Case {
        const char* what;
        std::function<void()> act;
        int32_t first, last;
        const char* startText;
        const char* stopText;
    };
    // Returns the action instead of running it, so the table can be built first and carried out in
    // order.
    const auto type = [](QLineEdit* edit, const char* text) {
        return [edit, text] {
            edit->setFocus();
            edit->selectAll();
            // Removes the selected text, so that typing an empty text still changes the edit.
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, text);
        };
    };
    // Moving the focus away ends the editing, which is when the bar rewrites the edit from the
    // range in force.
    const auto leave = [bar] { bar->PlayButton()->setFocus(); };
    const auto click = [](QToolButton* arrow) {
        return [arrow] { QTest::mouseClick(arrow, Qt::LeftButton); };
    };
    // The cases build on one another and must stay in this order. With the stop showing 5, a 5
    // typed into the start edit means index 4, which is the range's end. The start is therefore
    // held at 3, and the edit keeps the typed 5 until it is left, when it turns into 4.
    const std::vector<Case> cases = {
        {"11 typed into the stop edit", type(bar->StopEdit(), "11"), 0, 9, "1", "11"},
        {"leaving the stop edit rewrites it", leave, 0, 9, "1", "10"},
        {"5 typed into the stop edit", type(bar->StopEdit(), "5"), 0, 4, "1", "5"},
        {"5 typed into the start edit while the stop shows 5", type(bar->StartEdit(), "5"), 3, 4, "5", "5"},
        {"leaving the start edit rewrites it", leave, 3, 4, "4", "5"},
        {"a start spin arrow up to the stop's number", click(bar->StartSpin()->UpArrow()), 3, 4, "5", "5"},
        {"a start spin arrow above the stop is refused", click(bar->StartSpin()->UpArrow()), 3, 4, "5", "5"},
        {"a start spin arrow down", click(bar->StartSpin()->DownArrow()), 3, 4, "4", "5"},
        {"a stop spin arrow up", click(bar->StopSpin()->UpArrow()), 3, 5, "4", "6"},
        {"an empty stop edit ends at the last event", type(bar->StopEdit(), ""), 3, 9, "4", ""},
        {"letters between digits are skipped", type(bar->StopEdit(), "x7y"), 3, 6, "4", "x7y"},
        {"a number too long for 32 bits", type(bar->StopEdit(), "99999999999999999999"), 3, 9, "4",
         "99999999999999999999"},
        {"leaving it rewrites the end", leave, 3, 9, "4", "10"},
        {"an empty start edit starts just before the last", type(bar->StartEdit(), ""), 8, 9, "", "10"},
    };
    for (const Case& c : cases) {
        c.act();
        int32_t first = 0, last = 0;
        // The range is read from the engine, so a case fails if just the texts were changed.
        Engine()->GetRange(&first, &last);
        EXPECT_EQ(first, c.first) << c.what;
        EXPECT_EQ(last, c.last) << c.what;
        EXPECT_EQ(bar->StartEdit()->text(), c.startText) << c.what;
        EXPECT_EQ(bar->StopEdit()->text(), c.stopText) << c.what;
    }
}

TEST_F(ControlsBar, SpinArrowsWidenARangeNarrowedElsewhereUpToTheWholeSong) {
    CTwControlsView* bar = StartWithSong(10);
    // Reads both ends at once so that they can be compared as a pair.
    const auto range = [this] {
        int32_t first = 0, last = 0;
        Engine()->GetRange(&first, &last);
        return std::make_pair(first, last);
    };
    const auto click = [](QToolButton* arrow) { QTest::mouseClick(arrow, Qt::LeftButton); };
    // Narrowed as the progress strip's triangles do it, then once more after the bars were refreshed (as
    // after a guitar change).
    for (bool refreshed : {false, true}) {
        SCOPED_TRACE(refreshed ? "after a refresh of the bars" : "straight after narrowing");
        // Also sets the range back for the second round, which would otherwise start from 1 and 5.
        ASSERT_EQ(app->SetRange(nullptr, 2, 4), 0);
        if (refreshed) {
            // The hint makes the bar read its state anew; it must keep the narrowed range and
            // still let the arrows go beyond it.
            bar->Notify(Frame(), hint::SongChanged, HintObject());
        }
        EXPECT_EQ(bar->StartEdit()->text(), "3");
        EXPECT_EQ(bar->StopEdit()->text(), "5");
        // The end moves from index 4 to 5, which the edit shows as 6.
        click(bar->StopSpin()->UpArrow());
        EXPECT_EQ(range(), std::make_pair(2, 5));
        EXPECT_EQ(bar->StopEdit()->text(), "6");
        // The start moves from index 2 to 1, shown as 2, and the end stays where it is.
        click(bar->StartSpin()->DownArrow());
        EXPECT_EQ(range(), std::make_pair(1, 5));
        EXPECT_EQ(bar->StartEdit()->text(), "2");
    }
    // The song's own ends still hold the arrows.
    ASSERT_EQ(app->SetRange(nullptr, 0, 10), 0);
    // Index 0 is the lowest start and index 10, one past the last of ten events, the highest end,
    // so neither click may change anything.
    click(bar->StartSpin()->DownArrow());
    click(bar->StopSpin()->UpArrow());
    EXPECT_EQ(range(), std::make_pair(0, 10));
    EXPECT_EQ(bar->StartEdit()->text(), "1");
    EXPECT_EQ(bar->StopEdit()->text(), "11");
}

TEST_F(ControlsBar, ChoosingAGuitarViewWhilePlayingKeepsTheChosenTempo) {
    CTwControlsView* bar = StartWithSong(10);
    // Position 10 is the middle of the slider and not what a song starts with, so a reset would be
    // noticed.
    bar->TempoSlider()->setValue(10);
    ASSERT_DOUBLE_EQ(app->TempoStretch(), 3.5);
    QTest::mouseClick(bar->PlayButton(), Qt::LeftButton);
    ASSERT_TRUE(Engine()->playing);
    // A new guitar view asks for a refresh of the bars, which could put the slider back to the
    // song's own tempo.
    Frame()->Commands()->OnGuitarView(cmd::FirstGuitarView);
    // Waits past the refresh delay, so that the refresh would have run by now if playing did not
    // hold it back.
    QTest::qWait(CTwFrameCommands::kRefreshDelayMs + 200);
    EXPECT_EQ(bar->TempoSlider()->value(), 10) << "while playing";
    ASSERT_TRUE(Frame()->Commands()->IsRefreshPending()) << "the bars are refreshed once playing halts";
    // The pause lets the waiting refresh run. The checks after it show that the refresh keeps the
    // tempo too.
    QTest::mouseClick(bar->PauseButton(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Frame()->Commands()->IsRefreshPending(); }, 5000));
    EXPECT_EQ(bar->TempoSlider()->value(), 10) << "after the pause";
    EXPECT_DOUBLE_EQ(app->TempoStretch(), 3.5);
    // A song opened afterwards plays at its own tempo.
    app->OpenDocumentFile(installation.WriteSong("other.tws", EvenSong(3)));
    // The chosen tempo belongs to the song it was chosen for, so a new song puts the slider back
    // to 20.
    EXPECT_EQ(bar->TempoSlider()->value(), 20);
    EXPECT_DOUBLE_EQ(app->TempoStretch(), 1.0);
}

// Digits are joined and other characters skipped, so 1a2 gives 12 and an empty text 0. A number
// too large stops at 4294967295 instead of wrapping round, however many digits it has. The stretch
// falls by 0.25 for each slider step, from 6.0 at 0 through 6 - 10 * 0.25 = 3.5 to 1.0 at 20, and
// a position beyond 20 also gives 1.0.
TEST(PlayRangeRules, NumbersAndTempo) {
    EXPECT_EQ(PlayRangeRules::EventNumberFromText(""), 0u);
    EXPECT_EQ(PlayRangeRules::EventNumberFromText("1a2"), 12u);
    EXPECT_EQ(PlayRangeRules::EventNumberFromText("4294967296"), 4294967295u);
    EXPECT_EQ(PlayRangeRules::EventNumberFromText(QString(400, '9')), 4294967295u);
    EXPECT_DOUBLE_EQ(PlayRangeRules::TempoStretch(20), 1.0);
    EXPECT_DOUBLE_EQ(PlayRangeRules::TempoStretch(10), 3.5);
    EXPECT_DOUBLE_EQ(PlayRangeRules::TempoStretch(0), 6.0);
    EXPECT_DOUBLE_EQ(PlayRangeRules::TempoStretch(1023), 1.0);
}

TEST_F(ControlsBar, TempoSliderStretchesTheSong) {
    CTwControlsView* bar = StartWithSong(4);
    EXPECT_EQ(bar->TempoSlider()->maximum(), 20);
    EXPECT_EQ(bar->TempoSlider()->value(), 20);
    // The slider starts at 20, so the first round sets the value it already has and the next two
    // move it.
    for (const auto& [position, stretch] : {std::pair(20, 1.0), std::pair(10, 3.5), std::pair(0, 6.0)}) {
        bar->TempoSlider()->setValue(position);
        EXPECT_DOUBLE_EQ(app->TempoStretch(), stretch) << position;
        // The engine has its own factor, which must follow the player's or the song would keep its
        // old speed.
        EXPECT_DOUBLE_EQ(Engine()->tempoFactor, stretch) << position;
    }
    bar->TempoSlider()->setFocus();
    // The loop left the slider at 0; End takes it to its maximum of 20, and a change by key must
    // count like one set by code.
    QTest::keyClick(bar->TempoSlider(), Qt::Key_End);
    EXPECT_DOUBLE_EQ(app->TempoStretch(), 1.0);
}

TEST_F(ControlsBar, VolumeIsTheDevicesUntilStoredAndKeptAcrossStarts) {
    CTwControlsView* bar = StartWithSong(2);
    ASSERT_NE(app->MidiPlayer(), nullptr);
    // Nothing is stored yet, so the slider takes the device's full volume.
    EXPECT_EQ(bar->VolumeSlider()->value(), 65535);
    bar->VolumeSlider()->setValue(30000);
    EXPECT_EQ(app->MidiPlayer()->GetVolume(), 30000u);
    // The bar is deleted before the setting is read, so the value must have been stored by the
    // time it is gone.
    delete bar;
    EXPECT_EQ(settings::ReadNumber(settings::Volume), 30000);
    // The device goes back to full volume, so the 30000 found below can only come from the
    // setting.
    app->MidiPlayer()->SetVolume(65535);
    // Making the bar is enough to bring the volume back: no hint is sent and nothing is shown
    // before the checks.
    CTwControlsView again(Frame());
    EXPECT_EQ(again.VolumeSlider()->value(), 30000);
    EXPECT_EQ(app->MidiPlayer()->GetVolume(), 30000u);
}
