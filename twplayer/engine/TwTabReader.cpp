#include "TwTabReader.h"

#include <cctype>
#include <charconv>

#include "RegularFile.h"
#include "TwErrors.h"
#include "TwNoteNames.h"
#include "TwSection.h"
#include "TwSong.h"

namespace {

const char* const kTuningKey = "Tuning=";
constexpr uint32_t kDefaultTempo = 120;
constexpr int kSlowestTempo = 10;
constexpr int kFastestTempo = 400;

}  // namespace

TwTabReader::TwTabReader() = default;

TwTabReader::~TwTabReader() = default;

long TwTabReader::ReadFile(TwSong& song, const std::string& path) {
    long error = 0;
    std::FILE* file = OpenRegularFile(path.c_str(), error);
    if (!file) {
        return error;
    }
    const bool complete = Read(song, file);
    std::fclose(file);
    return complete ? twerr::Success : twerr::BadFormat;
}

bool TwTabReader::IsBlockStart(const std::string& line) {
    if (line.size() < 2) {
        return false;
    }
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    const char second = line[1];
    const bool letter = first >= 'A' && first <= 'G';
    return (letter || first == '|') && (second == '#' || second == '-' || second == 'b' || second == '|' ||
                                        std::isdigit(static_cast<unsigned char>(second)));
}

bool TwTabReader::IsTablaturePath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.size() <= 4) {
        return false;
    }
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension == ".tab";
}

bool TwTabReader::ReadLine(std::FILE* file, std::string& line) {
    line.clear();
    int c = std::getc(file);
    if (c == EOF) {
        return false;
    }
    for (; c != EOF && c != '\n'; c = std::getc(file)) {
        if (c != '\r' && line.size() < kMaxLineLength) {
            line += static_cast<char>(c);
        }
    }
    return true;
}

void TwTabReader::ReadTuning(const std::string& names, TwSong& song) {
    TwSection& section = *song.lastSection;
    int string = section.stringCount - 1;
    size_t start = 0;
    while (string >= 0 && start <= names.size()) {
        size_t end = names.find(',', start);
        if (end == std::string::npos) {
            end = names.size();
        }
        std::string name = RemoveChar(RemoveChar(names.substr(start, end - start), ' '), '\t');
        if (name.size() < 4) {
            const int note = NoteNumber(name);
            if (note >= 0) {
                section.tuning[static_cast<size_t>(string)] = note;
            }
        }
        --string;
        start = end + 1;
    }
}

bool TwTabReader::Read(TwSong& song, std::FILE* file) {
    song.Clear();
    song.ticksPerBeat = TwTabBuffer::kTicksPerBeat;
    song.beatsPerMinute = kDefaultTempo;
    TwSection* section = song.AddSection(std::make_unique<TwSection>(song.stringCount, &song.stream));
    buffer_ = std::make_unique<TwTabBuffer>(section->stringCount);

    bool fourCharColumns = false;
    bool complete = true;
    std::string line;
    while (complete && ReadLine(file, line)) {
        if (!line.empty() && line[0] == 'q') {
            fourCharColumns = true;
            size_t digits = line.find('=');
            int tempo = 0;
            if (digits != std::string::npos) {
                digits = line.find_first_not_of(" \t", digits + 1);
                if (digits != std::string::npos) {
                    std::from_chars(line.data() + digits, line.data() + line.size(), tempo);
                }
            }
            if (tempo >= kSlowestTempo && tempo <= kFastestTempo) {
                song.beatsPerMinute = static_cast<uint32_t>(tempo);
            }
        } else if (const size_t key = line.find(kTuningKey); key != std::string::npos) {
            fourCharColumns = true;
            ReadTuning(line.substr(key + std::char_traits<char>::length(kTuningKey)), song);
        } else if (IsBlockStart(line)) {
            buffer_->lines[0] = line;
            for (size_t string = 1; string < buffer_->lines.size() && complete; ++string) {
                complete = ReadLine(file, buffer_->lines[string]);
            }
            if (complete) {
                buffer_->ParseBlock(song, fourCharColumns);
            }
        }
    }
    if (std::ferror(file)) {
        complete = false;
    }

    buffer_->EndNotes();
    auto end = std::make_unique<TwFrame>(section->stringCount, section, &song.stream);
    end->startTick = buffer_->position;
    section->AddFrame(std::move(end));
    buffer_.reset();
    return complete;
}
