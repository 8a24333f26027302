#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// A song file described field by field, as the song writer reads it from text. Every value is what the file
// will hold, and stored lengths and counts may be given apart from what follows them, so a description can
// also spell out damaged or unusual files.
namespace songwriter {

struct StringRecord {
    uint8_t note = 0;
    uint8_t vibrato = 0;
    uint8_t bendByte = 0;  // as stored: 1 to 12 load as one less
    uint8_t finger = 1;
    uint8_t letRing = 0;
    uint8_t velocity = 0;
    uint8_t attribute6 = 9;
    uint8_t attribute7 = 0;
    uint32_t techniqueType = 0;
    uint8_t firstNote = 0;
    uint8_t secondNote = 0;
    uint8_t byte14 = 0;
    uint8_t byte15 = 0;
    uint32_t techniqueTime = 0;
    uint32_t duration = 0;
};

struct Frame {
    uint32_t startTick = 0;
    uint32_t barNumber = 0;
    uint32_t value3 = 0;
    uint32_t sustainMode = 0;
    uint8_t pictureNumber = 0;
    uint8_t headerByte = 26;
    uint8_t restByte = 0;
    std::string text;
    std::vector<StringRecord> strings;
};

struct Section {
    std::string name;
    uint32_t defaultLengthBase = 4;
    uint32_t valueC = 0;
    uint32_t valueD = 0;
    uint32_t meter = (4u << 16) | 4u;
    std::vector<uint8_t> tuning{64, 59, 55, 50, 45, 40};
    uint8_t pitch = 64;
    std::vector<Frame> frames;
    int64_t nameLength = -1;  // stored lengths and counts; -1: the real ones
    int64_t frameCount = -1;
};

// A picture: a chord diagram drawn by the writer, or a plain block of one colour.
struct Picture {
    std::string name;   // stored name, the picture number in decimal
    std::string chord;  // frets from the lowest string, 'x' not played, such as "x32010"
    // A chord diagram's size, which fits the Song Info bar; a block gives its own.
    int width = 160;
    int height = 150;
    uint32_t colour = 0;  // fill colour of a plain block (0xRRGGBB) when no chord is given
    int64_t size = -1;    // stored size; -1: the real size of the bitmap
};

// The container header: file id, header length, content size and content type.
constexpr uint32_t kHeaderLength = 28;

struct Song {
    uint32_t headerLength = kHeaderLength;
    int64_t contentSize = -1;  // -1: the real size of the content
    uint32_t contentType = 0;
    std::string magic = "TwSg";
    uint16_t songVersion = 56;
    uint16_t fileFormat = 1008;
    std::string title;
    uint32_t beatsPerMinute = 120;
    uint32_t ticksPerBeat = 8;
    uint8_t headerByteA = 7;
    uint8_t headerByteB = 0;
    std::vector<Picture> pictures;
    std::vector<Section> sections;
    int64_t titleLength = -1;  // stored lengths and counts; -1: the real ones
    int64_t pictureCount = -1;
    int64_t sectionCount = -1;
};

class DescriptionError : public std::runtime_error {
public:
    DescriptionError(int line, const std::string& message)
        : std::runtime_error("line " + std::to_string(line) + ": " + message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// Reads a description; throws DescriptionError naming the line of the first mistake.
Song ParseDescription(const std::string& text);

}  // namespace songwriter
