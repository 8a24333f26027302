#include "TwTabLine.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// How far the time of a named string may begin from where the line above begins it: the width of a name
// ("e|" under "Eb|", "e |" under "E|").
constexpr size_t kNameWidth = 2;
// How far apart the ends of two unnamed lines without bar lines may lie in one block: a last fret of two
// digits, or a dash more or less typed by hand.
constexpr size_t kEndSlack = 3;
// A part of a string's time is a remark in words when its letters outnumber its dashes this many times over.
constexpr size_t kWordShare = 3;
// Dashes draw a good part of a line's time when there are at least one for this many of its signs that are
// no frets nor technique marks.
constexpr size_t kDashShare = 4;
// A string's time holds at most one sign that is no dash, bar line, fret nor technique mark for this many
// that are.
constexpr size_t kDrawnShare = 4;

using tabtext::IsBlank;
using tabtext::IsDigit;
using tabtext::IsLetter;
using tabtext::IsNoteLetter;
using tabtext::IsTabMark;
using tabtext::SkipBlanks;

// A square bracket that opens or closes a measure drawn with dashes, as a bar line does ("[-----][-----]").
bool IsMeasureBracket(const std::string& line, size_t at) {
    return (line[at] == '[' && at + 1 < line.size() && line[at + 1] == '-') ||
           (line[at] == ']' && at > 0 && line[at - 1] == '-');
}

// The dots of a repeat sign drawn on every string ("||*-----*||", "|:-----:|").
bool IsRepeatDot(char c) {
    return c == '*' || c == ':';
}

