#pragma once

#include <chrono>
#include <mutex>
#include <vector>

#include "MidiOut.h"

namespace platform {

// A MIDI output that keeps every message with the monotonic time it was sent at; for tests and tools.
class RecordingMidiOut : public MidiOut {
public:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        Clock::time_point time;
        uint32_t message;
    };

    explicit RecordingMidiOut(bool supportsVolume = true);

    void Send(uint32_t message) override;
    bool SupportsVolume() const override;
    bool SetVolume(uint16_t left, uint16_t right) override;
    bool GetVolume(uint16_t* left, uint16_t* right) const override;
    MidiDestination Destination() const override;

    std::vector<Entry> Entries() const;
    std::vector<uint32_t> Messages() const;
    // Hands over the messages recorded so far and starts afresh.
    std::vector<Entry> Take();
    void Clear();

private:
    mutable std::mutex lock_;
    std::vector<Entry> entries_;
    const bool supportsVolume_;
    uint16_t left_ = kMaxVolume;
    uint16_t right_ = kMaxVolume;
};

}  // namespace platform
