#include "TwTabReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>

#include <sys/stat.h>

#include <QStringDecoder>

#include "TwTabRuns.h"
#include "engine/base/RegularFile.h"
#include "engine/base/TwErrors.h"
#include "engine/song/TwNoteNames.h"
#include "engine/song/TwSection.h"
#include "engine/song/TwSong.h"

namespace {

const char* const kTuningKey = "Tuning=";
constexpr uint32_t kDefaultTempo = 120;
constexpr int kSlowestTempo = 10;
constexpr int kFastestTempo = 400;
// Word processors turn typed dashes into en and em dashes: one byte each in Windows-1252, three in UTF-8.
constexpr char kWindowsEnDash = '\x96';
constexpr char kWindowsEmDash = '\x97';
const char* const kUtf8Dashes[] = {"\xE2\x80\x93", "\xE2\x80\x94"};
// The mark some editors write at the start of a UTF-8 file.
const char* const kUtf8ByteOrderMark = "\xEF\xBB\xBF";

bool IsUtf8(const std::string& text) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString decoded = decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    return !decoder.hasError();
}

}  // namespace

TwTabReader::TwTabReader() = default;

TwTabReader::~TwTabReader() = default;

long TwTabReader::ReadFile(TwSong& song, const std::string& path) {
    long error = 0;
    skippedBlocks_ = 0;
    std::FILE* file = OpenRegularFile(path.c_str(), error);
    if (!file) {
        return error;
    }
    struct stat info {};
    if (::fstat(fileno(file), &info) == 0 && info.st_size > kMaxFileBytes) {
        std::fclose(file);
        return twerr::FileTooLarge;
    }
    const bool complete = Read(song, file);
    std::fclose(file);
    if (tooLong_) {
        return twerr::FileTooLarge;
    }
    // A block cut short by the file's end is left out like any other that cannot be read; a file that gave
    // nothing else is not tablature.
    return complete || song.HasNotes() ? twerr::Success : twerr::BadFormat;
}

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

bool TwTabReader::ReadLine(std::FILE* file, std::string& line, long& bytes) {
    const auto next = [&] {
        const int c = std::getc(file);
        bytes += c == EOF ? 0 : 1;
        return c;
    };
    line.clear();
    int c = next();
    if (c == EOF) {
        return false;
    }
    for (; c != EOF && c != '\n'; c = next()) {
        if (c == '\r') {
            // Line ends of every system: "\r\n", a lone "\r", and the "\r\r\n" of a twice converted file.
            do {
                c = next();
            } while (c == '\r');
            if (c != '\n' && c != EOF) {
                std::ungetc(c, file);
                --bytes;
            }
            break;
        }
        if (line.size() < kMaxLineLength) {
            line += static_cast<char>(c);
        }
    }
    return true;
}

std::string TwTabReader::WithPlainDashes(std::string line) {
    for (const char* dash : kUtf8Dashes) {
        const size_t length = std::strlen(dash);
        for (size_t at = line.find(dash); at != std::string::npos; at = line.find(dash, at + 1)) {
            line.replace(at, length, 1, '-');
        }
    }
    // In a line of UTF-8 these bytes belong to other characters.
    if (!IsUtf8(line)) {
        std::replace(line.begin(), line.end(), kWindowsEnDash, '-');
        std::replace(line.begin(), line.end(), kWindowsEmDash, '-');
    }
    return line;
}

bool TwTabReader::IsTempoLine(const std::string& line) {
    if (line.empty() || line[0] != 'q') {
        return false;
    }
    // "q", "q=90", "q = 120"; not words such as "quite slowly" nor a legend's "q  = quarter".
    size_t next = line.find_first_not_of(" \t", 1);
    if (next == std::string::npos) {
        return true;
    }
    if (line[next] != '=') {
        return false;
    }
    next = line.find_first_not_of(" \t", next + 1);
    return next != std::string::npos && std::isdigit(static_cast<unsigned char>(line[next]));
}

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

size_t TwTabReader::FullBlock(const TwTabLine& head, size_t strings) const {
    // Bare blocks written one under the other part where the named block before them ended.
    return head.kind != TwTabLine::Kind::Named && named_ && named_->lines > 0 ? named_->lines : strings;
}