char Capital(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// The semitone (0 for C) of the note name ("E", "e", "Eb", "F#") at the position, or -1 when none begins
// there; end moves past the name.
int NoteNameAt(const std::string& line, size_t at, size_t& end) {
    end = at;
    if (at >= line.size() || !IsNoteLetter(line[at])) {
        return -1;
    }
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A to G
    int semitone = kSemitones[Capital(line[at]) - 'A'];
    end = at + 1;
    if (end < line.size() && (line[end] == '#' || line[end] == 'b')) {
        semitone += line[end] == '#' ? 1 : -1;
        ++end;
    }
    return (semitone + 12) % 12;
}

// A word set apart at a line's end ("let-ring", "(bass-string)") rather than time.
bool BeginsWithWord(const std::string& token) {
    const size_t letter = token.find_first_not_of("([<");
    return letter != std::string::npos && tabtext::WordAt(token, letter) >= tabtext::kDrawnWordLetters;
}

struct TimeEnd {
    size_t end;
    bool closed;  // by a bar line
};

// Where the time ends: a remark ends the line after its closing bar line, at once or after blanks ("|x2",
// "| repeat 3 times", "|(1st string)"), or after its last dashes and a blank ("--- x4", "--- (x2)", "--- *4",
// "--- 3 times"). Numbers alone after the last dashes are frets set apart by blanks.
TimeEnd FindTimeEnd(const std::string& line, size_t body) {
    size_t trimmed = line.size();
    while (trimmed > body && IsBlank(line[trimmed - 1])) {
        --trimmed;
    }
    // The last word drawn with dashes or bar lines.
    size_t timeEnd = body;
    size_t closingBar = std::string::npos;
    for (size_t at = body; at < trimmed;) {
        const size_t end = std::min<size_t>(line.find_first_of(" \t", at), trimmed);
        const std::string token = line.substr(at, end - at);
        // The edge of a box drawn around the block, set apart after the closing bar line of measures drawn
        // with dashes ("e|--0--|  |"; not "e|  0   3  |").
        if (end == trimmed && closingBar != std::string::npos &&
            token.find_first_not_of('|') == std::string::npos &&
            tabtext::CountDashes(line, body, closingBar) > 0) {
            break;
        }
        if (token.find('|') != std::string::npos ||
            (token.find('-') != std::string::npos && !BeginsWithWord(token))) {
            timeEnd = end;
            const size_t bar = token.find_last_of('|');
            closingBar = bar != std::string::npos && token.find('-', bar) == std::string::npos
                             ? at + bar + 1
                             : std::string::npos;
        }
        // Words set apart after a bar line are a remark even where dashes stand among them
        // ("|-5-|    - pentuplet - 5 notes in the time of 4").
        if (end < trimmed && token.back() == '|' && line.find('|', end) == std::string::npos &&
            tabtext::HasWord(line, end, trimmed)) {
            return {end, true};
        }
        at = SkipBlanks(line, end);
    }
    if (closingBar != std::string::npos) {
        return {closingBar, true};
    }
    for (size_t at = timeEnd; at < trimmed; ++at) {
        if (!IsDigit(line[at]) && !IsBlank(line[at])) {
            return {timeEnd, false};
        }
    }
    return {trimmed, false};
}

// Judged alone, the time is drawn with dashes or bar lines, frets and technique marks rather than words or
// chord names.
bool DrawsStringTime(const std::string& line, size_t from, size_t to, bool needDashes) {
    size_t dashes = 0;
    size_t strokes = 0;
    size_t drawn = 0;
    size_t words = 0;
    tabtext::DashScanner scanner(line, from);
    for (size_t i = from; i < to; ++i) {
        const char c = line[i];
        if (IsBlank(c)) {
            continue;
        }
        const bool dash = scanner.IsDash(i);
        if (dash || c == '|') {
            ++strokes;
            ++drawn;
            dashes += dash ? 1 : 0;
        } else if (IsDigit(c) || IsTabMark(c) || tabtext::IsCapitalBendAt(line, i)) {
            ++drawn;
        } else if (IsNoteLetter(c) && Capital(c) == c) {
            // A chord's name: the line shows the chords over the strings ("C-------G-------"); not the "B" of
            // a bend ("7B9").
            return false;
        } else {
            ++words;
        }
    }
    return strokes >= 2 && (!needDashes || dashes >= 2) && words * kDrawnShare <= drawn;
}

// How blanks next to the dashes of a time set its parts apart.
struct Spacing {
    // Blanks set apart a dash or bar line: a string line draws every column with a dash, so without a
    // string's name the dashes set apart part numbers or times ("-- 1 --", "-- 12/08/2003 --").
    bool dashApart = false;
    // Blanks next to the dashes set apart a number standing alone between them ("A - 2 - 3 - 4",
    // "2:30 ---- 3:45"): text even on a named string, which may set its bars apart with blanks
    // ("e ---0---   ---3---", "e|-0-  -3-|").
    bool loneNumber = false;
};

Spacing SpacingOf(const std::string& line, size_t from, size_t to) {
    Spacing spacing;
    bool drawn = false;  // a dash, bar line, fret or mark stood before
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
    tabtext::DashScanner scanner(line, from);
    for (size_t i = from; i < to; ++i) {
        const char c = line[i];
        if (IsBlank(c)) {
            if (!inGap) {
                endPart();
            }
            gapAfterDash = inGap ? gapAfterDash : i > from && scanner.IsDash(i - 1);
            inGap = true;
            continue;
        }
        const bool dash = scanner.IsDash(i);
        spaced = spaced || (inGap && drawn && (gapAfterDash || dash));
        inGap = false;
        if (dash || c == '|') {
            spacing.dashApart = spacing.dashApart || spaced;
            partStroke = true;
        } else if (IsDigit(c)) {
            partFret = true;
        }
        drawn = drawn || dash || c == '|' || IsDigit(c) || IsTabMark(c);
    }
    endPart();
    spacing.loneNumber = spaced && bareNumber;
    return spacing;
}

// The time holds more signs that are no dash, bar line, fret nor technique mark than a string carries.
bool HasOtherSigns(const std::string& line, size_t from, size_t to) {
    size_t drawn = 0;
    size_t others = 0;
    for (size_t i = from; i < to; ++i) {
        const char c = line[i];
        if (IsBlank(c)) {
            continue;
        }
        // "=" and "~" are marks whether they hold a note or not.
        if (c == '-' || c == '|' || IsDigit(c) || IsTabMark(c)) {
            ++drawn;
        } else {
            ++others;
        }
    }
    return others * kDrawnShare > drawn;
}

// What makes a time text, judged alone.
struct TextSigns {
    bool word = false;  // a word of a remark
    Spacing spacing;
    // More signs that are no dash, bar line, fret nor technique mark than a string carries.
    bool otherSigns = false;

    // A word, a number set apart by blanks next to the dashes (without a string's name, any dashes or bar
    // lines so set apart), or other signs.
    bool IsText(bool named) const {
        return word || spacing.loneNumber || (!named && spacing.dashApart) || otherSigns;
    }
};

TextSigns TextSignsOf(const std::string& line, size_t from, size_t to) {
    TextSigns signs;
    signs.word = tabtext::HasWord(line, from, to);
    // Blanks just inside the opening and closing bar lines ("e| --0-- |") set nothing apart.
    if (from < to && line[from] == '|') {
        from = SkipBlanks(line, from + 1);
    }
    while (to > from && (IsBlank(line[to - 1]) || line[to - 1] == '|')) {
        --to;
    }
    signs.spacing = SpacingOf(line, from, to);
    signs.otherSigns = HasOtherSigns(line, from, to);
    return signs;
}

// The digits in [from, to) count beats: single digits from 1 up, begun again at 1 in a later measure, with an
// "&" or "+" among them and one or a bar line between every two ("-1-&-2-&-|-3-&-4-&-|"). Frets of a string
// climbing one by one ("-1-2-3-4-", "|-1-|-2-|") are no count.
bool CountsBeats(const std::string& line, size_t from, size_t to) {
    int next = 1;
    size_t numbers = 0;
    bool counted = false;  // an "&" or "+" stands among the numbers
    bool between = false;  // an "&", "+" or bar line since the last number
    for (size_t at = from; at < to; ++at) {
        const char c = line[at];
        if (c == '&' || c == '+' || c == '|') {
            counted = counted || c != '|';
            between = true;
            continue;
        }
        if (!IsDigit(c)) {
            continue;
        }
        const int number = c - '0';
        if ((at + 1 < to && IsDigit(line[at + 1])) || (number != next && number != 1) ||
            (numbers > 0 && !between)) {
            return false;
        }
        between = false;
        next = number + 1;
        ++numbers;
    }
    return numbers >= 2 && counted;
}

void SetName(TwTabLine& measure, int semitone, char name, size_t body) {
    measure.kind = TwTabLine::Kind::Named;
    measure.semitone = semitone;
    measure.name = name;
    measure.body = body;
}

// Reads a string's name by its note beginning at the position, if any, into the measure: "e|", "E ||", "e:",
// "D:.---" (a repeat dot opening the time, as in "D|.---"), "E*", "e ---", "E4|", "G3---", "B 0---" and a
// name alone.
void ReadNoteNameFrom(const std::string& line, size_t start, TwTabLine& measure) {
    size_t end = 0;
    const int semitone = NoteNameAt(line, start, end);
    const char name = Capital(line[start]);
    if (end < line.size() && IsDigit(line[end])) {
        // The note's octave before a bar line ("E4|", "A2 |"); else the time opens with a fret ("G3---").
        const size_t bar = SkipBlanks(line, end + 1);
        SetName(measure, semitone, name, bar < line.size() && line[bar] == '|' ? bar : end);
        return;
    }
    if (end >= line.size()) {
        SetName(measure, semitone, name, end);
        return;
    }
    size_t body = SkipBlanks(line, end);
    bool colon = false;
    if (body < line.size() && (line[body] == ':' || line[body] == '*')) {
        colon = line[body] == ':';
        body = SkipBlanks(line, body + 1);
    }
    // Where the dashes, bar line or fret begin: past a repeat dot opening the time after a colon, which stays
    // in the time.
    const size_t drawn = colon && body + 1 < line.size() && line[body] == '.' ? body + 1 : body;
    // "B 0---2---|": a string whose time opens with a fret after the name and a blank.
    if (drawn >= line.size() || line[drawn] == '|' || line[drawn] == '-' || line[drawn] == '=' ||
        (body > end && IsDigit(line[drawn]))) {
        SetName(measure, semitone, name, body);
    }
}

// Reads the string's name beginning at the position, if any, into the measure.
void ReadNameFrom(const std::string& line, size_t start, TwTabLine& measure) {
    measure.body = start;
    if (start >= line.size()) {
        return;
    }
    const char first = line[start];
    // "|E|---", "|E----": the name after a bar line.
    if (first == '|' && start + 1 < line.size() && IsNoteLetter(line[start + 1])) {
        size_t end = 0;
        const int semitone = NoteNameAt(line, start + 1, end);
        if (end < line.size() && (line[end] == '|' || line[end] == '-')) {
            SetName(measure, semitone, Capital(line[start + 1]), end);
            return;
        }
    }
    // "1|---" to "7|---", "1:", "1)": the strings by number, the highest first.
    if (first >= '1' && first <= '7') {
        const size_t mark = SkipBlanks(line, start + 1);
        if (mark < line.size() && (line[mark] == '|' || line[mark] == ':' || line[mark] == ')')) {
            SetName(measure, -1, first, line[mark] == '|' ? mark : mark + 1);
        }
        return;
    }
    // "h|---", "h---": German tabs name the B string H.
    if (first == 'h' || first == 'H') {
        const size_t body = SkipBlanks(line, start + 1);
        if (body < line.size() && (line[body] == '|' || line[body] == '-')) {
            SetName(measure, 11, 'B', body);
        }
        return;
    }
    if (IsNoteLetter(first)) {
        ReadNoteNameFrom(line, start, measure);
        return;
    }
    // "|---0---|", "---0---": a string's time without its name.
    if (first == '|' || first == '-') {
        measure.kind = TwTabLine::Kind::Bare;
    }
}

// Reads the string's name at the line's start, if any, into the measure. A margin set off by a wide gap may
// hold a finger's number, a time or a word before a name closed by a bar line ("   2   G||-4---|",
// "  4/4     B||---"), or a remark before an unnamed string's bar line.
void ReadName(const std::string& line, TwTabLine& measure) {
    const size_t start = SkipBlanks(line, 0);
    ReadNameFrom(line, start, measure);
    size_t gap = start;
    while (gap < line.size() && !tabtext::IsWideGap(line, gap)) {
        ++gap;
    }
    if (measure.kind == TwTabLine::Kind::None && gap < line.size() && line.find_first_of("|-", start) > gap) {
        TwTabLine named;
        ReadNameFrom(line, SkipBlanks(line, gap), named);
        if (named.kind == TwTabLine::Kind::Named && named.semitone >= 0 && named.body < line.size() &&
            line[named.body] == '|' && !IsBlank(line[named.body - 1])) {
            measure = named;
            return;
        }
    }
    // A box drawn around words and a string or two ("| Arranged by   D|-0---- |"): the string's name stands
    // after a wide gap, with no bar line before it.
    if (measure.kind == TwTabLine::Kind::Bare && line[start] == '|' && start + 1 < line.size() &&
        IsBlank(line[start + 1])) {
        for (size_t at = start + 2; at < line.size() && line[at] != '|'; ++at) {
            if (tabtext::EndsWideGap(line, at) && TwTabLine::NamesStringAt(line, at)) {
                ReadNameFrom(line, at, measure);
                measure.boxed = true;
                return;
            }
        }
    }
    // An unnamed string may stand behind a remark too ("2nd time |-----3----|", "Alternate-> |---").
    const size_t bar = line.find(" |", start);
    if (measure.kind == TwTabLine::Kind::None && bar != std::string::npos &&
        line.substr(start, bar - start).find("--") == std::string::npos) {
        measure.kind = TwTabLine::Kind::Bare;
        measure.body = bar + 1;
    }
}

// How many of the bar lines below stand where one above does, give or take the tolerance; both lists rise.
size_t SharedBars(const std::vector<size_t>& above, const std::vector<size_t>& below, size_t tolerance) {
    size_t shared = 0;
    size_t over = 0;
    for (const size_t bar : below) {
        while (over < above.size() && above[over] + tolerance < bar) {
            ++over;
        }
        shared += over < above.size() && above[over] <= bar + tolerance ? 1 : 0;
    }
    return shared;
}

}  // namespace

