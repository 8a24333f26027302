/*
 * Checks a container header, then serves the content through one fixed buffer. Open must succeed
 * first, since it sets the content size and leaves the file at the first content byte. Read drains
 * the buffer and calls FillBuffer when it runs dry; the byte and number readers go through Read.
 * The file handle isn't stored, so callers pass the same one each time and leave its position
 * alone.
 */
#include "SongStream.h"

#include <algorithm>
#include <cstring>

#include "engine/base/LogFile.h"

namespace {

// The bytes from the file's current position to its end.
uint64_t BytesToEnd(std::FILE* file) {
    // The position is put back afterwards because reading carries on from it. A file that can't be
    // measured gives 0, which lowers Remaining but doesn't stop Read.
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0) {
        return 0;
    }
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end > here ? static_cast<uint64_t>(end - here) : 0;
}

}  // namespace

void SongStream::Reset() {
    bytesInBuffer_ = 0;
    readPosition_ = 0;
    contentTaken_ = 0;
    fileBytesLeft_ = 0;
    logger_ = nullptr;
}

// Unlike Reset this keeps the logger, so Open can clear old state and still log.
void SongStream::ClearHeader() {
    contentSize_ = 0;
    contentTaken_ = 0;
    readPosition_ = 0;
    bytesInBuffer_ = 0;
    type_ = 0;
    fileBytesLeft_ = 0;
}

int SongStream::Open(std::FILE* file) {
    ClearHeader();
    uint8_t id[sizeof kFileId];
    if (std::fread(id, 1, sizeof id, file) != sizeof id) {
        LogPrintf(logger_, "failed to read entire header ID");
        return 1;
    }
    if (std::memcmp(id, kFileId, sizeof id) != 0) {
        LogPrintf(logger_, "header ID mismatch");
        return 1;
    }
    uint8_t word[4];
    if (std::fread(word, 1, sizeof word, file) != sizeof word) {
        LogPrintf(logger_, "unable to read entire header length value");
        return 1;
    }
    const uint32_t length = BigEndian32(word);
    LogPrintf(logger_, "header length = %ld", static_cast<long>(length));
    // The rest of the header must at least hold content size and type, and it is read exactly as stated.
    if (length < kHeaderLength || length > kMaxHeaderLength) {
        LogPrintf(logger_, "header length %ld inaccurate", static_cast<long>(length));
        return 1;
    }
    // The stated length counts from the id on, so 20 bytes are already read: a length of 28 leaves
    // 8, the content size and the type. The upper limit checked above keeps the read inside this
    // array.
    uint8_t rest[kMaxHeaderLength - 20];
    if (std::fread(rest, 1, length - 20, file) != length - 20) {
        LogPrintf(logger_, "unable to read remaining %ld bytes of the header",
                  static_cast<long>(length - 20));
        return 1;
    }
    contentTaken_ = 0;
    contentSize_ = BigEndian32(rest);
    type_ = static_cast<int32_t>(BigEndian32(rest + 4));
    LogPrintf(logger_, "filesize: %ld, m_type = %ld", static_cast<long>(contentSize_),
              static_cast<long>(type_));
    if (type_ != kPlainContent) {
        LogPrintf(logger_, "unknown content type %ld", static_cast<long>(type_));
        return 1;
    }
    fileBytesLeft_ = BytesToEnd(file);
    return 0;
}

bool SongStream::FillBuffer(std::FILE* file) {
    const size_t got = std::fread(buffer_, 1, kBlockSize, file);
    fileBytesLeft_ -= std::min<uint64_t>(fileBytesLeft_, got);
    bytesInBuffer_ = static_cast<uint32_t>(got);
    readPosition_ = 0;
    // A block can reach past the content, so the surplus is cut off: with 10000 content bytes, a
    // full first block leaves 1808 for the second. contentTaken_ counts bytes moved into the
    // buffer, not bytes handed out.
    const uint32_t wanted = contentSize_ - contentTaken_;
    if (bytesInBuffer_ > wanted) {
        bytesInBuffer_ = wanted;
    }
    contentTaken_ += bytesInBuffer_;
    return !std::ferror(file);
}

size_t SongStream::Read(void* buffer, size_t itemSize, size_t itemCount, std::FILE* file) {
    if (contentTaken_ >= contentSize_ && readPosition_ >= bytesInBuffer_) {
        return 0;
    }
    if (itemSize == 0 || itemCount == 0 || itemCount > SIZE_MAX / itemSize) {
        return 0;
    }
    const size_t request = itemSize * itemCount;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t copied = 0;
    for (;;) {
        const size_t take = std::min<size_t>(request - copied, bytesInBuffer_ - readPosition_);
        std::memcpy(out + copied, buffer_ + readPosition_, take);
        readPosition_ += static_cast<uint32_t>(take);
        copied += take;
        if (copied == request) {
            return itemCount;
        }
        // A request that can't be met in full returns 0, yet the bytes copied so far are used up.
        if (contentTaken_ >= contentSize_ || !FillBuffer(file) || bytesInBuffer_ == 0) {
            return 0;
        }
    }
}

uint8_t SongStream::ReadByte(std::FILE* file) {
    uint8_t byte = 255;
    Read(&byte, 1, 1, file);
    return byte;
}

bool SongStream::ReadU32(std::FILE* file, uint32_t& value) {
    uint8_t bytes[4];
    if (Read(bytes, sizeof bytes, 1, file) != 1) {
        return false;
    }
    value = BigEndian32(bytes);
    return true;
}

bool SongStream::ReadU16(std::FILE* file, uint16_t& value) {
    uint8_t bytes[2];
    if (Read(bytes, sizeof bytes, 1, file) != 1) {
        return false;
    }
    value = static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
    return true;
}

uint32_t SongStream::BigEndian32(const uint8_t* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | bytes[3];
}

bool SongStream::Close(std::FILE*) {
    return true;
}

uint64_t SongStream::Remaining() const {
    // Buffered bytes are already deducted from both counts. With 10000 bytes stated but 9000 in
    // the file, the first block leaves 8192 + min(1808, 808) = 9000.
    const uint64_t buffered = bytesInBuffer_ - readPosition_;
    return buffered + std::min<uint64_t>(contentSize_ - contentTaken_, fileBytesLeft_);
}
