/*
 * Drives the application object as the central controller: playing, pausing, tempo, guitar choice
 * and the hints it sends to views and bars. Most tests start the player with a song of three
 * events and then compare the application's state with that of the engine and the recorded MIDI
 * output. The engine is set to a chosen frame by hand, so the results do not depend on real time
 * passing. Work that the player posts to the event loop only happens when a test runs that loop
 * itself.
 */
#include <QCoreApplication>
#include <QDockWidget>
#include <QFile>
#include <QRegularExpression>

#include "PlayerFixture.h"
#include "Probes.h"
#include "app/CTwMainFrame.h"
#include "app/CTwPlayerDoc.h"
#include "app/PlayerSettings.h"
#include "engine/TwEngine.h"
#include "engine/base/TwErrors.h"
#include "engine/midi/TwMidiPlayer.h"

namespace {

class ControllerTest : public PlayerTest {
protected:
    // Writes the song, starts the player with it as its argument and checks that its three events
    // are loaded. The tests below rely on that count for ranges such as 1 to 3.
    void StartWithSong() {
        song = installation.WriteSong("Three.tws", kThreeNoteSong);
        ASSERT_TRUE(Start({song}));
        ASSERT_EQ(app->Engine()->EventCount(), 3);
    }
    // Path of the written song; empty until StartWithSong has run.
    QString song;
};

}  // namespace

namespace {

// A synthesizer that reaches no audio device.
class SilentMidiOut : public platform::RecordingMidiOut {
public:
    // Still records messages through its base class; only the reported destination differs, and
    // that is what makes the player give its notice.
    platform::MidiDestination Destination() const override { return platform::MidiDestination::Silent; }
};

}  // namespace

TEST_F(ControllerTest, WithoutASoundDeviceTheUserIsToldOnceAndPlayingGoesOn) {
    // The factory has to be in place before the player starts and makes its MIDI output.
    app->SetMidiOutFactory([] { return std::make_unique<SilentMidiOut>(); });
    const QString other = installation.WriteSong("Other.tws", kThreeNoteSong);
    StartWithSong();
    EXPECT_TRUE(Messages().isEmpty());  // not while the player starts
    // The notice is shown from the event loop, so it appears only once the pending events have
    // run.
    QCoreApplication::processEvents();
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages().front(), app->MidiPlayer()->SoundNotice());
    EXPECT_FALSE(Messages().front().isEmpty());
    app->OpenDocumentFile(other);
    QCoreApplication::processEvents();
    // Opening a second song must not bring the notice up again, so the count stays at 1.
    EXPECT_EQ(Messages().size(), 1);
    EXPECT_EQ(app->Play(true), 0);
}

TEST_F(ControllerTest, PlayWithoutAGuitarGives13) {
    // Start is not called in this test, so no guitar has been loaded.
    EXPECT_EQ(app->Play(true), twerr::InvalidData);
}

TEST_F(ControllerTest, HaltSetsTheResumePosition) {
    StartWithSong();
    TwEngine& engine = *app->Engine();
    // The resume position is compared with EventTime, while the engine's own position is compared
    // with EventStartTick; the two are different units and must not be mixed.
    const int32_t second = static_cast<int32_t>(engine.EventTime(1));
    ASSERT_GT(second, 0);
    const struct {
        const char* name;
        uint32_t nextFrameTick;
        bool paused;
        bool adjust;
        int32_t resume;
    } cases[] = {
        {"stop: the range's first event, not the song's", engine.EventStartTick(2), false, true, second},
        {"pause: the event before the engine's next", engine.EventStartTick(2), true, true, second},
        {"pause with the next frame at 0", 0, true, true, 0},
    };
    // The range starts at event 1 and the engine is put before event 2. Stopping goes back to the
    // range's start, pausing to the event before the next frame; both are event 1 here, and
    // IsPaused tells them apart. With the next frame at 0, pausing gives 0 even though that lies
    // before the range.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app->SetRange(nullptr, 1, 3);
        engine.FindNextFrame(c.nextFrameTick);
        EXPECT_EQ(app->Halt(c.paused, c.adjust), 0);
        EXPECT_EQ(app->ResumePosition(), c.resume);
        EXPECT_EQ(app->IsPaused(), c.paused);
    }
    // Paused without adjusting keeps the position as it was.
    app->SetRange(nullptr, 1, 3);
    engine.FindNextFrame(0);
    app->Halt(true, false);
    // The last case left the position at 0, so it is SetRange that moved it to event 1. An
    // adjusting pause would have put it back to 0, because the next frame is at 0.
    EXPECT_EQ(app->ResumePosition(), second);
}