TwTabLine TwTabLine::Measure(const std::string& line) {
    TwTabLine measure;
    measure.blank = SkipBlanks(line, 0) >= line.size();
    ReadName(line, measure);
    measure.body = std::min(measure.body, line.size());
    const TimeEnd time = FindTimeEnd(line, measure.body);
    measure.end = time.end;
    size_t dashes = 0;
    size_t signs = 0;
    size_t frets = 0;
    size_t muted = 0;   // "x": a muted note
    size_t others = 0;  // signs that are neither dashes, frets nor marks
    // Letters and marks: signs that are neither "-", "=", frets, muted notes nor repeat dots.
    size_t marked = 0;
    size_t strokes = 0;  // "-" alone
    size_t holds = 0;    // "=" alone
    size_t blanks = 0;
    bool fretted = false;  // a fret stands next to a dash or a hold
    const auto drawnBeside = [&](size_t at) {
        return at < line.size() && (line[at] == '-' || line[at] == '=');
    };
    tabtext::DashScanner scanner(line, measure.body);
    for (size_t at = measure.body; at < measure.end; ++at) {
        const char c = line[at];
        if (c == '|') {
            measure.bars.push_back(at - measure.body);
        } else if (IsBlank(c)) {
            ++blanks;
        } else {
            ++signs;
            if (c == ':') {
                measure.colons.push_back(at - measure.body);
            }
            dashes += scanner.IsDash(at) ? 1 : 0;
            frets += IsDigit(c) ? 1 : 0;
            muted += c == 'x' || c == 'X' ? 1 : 0;
            others += IsDigit(c) || IsTabMark(c) ? 0 : 1;
            marked += IsDigit(c) || c == '-' || c == '=' || c == 'x' || c == 'X' || IsRepeatDot(c) ||
                              IsMeasureBracket(line, at)
                          ? 0
                          : 1;
            strokes += c == '-' ? 1 : 0;
            holds += c == '=' ? 1 : 0;
            fretted = fretted || (IsDigit(c) && ((at > 0 && drawnBeside(at - 1)) || drawnBeside(at + 1)));
        }
    }
    const bool named = measure.kind == Kind::Named;
    // A string's name alone, or with bar lines only, is a string whose time is left blank; so is a named
    // string that leaves blank the columns between its frets and bar lines ("e|  0   3  |"), but not a
    // count drawn between bar lines ("5   |   .   |   .   |").
    const bool nameAlone = signs == 0 && line.find_first_not_of(" \t", measure.end) == std::string::npos;
    const size_t firstSign =
        SkipBlanks(line, measure.body + (line.compare(measure.body, 1, "|") == 0 ? 1 : 0));
    const bool volta = firstSign + 1 < measure.end && IsDigit(line[firstSign]) && line[firstSign + 1] == '.';
    // Without a name, a line drawn with "=" alone holds no note of its own: a separator ("|=========|").
    const bool heldAlone = !named && frets == 0 && strokes == 0 && dashes > 0;
    // Muted notes and repeat dots are a string's: "|--x---x--|" and "||*------*||" are strings.
    measure.marksOnly = (frets == 0 && muted == 0 && marked > 0) || volta || heldAlone;
    measure.soleSign = signs == 0 || frets > 0 ? 0 : strokes == signs ? '-' : holds == signs ? '=' : 0;
    measure.drawsTime = (named && (nameAlone || (measure.bars.size() >= 2 && frets > 0 && others == 0))) ||
                        (dashes >= (named ? 1 : 2) && dashes * kDashShare >= others);
    // Judged alone, a line is text by its words even in the remark it ends with, unless a closing bar line or
    // a wide gap sets the remark off ("C5---- -- hold barre"; not "e|-0-| let ring" nor "---5---  let ring").
    const bool setOff = time.closed || tabtext::IsWideGap(line, measure.end);
    // A remark in the margin before an unnamed string is part of the line judged alone.
    const size_t from = named ? measure.body : SkipBlanks(line, 0);
    const TextSigns textSigns = TextSignsOf(line, from, setOff ? measure.end : line.size());
    measure.text = textSigns.IsText(named);
    measure.drawsStringTime = measure.kind != Kind::None && !measure.text &&
                              DrawsStringTime(line, measure.body, measure.end, measure.kind == Kind::Bare);
    measure.mostlyBlank = blanks >= signs;
    measure.countsBeats = frets > 0 && CountsBeats(line, measure.body, measure.end);
    // Text judged alone may still be drawn as a string's time, mostly signs rather than blanks: frets beside
    // its dashes with a word or other signs among them, or blanks alone setting an unnamed string's dashes
    // apart; never a number standing alone.
    const bool onlyDashesApart = !textSigns.word && !textSigns.otherSigns;
    measure.writtenOut =
        measure.text && !textSigns.spacing.loneNumber && !measure.mostlyBlank && (fretted || onlyDashesApart);
    return measure;
}