size_t TwTabReader::ReadRun(TwSong& song, const std::vector<std::string>& lines,
                            const std::vector<size_t>& run, bool& complete) {
    const size_t strings = buffer_->lines.size();
    const size_t next = run.back() + 1;
    const bool atEnd = next >= lines.size();
    if (run.size() < TwTabRuns::kFewestStrings) {
        // One to three lines: each is judged alone, and the words, dates and times drawn between dashes are
        // no strings.
        std::vector<size_t> block;
        std::copy_if(run.begin(), run.end(), std::back_inserter(block),
                     [&](size_t line) { return !measures_[line].text; });
        if (!block.empty()) {
            ReadBlock(song, lines, measures_, block, atEnd, complete);
        }
        return next;
    }
    const std::vector<size_t> kept =
        TwTabRuns::WithoutStrayEdges(measures_, run, FullBlock(measures_[run.front()], strings), strings);
    // A box of words drawn like strings ("E-|---Transcription-by:-----|") holds no string's time anywhere.
    const bool words = std::all_of(kept.begin(), kept.end(), [&](size_t line) {
        const TwTabLine& measure = measures_[line];
        return measure.text && tabtext::HasWord(lines[line], measure.body, measure.end, 3);
    });
    if (words) {
        return next;
    }
    // The run holds its blocks one under the other. Once a block holds a line for every string, a line
    // naming its first string again begins the next; a seventh string, say, is passed over.
    for (size_t first = 0; first < kept.size();) {
        const TwTabLine& head = measures_[kept[first]];
        const size_t full = FullBlock(head, strings);
        size_t end = first + 1;
        while (end < kept.size() && (end - first < full || (head.kind == TwTabLine::Kind::Named &&
                                                            measures_[kept[end]].name != head.name))) {
            ++end;
        }
        const std::vector<size_t> block(kept.begin() + static_cast<std::ptrdiff_t>(first),
                                        kept.begin() + static_cast<std::ptrdiff_t>(end));
        ReadBlock(song, lines, measures_, block, atEnd && end == kept.size() && kept.back() == run.back(),
                  complete);
        first = end;
    }
    return next;
}

std::optional<size_t> TwTabReader::SideBySide(const std::vector<std::string>& lines,
                                              const std::vector<TwTabLine>& measures,
                                              const std::vector<size_t>& block) {
    // Blocks drawn side by side name their strings again, in one column on every line, after a blank.
    const TwTabLine& head = measures[block.front()];
    for (size_t column = head.body + 1; column < head.end; ++column) {
        const bool split = std::all_of(block.begin(), block.end(), [&](size_t i) {
            const std::string& line = lines[i];
            return column < line.size() && tabtext::IsBlank(line[column - 1]) &&
                   TwTabLine::NamesStringAt(line, column);
        });
        if (split) {
            return column;
        }
    }
    return std::nullopt;
}