TEST_F(ControllerTest, PlayStartsTheEngineAtTheResumePositionWhenPaused) {
    StartWithSong();
    TwEngine& engine = *app->Engine();
    EXPECT_EQ(app->Play(true), 0);
    EXPECT_TRUE(engine.playing);
    app->SetRange(nullptr, 1, 3);
    // With event 2 next, pausing sets the resume position to event 1, and the second Play must
    // start the engine there.
    engine.FindNextFrame(engine.EventStartTick(2));
    app->Pause();
    EXPECT_FALSE(engine.playing);
    EXPECT_EQ(app->Play(true), 0);
    EXPECT_EQ(engine.PlayingPosition(), engine.EventStartTick(1));
}

TEST_F(ControllerTest, TempoGoesToEngineAndMidiPlayer) {
    StartWithSong();
    ASSERT_NE(app->MidiPlayer(), nullptr);
    TwEngine& engine = *app->Engine();
    engine.InitSchedule(0);
    int32_t delay = 0;
    const EventInfo* first = engine.NextEvent(0, delay);
    ASSERT_NE(first, nullptr);
    // The MIDI player times the first string's note with the step length: 12 ms less than its length.
    const uint32_t noteTimer = 6;
    const auto noteTimerPeriod = [&](double stepLength) {
        // Silences what the previous call started, so that the period read below belongs to the
        // note that OnEvent starts with the new step length.
        app->MidiPlayer()->StopAll();
        app->SetTempo(nullptr, stepLength);
        app->OnEvent(first);
        return static_cast<int>(app->MidiPlayer()->TimerPeriod(noteTimer));
    };
    const int atFast = noteTimerPeriod(62.5);
    // Steps per minute are 60000 divided by the step length in milliseconds: 62.5 gives 960, 125
    // gives 480 and 100 gives 600.
    EXPECT_EQ(engine.StepsPerMinute(), 960);
    const int atSlow = noteTimerPeriod(125.0);
    EXPECT_EQ(engine.StepsPerMinute(), 480);
    ASSERT_GT(atFast, 0);
    // Twice the step length doubles the note, but not the 12 ms taken off its end. These are added
    // back before comparing, and 1 ms is allowed for rounding.
    EXPECT_NEAR(atSlow + 12, 2 * (atFast + 12), 1);

    // Without a document the engine is still told, and the caller learns that nobody else was.
    Frame()->close();
    // Closing only schedules deletion. Deferred deletes are not carried out by a plain
    // processEvents() outside a running loop, so they are sent explicitly here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app->SetTempo(nullptr, 100.0), twerr::Fail);
    EXPECT_EQ(engine.StepsPerMinute(), 600);
    EXPECT_EQ(app->SetRange(nullptr, 0, 3), twerr::Fail);
}

TEST_F(ControllerTest, EventSoundsItsFrameAndMovesTheResumePosition) {
    StartWithSong();
    TwEngine& engine = *app->Engine();
    engine.InitSchedule(0);
    int32_t delay = 0;
    const EventInfo* event = engine.NextEvent(0, delay);
    ASSERT_NE(event, nullptr);
    // Drops what the start of the player sent, so that a note found below comes from OnEvent.
    midi->Clear();
    EXPECT_EQ(app->OnEvent(event), 0);
    EXPECT_EQ(app->ResumePosition(), event->position);
    bool noteOn = false;
    for (uint32_t message : midi->Messages()) {
        // The status is in the low byte, and 0x90 is note-on for any channel. The third byte is
        // the velocity; it must be above 0, since a note-on with velocity 0 counts as note-off.
        noteOn = noteOn || ((message & 0xF0) == 0x90 && ((message >> 16) & 0x7F) > 0);
    }
    EXPECT_TRUE(noteOn);
    // No event is accepted and reported as success.
    EXPECT_EQ(app->OnEvent(nullptr), 0);
}

