#pragma once

#include <cstdint>
#include <cstdio>

class LogFile;

// Reader of a song file's container: checks the header once, then hands out the content in the manner of
// fread, read from the file in blocks, never a byte beyond the content size the header states nor beyond the
// end of the file.
class SongStream {
public:
    static constexpr uint32_t kBlockSize = 8192;
    static constexpr uint32_t kHeaderLength = 28;
    // Longer headers are refused: this format's header has 28 bytes and nothing needs room to grow that far.
    static constexpr uint32_t kMaxHeaderLength = 4096;
    static constexpr uint8_t kFileId[16] = {0x48, 0x94, 0xD2, 0x81, 0x60, 0x19, 0xCD, 0x5E,
                                            0x7B, 0x25, 0xB6, 0x0F, 0xF3, 0xA7, 0x3C, 0xEA};
    // The only content type: the content follows in plain form.
    static constexpr int32_t kPlainContent = 0;

    SongStream() { Reset(); }
    SongStream(const SongStream&) = delete;
    SongStream& operator=(const SongStream&) = delete;

    void Reset();
    void ClearHeader();
    // Checks the header of a file opened for binary reading at its start: 0 when good, 1 when not (logged).
    int Open(std::FILE* file);
    // Copies item size x item count bytes of content: item count when the request was met, otherwise 0.
    size_t Read(void* buffer, size_t itemSize, size_t itemCount, std::FILE* file);
    // The next content byte, 255 when none is left.
    uint8_t ReadByte(std::FILE* file);
    // Reads a big-endian number; false when the content ended first.
    bool ReadU32(std::FILE* file, uint32_t& value);
    bool ReadU16(std::FILE* file, uint16_t& value);
    bool Close(std::FILE* file);

    // The number stored big-endian in the four bytes, as every number of a song file is.
    static uint32_t BigEndian32(const uint8_t* bytes);

    // The content bytes that can still be read: bounded by both the stated content size and the file's end.
    uint64_t Remaining() const;

    uint32_t ContentSize() const { return contentSize_; }
    int32_t ContentType() const { return type_; }
    void SetLogger(LogFile* logger) { logger_ = logger; }
    LogFile* Logger() const { return logger_; }

private:
    bool FillBuffer(std::FILE* file);

    uint8_t buffer_[kBlockSize];
    uint32_t bytesInBuffer_;
    uint32_t readPosition_;
    uint32_t contentTaken_;
    int32_t type_ = 0;
    uint32_t contentSize_ = 0;
    uint64_t fileBytesLeft_ = 0;
    LogFile* logger_;
};
