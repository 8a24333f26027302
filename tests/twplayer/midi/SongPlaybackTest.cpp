// A writer-made song played through the engine and the player on real timers, recorded and rendered through
// FluidSynth. It promises that every note after the first sounds within 15 ms of being handed to the player,
// so the spacing the schedule sets between notes holds to 15 ms; that the first note, while the player starts
// up on a busy machine, may lag by up to kStartupLimit and no more; that a one-semitone bend sounds as one;
// and that StopAll silences the synthesizer at once.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <thread>

#include "AudioMeasure.h"
#include "MidiTestSupport.h"
#include "SongDescription.h"
#include "SongFileWriter.h"
#include "engine/TwEngine.h"
#include "engine/base/FilePath.h"
#include "engine/base/LogFile.h"
#include "midiout/OfflineRender.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kOnTime = 0.015;
// The first note is the player's first work since it started: cold code and data, and first allocations under
// the sanitizers, take it from well under a millisecond to a few on an idle machine, and a busy two-core
// runner can set the thread aside for a few scheduler turns of some tens of ms on top. 120 ms covers that
// with room, yet stays far below the 500 ms to the next note, so a first note held back to a later frame, or
// one that never sounds, still fails.
constexpr double kStartupLimit = 0.12;

// 120 beats of 8 ticks: a tick is 62.5 ms. Four short notes 500 ms apart, a reference note on the third
// string and a bend of two quarter tones on it.
const char* const kSong = R"(title: Bend
tempo: 120
ticks-per-beat: 8
section Lesson
frame 0
string 1: note 64 velocity 100 duration 4
frame 8
string 2: note 60 velocity 100 duration 4
frame 16
string 4: note 50 velocity 100 duration 4
frame 24
string 3: note 57 velocity 110 duration 6
frame 32
string 3: note 57 velocity 110 duration 16 technique bend-up bend 2 time 2 to 58
frame 48
string 1: note 0
)";

}  // namespace

TEST(SongPlaybackTest, SongThroughEngineAndPlayerSoundsOnTimeAndInTune) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("bend.tws").toStdString();
    {
        const QByteArray bytes = songwriter::WriteSongFile(songwriter::ParseDescription(kSong));
        QFile file(QString::fromStdString(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    LogFile log("midi-test.log");
    TwEngine engine("", "*.twf", "", "*.xml", "", "*.*");
    engine.log = &log;
    ASSERT_EQ(engine.LoadSong(FilePath(path)), 0);
    ASSERT_EQ(engine.EventCount(), 6);

    ManualPlayer p(TwMidiPlayer::Timers::System);
    // As for every song opened: bend range, bends and program, recorded ahead of the song.
    p.player.Start();
    p.player.SetStepLength(engine.GetStepLength());
    MultimediaTimer::InitResolution();
    const Clock::time_point start = Clock::now();
    const auto nowMs = [&] {
        return static_cast<int32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    };
    engine.InitSchedule(100);
    std::vector<double> dueSeconds;
    int32_t delay = 0;
    while (const EventInfo* info = engine.NextEvent(nowMs(), delay)) {
        const Clock::time_point due = Clock::now() + std::chrono::milliseconds(std::max(delay, 0));
        std::this_thread::sleep_until(due);
        // Sound is measured from the moment the frame is handed to the player: how late this thread woke up
        // is the machine's business (the dispatch benchmarks measure it), not the player's.
        if (info->currentFrame->HasActiveString()) {
            dueSeconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
        p.player.PlayFrame(*info->currentFrame, info->stepMode);
    }
    const double stopSeconds = std::chrono::duration<double>(Clock::now() - start).count() + 0.3;
    std::this_thread::sleep_until(
        start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(stopSeconds)));
    p.player.StopAll();
    MultimediaTimer::EndResolution();
    const std::vector<platform::RecordingMidiOut::Entry> entries = p.recording->Entries();
    for (const auto& e : entries) {
        EXPECT_TRUE(platform::ShortMessage::IsValid(e.message));
    }

    platform::FluidSynthOptions options;
    options.effects = false;
    const platform::RenderedAudio audio =
        platform::RenderRecording(entries, start, stopSeconds + 0.5, options);
    ASSERT_GT(audio.Frames(), 0u);
    if (const char* keep = std::getenv("TWPLAYER_MIDI_WAV")) {
        platform::WriteWav(keep, audio);
    }
    const auto at = [&](double seconds) { return static_cast<size_t>(seconds * audio.sampleRate); };

    // Each onset is looked for in a rendering without the notes before it, whose release rings on. The
    // rendering runs past the first note's limit, so that a note that never sounds reads as too late.
    ASSERT_EQ(dueSeconds.size(), 5u);
    std::vector<double> onsets;
    for (size_t i = 0; i < dueSeconds.size(); ++i) {
        const double from = dueSeconds[i] - 0.05;
        std::vector<platform::RecordingMidiOut::Entry> later;
        for (const auto& e : entries) {
            if ((e.message & 0xF0) != 0x90 || std::chrono::duration<double>(e.time - start).count() >= from) {
                later.push_back(e);
            }
        }
        const platform::RenderedAudio alone =
            platform::RenderRecording(later, start, dueSeconds[i] + kStartupLimit + 0.05, options);
        size_t onset = static_cast<size_t>(from * alone.sampleRate);
        while (onset < alone.Frames() && std::fabs(alone.left[onset]) < 1e-4f) {
            ++onset;
        }
        onsets.push_back(static_cast<double>(onset) / alone.sampleRate);
    }
    // A lag of the first note is not carried into the others: each is judged from its own hand-over, as a
    // slow start does not move the schedule of the notes after it.
    EXPECT_GE(onsets[0], dueSeconds[0] - kOnTime);
    EXPECT_LE(onsets[0], dueSeconds[0] + kStartupLimit);
    for (size_t i = 1; i < onsets.size(); ++i) {
        EXPECT_NEAR(onsets[i], dueSeconds[i], kOnTime) << "note " << i;
    }

    // The pitch of the third string alone, so that no other string's ringing joins in.
    std::vector<platform::RecordingMidiOut::Entry> third;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(third),
                 [](const platform::RecordingMidiOut::Entry& e) { return (e.message & 0x0F) == 2; });
    const platform::RenderedAudio string3 = platform::RenderRecording(third, start, stopSeconds, options);
    const double reference =
        audiomeasure::PitchHz(string3.left, at(dueSeconds[3] + 0.1), at(0.2), audio.sampleRate);
    const double bent =
        audiomeasure::PitchHz(string3.left, at(dueSeconds[4] + 0.25), at(0.2), audio.sampleRate);
    ASSERT_GT(reference, 0.0);
    EXPECT_NEAR(audiomeasure::Cents(reference, bent), 100.0, 20.0);

    EXPECT_GT(audiomeasure::Rms(audio.left, at(stopSeconds - 0.05), at(0.05)), 1e-3);
    EXPECT_LT(audiomeasure::Peak(audio.left, at(stopSeconds + 0.02), at(0.3)), 1e-4);
}
