#include "TwTabReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <iterator>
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

bool TwTabReader::Read(TwSong& song, std::FILE* file) {
    song.Clear();
    song.ticksPerBeat = TwTabBuffer::kTicksPerBeat;
    song.beatsPerMinute = kDefaultTempo;
    TwSection* section = song.AddSection(std::make_unique<TwSection>(song.stringCount, &song.stream));
    buffer_ = std::make_unique<TwTabBuffer>(
        section->stringCount, std::vector<int32_t>(section->tuning.begin(), section->tuning.end()));
    skippedBlocks_ = 0;
    bass_ = false;
    lastNamed_.reset();

    std::vector<Step> steps;
    bool readError = false;
    {
        std::vector<std::string> lines;
        // Nothing of a file refused is read.
        tooLong_ = !ReadLines(file, lines);
        readError = std::ferror(file) != 0;
        std::vector<TwTabLine> measures;
        measures.reserve(lines.size());
        std::transform(lines.begin(), lines.end(), std::back_inserter(measures), TwTabLine::Measure);
        // The steps carry what they read; the file's lines are let go before the song grows.
        steps = FindSteps(lines, measures, TwTabRuns(measures));
    }

    const bool complete = ReadSteps(song, steps) && !readError && !tooLong_;
    buffer_->EndNotes();
    buffer_->FingerPlainNotes();
    auto end = std::make_unique<TwFrame>(section->stringCount, section, &song.stream);
    end->startTick = buffer_->position;
    section->AddFrame(std::move(end));
    buffer_.reset();
    return complete;
}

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
    const char first = line[0];
    const char second = line[1];
    if (!(tabtext::IsNoteLetter(first) || first == '|') ||
        !(second == '#' || second == '-' || second == 'b' || second == '|' || tabtext::IsDigit(second))) {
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

std::vector<TwTabReader::Step> TwTabReader::FindSteps(const std::vector<std::string>& lines,
                                                      const std::vector<TwTabLine>& measures,
                                                      const TwTabRuns& runs) {
    std::vector<Part> parts = FindParts(lines, measures, runs);
    // Whether four lines are a bass's strings is decided once for the whole file, before any line is set
    // aside.
    bass_ = IsBassTab(lines, measures, parts);
    std::vector<Step> steps;
    steps.reserve(parts.size());
    size_t namedLines = 0;  // how many lines the last named block had
    for (Part& part : parts) {
        if (part.run) {
            PartRun(lines, measures, part, namedLines, steps);
        } else {
            steps.push_back(std::move(part.step));
        }
    }
    return steps;
}

std::vector<TwTabReader::Part> TwTabReader::FindParts(const std::vector<std::string>& lines,
                                                      const std::vector<TwTabLine>& measures,
                                                      const TwTabRuns& runs) const {
    std::vector<Part> parts;
    bool fourCharColumns = false;
    const TwTabRuns::Tunings tunings(runs.NamedBlocks(measures, buffer_->lines.size()));
    for (size_t at = 0; at < lines.size();) {
        const std::string& line = lines[at];
        Part part;
        if (IsTempoLine(line)) {
            fourCharColumns = true;
            part.step.kind = Step::Kind::Tempo;
            part.step.tempo = TempoOf(line);
            ++at;
        } else if (line.find(kTuningKey) != std::string::npos) {
            part.step.kind = Step::Kind::Tuning;
            part.step.tuning = TuningNotes(line);
            // "Tuning=Standard" above plain tablature names no notes and leaves its columns alone.
            fourCharColumns = fourCharColumns || std::any_of(part.step.tuning.begin(), part.step.tuning.end(),
                                                             [](int32_t note) { return note >= 0; });
            ++at;
        } else if (fourCharColumns) {
            // A word drawn between dashes ("|-- Chorus --|") is no string; a remark after a string's time is
            // none of its columns.
            if (!IsBlockStart(line) || tabtext::HasWord(line, 1, measures[at].end)) {
                ++at;
                continue;
            }
            part.step = FourCharStep(lines, measures, at);
        } else if (const std::vector<size_t>* run = runs.RunAt(at)) {
            part.run = run;
            if (run->size() >= TwTabRuns::kFewestStrings) {
                part.ranks = TwTabRuns::Ranks(measures, *run, tunings);
            }
            at = run->back() + 1;
        } else {
            ++at;
            continue;
        }
        parts.push_back(std::move(part));
    }
    return parts;
}

TwTabReader::Step TwTabReader::FourCharStep(const std::vector<std::string>& lines,
                                            const std::vector<TwTabLine>& measures, size_t& at) const {
    const size_t strings = buffer_->lines.size();
    Step step;
    step.kind = Step::Kind::FourCharColumns;
    step.cutShort = lines.size() - at < strings;
    if (step.cutShort) {
        for (; at < lines.size(); ++at) {
            step.leftOut = step.leftOut > 0 || measures[at].HasFret(lines[at]) ? 1 : 0;
        }
        return step;
    }
    for (size_t string = 0; string < strings; ++string, ++at) {
        step.columns.push_back(lines[at].substr(0, measures[at].end));
    }
    return step;
}

namespace {

// Names stepping down by this many semitones from string to string are a bass's (G D A E, and B below).
constexpr int kFourth = 5;
// A bass's lowest string may be tuned a tone down, a fifth below the one above it (G D A D).
constexpr int kFifth = 7;

// How many strings a group of them holds says a bass's when it is a multiple of a bass's strings and not of
// the song's; a guitar's the other way round; neither when it is a multiple of both, or of neither.
bool WholeIn(size_t count, size_t block, size_t other) {
    return count > 0 && block > 0 && other > 0 && count % block == 0 && count % other != 0;
}

}  // namespace

bool TwTabReader::IsBassTab(const std::vector<std::string>& lines, const std::vector<TwTabLine>& measures,
                            const std::vector<Part>& parts) const {
    const size_t strings = buffer_->lines.size();
    bool saysBass = false;
    bool saysGuitar = false;
    const auto counted = [&](size_t count) {
        saysBass = saysBass || WholeIn(count, TwTabRuns::kFewestStrings, strings);
        saysGuitar = saysGuitar || WholeIn(count, strings, TwTabRuns::kFewestStrings);
    };
    for (const Part& part : parts) {
        if (!part.run || part.ranks.empty()) {
            continue;
        }
        const std::vector<size_t>& run = *part.run;
        std::vector<size_t> ranked;  // the run's lines ranked strings
        for (size_t at = 0; at < run.size(); ++at) {
            if (part.ranks[at].kind == TwTabRuns::Rank::Kind::String) {
                ranked.push_back(run[at]);
            }
        }
        if (ranked.empty() || IsBoxOfWords(lines, measures, ranked)) {
            continue;
        }
        if (measures[run.front()].kind == TwTabLine::Kind::Named) {
            // Named strings speak by their names, in the blocks their names part them into; a name out of
            // the strings' sequence says nothing.
            for (size_t first = 0; first < ranked.size();) {
                const size_t end = BlockEnd(measures, ranked, first, strings);
                const Instrument instrument = NamedFor(measures, ranked, first, end);
                saysBass = saysBass || instrument == Instrument::Bass;
                saysGuitar = saysGuitar || instrument == Instrument::Guitar;
                first = end;
            }
        } else if (TwTabRuns::DrawsBars(measures, run)) {
            // Lines that are no strings in the strings' shape part a run into the groups of stacked blocks
            // between a chord, palm-mute or count line, a bracket or a separator; each group is counted.
            size_t group = 0;
            for (size_t at = 0; at <= run.size(); ++at) {
                const bool string = at < run.size() && part.ranks[at].kind == TwTabRuns::Rank::Kind::String &&
                                    part.ranks[at].inShape;
                if (string) {
                    ++group;
                    continue;
                }
                counted(group);
                group = 0;
            }
        } else {
            counted(ranked.size());
        }
    }
    return saysBass && !saysGuitar;
}

TwTabReader::Instrument TwTabReader::NamedFor(const std::vector<TwTabLine>& measures,
                                              const std::vector<size_t>& lines, size_t first,
                                              size_t end) const {
    const size_t count = end - first;
    if (count >= buffer_->lines.size()) {
        return Instrument::Guitar;
    }
    if (count < TwTabRuns::kFewestStrings || count > TwTabRuns::kFewestStrings + 1) {
        return Instrument::Neither;
    }
    // Four or five names a fourth apart are a bass's; any other step, the third between a guitar's G and B
    // strings say, or DADGAD's tone, a guitar's.
    bool fourths = true;
    for (size_t s = first + 1; s < end; ++s) {
        const int above = measures[lines[s - 1]].semitone;
        const int below = measures[lines[s]].semitone;
        if (above < 0 || below < 0) {
            return Instrument::Neither;
        }
        const int step = ((above - below) % 12 + 12) % 12;
        fourths = fourths && (step == kFourth || (s + 1 == end && step == kFifth));
    }
    return fourths ? Instrument::Bass : Instrument::Guitar;
}

size_t TwTabReader::FullBlock(const TwTabLine& head, size_t count, size_t namedLines) const {
    const size_t strings = buffer_->lines.size();
    if (head.kind == TwTabLine::Kind::Named) {
        return strings;
    }
    // Bare blocks written one under the other part where the named block before them ended; in a bass's tab
    // when they make whole blocks of it, by a bass's strings otherwise.
    if (bass_) {
        return namedLines > 0 && count % namedLines == 0 ? namedLines : TwTabRuns::kFewestStrings;
    }
    // Whole blocks of the song's strings after a named block of fewer part by the song's: a solo on the top
    // strings, say.
    return namedLines > 0 && !(namedLines < strings && count % strings == 0) ? namedLines : strings;
}

void TwTabReader::PartRun(const std::vector<std::string>& lines, const std::vector<TwTabLine>& measures,
                          const Part& part, size_t& namedLines, std::vector<Step>& steps) const {
    const std::vector<size_t>& run = *part.run;
    const size_t strings = buffer_->lines.size();
    const bool endsFile = run.back() + 1 >= lines.size();
    const auto add = [&](const std::vector<size_t>& block, bool last) {
        steps.push_back(PlainStep(lines, measures, block, namedLines, last));
        const BlockLines& shape = steps.back().shape;
        if (shape.NamedWhole()) {
            namedLines = shape.read;
        }
    };
    if (run.size() < TwTabRuns::kFewestStrings) {
        // One to three lines: each is judged alone, and the words, dates and times drawn between dashes are
        // no strings.
        std::vector<size_t> block;
        std::copy_if(run.begin(), run.end(), std::back_inserter(block),
                     [&](size_t line) { return !measures[line].text; });
        if (!block.empty()) {
            add(block, endsFile);
        }
        return;
    }
    // A run's lines are all named or none is. Named strings part into blocks by their names; unnamed ones
    // as whole blocks of the named block's lines before them or of the song's strings, or in a bass's tab of
    // a bass's.
    const TwTabLine& head = measures[run.front()];
    const bool named = head.kind == TwTabLine::Kind::Named;
    const size_t block = bass_ ? TwTabRuns::kFewestStrings : strings;
    const std::vector<size_t> kept = TwTabRuns::Strings(run, part.ranks, block, named ? 0 : namedLines);
    if (IsBoxOfWords(lines, measures, kept)) {
        return;
    }
    const bool keptEndsFile = endsFile && kept.back() == run.back();
    const size_t full = FullBlock(head, kept.size(), namedLines);
    for (size_t first = 0; first < kept.size();) {
        const size_t end = BlockEnd(measures, kept, first, full);
        add(std::vector<size_t>(kept.begin() + static_cast<std::ptrdiff_t>(first),
                                kept.begin() + static_cast<std::ptrdiff_t>(end)),
            keptEndsFile && end == kept.size());
        first = end;
    }
}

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
            std::vector<StringName> following;
            for (size_t k = end; k < end + TwTabRuns::kFewestStrings; ++k) {
                following.push_back(NameOf(measures[run[k]]));
            }
            if (PlaceByNames(buffer_->standardTuning, following)) {
                break;
            }
        }
    }
    return end;
}

