#include "TwTabReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>

#include <sys/stat.h>

#include <QStringDecoder>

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
// How far the time of a named string may begin from where the block's first line begins it: the width of a
// name ("e|" under "Eb|", "e |" under "E|").
constexpr size_t kNameWidth = 2;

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

std::string TwTabReader::WithoutRemark(std::string line) {
    // "e|--0--|  x4", "|-----|  (let ring)": words after the closing bar line, set off by a blank, are no
    // notes.
    const size_t bar = line.find_last_of('|');
    if (bar != std::string::npos && bar + 1 < line.size() &&
        (line[bar + 1] == ' ' || line[bar + 1] == '\t')) {
        line.erase(bar + 1);
    }
    // "e---0---  x2", "---5---   let ring": without a closing bar line, a remark is set off by a wide gap and
    // begins with a word or a bracket.
    size_t strokes = 0;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const char c = line[i];
        strokes += c == '-' || c == '|' ? 1 : 0;
        const bool gap = c == '\t' || (c == ' ' && line[i + 1] == ' ');
        if (!gap || strokes < 2) {
            continue;
        }
        const size_t next = line.find_first_not_of(" \t", i);
        if (next == std::string::npos) {
            break;
        }
        if (std::isalpha(static_cast<unsigned char>(line[next])) || line[next] == '(' || line[next] == '<' ||
            line[next] == '[') {
            line.erase(i);
            break;
        }
        i = next - 1;
    }
    return line;
}

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

size_t SkipBlanks(const std::string& line, size_t at) {
    while (at < line.size() && IsBlank(line[at])) {
        ++at;
    }
    return at;
}

bool IsNoteLetter(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper >= 'A' && upper <= 'G';
}

// Technique marks and the signs of repeats and timing drawn among a string's dashes.
bool IsTabMark(char c) {
    return std::strchr("hpbrsxvtHPRSX~/\\^*:()<>.=", c) != nullptr;
}

size_t CountStrokes(const std::string& line, size_t from) {
    size_t strokes = 0;
    for (size_t i = from; i < line.size(); ++i) {
        strokes += line[i] == '-' || line[i] == '|' ? 1 : 0;
    }
    return strokes;
}

size_t CountLetters(const std::string& line, size_t from) {
    size_t letters = 0;
    for (size_t i = from; i < line.size(); ++i) {
        letters += std::isalpha(static_cast<unsigned char>(line[i])) ? 1 : 0;
    }
    return letters;
}

// True when a number stands between blanks, or between a blank and the line's end.
bool HasLoneNumber(const std::string& line, size_t from) {
    for (size_t i = from; i < line.size();) {
        size_t end = i;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) {
            ++end;
        }
        if (end > i && i > from && IsBlank(line[i - 1]) && (end == line.size() || IsBlank(line[end]))) {
            return true;
        }
        i = end > i ? end : i + 1;
    }
    return false;
}

// The columns of the line's bar lines, counted from where its time begins.
std::vector<size_t> BarColumns(const std::string& line, size_t body) {
    std::vector<size_t> columns;
    for (size_t i = body; i < line.size(); ++i) {
        if (line[i] == '|') {
            columns.push_back(i - body);
        }
    }
    return columns;
}

// A remark that ends a string line after a single blank: a repeat count ("x4", "4x", "(x2)") or words
// ("let ring").
bool IsEndRemark(const std::string& part) {
    if (part.empty() || part.find_first_of("-|") != std::string::npos) {
        return false;
    }
    if (part[0] == '(' || part[0] == '[' || part[0] == '<') {
        return true;
    }
    const size_t digits = part.find_first_not_of("0123456789");
    const bool count = (part.size() > 1 && (part[0] == 'x' || part[0] == 'X') &&
                        part.find_first_not_of("0123456789", 1) == std::string::npos) ||
                       (digits != std::string::npos && digits > 0 && digits + 1 == part.size() &&
                        (part[digits] == 'x' || part[digits] == 'X'));
    if (count) {
        return true;
    }
    size_t letters = 0;
    for (const char c : part) {
        letters = std::isalpha(static_cast<unsigned char>(c)) ? letters + 1 : 0;
        if (letters >= 2) {
            return true;
        }
    }
    return false;
}

