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

class TwSong;
class TwTabRuns;

// Reads a plain-text tablature file into a song of one section: a "Tuning=" line sets the strings' tuning,
// a "q" or "q=tempo" line the tempo, and every block of string lines becomes events. Plain blocks are read
// as people post them: string names in any common form ("e|", "E |", "e:", "|E|", "E4|", "1|", "1)") or none,
// indented or not; a block without names takes the strings and tuning of the named block before it when it
// has as many lines, and otherwise a guitar's in standard tuning (six lines) or a bass's (four). Four lines
// are a bass only when every block of the file has four; in a guitar tab their names say which strings they
// are. Blocks are found in three steps: each line is measured alone (TwTabLine), the lines that draw time and
// stand over each other make runs (TwTabRuns), and the reader finds the blocks of each run. Once the blocks
// are found and sized, each is read column by column. A run as long as a block is one whatever its lines
// hold; one or two lines alone that hold words, dates or times drawn between dashes are text.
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
    // A plain block read without string names takes the strings and tuning of the named block before it when
    // it has as many lines.
    struct NamedShape {
        size_t lines = 0;
        size_t shift = 0;
        std::vector<int32_t> tuning;
    };
    // What the file holds, found before anything is read: tempo and tuning lines and blocks, in its order.
    struct Step {
        enum class Kind { Tempo, Tuning, FourCharColumns, Plain };
        Kind kind = Kind::Plain;
        size_t line = 0;            // the tempo's or tuning's line, or the four-character block's first line
        std::vector<size_t> block;  // the plain block's lines
        bool atEnd = false;         // the file ends inside the block, or with the plain block
    };
    // How a block's lines stand on the song's strings: how many are read (one a string at most), whether they
    // are too few for a block, and whether one of those read names its string.
    struct BlockLines {
        size_t used = 0;
        bool few = false;
        bool named = false;
    };
    // What finding the blocks carries from one run to the next.
    struct Finding {
        size_t namedLines = 0;  // how many lines the last named block had
        // Every run holds whole blocks of a bass's strings, and not every run whole blocks of the song's.
        bool bass = false;
    };

    // The file's lines, as read: every line end ends one, the byte-order mark of UTF-8 and word processors'
    // dashes as plain dashes, and a long stretch of blank lines kept as few as any block can span. False when
    // the file is longer than kMaxFileBytes; nothing of it is kept then.
    bool ReadLines(std::FILE* file, std::vector<std::string>& lines);
    // Finds the tempo and tuning lines and the blocks of the file's lines, in their order.
    std::vector<Step> FindSteps(const std::vector<std::string>& lines, const std::vector<TwTabLine>& measures,
                                const TwTabRuns& runs) const;
    // Finds the blocks of a run of lines, one under the other.
    void FindRunBlocks(const std::vector<std::string>& lines, const std::vector<TwTabLine>& measures,
                       const std::vector<size_t>& run, Finding& finding, std::vector<Step>& steps) const;
    // How many lines make a block whole once it begins with the line, after a named block of namedLines
    // lines.
    size_t FullBlock(const TwTabLine& head, size_t namedLines) const;
    // Where the block that begins at the run's line first ends: once it holds a line for every string, or
    // where its first lines' names begin again, or where a block named for strings of a guitar follows.
    size_t BlockEnd(const std::vector<TwTabLine>& measures, const std::vector<size_t>& run, size_t first,
                    size_t full) const;
    BlockLines LinesOf(const std::vector<TwTabLine>& measures, const std::vector<size_t>& block) const;
    // The widest block that is no fragment: four lines are a bass only when no block has more.
    size_t WidestBlock(const std::vector<TwTabLine>& measures, const std::vector<Step>& steps) const;
    // Reads what was found into the song; false when the file ended inside a block.
    bool ReadSteps(TwSong& song, const std::vector<std::string>& lines,
                   const std::vector<TwTabLine>& measures, const std::vector<Step>& steps);
    // Reads a block of plain tablature, its lines given by their indices, and the blocks drawn beside it.
    void ReadBlock(TwSong& song, const std::vector<std::string>& lines,
                   const std::vector<TwTabLine>& measures, const std::vector<size_t>& block, bool atEnd,
                   bool& complete);
    // Reads one block of plain tablature that stands alone.
    void ReadPlainBlock(TwSong& song, const std::vector<std::string>& lines,
                        const std::vector<TwTabLine>& measures, const std::vector<size_t>& block, bool atEnd,
                        bool& complete);
    // A block of too few lines for one: whether it sounds. One the file ends in is left out, and counted when
    // it holds notes.
    bool ShortBlockSounds(const std::vector<std::string>& lines, const std::vector<TwTabLine>& measures,
                          const std::vector<size_t>& block, bool atEnd, bool& complete);
    // Puts the block's string lines and names into the buffer from the string at shift on.
    void FillBuffer(const std::vector<std::string>& lines, const std::vector<TwTabLine>& measures,
                    const std::vector<size_t>& block, size_t used, size_t shift) const;
    // The first string of the song the block's first line sounds on, and the block's strings' tuning.
    size_t Place(TwSection& section, const std::vector<TwTabLine>& measures, const std::vector<size_t>& block,
                 const BlockLines& shape);
    // Reads a block of four-character columns beginning at the line.
    void ReadFourCharColumns(TwSong& song, const std::vector<std::string>& lines,
                             const std::vector<TwTabLine>& measures, size_t first, bool cutShort);
    // Where a block of fewer named lines than strings lies in a guitar tab tuned so: the first string whose
    // notes and those below it match the block's names, or none.
    std::optional<size_t> PlaceByNames(const std::vector<int32_t>& tuning,
                                       const std::vector<TwTabLine>& block) const;
    // The notes a tuning line names, per string from the first; -1 where it names none.
    std::vector<int32_t> TuningNotes(const std::string& line) const;
    // A line of the form "q" or "q=tempo".
    static bool IsTempoLine(const std::string& line);
    // The tempo a tempo line names, or none.
    static std::optional<uint32_t> TempoOf(const std::string& line);
    // The line with the en and em dashes of a word processor as plain dashes.
    static std::string WithPlainDashes(std::string line);

    std::unique_ptr<TwTabBuffer> buffer_;
    int skippedBlocks_ = 0;
    bool tooLong_ = false;
    size_t widestBlock_ = 0;
    std::optional<NamedShape> named_;
    std::vector<int32_t> standardTuning_;
};

// The sentence telling the user how many blocks of tablature were left out; empty for none.
QString SkippedTabBlocksMessage(int count);
