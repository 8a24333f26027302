/*
 * Holds one event of a song: its start tick, header values, text and one record per string. Read
 * fills it from a SongStream, the setters change single string values, and ScaleTimes converts its
 * times by a ratio. The string count must be set before Read, which reads one record for each
 * string present. Answers that depend on the section, such as the default technique time or the
 * fret, fall back to fixed values without one.
 */
#include "TwFrame.h"

#include <algorithm>
#include <cstring>

#include "SongStream.h"
#include "TwSection.h"
#include "engine/base/TwErrors.h"

namespace {

// Eight single bytes, the 4-byte technique type, four more single bytes, then technique time and
// duration at 4 bytes each.
constexpr int kStringRecordBytes = 24;

int32_t MidiValue(int32_t value) {
    return std::clamp(value, 0, TwFrame::kMaxMidiValue);
}

// A stored bend of 1 to 12 stands for one less; other values stand as they are.
int32_t StoredBend(uint8_t byte) {
    return byte >= 1 && byte <= 12 ? byte - 1 : byte;
}

bool UsesDefaultTime(uint32_t type) {
    return type == technique::BendUp || type == technique::PreBent || type == technique::BendRelease ||
           type == technique::BendHeld;
}

const TwStringEvent kDefaultString;

}  // namespace

TwFrame::TwFrame(SongStream* songStream) : TwFrame(kMaxStrings, nullptr, songStream) {}

TwFrame::TwFrame(int stringCount, TwSection* owner, SongStream* songStream)
    : stream(songStream), section(owner) {
    SetStringCount(stringCount);
}

TwFrame::~TwFrame() = default;

// Clears all strings and the text even when the count stays the same, so it has to come before any
// content is filled in.
void TwFrame::SetStringCount(int count) {
    strings_.resize(static_cast<size_t>(std::clamp(count, 0, kMaxStrings)));
    Resize();
}

void TwFrame::Resize() {
    std::fill(strings_.begin(), strings_.end(), TwStringEvent());
    text.fill(0);
}

// On BadFormat the fields read up to then keep their new values, so a failed frame is partly
// filled.
long TwFrame::Read(std::FILE* file) {
    uint32_t values[4];
    for (uint32_t& value : values) {
        if (!stream->ReadU32(file, value)) {
            return twerr::BadFormat;
        }
    }
    startTick = values[0];
    barNumber = static_cast<int32_t>(values[1]);
    headerValue3 = static_cast<int32_t>(values[2]);
    sustainMode = static_cast<int32_t>(values[3]);
    uint8_t bytes[3 + kTextBytes];
    if (stream->Read(bytes, sizeof bytes, 1, file) != 1) {
        return twerr::BadFormat;
    }
    pictureNumber = bytes[0];
    headerByte = bytes[1];
    rest = bytes[2] == 1 ? 1 : 0;
    std::memcpy(text.data(), bytes + 3, kTextBytes);
    text[kTextBytes] = 0;
    for (TwStringEvent& s : strings_) {
        uint8_t r[kStringRecordBytes];
        if (stream->Read(r, sizeof r, 1, file) != 1) {
            return twerr::BadFormat;
        }
        s.note = MidiValue(r[0]);
        s.vibrato = r[1];
        s.bend = StoredBend(r[2]);
        s.finger = r[3];
        s.letRing = r[4];
        s.velocity = static_cast<uint8_t>(MidiValue(r[5]));
        s.attribute6 = r[6];
        s.attribute7 = r[7];
        s.technique.type = SongStream::BigEndian32(r + 8);
        s.technique.firstNote = MidiValue(r[12]);
        s.technique.secondNote = MidiValue(r[13]);
        s.technique.byte14 = r[14];
        s.technique.byte15 = r[15];
        // The record has no velocities of its own for the technique, so both start from the
        // string's.
        s.technique.velocity1 = s.velocity;
        s.technique.velocity2 = s.velocity;
        s.technique.time = SongStream::BigEndian32(r + 16);
        s.duration = SongStream::BigEndian32(r + 20);
    }
    return twerr::Success;
}

void TwFrame::Assign(const TwFrame& other) {
    startTick = other.startTick;
    section = other.section;
    index = other.index;
    picture = other.picture;
    pictureNumber = other.pictureNumber;
    barNumber = other.barNumber;
    headerValue3 = other.headerValue3;
    headerByte = other.headerByte;
    sustainMode = other.sustainMode;
    rest = other.rest;
    fileFormatVersion = other.fileFormatVersion;
    // The strings are copied whole, so the old ones are saved first to put back this frame's
    // byte14 and byte15. A string this frame did not have takes them from the default event.
    const std::vector<TwStringEvent> old = strings_;
    strings_ = other.strings_;
    for (size_t s = 0; s < strings_.size(); ++s) {
        const TwStringEvent& kept = s < old.size() ? old[s] : kDefaultString;
        strings_[s].technique.byte14 = kept.technique.byte14;
        strings_[s].technique.byte15 = kept.technique.byte15;
    }
}

uint32_t TwFrame::ScaleTime(uint32_t value, uint32_t numerator, uint32_t denominator, bool useDefault,
                            uint32_t defaultValue) {
    if (value == 0 && useDefault) {
        value = defaultValue;
    }
    // The product is formed in 64 bits so it can't wrap, and a zero denominator counts as 1. A
    // nonzero time never becomes 0: 1 * 1 / 4 rounds down to 0 and is returned as 1.
    const uint64_t scaled = uint64_t{value} * numerator / std::max<uint32_t>(denominator, 1);
    if (scaled == 0 && value != 0) {
        return 1;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(scaled, UINT32_MAX));
}