// The line without the remarks that end it after a single blank ("e|--0--2--- x4", "--0--2-- (x2)").
std::string WithoutEndRemarks(std::string line) {
    if (CountStrokes(line, 0) < 2) {
        return line;
    }
    size_t keep = line.size();
    for (size_t end = line.find_last_not_of(" \t"); end != std::string::npos;
         end = line.find_last_not_of(" \t", keep)) {
        const size_t blank = line.find_last_of(" \t", end);
        if (blank == std::string::npos || !IsEndRemark(line.substr(blank + 1, end - blank))) {
            break;
        }
        keep = blank;
    }
    line.erase(keep);
    return line;
}

}  // namespace

bool TwTabReader::DrawsTime(const std::string& text, size_t from, bool needDashes) {
    size_t dashes = 0;
    size_t strokes = 0;
    size_t drawn = 0;
    size_t words = 0;
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        if (IsBlank(c)) {
            // A wide gap ends the drawing; what follows is a remark ("let ring", "x4").
            if (i + 1 < text.size() && IsBlank(text[i + 1])) {
                break;
            }
            continue;
        }
        if (c == '-' || c == '|') {
            ++strokes;
            ++drawn;
            dashes += c == '-' ? 1 : 0;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || IsTabMark(c)) {
            ++drawn;
        } else if (c >= 'A' && c <= 'G') {
            // A chord's name: the line shows the chords over the strings ("C-------G-------").
            return false;
        } else {
            ++words;
        }
    }
    return strokes >= 2 && (!needDashes || dashes >= 2) && words * 4 <= drawn;
}

bool TwTabReader::HasWord(const std::string& text, size_t from) {
    size_t letters = 0;       // the run of letters up to here
    bool wordLetter = false;  // the run holds a letter that marks no technique
    for (size_t i = from; i < text.size(); ++i) {
        const char c = text[i];
        const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
        letters = letter ? letters + 1 : 0;
        wordLetter = letter && (wordLetter || !IsTabMark(c));
        if (letters >= 3 && wordLetter) {
            // "Verse", "mail", but not "xxx".
            return true;
        }
    }
    return false;
}

bool TwTabReader::IsText(const std::string& text, size_t from, bool named) {
    if (HasWord(text, from)) {
        return true;
    }
    size_t drawn = 0;
    size_t others = 0;
    bool inGap = false;
    bool gapAfterDash = false;
    bool spaced = false;  // blanks next to a dash after the first drawn character
    // The part since the last gap: a part with a fret but no dash or bar line ("1", "12/08/2003", "3:45")
    // is a number written between dashes, not a string's time.
    bool partFret = false;
    bool partStroke = false;
    bool bareNumber = false;
    const auto endPart = [&] {
        bareNumber = bareNumber || (partFret && !partStroke);
        partFret = partStroke = false;
    };
    // Blanks just inside the opening and closing bar lines ("e| --0-- |") set nothing apart.
    if (from < text.size() && text[from] == '|') {
        from = SkipBlanks(text, from + 1);
    }
    const size_t last = text.find_last_not_of(" \t|");
    const size_t end = last == std::string::npos ? from : last + 1;
    for (size_t i = from; i < end; ++i) {
        const char c = text[i];
        if (IsBlank(c)) {
            if (!inGap) {
                endPart();
            }
            gapAfterDash = inGap ? gapAfterDash : i > from && text[i - 1] == '-';
            inGap = true;
            continue;
        }
        spaced = spaced || (inGap && drawn > 0 && (gapAfterDash || c == '-'));
        inGap = false;
        if (c == '-' || c == '|') {
            if (spaced && !named) {
                // A string line draws every column with a dash: dashes set apart by blanks part numbers or
                // times ("-- 1 --", "-- 12/08/2003 --"). Blanks among frets between bar lines
                // ("e|  0  2  |") are the columns of a tab drawn so.
                return true;
            }
            partStroke = true;
            ++drawn;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            partFret = true;
            ++drawn;
        } else if (IsTabMark(c)) {
            ++drawn;
        } else {
            ++others;
        }
    }
    endPart();
    // A named string may set its bars apart with blanks ("e ---0---   ---3---", "e|-0-  -3-|"); a number
    // standing alone between dashes makes it text ("A - 2 - 3 - 4", "2:30 ---- 3:45").
    if (spaced && bareNumber) {
        return true;
    }
    return others * 4 > drawn;
}

bool TwTabReader::HasFret(const std::string& line, size_t from) {
    for (size_t i = from; i < line.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(line[i]))) {
            return true;
        }
    }
    return false;
}

