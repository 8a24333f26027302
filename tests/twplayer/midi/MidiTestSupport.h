/*
 * Turns the packed 32-bit messages a recording device collects into values a test can compare, and
 * builds the frames that cause them. A test adds frames to a SectionFrames, fills their strings
 * with SetString, plays them through a ManualPlayer and takes what was sent. Each message holds
 * the status in its low byte and the two data bytes above it, and the readers pick it apart in
 * that order. Take empties the recording, so each call covers what was sent since the one before.
 */
#pragma once

// A player on a recording device with timers driven by the test, frames of a song section, and readers of
// the recorded messages.

#include <memory>
#include <vector>

#include "engine/midi/TwMidiPlayer.h"
#include "engine/song/TwFrame.h"
#include "engine/song/TwSection.h"
#include "midiout/RecordingMidiOut.h"

// A note-on split into its parts; the comparison lets whole lists of strikes be checked in order.
struct Strike {
    int channel;
    int note;
    int velocity;
    bool operator==(const Strike& o) const {
        return channel == o.channel && note == o.note && velocity == o.velocity;
    }
};

inline std::vector<Strike> Strikes(const std::vector<uint32_t>& messages) {
    std::vector<Strike> strikes;
    for (uint32_t m : messages) {
        // The high nibble alone is compared, so all 16 channels match: 0x643C90 gives channel 0,
        // note 60, velocity 100. A note-on of velocity 0 would be listed too.
        if ((m & 0xF0) == 0x90) {
            strikes.push_back({static_cast<int>(m & 0x0F), static_cast<int>((m >> 8) & 0xFF),
                               static_cast<int>((m >> 16) & 0xFF)});
        }
    }
    return strikes;
}

// The bend offsets sent on a channel, in order.
inline std::vector<int> Bends(const std::vector<uint32_t>& messages, int channel) {
    std::vector<int> bends;
    for (uint32_t m : messages) {
        if ((m & 0xFF) == 0xE0u + static_cast<uint32_t>(channel)) {
            // Joins the two 7-bit halves, low one first, and takes off the centre: 0x54 and 0x42
            // give 84 + 8448 - 8192 = 340.
            bends.push_back(static_cast<int>(((m >> 8) & 0x7F) | (((m >> 16) & 0x7F) << 7)) - 8192);
        }
    }
    return bends;
}

inline int Count(const std::vector<uint32_t>& messages, uint32_t message) {
    int n = 0;
    for (uint32_t m : messages) {
        n += m == message ? 1 : 0;
    }
    return n;
}

inline uint32_t Controller(int channel, int controller, int value) {
    return TwMidiPlayer::PackMessage(static_cast<uint8_t>(0xB0 + channel), static_cast<uint8_t>(controller),
                                     static_cast<uint8_t>(value));
}

struct ManualPlayer {
    explicit ManualPlayer(TwMidiPlayer::Timers timers = TwMidiPlayer::Timers::Manual)
        : recording(new platform::RecordingMidiOut()),
          player(std::unique_ptr<platform::MidiOut>(recording), timers) {
        // Drops whatever the player sent while it was constructed, so tests start from an empty
        // recording.
        recording->Clear();
    }

    std::vector<uint32_t> Take() {
        std::vector<uint32_t> messages;
        for (const auto& e : recording->Take()) {
            messages.push_back(e.message);
        }
        return messages;
    }

    // Kept as a plain pointer because the player takes the device over; it must not be used once
    // the player is gone.
    platform::RecordingMidiOut* recording;  // owned by the player
    TwMidiPlayer player;
};

// A section whose frames know their predecessors.
struct SectionFrames {
    explicit SectionFrames(int strings = 6, uint8_t pitch = 64) : section(strings, nullptr) {
        section.pitch = pitch;
    }

    TwFrame& Add() {
        return *section.AddFrame(std::make_unique<TwFrame>(section.stringCount, &section, nullptr));
    }

    TwSection section;
};

inline void SetString(TwFrame& frame, int s, int note, int velocity, uint32_t duration, uint32_t type = 0,
                      int first = 0, int second = 0, uint32_t time = 0, int bend = 0) {
    frame.SetNote(s, note);
    frame.SetVelocity(s, velocity);
    frame.SetDuration(s, duration);
    frame.SetBend(s, bend);
    TwTechnique t;
    t.type = type;
    t.firstNote = first;
    t.secondNote = second;
    t.time = time;
    // Both technique velocities follow the string's own, cut to 8 bits.
    t.velocity1 = t.velocity2 = static_cast<uint8_t>(velocity);
    frame.SetTechnique(s, t);
}
