#pragma once

#include <QString>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TwTabBuffer.h"
#include "TwTabLine.h"
#include "TwTabRuns.h"

class TwSong;

// Reads a plain-text tablature file into a song of one section: a "Tuning=" line sets the strings' tuning,
// a "q" or "q=tempo" line the tempo, and every block of string lines becomes events. Plain blocks are read
// as people post them: string names in any common form ("e|", "E |", "e:", "|E|", "E4|", "1|", "1)") or none,
// indented or not; a block without names takes the strings and tuning of the named block before it when it
// has as many lines, and otherwise a guitar's in standard tuning (six lines) or a bass's (four). A tab is a
// bass's when something says so and nothing says it is a guitar's: four or five strings named a fourth apart
// (G D A E, B below them, the lowest perhaps a tone down) against six names or names with another step (e B G
// D, DADGAD's D A G D), or, for unnamed strings, a group of stacked blocks of as many strings as whole blocks
// of one of the two and not the other. In a guitar tab, four lines are the strings their names say; in a
// bass's, a few named strings are the bass's strings their names say.
//
// Reading goes in steps, each worked out once (see Read):
// 1. ReadLines: the file's lines.
// 2. TwTabLine::Measure: each line alone: its string's name, its time and bar lines, what it holds.
// 3. TwTabRuns: the lines that draw time and stand over each other make runs.
// 4. FindSteps: the file's tempo and tuning lines and its blocks, in their order:
//    a. FindParts: the tempo and tuning lines, the blocks of four-character columns and the runs of plain
//       lines, each run's lines ranked by how like a string each is;
//    b. IsBassTab: whether the tab is a bass's, from its runs' strings before any line is set aside;
//    c. PartRun: each run's least string-like lines set aside down to whole blocks, and the run parted into
//       blocks; a block carries its lines, how they stand on the song's strings and the pieces drawn side
//       by side.
// 5. ReadSteps: every step into the song; a block is read column by column.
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

    // A block of four-character columns starts at a line whose first character is a note letter (either
    // case) or "|", followed by "#", "-", "b", "|" or a digit, and that holds at least two dashes or bar
    // lines; a plain block so begun is read as it is written.
    static bool IsBlockStart(const std::string& line);

    // True when the file's name ends in ".tab", in any letter case.
    static bool IsTablaturePath(const std::string& path);