TwTabReader::StringLine TwTabReader::SplitStringLine(const std::string& text) {
    const std::string line = WithoutRemark(text);
    StringLine result;
    const size_t start = SkipBlanks(line, 0);
    if (start >= line.size()) {
        return result;
    }
    result.text = IsText(line, start, false);
    const char first = line[start];
    const auto named = [&](int semitone, char name, size_t body) {
        result.kind = StringLine::Kind::Named;
        result.semitone = semitone;
        result.name = name;
        result.body = body;
        result.text = IsText(line, body, true);
        result.starts = !result.text && DrawsTime(line, body, false);
        return result;
    };
    // "|E|---": the name between bar lines.
    if (first == '|' && start + 1 < line.size() && IsNoteLetter(line[start + 1])) {
        size_t end = 0;
        const int semitone = TwTabBuffer::NoteNameAt(line, start + 1, end);
        if (end < line.size() && line[end] == '|') {
            return named(semitone,
                         static_cast<char>(std::toupper(static_cast<unsigned char>(line[start + 1]))), end);
        }
    }
    // "1|---" to "6|---": the strings by number, the highest first.
    if (first >= '1' && first <= '7') {
        const size_t mark = SkipBlanks(line, start + 1);
        if (mark < line.size() && (line[mark] == '|' || line[mark] == ':')) {
            return named(-1, first, line[mark] == ':' ? mark + 1 : mark);
        }
        return result;
    }
    // "h|---", "h---": German tabs name the B string H.
    if (first == 'h' || first == 'H') {
        const size_t body = SkipBlanks(line, start + 1);
        if (body < line.size() && (line[body] == '|' || line[body] == '-')) {
            return named(11, 'B', body);
        }
        return result;
    }
    // "e|", "E ||", "e:", "E*", "e ---", "G3---" and a name alone.
    if (IsNoteLetter(first)) {
        size_t end = 0;
        const int semitone = TwTabBuffer::NoteNameAt(line, start, end);
        const char name = static_cast<char>(std::toupper(static_cast<unsigned char>(first)));
        if (end >= line.size()) {
            return named(semitone, name, end);
        }
        if (std::isdigit(static_cast<unsigned char>(line[end]))) {
            return named(semitone, name, end);
        }
        size_t body = SkipBlanks(line, end);
        if (body < line.size() && (line[body] == ':' || line[body] == '*')) {
            body = SkipBlanks(line, body + 1);
        }
        if (body >= line.size()) {
            return named(semitone, name, body);
        }
        if (line[body] == '|' || line[body] == '-') {
            return named(semitone, name, body);
        }
        return result;
    }
    // "|---0---|", "---0---": a string's time without its name.
    if (first == '|' || first == '-') {
        result.kind = StringLine::Kind::Bare;
        result.body = start;
        result.starts = !result.text && DrawsTime(line, start, true);
    }
    return result;
}

bool TwTabReader::IsDrawnAbove(const std::string& line) {
    const StringLine split = SplitStringLine(line);
    if (split.kind == StringLine::Kind::Bare) {
        return true;
    }
    if (split.starts) {
        return false;
    }
    // Chord names or words drawn with dashes: "C-------G-------", "E------ Intro ------".
    const std::string drawn = WithoutRemark(line);
    for (size_t i = split.kind == StringLine::Kind::None ? 0 : split.body; i < drawn.size(); ++i) {
        const char c = drawn[i];
        const bool letter = std::isalpha(static_cast<unsigned char>(c)) != 0;
        if ((c >= 'A' && c <= 'G') ||
            (letter && i + 1 < drawn.size() && std::isalpha(static_cast<unsigned char>(drawn[i + 1])))) {
            return true;
        }
    }
    return false;
}

