#pragma once

#include <cstddef>
#include <string>

// What plain tablature's characters are: blanks and gaps, dashes, frets, technique marks and words. The
// line's measure and the reader judge every sign by these.
namespace tabtext {

// A run of this many letters or more is a word of a remark ("Verse", "let ring"); shorter ones may be a
// technique's letters, a chord or a finger ("h", "pm", "Am").
constexpr size_t kRemarkWordLetters = 3;
// Letters among a string's dashes sound nothing from this many on ("7vib", "1ac2", "THEN"); a technique
// letter alone or a run of them ("5h7", "xx") stays.
constexpr size_t kDrawnWordLetters = 2;

bool IsBlank(char c);
bool IsDigit(char c);
bool IsLetter(char c);
// A note's letter, A to G in either case.
bool IsNoteLetter(char c);
// Technique marks and the signs of repeats and timing drawn among a string's dashes.
bool IsTabMark(char c);
// A capital "B" at the position stands between a fret and the fret it bends to ("7B9", "(7)B9", "7B(9)"): it
// marks a bend as "b" does, and names no chord nor string.
bool IsCapitalBendAt(const std::string& line, size_t at);
// Tells which signs of a string's time draw it like a dash: "-", "=" ("3===", "|=====|"), and "~" where it
// holds the note before it ("5~~~"), not in a line of vibrato marks above the strings. Whether a note is held
// is carried along the line from where the time begins, so that a long run of "~" costs no more than as many
// dashes; it is asked about positions in rising order, or about the last one again.
class DashScanner {
public:
    DashScanner(const std::string& line, size_t from) : line_(line), next_(from) {}
    bool IsDash(size_t at);

private:
    const std::string& line_;
    size_t next_;           // the first sign not yet passed
    bool holding_ = false;  // the last sign passed that is no "~" is a fret, "-" or "="
};
// How many dashes stand in [from, to); from is also where the time begins.
size_t CountDashes(const std::string& line, size_t from, size_t to);

size_t SkipBlanks(const std::string& line, size_t at);
// A wide gap begins at the position: a tab, or two blanks or more.
bool IsWideGap(const std::string& line, size_t at);
// A wide gap ends just before the position.
bool EndsWideGap(const std::string& line, size_t at);
// The length of the word at the position: a run of letters holding one that marks no technique ("Verse",
// "ac"; not "xx" nor "h"), or 0.
size_t WordAt(const std::string& line, size_t at, size_t to = std::string::npos);
// A word of kRemarkWordLetters or more begins in [from, to).
bool HasWord(const std::string& line, size_t from, size_t to);

}  // namespace tabtext