TEST_F(ControllerTest, GuitarSelection) {
    installation.UseGuitars({"AcousticPickingHand", "CherrySolidBody", "SunburstAcoustic"});
    const QString defs = installation.Folder() + "/GuitarDefs/";
    // Writes a changed copy of a shipped guitar definition under a new file name. An empty name or
    // pick leaves that part as it is. Both replacements look for the exact spelling in the XML,
    // down to the blank in the opening tag, and change nothing when it is not there.
    const auto copy = [&](const QString& from, const QString& to, const QString& name, const QString& pick) {
        QFile source(QStringLiteral(GUITARDEFS_DIR) + '/' + from + ".xml");
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(source.readAll());
        if (!name.isEmpty()) {
            text.replace(QRegularExpression("<DescriptiveName ><!\\[CDATA\\[[^]]*\\]\\]>"),
                         "<DescriptiveName ><![CDATA[" + name + "]]>");
        }
        if (!pick.isEmpty()) {
            text.replace("<![CDATA[Acoustic Picking Hand]]></SuggestedPick>",
                         "<![CDATA[" + pick + "]]></SuggestedPick>");
        }
        QFile target(defs + to + ".xml");
        ASSERT_TRUE(target.open(QIODevice::WriteOnly));
        target.write(text.toUtf8());
    };
    copy("AcousticPickingHand", "SecondHand", "Second Hand", "");
    copy("CherrySolidBody", "ZCherryAgain", "", "");
    copy("CherrySolidBody", "ZLonely", "Lonely", "Nobody");
    copy("CherrySolidBody", "ZSuggestsSecond", "Suggests Second", "Second Hand");
    // Stored before Start, because the guitar is chosen while the player starts.
    settings::WriteText(settings::CurrentGuitar, "No Such Guitar");
    ASSERT_TRUE(Start());

    // Two pick guitars are kept; the first found is the pick guitar.
    ASSERT_EQ(app->PickGuitars().size(), 2u);
    EXPECT_EQ(app->PickGuitar()->def.descriptiveName, "Acoustic Picking Hand");
    // A stored name of no loaded guitar selects the first guitar and is overwritten.
    EXPECT_EQ(app->CurrentGuitarIndex(), 0);
    EXPECT_EQ(settings::ReadText(settings::CurrentGuitar), "Cherry Solid Body");

    // Gives the first guitar of that name, or -1. SelectGuitar takes -1 as a request for the
    // stored name, so a name that is not loaded would select by the setting instead.
    const auto indexOf = [&](const std::string& name) {
        for (size_t i = 0; i < app->AllGuitars().size(); ++i) {
            if (app->AllGuitars()[i]->def.descriptiveName == name) {
                return static_cast<int32_t>(i);
            }
        }
        return -1;
    };
    // Two guitars of the same name: the stored name selects the later one.
    settings::WriteText(settings::CurrentGuitar, "Cherry Solid Body");
    app->SelectGuitar(-1);
    // Pick guitars are not in this list, which runs CherrySolidBody, SunburstAcoustic,
    // ZCherryAgain: the copy is at 2, the original at 0.
    EXPECT_EQ(app->CurrentGuitarIndex(), 2);
    EXPECT_EQ(app->AllGuitars()[2]->path.name, "ZCherryAgain.xml");

    // Selecting a guitar also makes its suggested pick guitar the current one.
    EXPECT_EQ(app->SelectGuitar(indexOf("Suggests Second"))->descriptiveName, "Suggests Second");
    EXPECT_EQ(app->PickGuitar()->def.descriptiveName, "Second Hand");
    // A suggested pick that names no pick guitar keeps the pick guitar as it was.
    app->SelectGuitar(indexOf("Lonely"));
    EXPECT_EQ(app->PickGuitar()->def.descriptiveName, "Second Hand");
    EXPECT_EQ(settings::ReadText(settings::CurrentGuitar), "Lonely");
}

