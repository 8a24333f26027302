/*
 * Keeps sent messages in a growing list and stores a volume that does nothing except come back
 * from GetVolume. One mutex guards both the list and the volume, so one thread can read while
 * another sends; the volume support flag is const and needs no lock.
 */
#include "RecordingMidiOut.h"

namespace platform {

RecordingMidiOut::RecordingMidiOut(bool supportsVolume) : supportsVolume_(supportsVolume) {}

void RecordingMidiOut::Send(uint32_t message) {
    // The time is taken before the lock, so waiting for another thread does not delay it. Entries
    // from two threads can therefore be stored slightly out of time order.
    const Clock::time_point now = Clock::now();
    std::lock_guard<std::mutex> guard(lock_);
    entries_.push_back(Entry{now, message});
}

bool RecordingMidiOut::SupportsVolume() const {
    return supportsVolume_;
}

bool RecordingMidiOut::SetVolume(uint16_t left, uint16_t right) {
    if (!supportsVolume_) {
        return false;
    }
    std::lock_guard<std::mutex> guard(lock_);
    left_ = left;
    right_ = right;
    return true;
}

bool RecordingMidiOut::GetVolume(uint16_t* left, uint16_t* right) const {
    if (!supportsVolume_) {
        return false;
    }
    std::lock_guard<std::mutex> guard(lock_);
    *left = left_;
    *right = right_;
    return true;
}

MidiDestination RecordingMidiOut::Destination() const {
    return MidiDestination::Recorded;
}

std::vector<RecordingMidiOut::Entry> RecordingMidiOut::Entries() const {
    std::lock_guard<std::mutex> guard(lock_);
    return entries_;
}

std::vector<uint32_t> RecordingMidiOut::Messages() const {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<uint32_t> messages;
    messages.reserve(entries_.size());
    for (const Entry& e : entries_) {
        messages.push_back(e.message);
    }
    return messages;
}

std::vector<RecordingMidiOut::Entry> RecordingMidiOut::Take() {
    std::lock_guard<std::mutex> guard(lock_);
    std::vector<Entry> taken;
    // Swapping empties the list without copying entries while senders wait.
    taken.swap(entries_);
    return taken;
}

void RecordingMidiOut::Clear() {
    Take();
}

}  // namespace platform
