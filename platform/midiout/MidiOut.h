#pragma once

#include <cstdint>

namespace platform {

// Where the sound of a MIDI output goes.
enum class MidiDestination {
    Speakers,  // an audio device plays it
    WavFile,   // rendered in real time into a WAV file
    Silent,    // no audio device: the synthesizer takes the messages, nothing is heard
    Recorded,  // kept as timed messages
};

// A General MIDI output taking short messages packed as status | data1 << 8 | data2 << 16. Messages may be
// sent from any thread.
class MidiOut {
public:
    static constexpr uint32_t kMaxVolume = 65535;

    virtual ~MidiOut();

    virtual void Send(uint32_t message) = 0;
    virtual bool SupportsVolume() const = 0;
    // Each side 0..65535; false without volume support.
    virtual bool SetVolume(uint16_t left, uint16_t right) = 0;
    virtual bool GetVolume(uint16_t* left, uint16_t* right) const = 0;
    virtual MidiDestination Destination() const = 0;
};

// The parts of a short message.
struct ShortMessage {
    uint8_t status;
    uint8_t data1;
    uint8_t data2;

    static ShortMessage Unpack(uint32_t message) {
        return {static_cast<uint8_t>(message & 0xFF), static_cast<uint8_t>((message >> 8) & 0xFF),
                static_cast<uint8_t>((message >> 16) & 0xFF)};
    }
    uint8_t Kind() const { return status & 0xF0; }
    int Channel() const { return status & 0x0F; }
    // Status byte with its high bit, data bytes without, and nothing above the third byte.
    static bool IsValid(uint32_t message);
};

bool IsAudible(MidiDestination destination);

}  // namespace platform