private:
    // How the lines of a plain block stand on the song's strings.
    struct BlockLines {
        size_t read = 0;        // how many are read: one a string, the first ones
        bool fragment = false;  // too few read for a block: one string's riff, say
        bool named = false;     // one of those read names its string

        // A named block whose lines a bare block after it may continue: the last such block found decides
        // how bare runs after it part (how many lines it had), the last read where they sound (where it was
        // placed and how it was tuned, lastNamed_).
        bool NamedWhole() const { return named && !fragment; }
    };
    // What placing a block on the song's strings asks of a line's name.
    struct StringName {
        bool named = false;  // the line names its string
        int semitone = -1;   // the note named (0 for C), -1 for a string's number or none
        char name = 0;       // the name's letter in capitals or the string's number
    };
    // A plain block standing alone, or one of the blocks drawn side by side in a row, as it is read: its
    // strings' times, one a string from the first, and their names.
    struct PlainBlock {
        std::vector<std::string> times;  // each from its first column, as the buffer reads it
        std::vector<StringName> names;
        BlockLines shape;
        // Unnamed, it has as many lines as the named block before it, whose strings and tuning it takes.
        bool continuesNamed = false;
    };
    // What the file holds, found before anything is read: tempo and tuning lines and blocks, in its order.
    struct Step {
        enum class Kind { Tempo, Tuning, FourCharColumns, Plain };
        Kind kind = Kind::Plain;
        std::optional<uint32_t> tempo;     // Tempo: the tempo named, if one is
        std::vector<int32_t> tuning;       // Tuning: per string from the first, the note named or -1
        std::vector<std::string> columns;  // FourCharColumns: the strings' lines up to their remarks
        BlockLines shape;                  // Plain: how the block's lines stand on the song's strings
        std::vector<PlainBlock> blocks;    // Plain: the block, or the blocks side by side that sound
        bool cutShort = false;             // the file ends inside the block
        int leftOut = 0;                   // blocks holding notes left out because the file ends in them
    };
    // A part of the file, found in its order: a tempo, tuning or four-character block's step, or a run of
    // plain lines, each ranked, which parts into blocks once the tab is known to be a bass's or not.
    struct Part {
        Step step;                                 // unless run is set
        const std::vector<size_t>* run = nullptr;  // the run of plain lines
        std::vector<TwTabRuns::Rank> ranks;        // for a run of a block's lines or more, each line's
    };

    // The file's lines, as read: every line end ends one, the byte-order mark of UTF-8 and word processors'
    // dashes as plain dashes, and a long stretch of blank lines kept as few as any block can span. False when
    // the file is longer than kMaxFileBytes; nothing of it is kept then.
    bool ReadLines(std::FILE* file, std::vector<std::string>& lines);
    // Finds the tempo and tuning lines and the blocks of the file's lines, in their order; decides bass_.
    std::vector<Step> FindSteps(const std::vector<std::string>& lines, const std::vector<TwTabLine>& measures,
                                const TwTabRuns& runs);
    // The file's tempo and tuning lines, its blocks of four-character columns and its runs of plain lines, in
    // their order.
    std::vector<Part> FindParts(const std::vector<std::string>& lines, const std::vector<TwTabLine>& measures,
                                const TwTabRuns& runs) const;
    // The step of the block of four-character columns that begins at the line; moves at past it.
    Step FourCharStep(const std::vector<std::string>& lines, const std::vector<TwTabLine>& measures,
                      size_t& at) const;
    // Whether the tab is a bass's: something says so and nothing says it is a guitar's. A run of named
    // strings says so by the names of its blocks, a name out of the strings' sequence left out; a run of
    // unnamed ones by how many strings each group of its stacked blocks holds between the lines that are no
    // strings in their shape; a box of words says nothing.
    bool IsBassTab(const std::vector<std::string>& lines, const std::vector<TwTabLine>& measures,
                   const std::vector<Part>& parts) const;
    // What the names of a block's strings, lines [first, end), say: a bass's when four or five step down by
    // fourths, a guitar's when there are six or one step is another, else neither.
    enum class Instrument { Neither, Bass, Guitar };
    Instrument NamedFor(const std::vector<TwTabLine>& measures, const std::vector<size_t>& lines,
                        size_t first, size_t end) const;
    // Sets aside the run's least string-like lines down to whole blocks and adds the steps of the blocks it
    // parts into; a run of one to three lines is a block of its lines that draw no words. namedLines is how
    // many lines the named block before it had (0 for none); a named block of the run sets it.
    void PartRun(const std::vector<std::string>& lines, const std::vector<TwTabLine>& measures,
                 const Part& run, size_t& namedLines, std::vector<Step>& steps) const;
    // How many lines make a block whole once it begins with the line, in a run of count lines kept after a
    // named block of namedLines lines.
    size_t FullBlock(const TwTabLine& head, size_t count, size_t namedLines) const;
    // Where the block that begins at the run's line first ends: once it holds a line for every string, or
    // where its first lines' names begin again, or where a block named for strings of a guitar follows.
    size_t BlockEnd(const std::vector<TwTabLine>& measures, const std::vector<size_t>& run, size_t first,
                    size_t full) const;
    // The step of a plain block: the block, or its pieces drawn side by side, that sound. namedLines is how
    // many lines the named block before it had (0 for none); endsFile, whether the file ends with it.
    Step PlainStep(const std::vector<std::string>& lines, const std::vector<TwTabLine>& measures,
                   const std::vector<size_t>& block, size_t namedLines, bool endsFile) const;
    // Adds the block of the texts to the step when it sounds; a fragment the file ends in cuts the step
    // short.
    void AddPlainBlock(Step& step, const std::vector<std::string>& texts,
                       const std::vector<TwTabLine>& measures, const BlockLines& shape, size_t namedLines,
                       bool endsFile) const;
    // The strings' times of the block's lines read, each from the column where the buffer reads it.
    static std::vector<std::string> StringTimes(const std::vector<std::string>& texts,
                                                const std::vector<TwTabLine>& measures, size_t read);
    // How the block's lines, as measured, stand on the song's strings.
    BlockLines LinesOf(const std::vector<TwTabLine>& measures) const;

    // Reads what was found into the song; false when the file ended inside a block.
    bool ReadSteps(TwSong& song, const std::vector<Step>& steps);
    // Reads one block of plain tablature.
    void ReadPlainBlock(TwSong& song, const PlainBlock& block);
    // The first string of the song the block's first line sounds on; sets the strings' tuning for a bare
    // block.
    size_t Place(TwSection& section, const PlainBlock& block) const;
    // Puts the block's strings' times and names into the buffer from the string at shift on.
    void FillBuffer(const PlainBlock& block, size_t shift) const;
    // Where a block of fewer named lines than strings lies on strings tuned so: the first string from the
    // given one on whose notes and those below it match the block's names, or none.
    std::optional<size_t> PlaceByNames(const std::vector<int32_t>& tuning,
                                       const std::vector<StringName>& block, size_t from = 0) const;
    static StringName NameOf(const TwTabLine& line);

    // The notes a tuning line names, per string from the first; -1 where it names none.
    std::vector<int32_t> TuningNotes(const std::string& line) const;
    // A line of the form "q" or "q=tempo".
    static bool IsTempoLine(const std::string& line);
    // The tempo a tempo line names, or none.
    static std::optional<uint32_t> TempoOf(const std::string& line);
    // The line with the en and em dashes of a word processor as plain dashes.
    static std::string WithPlainDashes(std::string line);

    // Where the last named block read lies (see BlockLines::NamedWhole), and its strings' tuning: a bare
    // block that continues it takes both.
    struct NamedPlace {
        size_t shift = 0;
        std::vector<int32_t> tuning;
    };

    std::unique_ptr<TwTabBuffer> buffer_;
    int skippedBlocks_ = 0;
    bool tooLong_ = false;
    // Every run of strings holds whole blocks of a bass's strings, and none whole blocks of the song's.
    bool bass_ = false;
    std::optional<NamedPlace> lastNamed_;
};

// The sentence telling the user how many blocks of tablature were left out; empty for none.
QString SkippedTabBlocksMessage(int count);
