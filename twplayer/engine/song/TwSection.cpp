/*
 * Reads one section record from the song's stream: name, header values, tuning and block first,
 * then the frame count and the frames in file order. Lengths and counts are compared with the
 * bytes left in the stream before memory is set aside for them. The section owns its frames, while
 * the stream is only borrowed and has to outlive the reading.
 */
#include "TwSection.h"

#include <algorithm>

#include "SongStream.h"
#include "engine/base/LogFile.h"
#include "engine/base/TwErrors.h"

namespace {

// The smallest frame record: the fixed part, then 24 bytes per string.
constexpr uint64_t kFrameFixedBytes = 16 + 3 + TwFrame::kTextBytes;
constexpr uint64_t kStringRecordBytes = 24;

}  // namespace

TwSection::TwSection(int count, SongStream* songStream)
    : stream(songStream), stringCount(static_cast<uint8_t>(std::clamp(count, 0, kMaxStrings))) {}

TwSection::~TwSection() = default;

// The index is taken before the push, so the first frame gets 0. The returned pointer stays good
// while the list grows, as only the owning pointers move.
TwFrame* TwSection::AddFrame(std::unique_ptr<TwFrame> frame) {
    frame->index = static_cast<int32_t>(frames.size());
    frames.push_back(std::move(frame));
    return frames.back().get();
}

long TwSection::ReadHeader(std::FILE* file) {
    uint32_t length = 0;
    if (!stream->ReadU32(file, length)) {
        return twerr::BadFormat;
    }
    if (length > kMaxNameLength || length > stream->Remaining()) {
        LogPrintf(stream->Logger(), "section name length %ld inaccurate", static_cast<long>(length));
        return twerr::BadFormat;
    }
    std::string text(length, '\0');
    if (length > 0 && stream->Read(text.data(), length, 1, file) != 1) {
        return twerr::BadFormat;
    }
    // The name ends at the first null byte; with none, find() returns npos and the whole text is
    // kept.
    name = text.substr(0, text.find('\0'));
    uint32_t values[4];
    for (uint32_t& value : values) {
        if (!stream->ReadU32(file, value)) {
            return twerr::BadFormat;
        }
    }
    defaultLengthBase = static_cast<int32_t>(values[0]);
    valueC = static_cast<int32_t>(values[1]);
    valueD = static_cast<int32_t>(values[2]);
    meter = values[3];
    uint8_t count = 0;
    if (stream->Read(&count, 1, 1, file) != 1) {
        return twerr::BadFormat;
    }
    if (count > kMaxStrings) {
        LogPrintf(stream->Logger(), "section string count %d not supported", count);
        return twerr::BadFormat;
    }
    // Tuning entries past this count keep their earlier notes.
    stringCount = count;
    for (int s = 0; s < count; ++s) {
        uint8_t note = 0;
        if (stream->Read(&note, 1, 1, file) != 1) {
            return twerr::BadFormat;
        }
        tuning[static_cast<size_t>(s)] = std::min<int32_t>(note, TwFrame::kMaxMidiValue);
    }
    if (stream->Read(&pitch, 1, 1, file) != 1 || stream->Read(block.data(), block.size(), 1, file) != 1) {
        return twerr::BadFormat;
    }
    return twerr::Success;
}

long TwSection::Read(std::FILE* file) {
    const long header = ReadHeader(file);
    if (header != twerr::Success) {
        return header;
    }
    uint32_t frameCount = 0;
    if (!stream->ReadU32(file, frameCount)) {
        return twerr::BadFormat;
    }
    // Six strings need at least 82 + 6 x 24 = 226 bytes a frame, so 1000 bytes left admit four
    // frames at most.
    const uint64_t frameBytes = kFrameFixedBytes + kStringRecordBytes * stringCount;
    if (frameCount > stream->Remaining() / frameBytes) {
        LogPrintf(stream->Logger(), "frame count %ld inaccurate", static_cast<long>(frameCount));
        return twerr::BadFormat;
    }
    frames.reserve(frameCount);
    for (uint32_t f = 0; f < frameCount; ++f) {
        // The frame joins the list before it is read, so one that fails stays as the last entry.
        TwFrame* frame = AddFrame(std::make_unique<TwFrame>(stringCount, this, stream));
        const long result = frame->Read(file);
        if (result != twerr::Success) {
            return result;
        }
        frame->fileFormatVersion = fileFormatVersion;
    }
    return twerr::Success;
}