TEST_F(ControllerTest, HintsReachEveryViewButTheSenderAndTheBarsInOrder) {
    StartWithSong();
    auto* first = new ProbeView(app->ActiveDocument(), Frame());
    auto* second = new ProbeView(app->ActiveDocument(), Frame());
    ASSERT_TRUE(first->Create());
    ASSERT_TRUE(second->Create());
    QStringList order;
    auto* pick = new ProbeBar("Pick View", Frame(), &order);
    auto* info = new ProbeBar("Song Info", Frame(), &order);
    ASSERT_TRUE(pick->Create());
    ASSERT_TRUE(info->Create());
    auto* controls = new QDockWidget("Playback Controls", Frame());
    // Writes 1 when the sender is the main frame and 0 otherwise, followed by the hint's number.
    Frame()->SetControlsBar(controls, [&order](QObject* sender, long hintId, const HintObject&) {
        order << QStringLiteral("Controls %1 %2")
                     .arg(sender == CTwPlayerApp::Instance()->MainFrame())
                     .arg(hintId);
        return 0L;
    });
    Frame()->SetPickViewBar(pick);
    Frame()->SetSongInfoBar(info);
    EXPECT_NE(pick->BarId(), info->BarId());
    // The bars get consecutive ids in the order in which they were created.
    EXPECT_EQ(info->BarId(), pick->BarId() + 1);

    // The sender is left out: the first view hears nothing, while the second stops and clears its
    // shown event. The bars hear of it after one another, the controls first.
    app->Notify(first, hint::Stopped);
    EXPECT_EQ(first->stopped, 0);
    EXPECT_TRUE(first->probe->calls.isEmpty());
    EXPECT_EQ(second->stopped, 1);
    EXPECT_EQ(second->probe->calls, QStringList{"ShowEvent(none)"});
    EXPECT_EQ(order, (QStringList{"Controls 0 1005", "Pick View 1005", "Song Info 1005"}));

    // Without a sender the bars hear it from the frame; 1001 is followed by the finger notation.
    order.clear();
    // Changing the mode sends no hint to the bars: the list below starts with 1001. The new mode
    // reaches the views with the 1009 that follows it.
    Frame()->SetFingeringMode(2);
    app->Notify(nullptr, hint::SongChanged);
    EXPECT_EQ(order, (QStringList{"Controls 1 1001", "Pick View 1001", "Song Info 1001", "Controls 1 1009",
                                  "Pick View 1009", "Song Info 1009"}));
    EXPECT_TRUE(first->probe->calls.contains("SetAppearance 2"));
    EXPECT_EQ(first->probe->calls.front(), "Reset");

    // A hint that is none of the player's changes nothing.
    first->probe->calls.clear();
    // The qualified call goes straight to the base handler, past any override; an unknown hint's
    // number comes back as the result.
    EXPECT_EQ(first->WndUpdater::OnUpdate(nullptr, 1011, HintObject()), 1011);
    app->Notify(nullptr, 1011);
    EXPECT_TRUE(first->probe->calls.isEmpty());

    // The step length arrives as it was given; the animation's base keeps whole milliseconds.
    double stepLength = 62.9;
    app->Notify(nullptr, hint::StepLength, HintObject::StepLength(&stepLength));
    EXPECT_DOUBLE_EQ(first->probe->stepLength, 62.9);
    // Cut off, not rounded: 62.9 becomes 62.
    EXPECT_EQ(first->probe->StepLength(), 62);

    // With the Constellation off, 1007 gives at most the frames at times 0 and 1.
    Frame()->SetConstellationOn(false);
    app->Notify(nullptr, hint::RangeChanged);
    const TwEngine& engine = *app->Engine();
    ASSERT_FALSE(first->probe->constellation.empty());
    EXPECT_LE(first->probe->constellation.size(), 2u);
    for (const TwFrame* frame : first->probe->constellation) {
        // Dividing the start tick by the step size gives the frame's time in whole steps.
        EXPECT_LE(frame->startTick / engine.StepSize(), 1u);
    }
    // The current section frame is the first of the frames handed over.
    EXPECT_EQ(first->probe->section, first->probe->constellation.front());
    Frame()->SetConstellationOn(true);
    app->Notify(nullptr, hint::RangeChanged);
    // Switched on again, the hint delivers the frames of all three events.
    EXPECT_EQ(first->probe->constellation.size(), 3u);
}
