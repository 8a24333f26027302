/*
 * Reads a tablature text file into a song with one section. Read sorts the lines into tempo,
 * tuning and block starts and passes over the rest; a block's lines are gathered in buffer_, which
 * turns them into frames. A tempo line, or a tuning that names notes, switches the rest of the
 * file to four-character columns; until then blocks are read as plain tablature. The buffer lives
 * only during Read, which closes the last notes and adds a final frame without notes before
 * dropping it.
 */
#include "TwTabReader.h"

#include <cctype>
#include <charconv>
#include <optional>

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

// A file that opens but ends inside a block or fails while being read gives BadFormat; the song
// has been cleared by then and may hold part of the music.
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

// The string name may be in either case, but a flat must be a small "b", as in "Eb|--".
bool TwTabReader::IsBlockStart(const std::string& line) {
    if (line.size() < 2) {
        return false;
    }
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    const char second = line[1];
    const bool letter = first >= 'A' && first <= 'G';
    if (!(letter || first == '|') || !(second == '#' || second == '-' || second == 'b' || second == '|' ||
                                       std::isdigit(static_cast<unsigned char>(second)))) {
        return false;
    }
    // Chord names between the blocks ("C#m", "E5  A5", "G7") start like a string line: a string line draws
    // its time with dashes or bar lines.
    size_t strokes = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        strokes += line[i] == '-' || line[i] == '|' ? 1 : 0;
    }
    return strokes >= 2;
}

// Looser than IsBlockStart, as it judges lines that follow a block's first: a string name alone,
// such as "B", counts, while a blank line ends the block.
bool TwTabReader::IsStringLine(const std::string& line) {
    const size_t end = line.find_last_not_of(" \t");
    if (end == std::string::npos) {
        return false;
    }
    if (line.find("--") != std::string::npos || line.find('|') != std::string::npos) {
        return true;
    }
    // A string's name before its notes, or alone.
    const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    const char second = line.size() > 1 ? line[1] : '-';
    return first >= 'A' && first <= 'G' && (second == '-' || second == '#' || second == 'b');
}

bool TwTabReader::IsTablaturePath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // A file called just ".tab" has no name before its extension and does not count.
    if (name.size() <= 4) {
        return false;
    }
    std::string extension = name.substr(name.size() - 4);
    for (char& c : extension) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return extension == ".tab";
}

// False means that nothing was left to read; an empty line, or a last line without a newline,
// still gives true. Characters beyond the length limit are dropped but consumed, so the next call
// begins at the next line.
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

bool TwTabReader::IsTempoLine(const std::string& line) {
    if (line.empty() || line[0] != 'q') {
        return false;
    }
    // "q", "q=90", "q = 120"; not words such as "quite slowly".
    const size_t next = line.find_first_not_of(" \t", 1);
    return next == std::string::npos || line[next] == '=';
}

// Names run from the last string to the first: with six strings the first name sets index 5 and
// the sixth index 0. A name that is no note still uses up its string, which keeps its old tuning.
// The result counts the notes set, and 0 tells Read to leave the column form alone.
int TwTabReader::ReadTuning(const std::string& names, TwSong& song) {
    TwSection& section = *song.lastSection;
    int used = 0;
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
                ++used;
            }
        }
        --string;
        start = end + 1;
    }
    return used;
}

std::string TwTabReader::WithoutRemark(std::string line) {
    // "e|--0--|  x4", "|-----|  (let ring)": words after the closing bar line, set off by a blank, are no
    // notes.
    const size_t bar = line.find_last_of('|');
    if (bar != std::string::npos && bar + 1 < line.size() &&
        (line[bar + 1] == ' ' || line[bar + 1] == '\t')) {
        line.erase(bar + 1);
    }
    return line;
}