bool TwTabLine::NamesStringAt(const std::string& line, size_t at) {
    TwTabLine name;
    ReadNameFrom(line, at, name);
    return name.kind == Kind::Named && name.semitone >= 0 && name.body < line.size() && name.body <= at + 2 &&
           line[name.body] == '|';
}

bool TwTabLine::HasFret(const std::string& line) const {
    for (size_t at = body; at < end && at < line.size(); ++at) {
        if (IsDigit(line[at])) {
            return true;
        }
    }
    return false;
}

bool TwTabLine::HasMeasureOfNotes(const std::string& line) const {
    const size_t to = std::min(end, line.size());
    for (size_t at = body; at < to;) {
        const size_t bar = std::min(line.find('|', at), to);
        bool fret = false;
        for (size_t i = at; i < bar && !fret; ++i) {
            fret = IsDigit(line[i]);
        }
        if (fret && tabtext::CountDashes(line, at, bar) > 0 && !tabtext::HasWord(line, at, bar)) {
            return true;
        }
        at = bar + 1;
    }
    return false;
}

bool TwTabLine::IsShifted(const TwTabLine& other, const TwTabLine& line) {
    const size_t length = other.end - other.body;
    const size_t lineLength = line.end - line.body;
    const size_t gap = length > lineLength ? length - lineLength : lineLength - length;
    return gap <= kEndSlack && SharedBars(other.bars, line.bars, 0) >= 2;
}

