/*
 * Checks a packed message by unpacking it and testing each byte, and tells which destinations can
 * be heard.
 */
#include "MidiOut.h"

namespace platform {

MidiOut::~MidiOut() = default;

bool ShortMessage::IsValid(uint32_t message) {
    const ShortMessage m = Unpack(message);
    return (message >> 24) == 0 && (m.status & 0x80) != 0 && m.data1 < 0x80 && m.data2 < 0x80;
}

bool IsAudible(MidiDestination destination) {
    return destination == MidiDestination::Speakers;
}

}  // namespace platform