bool TwTabReader::IsBlankLine(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

bool TwTabReader::IsMember(const std::string& line) {
    const StringLine split = SplitStringLine(line);
    if (split.text) {
        return false;
    }
    return split.starts || (split.kind == StringLine::Kind::Named && split.body >= line.size()) ||
           IsStringLine(line);
}

bool TwTabReader::FitsBlock(const std::string& first, const std::string& above, const std::string& line) {
    const std::string drawn = WithoutEndRemarks(WithoutRemark(line));
    const StringLine split = SplitStringLine(drawn);
    const StringLine head = SplitStringLine(first);
    if (split.kind == StringLine::Kind::None || split.kind != head.kind ||
        CountStrokes(drawn, split.body) < 2) {
        return false;
    }
    if (split.kind == StringLine::Kind::Named) {
        // The next string is named by another note than the line above, or by the next number.
        const StringLine over = SplitStringLine(above);
        const bool number = std::isdigit(static_cast<unsigned char>(split.name)) != 0;
        if (over.kind != StringLine::Kind::Named ||
            number != (std::isdigit(static_cast<unsigned char>(over.name)) != 0) ||
            (number ? split.name != over.name + 1 : split.semitone == over.semitone)) {
            return false;
        }
        const size_t apart = split.body > head.body ? split.body - head.body : head.body - split.body;
        if (apart > kNameWidth) {
            return false;
        }
    } else if (split.body != head.body) {
        return false;
    }
    // A line whose only text was the remark that ends it is a string line. Otherwise, where the first line
    // draws bar lines, so does a named string, in columns a hasty hand may shift. A bare line draws them in
    // the first line's columns, but for one pushed aside by a word: a separator ("|-- Chorus --|") meets
    // them at most at its opening bar. Bare lines without bar lines are too like separators
    // ("------ Verse 2 ------") to be taken so.
    if (!split.text) {
        return true;
    }
    const std::vector<size_t> headBars = BarColumns(WithoutRemark(first), head.body);
    const std::vector<size_t> bars = BarColumns(drawn, split.body);
    if (head.kind == StringLine::Kind::Named && headBars.size() >= 2) {
        return bars.size() >= 2;
    }
    if (head.kind == StringLine::Kind::Named) {
        // Without bar lines, a string draws more dashes than it writes letters, and no number stands alone
        // between blanks: "A-ma-zing grace" and "A - 2 - 3 - 4" under a short block are words.
        return CountStrokes(drawn, split.body) >= CountLetters(drawn, split.body) &&
               !HasLoneNumber(drawn, split.body);
    }
    size_t shared = 0;
    for (const size_t bar : bars) {
        shared += std::count(headBars.begin(), headBars.end(), bar) > 0 ? 1 : 0;
    }
    return shared >= 2;
}

bool TwTabReader::BeginsBlockInContext(const std::vector<std::string>& lines, size_t first) {
    if (lines.size() - first < kFewestStrings) {
        return false;
    }
    std::string drawn = WithoutEndRemarks(WithoutRemark(lines[first]));
    const StringLine split = SplitStringLine(drawn);
    if (split.kind == StringLine::Kind::None) {
        return false;
    }
    if (!split.starts) {
        // Frets set apart by blanks count only between bar lines: "A - 2 - 3 - 4" and "-- 1 --" stay text.
        const size_t end = drawn.find_last_not_of(" \t");
        if (split.body >= end || BarColumns(drawn, split.body).size() < 2) {
            return false;
        }
        std::replace_if(drawn.begin() + static_cast<std::ptrdiff_t>(split.body),
                        drawn.begin() + static_cast<std::ptrdiff_t>(end), IsBlank, '-');
        if (!SplitStringLine(drawn).starts) {
            return false;
        }
    }
    for (size_t k = 1; k < kFewestStrings; ++k) {
        if (!FitsBlock(lines[first], lines[first + k - 1], lines[first + k])) {
            return false;
        }
    }
    return true;
}

std::string TwTabReader::StringTime(const std::string& line) {
    std::string time = WithoutEndRemarks(WithoutRemark(line));
    const StringLine split = SplitStringLine(time);
    for (size_t i = split.kind == StringLine::Kind::None ? 0 : split.body; i < time.size();) {
        size_t end = i;
        bool word = false;
        while (end < time.size() && std::isalpha(static_cast<unsigned char>(time[end]))) {
            word = word || !IsTabMark(time[end]);
            ++end;
        }
        // "THEN REPEAT", "7vib", "1ac2"; one technique letter ("5h7") or a run of them ("xx") stays.
        if (end - i >= 2 && word) {
            std::fill(time.begin() + static_cast<std::ptrdiff_t>(i),
                      time.begin() + static_cast<std::ptrdiff_t>(end), '-');
        }
        i = end > i ? end : i + 1;
    }
    return time;
}

bool TwTabReader::IsDoubleSpaced(const std::vector<std::string>& lines, size_t first) {
    for (size_t k = 1; k <= kFewestStrings - 1; ++k) {
        const size_t string = first + 2 * k;
        if (string >= lines.size() || !IsBlankLine(lines[string - 1]) ||
            !(IsMember(lines[string]) || FitsBlock(lines[first], lines[string - 2], lines[string]))) {
            return false;
        }
    }
    // Examples on one string, each under the other ("e|--5h7--|", "e|--7p5--|"), are no block.
    const StringLine top = SplitStringLine(lines[first]);
    const StringLine second = SplitStringLine(lines[first + 2]);
    return top.kind != StringLine::Kind::Named || second.kind != StringLine::Kind::Named ||
           top.name != second.name;
}

size_t TwTabReader::FullBlock(const StringLine& head, size_t strings) const {
    // Bare blocks written one under the other part where the named block before them ended.
    return head.kind == StringLine::Kind::Bare && named_ && named_->lines > 0 ? named_->lines : strings;
}

size_t TwTabReader::ReadPlainBlock(TwSong& song, const std::vector<std::string>& lines, size_t first,
                                   bool& complete) {
    // The block runs over the string lines that follow its first: four of them make a bass tablature, a
    // seventh one a seven-string guitar's lowest string. Once it holds a line for every string, a line
    // naming its first string again, or one whose string is named where the block's are not or the other way
    // round, begins the next block.
    const size_t strings = buffer_->lines.size();
    StringLine head = SplitStringLine(lines[first]);

    std::vector<size_t> block{first};
    // Some files put a blank line after every line; their blocks run over every second line.
    const bool spaced = IsDoubleSpaced(lines, first);
    const size_t step = spaced ? 2 : 1;
    size_t after = first + 1;  // the first line the block does not take
    for (size_t next = first + step; next < lines.size(); next += step) {
        const std::string& line = lines[next];
        if (spaced && !IsBlankLine(lines[next - 1])) {
            break;
        }
        if (!IsMember(line)) {
            // Text alone, but shaped like the block's strings: a string with words, blanks or remarks in it.
            // Such lines join a block whose first line draws a string's time; a first line that is text alone
            // began the block because the lines under it showed it does.
            if (!(head.starts || head.text) || block.size() >= FullBlock(head, strings) ||
                !FitsBlock(lines[block.front()], lines[block.back()], line)) {
                break;
            }
            block.push_back(next);
            after = next + 1;
            continue;
        }
        const StringLine split = SplitStringLine(line);
        if (split.starts && split.kind == StringLine::Kind::Named && block.size() <= 2 &&
            std::all_of(block.begin(), block.end(), [&](size_t i) { return IsDrawnAbove(lines[i]); })) {
            // A timing mark or bracket drawn just above the named strings is no string.
            block.clear();
            head = split;
        } else if (block.size() >= FullBlock(head, strings) && split.starts &&
                   (split.kind != head.kind || split.kind == StringLine::Kind::Bare ||
                    split.name == head.name)) {
            break;
        }
        block.push_back(next);
        after = next + 1;
    }
    const size_t next = after;
    const bool atEnd = next >= lines.size();

    const size_t used = std::min(block.size(), strings);
    const bool few = used < std::min(kFewestStrings, strings);
    if (few) {
        // Too few lines for a block: one string's riff, a block cut short, or a legend drawn like one
        // ("C5---- -- hold barre"). Only notes drawn on a string line count; chords and words drawn with
        // dashes are none. A short block holding notes sounds on the highest strings, unless the file ends in
        // it.
        bool notes = false;
        for (const size_t i : block) {
            const StringLine split = SplitStringLine(lines[i]);
            notes = notes || (split.starts && HasFret(WithoutRemark(lines[i]), split.body));
        }
        if (atEnd) {
            skippedBlocks_ += notes ? 1 : 0;
            complete = complete && !notes && !IsBlockStart(lines[first]);
            return next;
        }
        if (!notes) {
            return next;
        }
    }

    // The lines as the reader has always taken them when the block's first line begins a block in the first
    // column; otherwise each string's time from where it begins, so that names of any width line up.
    bool asWritten = IsBlockStart(lines[block.front()]);
    std::optional<size_t> bodyColumn;
    for (size_t s = 0; s < used && asWritten; ++s) {
        const StringLine split = SplitStringLine(lines[block[s]]);
        if (split.kind != StringLine::Kind::None && split.body < lines[block[s]].size()) {
            asWritten = !bodyColumn || *bodyColumn == split.body;
            bodyColumn = split.body;
        }
    }
    bool named = false;
    for (size_t s = 0; s < strings; ++s) {
        buffer_->lines[s].clear();
    }
    buffer_->stringNames.assign(strings, -1);
    std::vector<std::string> texts(used);
    std::vector<int> names(used, -1);
    for (size_t s = 0; s < used; ++s) {
        const std::string& line = lines[block[s]];
        const StringLine split = SplitStringLine(line);
        // Only a line that fits the block's shape is text here.
        const std::string drawn = split.text ? StringTime(line) : WithoutRemark(line);
        named = named || split.kind == StringLine::Kind::Named;
        if (asWritten) {
            texts[s] = drawn;
            names[s] = TwTabBuffer::StringNameSemitone(line);
        } else {
            // A line without a name that opens with a fret or a mark ("0-----", "x-----") begins its time
            // where it begins.
            const size_t body = split.kind == StringLine::Kind::None ? SkipBlanks(drawn, 0) : split.body;
            texts[s] = " " + drawn.substr(std::min(body, drawn.size()));
            names[s] = split.semitone;
        }
    }
    TwSection& section = *song.lastSection;
    // Fewer lines than strings: a bass's strings sound like the guitar's lowest ones, an octave down; in a
    // guitar tab, the strings their names say.
    size_t shift = used < strings && !few ? strings - used : 0;
    if (named && !few && used < strings && !measuring_ && widestBlock_ > kFewestStrings) {
        std::vector<StringLine> splits;
        for (size_t s = 0; s < used; ++s) {
            splits.push_back(SplitStringLine(lines[block[s]]));
        }
        shift = PlaceByNames(section, splits).value_or(shift);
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
    return next;
}

std::optional<size_t> TwTabReader::PlaceByNames(const TwSection& section,
                                                const std::vector<StringLine>& block) const {
    const size_t strings = buffer_->lines.size();
    const std::vector<int32_t> current(section.tuning.begin(), section.tuning.end());
    // The strings as they are tuned now, else as a guitar is usually tuned.
    for (const std::vector<int32_t>* tuning : {&current, &standardTuning_}) {
        for (size_t first = 0; first + block.size() <= strings; ++first) {
            bool fits = true;
            for (size_t s = 0; s < block.size() && fits; ++s) {
                const StringLine& line = block[s];
                const size_t string = first + s;
                if (line.kind != StringLine::Kind::Named) {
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

    // The blocks' sizes first: four lines are a bass only when no block has more.
    measuring_ = true;
    widestBlock_ = 0;
    ReadBlocks(song, lines);
    measuring_ = false;
    std::copy(standardTuning_.begin(), standardTuning_.end(), section->tuning.begin());
    song.beatsPerMinute = kDefaultTempo;
    skippedBlocks_ = 0;
    named_.reset();

    const bool complete = ReadBlocks(song, lines) && !readError && !tooLong_;
    buffer_->EndNotes();
    buffer_->FingerPlainNotes();
    auto end = std::make_unique<TwFrame>(section->stringCount, section, &song.stream);
    end->startTick = buffer_->position;
    section->AddFrame(std::move(end));
    buffer_.reset();
    return complete;
}

bool TwTabReader::ReadBlocks(TwSong& song, const std::vector<std::string>& lines) {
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
            // A word drawn between dashes ("|-- Chorus --|") is no string.
            if (!IsBlockStart(line) || HasWord(line, 1)) {
                ++at;
                continue;
            }
            const size_t strings = buffer_->lines.size();
            if (lines.size() - at < strings) {
                bool frets = false;
                for (size_t i = at; i < lines.size(); ++i) {
                    frets = frets || HasFret(lines[i], 1);
                }
                skippedBlocks_ += frets ? 1 : 0;
                complete = false;
                break;
            }
            buffer_->stringNames.clear();
            for (size_t string = 0; string < strings; ++string) {
                buffer_->lines[string] = lines[at + string];
            }
            if (!measuring_) {
                buffer_->ParseBlock(song, true);
            }
            at += strings;
        } else if (const StringLine split = SplitStringLine(line);
                   ((IsBlockStart(line) || split.starts) && !split.text) ||
                   (split.text && BeginsBlockInContext(lines, at))) {
            at = ReadPlainBlock(song, lines, at, complete);
        } else {
            ++at;
        }
    }

    return complete;
}

QString SkippedTabBlocksMessage(int count) {
    if (count <= 0) {
        return QString();
    }
    return count == 1
               ? QStringLiteral("1 block of tablature could not be read and was left out.")
               : QStringLiteral("%1 blocks of tablature could not be read and were left out.").arg(count);
}