// The line that ended the block goes into pending, and Read must take it before reading on, or the
// next block would lose its first line. False means the file ended with too few lines for a block.
bool TwTabReader::ReadPlainBlock(TwSong& song, std::FILE* file, const std::string& first,
                                 std::optional<std::string>& pending) {
    // The block runs over the string lines that follow its first: four of them make a bass tablature, a
    // seventh one a seven-string guitar's lowest string. A line naming the first line's string again begins
    // the next block.
    const size_t strings = buffer_->lines.size();
    const auto name = [](const std::string& text) {
        return std::toupper(static_cast<unsigned char>(text.empty() ? 0 : text[0]));
    };
    std::vector<std::string> block{first};
    std::string line;
    bool atEnd = false;
    for (;;) {
        if (!ReadLine(file, line)) {
            atEnd = true;
            break;
        }
        // The size test matters because the lowest string can share the first one's letter: in e,
        // B, G, D, A, E the last line arrives when the block holds five lines, so it is still
        // taken in.
        if (!IsStringLine(line) ||
            (block.size() >= strings && IsBlockStart(line) && name(line) == name(first))) {
            pending = std::move(line);
            break;
        }
        block.push_back(std::move(line));
    }
    // Lines beyond the number of strings were consumed above but are dropped here.
    const size_t used = std::min(block.size(), strings);
    if (atEnd && used < std::min<size_t>(kFewestStrings, strings)) {
        return false;
    }
    // Fewer lines than strings: a bass's strings sound like the guitar's lowest ones, an octave down.
    const size_t shift = used < strings && used >= kFewestStrings ? strings - used : 0;
    // The buffer still holds the previous block's text, and a string without a line in this block
    // would play it again.
    for (size_t s = 0; s < strings; ++s) {
        buffer_->lines[s].clear();
    }
    for (size_t s = 0; s < used; ++s) {
        buffer_->lines[s + shift] = WithoutRemark(std::move(block[s]));
    }
    buffer_->ParseBlock(song, false);
    return true;
}

bool TwTabReader::Read(TwSong& song, std::FILE* file) {
    song.Clear();
    song.ticksPerBeat = TwTabBuffer::kTicksPerBeat;
    song.beatsPerMinute = kDefaultTempo;
    // The section must exist before any line is read, because ReadTuning and ParseBlock both work
    // on the song's last section.
    TwSection* section = song.AddSection(std::make_unique<TwSection>(song.stringCount, &song.stream));
    buffer_ = std::make_unique<TwTabBuffer>(section->stringCount);

    bool fourCharColumns = false;
    bool complete = true;
    std::string line;
    // A line read past a plain block that belongs to what follows it.
    std::optional<std::string> pending;
    const auto nextLine = [&]() {
        if (pending) {
            line = std::move(*pending);
            pending.reset();
            return true;
        }
        return ReadLine(file, line);
    };
    while (complete && nextLine()) {
        if (IsTempoLine(line)) {
            // Switches the form even when the line gives no usable tempo.
            fourCharColumns = true;
            size_t digits = line.find('=');
            int tempo = 0;
            if (digits != std::string::npos) {
                digits = line.find_first_not_of(" \t", digits + 1);
                if (digits != std::string::npos) {
                    // The tempo stays 0 when no number can be read, which fails the range test
                    // below and keeps the tempo set before: "q=90" sets 90, "q=fast" changes
                    // nothing.
                    std::from_chars(line.data() + digits, line.data() + line.size(), tempo);
                }
            }
            if (tempo >= kSlowestTempo && tempo <= kFastestTempo) {
                song.beatsPerMinute = static_cast<uint32_t>(tempo);
            }
        } else if (const size_t key = line.find(kTuningKey); key != std::string::npos) {
            // "Tuning=Standard" above plain tablature names no notes and leaves its columns alone.
            if (ReadTuning(line.substr(key + std::char_traits<char>::length(kTuningKey)), song) > 0) {
                fourCharColumns = true;
            }
        } else if (IsBlockStart(line) && !fourCharColumns) {
            complete = ReadPlainBlock(song, file, line, pending);
        } else if (IsBlockStart(line)) {
            buffer_->lines[0] = line;
            // Here the following lines are taken unchecked, one per remaining string, so a file
            // that ends among them makes the read incomplete.
            for (size_t string = 1; string < buffer_->lines.size() && complete; ++string) {
                complete = ReadLine(file, buffer_->lines[string]);
            }
            if (complete) {
                buffer_->ParseBlock(song, fourCharColumns);
            }
        }
    }
    // ReadLine gives false at the end of the file and on a read error alike; this tells them
    // apart.
    if (std::ferror(file)) {
        complete = false;
    }

    // Runs after an incomplete read too, so the notes gathered so far get their lengths.
    buffer_->EndNotes();
    buffer_->FingerPlainNotes();
    auto end = std::make_unique<TwFrame>(section->stringCount, section, &song.stream);
    // Starts where the last block ended, the same tick at which EndNotes stops the last notes.
    end->startTick = buffer_->position;
    section->AddFrame(std::move(end));
    buffer_.reset();
    return complete;
}