// The meter holds beats per bar in its upper 16 bits and the beat unit in the lower; values out of
// range count as 4. With a base of 480 in 4/4 this gives 480 * 8 / 4 = 960, then 960 / (32 / 4) =
// 120. Keeping the unit at 32 or less keeps the last divisor above 0.
uint32_t TwFrame::DefaultTechniqueTime() const {
    const uint32_t meter = section ? section->meter : 0;
    const uint32_t base = section ? static_cast<uint32_t>(section->defaultLengthBase) : 0;
    uint32_t beatsPerBar = meter >> 16;
    if (beatsPerBar < 1 || beatsPerBar > 32) {
        beatsPerBar = 4;
    }
    uint32_t beatUnit = meter & 0xffff;
    if (beatUnit == 0 || beatUnit > 32) {
        beatUnit = 4;
    }
    if (beatUnit == 32) {
        return 60;
    }
    return (base * 8 / beatsPerBar) / (32 / beatUnit);
}

// The default goes through the same ratio as a stored time. The start tick takes no default, so a
// start of 0 stays 0.
void TwFrame::ScaleTimes(uint32_t numerator, uint32_t denominator) {
    const uint32_t defaultTime = DefaultTechniqueTime();
    startTick = ScaleTime(startTick, numerator, denominator, false, 0);
    for (TwStringEvent& s : strings_) {
        const bool useDefault = UsesDefaultTime(s.technique.Type());
        s.technique.time = ScaleTime(s.technique.time, numerator, denominator, useDefault, defaultTime);
        s.duration = ScaleTime(s.duration, numerator, denominator, useDefault, defaultTime);
    }
}

bool TwFrame::IsSilent() const {
    return std::none_of(strings_.begin(), strings_.end(), [](const TwStringEvent& s) { return s.note != 0; });
}

// The index may equal the frame count, since only the entry before it is read. That entry must
// carry the number index - 1; if the numbering is out of step, the result is nullptr.
const TwFrame* TwFrame::PreviousFrame() const {
    if (!section || index <= 0 || static_cast<size_t>(index) > section->frames.size()) {
        return nullptr;
    }
    const TwFrame* before = section->frames[static_cast<size_t>(index) - 1].get();
    return before->index == index - 1 ? before : nullptr;
}

uint32_t TwFrame::LongestDuration() const {
    uint32_t longest = 0;
    for (const TwStringEvent& s : strings_) {
        longest = std::max(longest, s.duration);
    }
    return longest;
}

// With a tuning of 40, note 43 gives 3. A note below the tuning comes out negative too, so -1
// doesn't by itself mean that the tuning is missing.
int32_t TwFrame::RelativeFret(int string, int32_t note) const {
    if (!section || string < 0 || string >= TwSection::kMaxStrings) {
        return -1;
    }
    const int32_t tuning = section->tuning[static_cast<size_t>(string)];
    return tuning == -1 ? -1 : note - tuning;
}

int32_t TwFrame::SectionPitchBase() const {
    return section ? section->pitch : 0;
}

// An index out of range reads as one shared default event, while Edit returns nullptr for it and
// the setters then change nothing.
const TwStringEvent& TwFrame::String(int string) const {
    if (string < 0 || string >= StringCount()) {
        return kDefaultString;
    }
    return strings_[static_cast<size_t>(string)];
}

TwStringEvent* TwFrame::Edit(int string) {
    if (string < 0 || string >= StringCount()) {
        return nullptr;
    }
    return &strings_[static_cast<size_t>(string)];
}

void TwFrame::SetNote(int string, int32_t note) {
    if (TwStringEvent* s = Edit(string)) {
        s->note = MidiValue(note);
    }
}

void TwFrame::SetVibrato(int string, int32_t depth) {
    if (TwStringEvent* s = Edit(string)) {
        s->vibrato = depth;
    }
}

void TwFrame::SetBend(int string, int32_t bend) {
    if (TwStringEvent* s = Edit(string)) {
        s->bend = bend;
    }
}

void TwFrame::SetFinger(int string, int32_t finger) {
    if (TwStringEvent* s = Edit(string)) {
        s->finger = finger;
    }
}

// Notes and velocities are clamped here; the other technique fields are taken as given.
void TwFrame::SetTechnique(int string, const TwTechnique& record) {
    if (TwStringEvent* s = Edit(string)) {
        s->technique = record;
        s->technique.firstNote = MidiValue(record.firstNote);
        s->technique.secondNote = MidiValue(record.secondNote);
        s->technique.velocity1 = static_cast<uint8_t>(MidiValue(record.velocity1));
        s->technique.velocity2 = static_cast<uint8_t>(MidiValue(record.velocity2));
    }
}

void TwFrame::SetLetRing(int string, uint8_t letRing) {
    if (TwStringEvent* s = Edit(string)) {
        s->letRing = letRing;
    }
}

void TwFrame::SetVelocity(int string, int32_t velocity) {
    if (TwStringEvent* s = Edit(string)) {
        s->velocity = static_cast<uint8_t>(MidiValue(velocity));
    }
}

void TwFrame::SetAttribute6(int string, int32_t value) {
    if (TwStringEvent* s = Edit(string)) {
        s->attribute6 = value;
    }
}

void TwFrame::SetAttribute7(int string, uint8_t value) {
    if (TwStringEvent* s = Edit(string)) {
        s->attribute7 = value;
    }
}

void TwFrame::SetDuration(int string, uint32_t duration) {
    if (TwStringEvent* s = Edit(string)) {
        s->duration = duration;
    }
}
