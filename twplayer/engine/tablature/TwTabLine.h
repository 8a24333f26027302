#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "TwTabText.h"

// One line of plain tablature as measured before any block is found: the string's name, where its time
// begins and ends, its bar lines, and whether it draws time at all. The remark a line may end with ("x4",
// "| repeat 3 times", "(let ring)") lies past the time's end.
struct TwTabLine {
    // How a line begins: with a string's name ("e|", "E |", "e:", "|E|", "1|", "h|"), with its time alone
    // ("|---", "----"), or otherwise (a fret, a mark, a word).
    enum class Kind : char { None, Named, Bare };

    Kind kind = Kind::None;
    int semitone = -1;  // the named note (0 for C), -1 for a string number or no name
    char name = 0;      // the name's letter in capitals or the string's number
    // Dashes make up a good part of its time, whatever frets, marks, words or blanks stand among them; a
    // string's name alone draws time as well. Only such lines stand in a block.
    bool drawsTime = false;
    // Judged alone: the line draws a string's time with dashes or bar lines, frets and technique marks.
    bool drawsStringTime = false;
    // Judged alone: words, dates or times drawn between dashes, no string's time.
    bool text = false;
    // Letters or marks besides its dashes but no note, fretted or muted: a palm-mute, let-ring or vibrato
    // line ("|PM-----|", "|-~~~~~|"), a volta's number ("|1.------|"), or, without a name, holds of no note
    // ("|=======|"). Repeat dots are no such marks ("||*-----*||").
    bool marksOnly = false;
    // The one sign the time is drawn with besides bar lines and blanks, "-" or "=", when it holds no other
    // ("|-------|", "|=======|", "---------"); else 0.
    char soleSign = 0;
    // Text judged alone, yet drawn like a string's time, with fewer blanks than other signs: frets beside its
    // dashes with a technique or a remark written out among them ("|-5-hold|---0---|", "|--5--slide--7--|"),
    // or, without a name, blanks typed for a rest ("|--5--    --7--|"). Never a number set apart.
    bool writtenOut = false;
    // Its time holds as many blanks as signs besides its bar lines or more: stems or a count drawn with bar
    // lines ("  |  |  |-3-|  |"), or a string that leaves the columns between its frets blank.
    bool mostlyBlank = false;
    // Its digits count beats in order between "&" or "+" ("|-1-&-2-&-3-&-4-&-|", "|-1-+-2-+-|"): no frets.
    bool countsBeats = false;
    // The line opens with a box's edge, and words or blanks stand before the string's name
    // ("| Arranged by    D|-0---- |").
    bool boxed = false;
    // Nothing but blanks.
    bool blank = true;
    size_t body = 0;           // where the string's time begins
    size_t end = 0;            // where the time ends: a remark or the line's trailing blanks begin here
    std::vector<size_t> bars;  // the time's bar-line columns, counted from the body
    // The columns of its colons, counted from the body: a colon may stand for a bar line ("D:.---:|").
    std::vector<size_t> colons;

    static TwTabLine Measure(const std::string& line);

    // A string's name closed by a bar line begins at the position ("e|", "Eb|").
    static bool NamesStringAt(const std::string& line, size_t at);
    bool HasFret(const std::string& line) const;
    // A measure of the time, between bar lines or without them, draws notes: a fret among dashes and no word.
    bool HasMeasureOfNotes(const std::string& line) const;
    // Both lines are strings of one block: named alike or unnamed alike, their time beginning in the same
    // column give or take a name's width (or the whole line pushed aside), strings named by number counting
    // down, and their bar lines where each other's are or their ends close together.
    static bool StandOver(const TwTabLine& above, const TwTabLine& below);
    // A hasty hand pushed the whole line aside: its time is as long as the other line's, and two of its bar
    // lines stand where theirs do.
    static bool IsShifted(const TwTabLine& other, const TwTabLine& line);
    // The string's time as the block reads it: the remark cut off, and the letters of words drawn as dashes
    // so that they keep their columns and sound nothing.
    std::string Time(const std::string& line) const;
};
