#pragma once

#include <cstddef>
#include <string>
#include <vector>

// One line of plain tablature as measured before any block is found: the string's name, where its time
// begins and ends, its bar lines, and whether it draws time at all. The remark a line may end with ("x4",
// "| repeat 3 times", "(let ring)") lies past the time's end.
struct TwTabLine {
    // How a line begins: with a string's name ("e|", "E |", "e:", "|E|", "1|", "h|"), with its time alone
    // ("|---", "----"), or otherwise (a fret, a mark, a word).
    enum class Kind { None, Named, Bare };

    Kind kind = Kind::None;
    int semitone = -1;         // the named note (0 for C), -1 for a string number or no name
    char name = 0;             // the name's letter in capitals or the string's number
    size_t body = 0;           // where the string's time begins
    size_t end = 0;            // where the time ends: a remark or the line's trailing blanks begin here
    std::vector<size_t> bars;  // the time's bar-line columns, counted from the body
    // Dashes make up a good part of its time, whatever frets, marks, words or blanks stand among them; a
    // string's name alone draws time as well. Only such lines stand in a block.
    bool drawsTime = false;
    // Judged alone: the line draws a string's time with dashes or bar lines, frets and technique marks.
    bool drawsStringTime = false;
    // Judged alone: words, dates or times drawn between dashes, no string's time.
    bool text = false;
    // Nothing but blanks.
    bool blank = true;

    static TwTabLine Measure(const std::string& line);

    // A string's name closed by a bar line begins at the position ("e|", "Eb|").
    static bool NamesStringAt(const std::string& line, size_t at);
    bool HasFret(const std::string& line) const;
    // Both lines are strings of one block: named alike or unnamed alike, their time beginning in the same
    // column give or take a name's width (or the whole line pushed aside), strings named by number counting
    // down, and their bar lines where each other's are or their ends close together.
    static bool StandOver(const TwTabLine& above, const TwTabLine& below);
    // The string's time as the block reads it: the remark cut off, and the letters of words drawn as dashes
    // so that they keep their columns and sound nothing.
    std::string Time(const std::string& line) const;
};

// Plain tablature's text helpers, shared by the line's measure and the reader.
namespace tabtext {
bool IsBlank(char c);
size_t SkipBlanks(const std::string& line, size_t at);
// A wide gap begins at the position: a tab, or two blanks or more.
bool IsWideGap(const std::string& line, size_t at);
// The length of the word at the position: a run of letters holding one that marks no technique ("Verse",
// "ac"; not "xx" nor "h"), or 0.
size_t WordAt(const std::string& line, size_t at, size_t to = std::string::npos);
bool HasWord(const std::string& line, size_t from, size_t to, size_t shortest);
}  // namespace tabtext