namespace {

// The columns where blocks drawn beside the block's first begin: each names its strings again, in one column
// on every line, after a blank.
std::vector<size_t> SideBySideColumns(const std::vector<std::string>& texts, const TwTabLine& head) {
    std::vector<size_t> columns;
    for (size_t column = head.body + 1; column < head.end; ++column) {
        const bool split = std::all_of(texts.begin(), texts.end(), [&](const std::string& line) {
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

TwTabReader::Step TwTabReader::PlainStep(const std::vector<std::string>& lines,
                                         const std::vector<TwTabLine>& measures,
                                         const std::vector<size_t>& block, size_t namedLines,
                                         bool endsFile) const {
    Step step;
    step.kind = Step::Kind::Plain;
    std::vector<std::string> texts;
    std::vector<TwTabLine> blockMeasures;
    for (const size_t line : block) {
        texts.push_back(lines[line]);
        blockMeasures.push_back(measures[line]);
    }
    step.shape = LinesOf(blockMeasures);
    std::vector<size_t> columns;
    if (block.size() >= TwTabRuns::kFewestStrings) {
        columns = SideBySideColumns(texts, blockMeasures.front());
    }
    if (columns.empty()) {
        AddPlainBlock(step, texts, blockMeasures, step.shape, namedLines, endsFile);
        return step;
    }
    // Blocks side by side read from left to right, each as if it stood alone; words beside a block sound
    // nothing.
    columns.insert(columns.begin(), 0);
    columns.push_back(std::string::npos);
    std::vector<size_t> indices(block.size());
    std::iota(indices.begin(), indices.end(), 0);
    for (size_t piece = 0; piece + 1 < columns.size(); ++piece) {
        std::vector<std::string> pieceTexts;
        std::vector<TwTabLine> pieceMeasures;
        for (const std::string& text : texts) {
            const size_t from = std::min(columns[piece], text.size());
            pieceTexts.push_back(text.substr(from, columns[piece + 1] - from));
            pieceMeasures.push_back(TwTabLine::Measure(pieceTexts.back()));
        }
        if (!IsBoxOfWords(pieceTexts, pieceMeasures, indices)) {
            const BlockLines pieceShape = LinesOf(pieceMeasures);
            AddPlainBlock(step, pieceTexts, pieceMeasures, pieceShape, namedLines, endsFile);
        }
    }
    return step;
}

void TwTabReader::AddPlainBlock(Step& step, const std::vector<std::string>& texts,
                                const std::vector<TwTabLine>& measures, const BlockLines& shape,
                                size_t namedLines, bool endsFile) const {
    if (shape.fragment) {
        // Too few lines for a block: one string's riff, a block cut short, or a legend drawn like one
        // ("C5---- -- hold barre"). Only notes drawn on a string line count; chords and words drawn with
        // dashes are none. A short block holding notes sounds, unless the file ends in it.
        bool notes = false;
        for (size_t i = 0; i < texts.size() && !notes; ++i) {
            notes = measures[i].drawsStringTime && measures[i].HasFret(texts[i]);
        }
        if (endsFile) {
            step.leftOut += notes ? 1 : 0;
            step.cutShort = step.cutShort || notes || IsBlockStart(texts.front());
            return;
        }
        if (!notes) {
            return;
        }
    }
    PlainBlock block;
    block.times = StringTimes(texts, measures, shape.read);
    std::transform(measures.begin(), measures.begin() + static_cast<std::ptrdiff_t>(shape.read),
                   std::back_inserter(block.names), NameOf);
    block.shape = shape;
    block.continuesNamed = !shape.named && !shape.fragment && shape.read == namedLines;
    step.blocks.push_back(std::move(block));
}

std::vector<std::string> TwTabReader::StringTimes(const std::vector<std::string>& texts,
                                                  const std::vector<TwTabLine>& measures, size_t read) {
    // A block that begins a block in the first column is read in the columns as written when its strings'
    // times begin in one column; otherwise each string's time from where it begins, so that names of any
    // width line up.
    bool asWritten = IsBlockStart(texts.front());
    std::optional<size_t> bodyColumn;
    for (size_t s = 0; s < read && asWritten; ++s) {
        const TwTabLine& measure = measures[s];
        if (measure.kind != TwTabLine::Kind::None && measure.body < texts[s].size()) {
            asWritten = !bodyColumn || *bodyColumn == measure.body;
            bodyColumn = measure.body;
        }
    }
    std::vector<std::string> times;
    for (size_t s = 0; s < read; ++s) {
        const TwTabLine& measure = measures[s];
        const std::string time = measure.Time(texts[s]);
        // A line without a name that opens with a fret or a mark ("0-----", "x-----") begins its time where
        // it begins, unless the block is read as written.
        const size_t body = asWritten                               ? bodyColumn.value_or(1)
                            : measure.kind == TwTabLine::Kind::None ? tabtext::SkipBlanks(time, 0)
                                                                    : measure.body;
        times.push_back(time.substr(std::min(body, time.size())));
    }
    return times;
}

TwTabReader::StringName TwTabReader::NameOf(const TwTabLine& line) {
    return {line.kind == TwTabLine::Kind::Named, line.semitone, line.name};
}

TwTabReader::BlockLines TwTabReader::LinesOf(const std::vector<TwTabLine>& measures) const {
    const size_t strings = buffer_->lines.size();
    BlockLines shape;
    shape.read = std::min(measures.size(), strings);
    shape.fragment = shape.read < std::min(TwTabRuns::kFewestStrings, strings);
    shape.named = std::any_of(measures.begin(), measures.begin() + static_cast<std::ptrdiff_t>(shape.read),
                              [](const TwTabLine& line) { return line.kind == TwTabLine::Kind::Named; });
    return shape;
}

bool TwTabReader::ReadSteps(TwSong& song, const std::vector<Step>& steps) {
    TwSection& section = *song.lastSection;
    bool complete = true;
    for (const Step& step : steps) {
        switch (step.kind) {
            case Step::Kind::Tempo:
                song.beatsPerMinute = step.tempo.value_or(song.beatsPerMinute);
                break;
            case Step::Kind::Tuning:
                for (size_t string = 0; string < step.tuning.size(); ++string) {
                    section.tuning[string] =
                        step.tuning[string] >= 0 ? step.tuning[string] : section.tuning[string];
                }
                break;
            case Step::Kind::FourCharColumns:
                if (!step.columns.empty()) {
                    buffer_->stringNames.clear();
                    std::copy(step.columns.begin(), step.columns.end(), buffer_->lines.begin());
                    buffer_->ParseBlock(song, true);
                }
                break;
            case Step::Kind::Plain:
                for (const PlainBlock& block : step.blocks) {
                    ReadPlainBlock(song, block);
                }
                break;
        }
        skippedBlocks_ += step.leftOut;
        complete = complete && !step.cutShort;
    }
    return complete;
}

void TwTabReader::ReadPlainBlock(TwSong& song, const PlainBlock& block) {
    TwSection& section = *song.lastSection;
    const size_t shift = Place(section, block);
    FillBuffer(block, shift);
    buffer_->ParseBlock(song, false);
    if (block.shape.NamedWhole()) {
        lastNamed_ = NamedPlace{shift, std::vector<int32_t>(section.tuning.begin(), section.tuning.end())};
    }
}

size_t TwTabReader::Place(TwSection& section, const PlainBlock& block) const {
    const size_t strings = buffer_->lines.size();
    const size_t read = block.shape.read;
    const bool fragment = block.shape.fragment;
    // Fewer lines than strings: a bass's strings sound like the guitar's lowest ones, an octave down; in a
    // guitar tab, the strings their names say, by the strings as they are tuned now, else as a guitar is
    // usually tuned. Too few lines for a block sound on the highest strings unless their names say otherwise.
    const size_t shift = read < strings && !fragment ? strings - read : 0;
    if (block.shape.named) {
        // A bass's fill on a few of its strings sounds where their names say among the bass's strings.
        if (bass_ && fragment && strings >= TwTabRuns::kFewestStrings) {
            if (const std::optional<size_t> first =
                    PlaceByNames(buffer_->standardTuning, block.names, strings - TwTabRuns::kFewestStrings)) {
                return *first;
            }
        }
        if (read < strings && !bass_) {
            const std::vector<int32_t> current(section.tuning.begin(), section.tuning.end());
            const std::vector<int32_t>& standard = buffer_->standardTuning;
            for (const std::vector<int32_t>* tuning : {&current, &standard}) {
                if (const std::optional<size_t> first = PlaceByNames(*tuning, block.names)) {
                    return *first;
                }
            }
        }
        return shift;
    }
    if (fragment) {
        return shift;
    }
    // A bare block continues the named block before it when it has as many lines.
    const bool continues = block.continuesNamed && lastNamed_;
    const std::vector<int32_t>& tuning = continues ? lastNamed_->tuning : buffer_->standardTuning;
    std::copy(tuning.begin(), tuning.end(), section.tuning.begin());
    return continues ? lastNamed_->shift : shift;
}

void TwTabReader::FillBuffer(const PlainBlock& block, size_t shift) const {
    const size_t strings = buffer_->lines.size();
    for (size_t s = 0; s < strings; ++s) {
        buffer_->lines[s].clear();
    }
    buffer_->stringNames.assign(strings, -1);
    for (size_t s = 0; s < block.times.size(); ++s) {
        buffer_->lines[s + shift] = " " + block.times[s];
        buffer_->stringNames[s + shift] = block.names[s].semitone;
    }
}

std::optional<size_t> TwTabReader::PlaceByNames(const std::vector<int32_t>& tuning,
                                                const std::vector<StringName>& block, size_t from) const {
    const size_t strings = buffer_->lines.size();
    for (size_t first = from; first + block.size() <= strings; ++first) {
        bool fits = true;
        for (size_t s = 0; s < block.size() && fits; ++s) {
            const StringName& line = block[s];
            const size_t string = first + s;
            if (!line.named) {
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

QString SkippedTabBlocksMessage(int count) {
    if (count <= 0) {
        return QString();
    }
    return count == 1
               ? QStringLiteral("1 block of tablature could not be read and was left out.")
               : QStringLiteral("%1 blocks of tablature could not be read and were left out.").arg(count);
}
