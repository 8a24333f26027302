/*
 * Loads a song file into memory and answers questions about it. Load empties the song, opens the
 * file and reads the content strictly in order: magic, header with title, pictures, then sections;
 * a failed read ends the loading and its code is handed up. Pictures go both to files in the
 * picture folder and to numbered slots, and at the end each frame's picture number is turned into
 * a pointer to its slot's picture. The song owns sections and pictures, so such pointers last only
 * until the next Load or Clear.
 */
#include "TwSong.h"

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <algorithm>
#include <cstring>

#include "engine/base/LogFile.h"
#include "engine/base/PlayerFolders.h"
#include "engine/base/RegularFile.h"
#include "engine/base/TwErrors.h"

namespace {

// The smallest section record: name length, four values, string count, pitch byte, block, frame count.
constexpr uint64_t kSectionFixedBytes = 4 + 16 + 1 + 1 + 64 + 4;
constexpr uint64_t kPictureFixedBytes = TwSong::kPictureNameBytes + 4;
// Nine digits, at most 999999999, fit even a 32-bit long, so std::stol below cannot overflow.
constexpr int kMaxPictureDigits = 9;

// A picture's stored name is its number in decimal, possibly with ".bmp"; anything else never becomes a file
// name. Returns -1 for names that are not such a number.
long PictureNumber(const char (&name)[TwSong::kPictureNameBytes]) {
    const size_t length = strnlen(name, sizeof name);
    if (length == sizeof name) {
        return -1;
    }
    // "7.bmp", "7.BMP" and "007" all give 7. A bare ".bmp" keeps its suffix, being no longer than
    // four characters, and then fails the digit test.
    std::string text(name, length);
    if (text.size() > 4 && strcasecmp(text.c_str() + text.size() - 4, ".bmp") == 0) {
        text.resize(text.size() - 4);
    }
    if (text.empty() || text.size() > kMaxPictureDigits ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return -1;
    }
    return std::stol(text);
}

// Writes the picture into the folder without following links; false when it cannot be written.
bool WritePicture(const std::string& folder, const std::string& fileName, const QByteArray& data) {
    // O_NOFOLLOW makes open() fail when the file name itself is a symbolic link; O_TRUNC lets a
    // later picture of the same number replace the earlier file.
    const int fd =
        open((folder + fileName).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const bool written = WriteAll(fd, data.constData(), static_cast<size_t>(data.size()));
    close(fd);
    return written;
}

}  // namespace

TwSong::TwSong(int count) : stringCount(static_cast<uint8_t>(std::clamp(count, 0, TwSection::kMaxStrings))) {}

TwSong::~TwSong() = default;

// Tempo, header bytes, versions and string count keep their values. Sections go before the
// pictures, so no frame of theirs is left pointing at a freed picture; lastSection points into the
// sections and has to be reset with them.
void TwSong::Clear() {
    pictureFolder.clear();
    sections.clear();
    lastSection = nullptr;
    for (std::unique_ptr<BitmapImage>& picture : pictures) {
        picture.reset();
    }
    title.clear();
    secondText.clear();
}

bool TwSong::HasNotes() const {
    for (const auto& section : sections) {
        for (const auto& frame : section->frames) {
            for (int s = 0; s < frame->StringCount(); ++s) {
                if (frame->String(s).note != 0) {
                    return true;
                }
            }
        }
    }
    return false;
}

long TwSong::Load(const std::string& path) {
    Clear();
    LogFile* log = Logger();
    LogPrintf(log, "Loading song file %s", path.c_str());
    long openError = twerr::Success;
    std::FILE* file = OpenRegularFile(path.c_str(), openError);
    if (!file) {
        LogPrintf(log, "fopen() GetLastError: %ld", openError);
        return twerr::FileNotFound;
    }
    const long result = LoadFrom(file);
    std::fclose(file);
    // Runs after a failed read too, so the frames kept from a damaged file still get their
    // pictures.
    ResolveBitmaps();
    return result;
}

long TwSong::LoadFrom(std::FILE* file) {
    LogFile* log = Logger();
    if (stream.Open(file) != 0) {
        return twerr::BadFormat;
    }
    char magic[sizeof kMagic];
    if (stream.Read(magic, sizeof magic, 1, file) != 1 || std::memcmp(magic, kMagic, sizeof magic) != 0) {
        LogPrintf(log, "file ID mismatch");
        stream.Close(file);
        return twerr::BadFormat;
    }
    const long header = LoadHeader(file);
    if (header != twerr::Success) {
        LogPrintf(log, "loadHeader() error %ld", header);
        return header;
    }
    const long result = LoadSections(file);
    stream.Close(file);
    return result;
}

long TwSong::LoadHeader(std::FILE* file) {
    LogFile* log = Logger();
    LogPrintf(log, "loadHeader()");
    uint16_t version = 0;
    uint16_t format = 0;
    if (!stream.ReadU16(file, version) || !stream.ReadU16(file, format)) {
        return twerr::BadFormat;
    }
    // Tested before the versions are stored, so a refused file leaves them as they were.
    if (format < kOldestFileFormat) {
        LogPrintf(log, "Incompatible file version");
        return twerr::InvalidData;
    }
    songVersion = version;
    fileFormatVersion = format;
    uint32_t length = 0;
    if (!stream.ReadU32(file, length)) {
        return twerr::BadFormat;
    }
    LogPrintf(log, "Title length: %ld", static_cast<long>(length));
    if (length > kMaxTitleLength || length > stream.Remaining()) {
        LogPrintf(log, "Error %ld loading song title", twerr::BadFormat);
        return twerr::BadFormat;
    }
    if (length > 0) {
        std::string text(length, '\0');
        if (stream.Read(text.data(), length, 1, file) != 1) {
            LogPrintf(log, "Error %ld loading song title", twerr::BadFormat);
            return twerr::BadFormat;
        }
        title = text.substr(0, text.find('\0'));
    }
    if (!stream.ReadU32(file, beatsPerMinute) || !stream.ReadU32(file, ticksPerBeat) ||
        stream.Read(&headerByteA, 1, 1, file) != 1 || stream.Read(&headerByteB, 1, 1, file) != 1 ||
        stream.Read(headerBlock.data(), headerBlock.size(), 1, file) != 1) {
        return twerr::BadFormat;
    }
    // The pictures lie between header and sections, so they have to be read even when no folder
    // can hold them.
    const long result = LoadBitmaps(file);
    LogPrintf(log, "Returning %ld", result);
    return result;
}

long TwSong::LoadBitmaps(std::FILE* file) {
    const std::string folder = SongPictureFolder();
    if (!folder.empty()) {
        // Happens before the picture count is read, so a song without pictures also clears out
        // those of the song before.
        DeleteFilesMatching(folder, "*.bmp");
        pictureFolder = WithSeparator(folder);
    }
    uint32_t count = 0;
    if (!stream.ReadU32(file, count)) {
        return twerr::BadFormat;
    }
    pictureCount = static_cast<int32_t>(count);
    if (count > kMaxPictures || count > stream.Remaining() / kPictureFixedBytes) {
        LogPrintf(Logger(), "picture count %ld inaccurate", static_cast<long>(count));
        return twerr::BadFormat;
    }
    for (uint32_t p = 0; p < count; ++p) {
        char name[kPictureNameBytes];
        uint32_t size = 0;
        if (stream.Read(name, sizeof name, 1, file) != 1 || !stream.ReadU32(file, size)) {
            return twerr::BadFormat;
        }
        if (size > kMaxPictureBytes || size > stream.Remaining()) {
            LogPrintf(Logger(), "picture size %ld inaccurate", static_cast<long>(size));
            return twerr::BadFormat;
        }
        QByteArray data(static_cast<qsizetype>(size), '\0');
        if (size > 0 && stream.Read(data.data(), size, 1, file) != 1) {
            return twerr::BadFormat;
        }
        // The data is already read here, so skipping a picture leaves the stream at the next
        // record.
        const long number = PictureNumber(name);
        if (number < 0 || pictureFolder.empty()) {
            continue;
        }
        const std::string fileName = std::to_string(number) + ".bmp";
        if (!WritePicture(pictureFolder, fileName, data)) {
            continue;
        }
        if (number >= kPictureSlots) {
            continue;  // written, but no slot holds it
        }
        auto picture = std::make_unique<BitmapImage>();
        FilePath where;
        where.Set(pictureFolder, fileName);
        // A picture that cannot be decoded leaves its slot as it was; of two with one number, the
        // later one that loads wins.
        if (picture->LoadBmpData(data, where) == twerr::Success) {
            pictures[static_cast<size_t>(number)] = std::move(picture);
        }
    }
    return twerr::Success;
}

long TwSong::LoadSections(std::FILE* file) {
    LogFile* log = Logger();
    uint32_t count = 0;
    if (!stream.ReadU32(file, count)) {
        return twerr::BadFormat;
    }
    LogPrintf(log, "numSections = %ld", static_cast<long>(count));
    // A section takes at least 90 bytes, so 900 bytes left allow ten at most.
    if (count > stream.Remaining() / kSectionFixedBytes) {
        LogPrintf(log, "section count %ld inaccurate", static_cast<long>(count));
        return twerr::BadFormat;
    }
    for (uint32_t s = 0; s < count; ++s) {
        auto section = std::make_unique<TwSection>(stringCount, &stream);
        // Set before Read, which passes the version on to the frames it reads.
        section->fileFormatVersion = fileFormatVersion;
        const long result = section->Read(file);
        // Added before the result is looked at, so a section cut short keeps the frames it did
        // read.
        AddSection(std::move(section));
        if (result != twerr::Success) {
            LogPrintf(log, "section %ld could not be read", static_cast<long>(s));
            return result;
        }
    }
    return twerr::Success;
}

// Start 960 and longest duration 240 give 1200. The sum is made in 64 bits so that it stops at
// UINT32_MAX instead of wrapping to a small tick.
uint32_t TwSong::GetLength() const {
    if (!lastSection || lastSection->frames.empty()) {
        return 0;
    }
    const TwFrame& last = *lastSection->frames.back();
    return static_cast<uint32_t>(
        std::min<uint64_t>(uint64_t{last.startTick} + last.LongestDuration(), UINT32_MAX));
}

// With frames at 0, 96 and 192, tick 100 finds the one at 192 and tick 193 gives nullptr. The walk
// stops at its first match, which is the nearest frame only while frames lie in rising tick order.
TwFrame* TwSong::FindFrame(uint32_t tick) const {
    for (const std::unique_ptr<TwSection>& section : sections) {
        for (const std::unique_ptr<TwFrame>& frame : section->frames) {
            if (frame->startTick >= tick) {
                return frame.get();
            }
        }
    }
    return nullptr;
}

const BitmapImage* TwSong::GetBitmap(int number) const {
    if (number < 0 || number >= kPictureSlots) {
        return nullptr;
    }
    return pictures[static_cast<size_t>(number)].get();
}

// lastSection stays good as the list grows, since only the owning pointers move.
TwSection* TwSong::AddSection(std::unique_ptr<TwSection> section) {
    section->headerByteA = headerByteA;
    sections.push_back(std::move(section));
    lastSection = sections.back().get();
    return lastSection;
}

// Overwrites each frame's pointer, with null for an empty slot or a number outside 0 to 127; has
// to run again once frames or pictures change.
void TwSong::ResolveBitmaps() {
    for (const std::unique_ptr<TwSection>& section : sections) {
        for (const std::unique_ptr<TwFrame>& frame : section->frames) {
            frame->picture = GetBitmap(frame->pictureNumber);
        }
    }
}
