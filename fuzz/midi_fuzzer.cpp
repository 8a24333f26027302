// Loads arbitrary bytes into the player's engine, as a song file when the first byte is even and as tablature
// when it is odd, and sounds every event of the schedule through the MIDI player on a recording device: in
// and out of step mode, at step lengths and sustain the bytes choose, with the effect timers ticked by hand
// between events and StopAll now and then. Every message sent must be valid MIDI (status byte, 7-bit data),
// every effect must come to an end, and no timer may outlive StopAll.
// Seeds: songs with every technique and tablatures, each behind a leading byte 0 or 1.

// fuzz-source: platform/midiout/MidiOut.cpp
// fuzz-source: platform/midiout/RecordingMidiOut.cpp
// fuzz-source: platform/midiout/FluidSynthMidiOut.cpp
// fuzz-link: fluidsynth

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzSong.h"
#include "engine/TwEngine.h"
#include "engine/midi/TwMidiPlayer.h"
#include "midiout/RecordingMidiOut.h"

namespace {

void CheckMessages(platform::RecordingMidiOut& out) {
    for (const platform::RecordingMidiOut::Entry& e : out.Take()) {
        FUZZ_CHECK(platform::ShortMessage::IsValid(e.message));
    }
}

// Ticks every running timer; effects (not note lengths under a held pedal, nor vibrato) end within `limit`.
void TickTimers(TwMidiPlayer& player, platform::RecordingMidiOut& out, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        for (uint32_t id = 0; id <= TwMidiPlayer::kVibratoTimer; ++id) {
            if (player.IsTimerRunning(id)) {
                FUZZ_CHECK(player.TimerPeriod(id) >= MultimediaTimer::kMinPeriodMs &&
                           player.TimerPeriod(id) <= MultimediaTimer::kMaxPeriodMs);
                player.OnTimer(id);
            }
        }
        CheckMessages(out);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TwEngine& engine = fuzz::LoggingEngine();
    if (fuzz::LoadSongOrTablature(engine, data, size) != twerr::Success) {
        return 0;
    }
    auto* out = new platform::RecordingMidiOut();
    TwMidiPlayer player{std::unique_ptr<platform::MidiOut>(out), TwMidiPlayer::Timers::Manual};
    CheckMessages(*out);
    uint32_t choice = static_cast<uint32_t>(size) * 2654435761u + data[size - 1];
    const double stepLengths[] = {1.0, 0.25, 7.5, 62.0, 1000.0};
    player.SetStepLength(stepLengths[choice % 5] * engine.GetStepLength());

    engine.InitSchedule(0);
    int32_t delay = 0;
    int events = 0;
    while (const EventInfo* info = engine.NextEvent(0, delay)) {
        if (++events > 2000) {
            break;
        }
        choice = choice * 1103515245u + 12345u;
        player.PlayFrame(*info->currentFrame, (choice >> 16) % 5 == 0);
        CheckMessages(*out);
        TickTimers(player, *out, static_cast<int>((choice >> 8) % 4));
        if ((choice >> 20) % 11 == 0) {
            player.StopAll();
            CheckMessages(*out);
            for (uint32_t id = 0; id <= TwMidiPlayer::kVibratoTimer; ++id) {
                FUZZ_CHECK(!player.IsTimerRunning(id));
            }
        }
    }
    // Every bend, slide and repeat ends, a bend within one tick per step of the wheel; only the vibrato and
    // note lengths held by the pedal run on.
    for (uint32_t id = 0; id < TwMidiPlayer::kChannels; ++id) {
        for (int tick = 0; tick < 16400 && player.IsTimerRunning(id); ++tick) {
            player.OnTimer(id);
        }
        CheckMessages(*out);
        const bool noteLength = static_cast<int>(id) >= player.StringCount();
        FUZZ_CHECK(!player.IsTimerRunning(id) || (noteLength && player.SustainMode() >= 64));
    }
    player.StopAll();
    CheckMessages(*out);
    return 0;
}
