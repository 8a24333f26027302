#pragma once

#include <QString>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TwTabBuffer.h"

class TwSong;

// Reads a plain-text tablature file into a song of one section: a "Tuning=" line sets the strings' tuning,
// a "q" or "q=tempo" line the tempo, and every block of string lines becomes events. Plain blocks are read
// as people post them: string names in any common form ("e|", "E |", "e:", "|E|", "1|") or none, indented
// or not; a block without names takes the strings and tuning of the named block before it when it has as
// many lines, and otherwise a guitar's in standard tuning (six lines) or a bass's (four). Four lines are a
// bass only when every block of the file has four; in a guitar tab their names say which strings they are.
// Lines of words, dates or times drawn between dashes are text and begin no block; once a block has begun,
// the lines shaped like its first are its strings whatever words, blanks or remarks they hold.
class TwTabReader {
public:
    // Longer lines are cut here; the rest of such a line is dropped.
    static constexpr size_t kMaxLineLength = 4096;
    // A file longer than this is refused unread. The largest tabs people post are about 150 KB; the limit is
    // a judgement with room to spare, not a fact of the format. It bounds what a stray huge file costs: the
    // reader holds the file's lines while it reads.
    static constexpr long kMaxFileBytes = 1024 * 1024;

    TwTabReader();
    virtual ~TwTabReader();
    TwTabReader(const TwTabReader&) = delete;
    TwTabReader& operator=(const TwTabReader&) = delete;

    // Empties the song and reads the file to its end: true, or false when the file ended inside a block
    // (the events read up to there stay in the song) or was longer than kMaxFileBytes (nothing is read then).
    // Blocks that cannot be read are left out and counted.
    bool Read(TwSong& song, std::FILE* file);

    // Opens the file and reads it: 0; the system's error when it cannot be opened; 223 when it is longer than
    // any tablature; 11 when it ended inside a block before any note was read.
    long ReadFile(TwSong& song, const std::string& path);

    // How many blocks holding notes the last read left out because they could not be read.
    int SkippedBlocks() const { return skippedBlocks_; }

    // A block starts at a line whose first character is a note letter (either case) or "|", followed by
    // "#", "-", "b", "|" or a digit, and that holds at least two dashes or bar lines. Plain blocks also start
    // at the other forms of string lines.
    static bool IsBlockStart(const std::string& line);

    // True for a line that can go on a block: it has dashes or bar lines, or is a string's name alone.
    static bool IsStringLine(const std::string& line);

    // True when the file's name ends in ".tab", in any letter case.
    static bool IsTablaturePath(const std::string& path);

private:
    // Fewer string lines than a bass has make no block.
    static constexpr size_t kFewestStrings = 4;

    // How a line of plain tablature begins: with a string's name ("e|", "E |", "e:", "|E|", "1|"), with its
    // time alone ("|---", "----"), or not as a string line at all.
    struct StringLine {
        enum class Kind { None, Named, Bare } kind = Kind::None;
        int semitone = -1;    // the named note (0 for C), -1 for a string number or a bare line
        char name = 0;        // the name's letter in capitals or the string's number
        size_t body = 0;      // where the string's time begins
        bool starts = false;  // the line draws enough time to begin a block
        bool text = false;    // words, dates or times between its dashes: no string line at all
    };
    // A plain block read without string names takes the strings and tuning of the named block before it when
    // it has as many lines.
    struct NamedShape {
        size_t lines = 0;
        size_t shift = 0;
        std::vector<int32_t> tuning;
    };

    // Reads one line; bytes counts what it took from the file, line ends included.
    static bool ReadLine(std::FILE* file, std::string& line, long& bytes);
    static StringLine SplitStringLine(const std::string& line);
    // True when the text from its start up to a wide gap is drawn with dashes, bar lines, frets and technique
    // marks rather than words.
    static bool DrawsTime(const std::string& text, size_t from, bool needDashes);
    // True when the text from its start holds a word, blanks next to its dashes that set apart a number
    // ("-- 1 --", "2:30 ---- 3:45"; without a string name, any such blanks), or more other signs than a
    // string line carries.
    static bool IsText(const std::string& text, size_t from, bool named);
    // True when the text from its start holds a word of three letters or more that is no run of technique
    // marks.
    static bool HasWord(const std::string& text, size_t from);
    static bool HasFret(const std::string& line, size_t from);
    // A line above a block's named strings that is none of them: a timing bracket ("|-3-|"), or chords or
    // words drawn with dashes.
    static bool IsDrawnAbove(const std::string& line);
    static bool IsBlankLine(const std::string& line);
    // True for a line that can go on a block once one has begun.
    static bool IsMember(const std::string& line);
    // True for a line that goes on the block under the line above it although, judged alone, it is text: it
    // is shaped like the block's first line (named where that is named, by a name that can follow the line
    // above, or bare where it is bare, its time beginning in the same column) and draws bar lines where the
    // first line does (a bare line in the first line's columns).
    static bool FitsBlock(const std::string& first, const std::string& above, const std::string& line);
    // True for a line that is text alone but begins a block all the same: without the remark that ends it
    // ("e|--0--2--- x4"), or with the blanks between its bar lines read as dashes ("e|-- 0 --- 3 --|"), it
    // draws a string's time, and the lines under it that a block needs at least are shaped like it.
    static bool BeginsBlockInContext(const std::vector<std::string>& lines, size_t first);
    // A string line of a block that is text alone, as its time sounds: the remarks after its time are cut
    // and the letters of its words become dashes, so that they take their columns and sound nothing.
    static std::string StringTime(const std::string& line);
    // True when the block beginning at the line has a blank line after each of its first string lines.
    static bool IsDoubleSpaced(const std::vector<std::string>& lines, size_t first);
    // How many lines make a block whole once it begins with the line.
    size_t FullBlock(const StringLine& head, size_t strings) const;
    // Reads the plain block whose first line is lines[first]; gives the line after it.
    size_t ReadPlainBlock(TwSong& song, const std::vector<std::string>& lines, size_t first, bool& complete);
    // Where a block of fewer named lines than strings lies in a guitar tab: the first string whose names and
    // those below it match the block's names, or none.
    std::optional<size_t> PlaceByNames(const TwSection& section, const std::vector<StringLine>& block) const;
    // Reads the lines' blocks into the song; false when the file ended inside a block.
    bool ReadBlocks(TwSong& song, const std::vector<std::string>& lines);
    // Tunes the strings from the names, the last string first; gives how many names were notes.
    static int ReadTuning(const std::string& names, TwSong& song);
    // The string line without the remark that follows its closing bar line.
    static std::string WithoutRemark(std::string line);
    // A line of the form "q" or "q=tempo".
    static bool IsTempoLine(const std::string& line);
    // The line with the en and em dashes of a word processor as plain dashes.
    static std::string WithPlainDashes(std::string line);

    std::unique_ptr<TwTabBuffer> buffer_;
    int skippedBlocks_ = 0;
    bool tooLong_ = false;
    // A first pass over the lines only measures the blocks: a file whose blocks all have four lines is a
    // bass's, one with a wider block a guitar's.
    bool measuring_ = false;
    size_t widestBlock_ = 0;
    std::optional<NamedShape> named_;
    std::vector<int32_t> standardTuning_;
};

// The sentence telling the user how many blocks of tablature were left out; empty for none.
QString SkippedTabBlocksMessage(int count);
