#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "TwFrame.h"

class SongStream;

// One section of a song: its tuning and its timed events.
class TwSection {
public:
    static constexpr int kMaxStrings = TwFrame::kMaxStrings;
    // Longer names are refused as damage: a section name is a short label.
    static constexpr uint32_t kMaxNameLength = 4096;
    static constexpr std::array<int32_t, kMaxStrings> kStandardTuning = {64, 59, 55, 50, 45, 40};

    TwSection(int stringCount, SongStream* stream);
    virtual ~TwSection();
    TwSection(const TwSection&) = delete;
    TwSection& operator=(const TwSection&) = delete;

    // Reads the section record with its frames: 0, or 11 when the record is damaged or ends early (the frames
    // read so far stay).
    long Read(std::FILE* file);
    // Reads the part of the record before the frame count.
    long ReadHeader(std::FILE* file);
    // Appends the frame, giving it its index.
    TwFrame* AddFrame(std::unique_ptr<TwFrame> frame);

    SongStream* stream;
    std::array<int32_t, kMaxStrings> tuning = kStandardTuning;  // MIDI notes, first string first
    std::vector<std::unique_ptr<TwFrame>> frames;
    int32_t defaultLengthBase = 4;
    uint32_t meter = 48;  // high half beats per bar, low half beat unit
    int32_t valueC = 0;
    int32_t valueD = 0;
    std::string name;
    uint8_t stringCount;
    uint8_t pitch = 64;  // notes sound transposed by pitch - 64 semitones
    int32_t headerByteA = 0;
    int32_t fileFormatVersion = 0;
    std::array<uint8_t, 64> block{};
};
