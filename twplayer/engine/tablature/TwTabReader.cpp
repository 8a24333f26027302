#include "TwTabReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <numeric>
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

bool TwTabReader::ReadLines(std::FILE* file, std::vector<std::string>& lines) {
    // The whole file first: a file too long is refused before any of its lines is kept.
    std::string text;
    char chunk[1 << 16];
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, file)) > 0;) {
        text.append(chunk, got);
        if (text.size() > static_cast<size_t>(kMaxFileBytes)) {
            return false;
        }
    }
    if (text.compare(0, std::strlen(kUtf8ByteOrderMark), kUtf8ByteOrderMark) == 0) {
        text.erase(0, std::strlen(kUtf8ByteOrderMark));
    }
    // Blank lines past as many as a block of the song's strings spans say nothing more.
    const size_t keptBlanks = buffer_->lines.size() + 1;
    size_t blanks = 0;
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        std::string line = WithPlainDashes(text.substr(at, std::min(end - at, kMaxLineLength)));
        at = end;
        if (at < text.size() && text[at] == '\r') {
            // Line ends of every system: "\r\n", a lone "\r", and the "\r\r\n" of a twice converted file.
            while (at < text.size() && text[at] == '\r') {
                ++at;
            }
            at += at < text.size() && text[at] == '\n' ? 1 : 0;
        } else if (at < text.size()) {
            ++at;
        }
        blanks = tabtext::SkipBlanks(line, 0) == line.size() ? blanks + 1 : 0;
        if (blanks <= keptBlanks) {
            lines.push_back(std::move(line));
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
    const char windowsDashes[] = {kWindowsEnDash, kWindowsEmDash, '\0'};
    if (line.find_first_of(windowsDashes) != std::string::npos && !IsUtf8(line)) {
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

std::optional<uint32_t> TwTabReader::TempoOf(const std::string& line) {
    size_t digits = line.find('=');
    int tempo = 0;
    if (digits != std::string::npos) {
        digits = line.find_first_not_of(" \t", digits + 1);
        if (digits != std::string::npos) {
            std::from_chars(line.data() + digits, line.data() + line.size(), tempo);
        }
    }
    if (tempo < kSlowestTempo || tempo > kFastestTempo) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(tempo);
}

std::vector<int32_t> TwTabReader::TuningNotes(const std::string& line) const {
    const size_t key = line.find(kTuningKey);
    const std::string names = line.substr(key + std::strlen(kTuningKey));
    // The names run from the last string to the first.
    std::vector<int32_t> notes(buffer_->lines.size(), -1);
    size_t start = 0;
    for (size_t string = notes.size(); string-- > 0 && start <= names.size();) {
        const size_t end = std::min(names.find(',', start), names.size());
        const std::string name = RemoveChar(RemoveChar(names.substr(start, end - start), ' '), '\t');
        if (name.size() < 4) {
            notes[string] = NoteNumber(name);
        }
        start = end + 1;
    }
    return notes;
}

size_t TwTabReader::FullBlock(const TwTabLine& head, size_t namedLines) const {
    // Bare blocks written one under the other part where the named block before them ended.
    return head.kind != TwTabLine::Kind::Named && namedLines > 0 ? namedLines : buffer_->lines.size();
}

std::vector<TwTabReader::Step> TwTabReader::FindSteps(const std::vector<std::string>& lines,
                                                      const std::vector<TwTabLine>& measures,
                                                      const TwTabRuns& runs) const {
    const size_t strings = buffer_->lines.size();
    std::vector<Step> steps;
    bool fourCharColumns = false;
    Finding finding;
    const auto whole = [&](size_t block) {
        return std::all_of(runs.All().begin(), runs.All().end(), [&](const std::vector<size_t>& run) {
            return run.size() < TwTabRuns::kFewestStrings || run.size() % block == 0;
        });
    };
    finding.bass = !runs.All().empty() && whole(TwTabRuns::kFewestStrings) && !whole(strings);
    for (size_t at = 0; at < lines.size();) {
        const std::string& line = lines[at];
        if (IsTempoLine(line)) {
            fourCharColumns = true;
            steps.push_back({Step::Kind::Tempo, at, {}, false});
            ++at;
        } else if (line.find(kTuningKey) != std::string::npos) {
            // "Tuning=Standard" above plain tablature names no notes and leaves its columns alone.
            const std::vector<int32_t> notes = TuningNotes(line);
            fourCharColumns = fourCharColumns ||
                              std::any_of(notes.begin(), notes.end(), [](int32_t note) { return note >= 0; });
            steps.push_back({Step::Kind::Tuning, at, {}, false});
            ++at;
        } else if (fourCharColumns) {
            // A word drawn between dashes ("|-- Chorus --|") is no string; a remark after a string's time is
            // none of its columns.
            if (!IsBlockStart(line) || tabtext::HasWord(line, 1, measures[at].end)) {
                ++at;
                continue;
            }
            const bool cutShort = lines.size() - at < strings;
            steps.push_back({Step::Kind::FourCharColumns, at, {}, cutShort});
            at = cutShort ? lines.size() : at + strings;
        } else if (const std::vector<size_t>* run = runs.RunAt(at)) {
            FindRunBlocks(lines, measures, *run, finding, steps);
            at = run->back() + 1;
        } else {
            ++at;
        }
    }
    return steps;
}

namespace {

// A box of words drawn like strings ("E-|---Transcription-by:-----|", "2.  line: B|--0--|") is words on every
// line; a remark written down the middle of a block ("e|--0--||  back to the  |--3--|") leaves a string's
// measures of notes beside it. So is a box drawn around words and a small diagram of strings
// ("| Arranged by    D|-0---- |"), words on half its lines or more; a block framed with a word or two
// beside it ("| Intro  e|--0--|") is none.
bool IsBoxOfWords(const std::vector<std::string>& lines, const std::vector<TwTabLine>& measures,
                  const std::vector<size_t>& block) {
    const bool words = std::all_of(block.begin(), block.end(), [&](size_t line) {
        const TwTabLine& measure = measures[line];
        return measure.text && tabtext::HasWord(lines[line], measure.body, measure.end) &&
               !(measure.kind != TwTabLine::Kind::None && measure.HasMeasureOfNotes(lines[line]));
    });
    const bool boxed =
        std::all_of(block.begin(), block.end(), [&](size_t line) { return measures[line].boxed; }) &&
        2 * static_cast<size_t>(std::count_if(
                block.begin(), block.end(),
                [&](size_t line) { return tabtext::HasWord(lines[line], 0, measures[line].body); })) >=
            block.size();
    return words || boxed;
}

// The lines from the second position on name the same strings as those from the first, at least as many
// as a bass has: blocks stacked without a line between.
bool RepeatsNames(const std::vector<TwTabLine>& measures, const std::vector<size_t>& run, size_t first,
                  size_t again) {
    const size_t count = std::min(again - first, run.size() - again);
    if (count < TwTabRuns::kFewestStrings) {
        return false;
    }
    for (size_t k = 0; k < count; ++k) {
        if (measures[run[again + k]].name != measures[run[first + k]].name) {
            return false;
        }
    }
    return true;
}

}  // namespace

size_t TwTabReader::BlockEnd(const std::vector<TwTabLine>& measures, const std::vector<size_t>& run,
                             size_t first, size_t full) const {
    const TwTabLine& head = measures[run[first]];
    const bool named = head.kind == TwTabLine::Kind::Named;
    size_t end = first + 1;
    for (; end < run.size(); ++end) {
        const size_t held = end - first;
        if (named && held >= TwTabRuns::kFewestStrings && RepeatsNames(measures, run, first, end)) {
            break;
        }
        if (held < full) {
            continue;
        }
        // Once the block holds a line for every string, a line naming its first string again begins the
        // next, and so do lines named for a guitar's strings in a row (a bass's block under a guitar's); a
        // seventh string, say, is passed over.
        if (!named || measures[run[end]].name == head.name) {
            break;
        }
        if (run.size() - end >= TwTabRuns::kFewestStrings) {
            std::vector<TwTabLine> following;
            for (size_t k = end; k < end + TwTabRuns::kFewestStrings; ++k) {
                following.push_back(measures[run[k]]);
            }
            if (PlaceByNames(standardTuning_, following)) {
                break;
            }
        }
    }
    return end;
}

void TwTabReader::FindRunBlocks(const std::vector<std::string>& lines, const std::vector<TwTabLine>& measures,
                                const std::vector<size_t>& run, Finding& finding,
                                std::vector<Step>& steps) const {
    const size_t strings = buffer_->lines.size();
    const bool atEnd = run.back() + 1 >= lines.size();
    const auto add = [&](std::vector<size_t> block, bool last) {
        const BlockLines shape = LinesOf(measures, block);
        if (shape.named && !shape.few) {
            finding.namedLines = shape.used;
        }
        steps.push_back({Step::Kind::Plain, block.front(), std::move(block), last});
    };
    if (run.size() < TwTabRuns::kFewestStrings) {
        // One to three lines: each is judged alone, and the words, dates and times drawn between dashes are
        // no strings.
        std::vector<size_t> block;
        std::copy_if(run.begin(), run.end(), std::back_inserter(block),
                     [&](size_t line) { return !measures[line].text; });
        if (!block.empty()) {
            add(std::move(block), atEnd);
        }
        return;
    }
    const std::vector<size_t> kept = TwTabRuns::WithoutStrayEdges(
        measures, run, FullBlock(measures[run.front()], finding.namedLines), strings);
    if (IsBoxOfWords(lines, measures, kept)) {
        return;
    }
    // The run holds its blocks one under the other. Bare lines part as whole blocks of the named block's
    // lines or the song's strings, or in a bass's tab of a bass's.
    for (size_t first = 0; first < kept.size();) {
        const TwTabLine& head = measures[kept[first]];
        size_t full = FullBlock(head, finding.namedLines);
        if (head.kind != TwTabLine::Kind::Named && kept.size() % full != 0 && finding.bass) {
            full = TwTabRuns::kFewestStrings;
        }
        const size_t end = BlockEnd(measures, kept, first, full);
        add(std::vector<size_t>(kept.begin() + static_cast<std::ptrdiff_t>(first),
                                kept.begin() + static_cast<std::ptrdiff_t>(end)),
            atEnd && end == kept.size() && kept.back() == run.back());
        first = end;
    }
}

TwTabReader::BlockLines TwTabReader::LinesOf(const std::vector<TwTabLine>& measures,
                                             const std::vector<size_t>& block) const {
    const size_t strings = buffer_->lines.size();
    BlockLines shape;
    shape.used = std::min(block.size(), strings);
    shape.few = shape.used < std::min(TwTabRuns::kFewestStrings, strings);
    shape.named = std::any_of(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(shape.used),
                              [&](size_t line) { return measures[line].kind == TwTabLine::Kind::Named; });
    return shape;
}

size_t TwTabReader::WidestBlock(const std::vector<TwTabLine>& measures,
                                const std::vector<Step>& steps) const {
    size_t widest = 0;
    for (const Step& step : steps) {
        if (step.kind == Step::Kind::Plain) {
            const BlockLines shape = LinesOf(measures, step.block);
            widest = std::max(widest, shape.few ? 0 : shape.used);
        }
    }
    return widest;
}

bool TwTabReader::ReadSteps(TwSong& song, const std::vector<std::string>& lines,
                            const std::vector<TwTabLine>& measures, const std::vector<Step>& steps) {
    TwSection& section = *song.lastSection;
    bool complete = true;
    for (const Step& step : steps) {
        switch (step.kind) {
            case Step::Kind::Tempo:
                if (const std::optional<uint32_t> tempo = TempoOf(lines[step.line])) {
                    song.beatsPerMinute = *tempo;
                }
                break;
            case Step::Kind::Tuning: {
                const std::vector<int32_t> notes = TuningNotes(lines[step.line]);
                for (size_t string = 0; string < notes.size(); ++string) {
                    section.tuning[string] = notes[string] >= 0 ? notes[string] : section.tuning[string];
                }
                break;
            }
            case Step::Kind::FourCharColumns:
                ReadFourCharColumns(song, lines, measures, step.line, step.atEnd);
                complete = complete && !step.atEnd;
                break;
            case Step::Kind::Plain:
                ReadBlock(song, lines, measures, step.block, step.atEnd, complete);
                break;
        }
    }
    return complete;
}

namespace {

// The columns where blocks drawn beside the block's first begin: each names its strings again, in one column
// on every line, after a blank.
std::vector<size_t> SideBySideColumns(const std::vector<std::string>& lines,
                                      const std::vector<TwTabLine>& measures,
                                      const std::vector<size_t>& block) {
    std::vector<size_t> columns;
    const TwTabLine& head = measures[block.front()];
    for (size_t column = head.body + 1; column < head.end; ++column) {
        const bool split = std::all_of(block.begin(), block.end(), [&](size_t i) {
            const std::string& line = lines[i];
            return column < line.size() && tabtext::IsBlank(line[column - 1]) &&
                   TwTabLine::NamesStringAt(line, column);
        });
        if (split) {
            columns.push_back(column);
        }
    }
    return columns;
}

}  // namespace

void TwTabReader::ReadBlock(TwSong& song, const std::vector<std::string>& lines,
                            const std::vector<TwTabLine>& measures, const std::vector<size_t>& block,
                            bool atEnd, bool& complete) {
    std::vector<size_t> columns;
    if (block.size() >= TwTabRuns::kFewestStrings) {
        columns = SideBySideColumns(lines, measures, block);
    }
    if (columns.empty()) {
        ReadPlainBlock(song, lines, measures, block, atEnd, complete);
        return;
    }
    // Blocks side by side read from left to right, each as if it stood alone; words beside a block sound
    // nothing.
    columns.insert(columns.begin(), 0);
    columns.push_back(std::string::npos);
    std::vector<size_t> indices(block.size());
    std::iota(indices.begin(), indices.end(), 0);
    for (size_t piece = 0; piece + 1 < columns.size(); ++piece) {
        std::vector<std::string> texts;
        std::vector<TwTabLine> pieceMeasures;
        for (const size_t i : block) {
            const std::string& line = lines[i];
            const size_t from = std::min(columns[piece], line.size());
            texts.push_back(line.substr(from, columns[piece + 1] - from));
            pieceMeasures.push_back(TwTabLine::Measure(texts.back()));
        }
        if (!IsBoxOfWords(texts, pieceMeasures, indices)) {
            ReadPlainBlock(song, texts, pieceMeasures, indices, atEnd, complete);
        }
    }
}

bool TwTabReader::ShortBlockSounds(const std::vector<std::string>& lines,
                                   const std::vector<TwTabLine>& measures, const std::vector<size_t>& block,
                                   bool atEnd, bool& complete) {
    // Too few lines for a block: one string's riff, a block cut short, or a legend drawn like one
    // ("C5---- -- hold barre"). Only notes drawn on a string line count; chords and words drawn with dashes
    // are none. A short block holding notes sounds, unless the file ends in it.
    const bool notes = std::any_of(block.begin(), block.end(), [&](size_t i) {
        return measures[i].drawsStringTime && measures[i].HasFret(lines[i]);
    });
    if (atEnd) {
        skippedBlocks_ += notes ? 1 : 0;
        complete = complete && !notes && !IsBlockStart(lines[block.front()]);
        return false;
    }
    return notes;
}

size_t TwTabReader::Place(TwSection& section, const std::vector<TwTabLine>& measures,
                          const std::vector<size_t>& block, const BlockLines& shape) {
    const size_t strings = buffer_->lines.size();
    const size_t used = shape.used;
    const bool few = shape.few;
    // Fewer lines than strings: a bass's strings sound like the guitar's lowest ones, an octave down; in a
    // guitar tab, the strings their names say, by the strings as they are tuned now, else as a guitar is
    // usually tuned. Too few lines for a block sound on the highest strings unless their names say otherwise.
    const size_t shift = used < strings && !few ? strings - used : 0;
    if (shape.named) {
        if (used < strings && widestBlock_ > TwTabRuns::kFewestStrings) {
            std::vector<TwTabLine> blockMeasures;
            for (size_t s = 0; s < used; ++s) {
                blockMeasures.push_back(measures[block[s]]);
            }
            const std::vector<int32_t> current(section.tuning.begin(), section.tuning.end());
            const std::vector<int32_t>& standard = standardTuning_;
            for (const std::vector<int32_t>* tuning : {&current, &standard}) {
                if (const std::optional<size_t> first = PlaceByNames(*tuning, blockMeasures)) {
                    return *first;
                }
            }
        }
        return shift;
    }
    if (few) {
        return shift;
    }
    // A bare block continues the named block before it when it has as many lines.
    const bool continues = named_ && named_->lines == used;
    const std::vector<int32_t>& tuning = continues ? named_->tuning : standardTuning_;
    std::copy(tuning.begin(), tuning.end(), section.tuning.begin());
    return continues ? named_->shift : shift;
}

void TwTabReader::FillBuffer(const std::vector<std::string>& lines, const std::vector<TwTabLine>& measures,
                             const std::vector<size_t>& block, size_t used, size_t shift) const {
    const size_t strings = buffer_->lines.size();
    for (size_t s = 0; s < strings; ++s) {
        buffer_->lines[s].clear();
    }
    buffer_->stringNames.assign(strings, -1);
    // A block that begins a block in the first column is read in the columns as written when its strings'
    // times begin in one column; otherwise each string's time from where it begins, so that names of any
    // width line up.
    bool asWritten = IsBlockStart(lines[block.front()]);
    std::optional<size_t> bodyColumn;
    for (size_t s = 0; s < used && asWritten; ++s) {
        const TwTabLine& measure = measures[block[s]];
        if (measure.kind != TwTabLine::Kind::None && measure.body < lines[block[s]].size()) {
            asWritten = !bodyColumn || *bodyColumn == measure.body;
            bodyColumn = measure.body;
        }
    }
    for (size_t s = 0; s < used; ++s) {
        const TwTabLine& measure = measures[block[s]];
        const std::string time = measure.Time(lines[block[s]]);
        // A line without a name that opens with a fret or a mark ("0-----", "x-----") begins its time where
        // it begins, unless the block is read as written.
        const size_t body = asWritten                               ? bodyColumn.value_or(1)
                            : measure.kind == TwTabLine::Kind::None ? tabtext::SkipBlanks(time, 0)
                                                                    : measure.body;
        buffer_->lines[s + shift] = " " + time.substr(std::min(body, time.size()));
        buffer_->stringNames[s + shift] = measure.semitone;
    }
}

void TwTabReader::ReadPlainBlock(TwSong& song, const std::vector<std::string>& lines,
                                 const std::vector<TwTabLine>& measures, const std::vector<size_t>& block,
                                 bool atEnd, bool& complete) {
    const BlockLines shape = LinesOf(measures, block);
    if (shape.few && !ShortBlockSounds(lines, measures, block, atEnd, complete)) {
        return;
    }
    TwSection& section = *song.lastSection;
    const size_t shift = Place(section, measures, block, shape);
    FillBuffer(lines, measures, block, shape.used, shift);
    buffer_->ParseBlock(song, false);
    if (shape.named && !shape.few) {
        named_ =
            NamedShape{shape.used, shift, std::vector<int32_t>(section.tuning.begin(), section.tuning.end())};
    }
}

std::optional<size_t> TwTabReader::PlaceByNames(const std::vector<int32_t>& tuning,
                                                const std::vector<TwTabLine>& block) const {
    const size_t strings = buffer_->lines.size();
    for (size_t first = 0; first + block.size() <= strings; ++first) {
        bool fits = true;
        for (size_t s = 0; s < block.size() && fits; ++s) {
            const TwTabLine& line = block[s];
            const size_t string = first + s;
            if (line.kind != TwTabLine::Kind::Named) {
                continue;
            }
            // "e|" names a note; "1|" a string, the highest first.
            fits = line.semitone >= 0 ? tuning[string] % 12 == line.semitone
                                      : static_cast<size_t>(line.name - '1') == string;
        }
        if (fits) {
            return first;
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
    named_.reset();
    standardTuning_.assign(section->tuning.begin(), section->tuning.end());

    std::vector<std::string> lines;
    // Nothing of a file refused is read.
    tooLong_ = !ReadLines(file, lines);
    const bool readError = std::ferror(file) != 0;
    std::vector<TwTabLine> measures;
    measures.reserve(lines.size());
    std::transform(lines.begin(), lines.end(), std::back_inserter(measures), TwTabLine::Measure);
    const std::vector<Step> steps = FindSteps(lines, measures, TwTabRuns(measures));
    widestBlock_ = WidestBlock(measures, steps);

    const bool complete = ReadSteps(song, lines, measures, steps) && !readError && !tooLong_;
    buffer_->EndNotes();
    buffer_->FingerPlainNotes();
    auto end = std::make_unique<TwFrame>(section->stringCount, section, &song.stream);
    end->startTick = buffer_->position;
    section->AddFrame(std::move(end));
    buffer_.reset();
    return complete;
}

void TwTabReader::ReadFourCharColumns(TwSong& song, const std::vector<std::string>& lines,
                                      const std::vector<TwTabLine>& measures, size_t first, bool cutShort) {
    if (cutShort) {
        bool frets = false;
        for (size_t i = first; i < lines.size(); ++i) {
            frets = frets || measures[i].HasFret(lines[i]);
        }
        skippedBlocks_ += frets ? 1 : 0;
        return;
    }
    buffer_->stringNames.clear();
    for (size_t string = 0; string < buffer_->lines.size(); ++string) {
        const size_t i = first + string;
        buffer_->lines[string] = lines[i].substr(0, measures[i].end);
    }
    buffer_->ParseBlock(song, true);
}

QString SkippedTabBlocksMessage(int count) {
    if (count <= 0) {
        return QString();
    }
    return count == 1
               ? QStringLiteral("1 block of tablature could not be read and was left out.")
               : QStringLiteral("%1 blocks of tablature could not be read and were left out.").arg(count);
}
