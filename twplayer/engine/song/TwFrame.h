#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

class BitmapImage;
class SongStream;
class TwSection;

// Technique types of a string's event; bit 31 of the stored type marks a note without a new attack.
namespace technique {
constexpr uint32_t Plain = 0;
constexpr uint32_t HammerOn = 1;
constexpr uint32_t PullOff = 2;
constexpr uint32_t BendUp = 4;
constexpr uint32_t PreBent = 8;
constexpr uint32_t BendRelease = 16;
constexpr uint32_t SlideUp = 32;
constexpr uint32_t SlideDown = 64;
constexpr uint32_t SlideUpAlt = 128;
constexpr uint32_t SlideDownAlt = 256;
constexpr uint32_t Repeat1 = 1024;
constexpr uint32_t Repeat2 = 2048;
constexpr uint32_t Repeat3 = 4096;
constexpr uint32_t Repeat4 = 8192;
constexpr uint32_t BendHeld = 0x4000;
constexpr uint32_t Restrike = 0x8000;
constexpr uint32_t NoAttackBit = 0x80000000u;
}  // namespace technique

struct TwTechnique {
    uint32_t type = 0;  // technique type, with NoAttackBit
    uint32_t reserved = 0;
    uint32_t time = 0;  // how long the effect takes, in ticks (steps after scaling)
    int32_t firstNote = 0;
    int32_t secondNote = 0;
    uint8_t byte14 = 0;
    uint8_t byte15 = 0;
    uint8_t velocity1 = 0;
    uint8_t velocity2 = 0;

    uint32_t Type() const { return type & ~technique::NoAttackBit; }
    bool NoAttack() const { return (type & technique::NoAttackBit) != 0; }
};

// What one string does in an event.
struct TwStringEvent {
    int32_t note = 0;  // MIDI note, 0 when the string is not played
    int32_t vibrato = 0;
    int32_t bend = 0;  // in units of 340 pitch-bend steps
    int32_t finger = 1;
    TwTechnique technique;
    uint8_t letRing = 0;
    uint8_t velocity = 0;  // 0 and 1: not struck anew
    int32_t attribute6 = 9;
    uint8_t attribute7 = 0;
    uint32_t duration = 0;  // ticks (steps after scaling)
};

// One timed event of a song: what every string does from its start tick on.
class TwFrame {
public:
    static constexpr int kMaxStrings = 6;
    static constexpr int kTextBytes = 63;
    static constexpr int kMaxMidiValue = 127;

    // A frame of six strings outside any section.
    explicit TwFrame(SongStream* stream);
    // A frame of a section; more than six strings are not held.
    TwFrame(int stringCount, TwSection* section, SongStream* stream);
    virtual ~TwFrame();
    TwFrame(const TwFrame&) = delete;
    TwFrame& operator=(const TwFrame&) = delete;

    // Reads the frame record: 0, or 11 when the content ended first.
    long Read(std::FILE* file);
    // Copies every field but the text and technique bytes 14 and 15; takes the other frame's string count.
    void Assign(const TwFrame& other);
    void ScaleTimes(uint32_t numerator, uint32_t denominator);
    // value x numerator / denominator; a zero value becomes the default when it is used; a non-zero value
    // never scales to 0; results beyond 32 bits are held at the largest value; a zero denominator counts
    // as 1.
    static uint32_t ScaleTime(uint32_t value, uint32_t numerator, uint32_t denominator, bool useDefault,
                              uint32_t defaultValue);
    // The technique time a bend takes when the file gives none, from the section's meter.
    uint32_t DefaultTechniqueTime() const;

    bool IsSilent() const;
    bool HasActiveString() const { return !IsSilent(); }
    const TwFrame* PreviousFrame() const;
    uint32_t LongestDuration() const;
    // The fret of the note on the string: note minus the string's tuning; -1 without a section or tuning.
    int32_t RelativeFret(int string, int32_t note) const;
    int32_t SectionPitchBase() const;
    // Every string back to its defaults, the text cleared.
    void Resize();
    void SetStringCount(int count);

    int StringCount() const { return static_cast<int>(strings_.size()); }
    // The string's event; a string the frame does not hold reads as the defaults.
    const TwStringEvent& String(int string) const;

    // Setters write one string's entry, MIDI values held within 0 to 127; strings the frame does not hold
    // are left alone.
    void SetNote(int string, int32_t note);
    void SetVibrato(int string, int32_t depth);
    void SetBend(int string, int32_t bend);
    void SetFinger(int string, int32_t finger);
    void SetTechnique(int string, const TwTechnique& record);
    void SetLetRing(int string, uint8_t letRing);
    void SetVelocity(int string, int32_t velocity);
    void SetAttribute6(int string, int32_t value);
    void SetAttribute7(int string, uint8_t value);
    void SetDuration(int string, uint32_t duration);

    std::array<char, kTextBytes + 1> text{};
    SongStream* stream;
    uint32_t startTick = 0;  // ticks (steps after scaling)
    TwSection* section;
    int32_t index = 0;
    const BitmapImage* picture = nullptr;
    int32_t pictureNumber = 0;
    int32_t barNumber = 0;
    int32_t headerValue3 = 0;
    uint8_t headerByte = 26;
    int32_t sustainMode = 0;
    uint8_t rest = 0;
    int32_t fileFormatVersion = 0;

private:
    TwStringEvent* Edit(int string);

    std::vector<TwStringEvent> strings_;
};
