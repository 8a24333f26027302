#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "SongStream.h"
#include "TwSection.h"
#include "engine/base/BitmapImage.h"

class LogFile;

// A song in memory: its sections of timed events, title, tempo and up to 128 numbered pictures. Loaded from
// a song file (a container holding "TwSg" content with big-endian fields). Song times are ticks; a tick lasts
// 60000 / (ticks per beat x beats per minute) ms.
class TwSong {
public:
    static constexpr int kPictureSlots = 128;
    static constexpr uint16_t kOldestFileFormat = 1007;
    static constexpr char kMagic[4] = {'T', 'w', 'S', 'g'};
    // Longer titles are refused as damage: a title is a line of text.
    static constexpr uint32_t kMaxTitleLength = 4096;
    // More pictures than this in one song are taken for damage.
    static constexpr uint32_t kMaxPictures = 1024;
    // The largest picture a song may carry.
    static constexpr uint32_t kMaxPictureBytes = 16 * 1024 * 1024;
    static constexpr int kPictureNameBytes = 16;

    explicit TwSong(int stringCount);
    virtual ~TwSong();
    TwSong(const TwSong&) = delete;
    TwSong& operator=(const TwSong&) = delete;

    // Empties the song and reads the file: 0; 2 when it cannot be opened; 11 when it is not a song file or is
    // damaged or cut short; 13 when its format is older than this player reads.
    long Load(const std::string& path);
    void Clear();
    // The end tick of the song: the start of the last frame of the last section plus its longest duration;
    // 0 when no song is loaded.
    uint32_t GetLength() const;
    // Whether any frame sounds a note on any string.
    bool HasNotes() const;
    // The first frame, over all sections in order, starting at or after the tick.
    TwFrame* FindFrame(uint32_t tick) const;
    const BitmapImage* GetBitmap(int number) const;
    // Appends the section (taking it over); it gets the song's header byte A.
    TwSection* AddSection(std::unique_ptr<TwSection> section);
    void ResolveBitmaps();

    void SetLogger(LogFile* logger) { stream.SetLogger(logger); }
    LogFile* Logger() const { return stream.Logger(); }

    SongStream stream;
    TwSection* lastSection = nullptr;
    std::string title;
    std::string secondText;
    uint8_t stringCount;
    uint16_t fileFormatVersion = 1008;
    uint16_t songVersion = 56;
    uint32_t ticksPerBeat = 8;
    uint32_t beatsPerMinute = 120;
    uint8_t headerByteA = 7;
    uint8_t headerByteB = 0;
    int32_t pictureCount = 0;
    std::vector<std::unique_ptr<TwSection>> sections;
    std::array<std::unique_ptr<BitmapImage>, kPictureSlots> pictures;
    std::string pictureFolder;  // where the song's pictures were written, with a trailing separator
    std::array<uint8_t, 64> headerBlock{};

private:
    long LoadFrom(std::FILE* file);
    long LoadHeader(std::FILE* file);
    long LoadBitmaps(std::FILE* file);
    long LoadSections(std::FILE* file);
};