void TwTabReader::ReadBlock(TwSong& song, const std::vector<std::string>& lines,
                            const std::vector<TwTabLine>& measures, const std::vector<size_t>& block,
                            bool atEnd, bool& complete) {
    if (const std::optional<size_t> column =
            block.size() >= TwTabRuns::kFewestStrings ? SideBySide(lines, measures, block) : std::nullopt) {
        // The left block first, then the right, each read as if it stood alone.
        std::vector<std::string> halves[2];
        std::vector<size_t> indices;
        for (const size_t i : block) {
            halves[0].push_back(lines[i].substr(0, *column));
            halves[1].push_back(lines[i].substr(*column));
            indices.push_back(indices.size());
        }
        for (const std::vector<std::string>& half : halves) {
            std::vector<TwTabLine> halfMeasures;
            std::transform(half.begin(), half.end(), std::back_inserter(halfMeasures), TwTabLine::Measure);
            ReadBlock(song, half, halfMeasures, indices, atEnd, complete);
        }
        return;
    }
    const size_t strings = buffer_->lines.size();
    const size_t used = std::min(block.size(), strings);
    const bool few = used < std::min(TwTabRuns::kFewestStrings, strings);
    if (few) {
        // Too few lines for a block: one string's riff, a block cut short, or a legend drawn like one
        // ("C5---- -- hold barre"). Only notes drawn on a string line count; chords and words drawn with
        // dashes are none. A short block holding notes sounds on the highest strings, unless the file ends in
        // it.
        const bool notes = std::any_of(block.begin(), block.end(), [&](size_t i) {
            return measures[i].drawsStringTime && measures[i].HasFret(lines[i]);
        });
        if (atEnd) {
            skippedBlocks_ += notes ? 1 : 0;
            complete = complete && !notes && !IsBlockStart(lines[block.front()]);
            return;
        }
        if (!notes) {
            return;
        }
    }

    // The lines as the reader has always taken them when the block's first line begins a block in the first
    // column; otherwise each string's time from where it begins, so that names of any width line up.
    bool asWritten = IsBlockStart(lines[block.front()]);
    std::optional<size_t> bodyColumn;
    for (size_t s = 0; s < used && asWritten; ++s) {
        const TwTabLine& measure = measures[block[s]];
        if (measure.kind != TwTabLine::Kind::None && measure.body < lines[block[s]].size()) {
            asWritten = !bodyColumn || *bodyColumn == measure.body;
            bodyColumn = measure.body;
        }
    }
    bool named = false;
    for (size_t s = 0; s < strings; ++s) {
        buffer_->lines[s].clear();
    }
    buffer_->stringNames.assign(strings, -1);
    std::vector<std::string> texts(used);
    std::vector<int> names(used, -1);
    std::vector<TwTabLine> blockMeasures;
    for (size_t s = 0; s < used; ++s) {
        const std::string& line = lines[block[s]];
        const TwTabLine& measure = measures[block[s]];
        blockMeasures.push_back(measure);
        const std::string time = measure.Time(line);
        named = named || measure.kind == TwTabLine::Kind::Named;
        if (asWritten) {
            texts[s] = time;
            names[s] = TwTabBuffer::StringNameSemitone(line);
        } else {
            // A line without a name that opens with a fret or a mark ("0-----", "x-----") begins its time
            // where it begins.
            const size_t body =
                measure.kind == TwTabLine::Kind::None ? tabtext::SkipBlanks(time, 0) : measure.body;
            texts[s] = " " + time.substr(std::min(body, time.size()));
            names[s] = measure.semitone;
        }
    }
    TwSection& section = *song.lastSection;
    // Fewer lines than strings: a bass's strings sound like the guitar's lowest ones, an octave down; in a
    // guitar tab, the strings their names say. Too few lines for a block sound on the highest strings unless
    // their names say otherwise.
    size_t shift = used < strings && !few ? strings - used : 0;
    if (named && used < strings && !measuring_ && widestBlock_ > TwTabRuns::kFewestStrings) {
        shift = PlaceByNames(section, blockMeasures).value_or(shift);
    }
    if (!named && !few) {
        const bool continues = named_ && named_->lines == used;
        shift = continues ? named_->shift : shift;
        const std::vector<int32_t>& tuning = continues ? named_->tuning : standardTuning_;
        std::copy(tuning.begin(), tuning.end(), section.tuning.begin());
    }
    for (size_t s = 0; s < used; ++s) {
        buffer_->lines[s + shift] = std::move(texts[s]);
        buffer_->stringNames[s + shift] = names[s];
    }
    if (measuring_) {
        widestBlock_ = std::max(widestBlock_, few ? 0 : used);
    } else {
        buffer_->ParseBlock(song, false);
    }
    if (named && !few) {
        named_ = NamedShape{used, shift, std::vector<int32_t>(section.tuning.begin(), section.tuning.end())};
    }
}

std::optional<size_t> TwTabReader::PlaceByNames(const TwSection& section,
                                                const std::vector<TwTabLine>& block) const {
    const size_t strings = buffer_->lines.size();
    const std::vector<int32_t> current(section.tuning.begin(), section.tuning.end());
    // The strings as they are tuned now, else as a guitar is usually tuned.
    for (const std::vector<int32_t>* tuning : {&current, &standardTuning_}) {
        for (size_t first = 0; first + block.size() <= strings; ++first) {
            bool fits = true;
            for (size_t s = 0; s < block.size() && fits; ++s) {
                const TwTabLine& line = block[s];
                const size_t string = first + s;
                if (line.kind != TwTabLine::Kind::Named) {
                    continue;
                }
                // "e|" names a note; "1|" a string, the highest first.
                fits = line.semitone >= 0 ? (*tuning)[string] % 12 == line.semitone
                                          : static_cast<size_t>(line.name - '1') == string;
            }
            if (fits) {
                return first;
            }
        }
    }
    return std::nullopt;
}