bool TwTabLine::StandOver(const TwTabLine& above, const TwTabLine& below) {
    const bool named = below.kind == Kind::Named;
    if (named != (above.kind == Kind::Named)) {
        return false;
    }
    const size_t apart = above.body > below.body ? above.body - below.body : below.body - above.body;
    if (apart > kNameWidth && !IsShifted(above, below)) {
        return false;
    }
    if (named) {
        // Strings named by number count down the neck; notes may repeat ("A|" over "A|" tuned down).
        const bool number = IsDigit(below.name);
        if (number != IsDigit(above.name) || (number && below.name != above.name + 1)) {
            return false;
        }
    }
    const size_t gap = above.end > below.end ? above.end - below.end : below.end - above.end;
    if (gap <= kEndSlack) {
        return true;
    }
    if (!above.bars.empty() && !below.bars.empty()) {
        // A hasty hand may shift a bar line by a column.
        return SharedBars(above.bars, below.bars, 1) > 0;
    }
    // Named strings without bar lines follow each other by their names whatever their lengths, and a string's
    // name alone stands among strings drawn with bar lines.
    const TwTabLine& barless = above.bars.empty() ? above : below;
    return named && (barless.end <= barless.body || (above.bars.empty() && below.bars.empty()));
}

std::string TwTabLine::Time(const std::string& line) const {
    std::string time = line.substr(0, std::min(end, line.size()));
    // Words that fill a measure or a part set apart by wide gaps ("|| repeat from bar 1  |",
    // "|-repeat-measures from 2 to 8|", "||  (measure 1) until the  ||") are a remark: their numbers are no
    // frets. A word among a string's dashes ("|--5--slide--7--|") leaves the frets sounding.
    for (size_t at = body; at < time.size();) {
        size_t part = at;
        while (part < time.size() && time[part] != '|' && !tabtext::IsWideGap(time, part)) {
            ++part;
        }
        const size_t dashes = tabtext::CountDashes(time, at, part);
        size_t letters = 0;
        for (size_t i = at; i < part; ++i) {
            letters += IsLetter(time[i]) ? 1 : 0;
        }
        if (tabtext::HasWord(time, at, part) && letters > kWordShare * dashes) {
            std::replace_if(
                time.begin() + static_cast<std::ptrdiff_t>(at),
                time.begin() + static_cast<std::ptrdiff_t>(part), [](char c) { return !IsBlank(c); }, '-');
        }
        at = part + 1;
    }
    for (size_t at = body; at < time.size();) {
        size_t letters = at;
        while (letters < time.size() && IsLetter(time[letters])) {
            ++letters;
        }
        // "THEN REPEAT", "7vib", "1ac2"; one technique letter ("5h7") or a run of them ("xx") stays. Each run
        // of letters is passed once, whether it is a word or not.
        if (letters > at && tabtext::WordAt(time, at, letters) >= tabtext::kDrawnWordLetters) {
            std::fill(time.begin() + static_cast<std::ptrdiff_t>(at),
                      time.begin() + static_cast<std::ptrdiff_t>(letters), '-');
        }
        at = letters > at ? letters : at + 1;
    }
    return time;
}