bool TwTabReader::Read(TwSong& song, std::FILE* file) {
    song.Clear();
    song.ticksPerBeat = TwTabBuffer::kTicksPerBeat;
    song.beatsPerMinute = kDefaultTempo;
    TwSection* section = song.AddSection(std::make_unique<TwSection>(song.stringCount, &song.stream));
    buffer_ = std::make_unique<TwTabBuffer>(section->stringCount);
    skippedBlocks_ = 0;
    tooLong_ = false;
    named_.reset();
    standardTuning_.assign(section->tuning.begin(), section->tuning.end());

    std::vector<std::string> lines;
    long bytes = 0;
    for (std::string line; ReadLine(file, line, bytes);) {
        if (bytes > kMaxFileBytes) {
            // Nothing of a file refused is read.
            tooLong_ = true;
            lines.clear();
            break;
        }
        if (lines.empty() && line.compare(0, std::strlen(kUtf8ByteOrderMark), kUtf8ByteOrderMark) == 0) {
            line.erase(0, std::strlen(kUtf8ByteOrderMark));
        }
        lines.push_back(WithPlainDashes(line));
    }
    const bool readError = std::ferror(file) != 0;
    measures_.clear();
    std::transform(lines.begin(), lines.end(), std::back_inserter(measures_), TwTabLine::Measure);
    const TwTabRuns runs(measures_);

    // The blocks' sizes first: four lines are a bass only when no block has more.
    measuring_ = true;
    widestBlock_ = 0;
    ReadBlocks(song, lines, runs);
    measuring_ = false;
    std::copy(standardTuning_.begin(), standardTuning_.end(), section->tuning.begin());
    song.beatsPerMinute = kDefaultTempo;
    skippedBlocks_ = 0;
    named_.reset();

    const bool complete = ReadBlocks(song, lines, runs) && !readError && !tooLong_;
    buffer_->EndNotes();
    buffer_->FingerPlainNotes();
    auto end = std::make_unique<TwFrame>(section->stringCount, section, &song.stream);
    end->startTick = buffer_->position;
    section->AddFrame(std::move(end));
    buffer_.reset();
    measures_.clear();
    return complete;
}

bool TwTabReader::ReadBlocks(TwSong& song, const std::vector<std::string>& lines, const TwTabRuns& runs) {
    bool complete = true;
    bool fourCharColumns = false;
    for (size_t at = 0; at < lines.size() && complete;) {
        const std::string& line = lines[at];
        if (IsTempoLine(line)) {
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
            ++at;
        } else if (const size_t key = line.find(kTuningKey); key != std::string::npos) {
            // "Tuning=Standard" above plain tablature names no notes and leaves its columns alone.
            if (ReadTuning(line.substr(key + std::char_traits<char>::length(kTuningKey)), song) > 0) {
                fourCharColumns = true;
            }
            ++at;
        } else if (fourCharColumns) {
            at = ReadFourCharColumns(song, lines, at, complete);
        } else if (const std::vector<size_t>* run = runs.RunAt(at)) {
            at = ReadRun(song, lines, *run, complete);
        } else {
            ++at;
        }
    }
    return complete;
}

size_t TwTabReader::ReadFourCharColumns(TwSong& song, const std::vector<std::string>& lines, size_t first,
                                        bool& complete) {
    // A word drawn between dashes ("|-- Chorus --|") is no string; a remark after a string's time is none of
    // its columns.
    const std::string& line = lines[first];
    if (!IsBlockStart(line) || tabtext::HasWord(line, 1, measures_[first].end, 3)) {
        return first + 1;
    }
    const size_t strings = buffer_->lines.size();
    if (lines.size() - first < strings) {
        bool frets = false;
        for (size_t i = first; i < lines.size(); ++i) {
            frets = frets || measures_[i].HasFret(lines[i]);
        }
        skippedBlocks_ += frets ? 1 : 0;
        complete = false;
        return lines.size();
    }
    buffer_->stringNames.clear();
    for (size_t string = 0; string < strings; ++string) {
        const size_t i = first + string;
        buffer_->lines[string] = lines[i].substr(0, measures_[i].end);
    }
    if (!measuring_) {
        buffer_->ParseBlock(song, true);
    }
    return first + strings;
}

QString SkippedTabBlocksMessage(int count) {
    if (count <= 0) {
        return QString();
    }
    return count == 1
               ? QStringLiteral("1 block of tablature could not be read and was left out.")
               : QStringLiteral("%1 blocks of tablature could not be read and were left out.").arg(count);
}
