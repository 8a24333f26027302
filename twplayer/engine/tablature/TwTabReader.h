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
// as people post them: string names in any common form ("e|", "E |", "e:", "|E|", "1|") or none, indented
// or not; a block without names takes the strings and tuning of the named block before it when it has as
// many lines, and otherwise a guitar's in standard tuning (six lines) or a bass's (four). Four lines are a
// bass only when every block of the file has four; in a guitar tab their names say which strings they are.
// Blocks are found in three steps: each line is measured alone (TwTabLine), the lines that draw time and
// stand over each other make runs (TwTabRuns), and the reader reads each run's blocks column by column. A
// run as long as a block is one whatever its lines hold; one or two lines alone that hold words, dates or
// times drawn between dashes are text.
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

    // Reads one line; bytes counts what it took from the file, line ends included.
    static bool ReadLine(std::FILE* file, std::string& line, long& bytes);
    // How many lines make a block whole once it begins with the line.
    size_t FullBlock(const TwTabLine& head, size_t strings) const;
    // Reads the blocks of a run of lines; gives the line after the run.
    size_t ReadRun(TwSong& song, const std::vector<std::string>& lines, const std::vector<size_t>& run,
                   bool& complete);
    // Where the block's lines hold a second block drawn beside the first, or none.
    static std::optional<size_t> SideBySide(const std::vector<std::string>& lines,
                                            const std::vector<TwTabLine>& measures,
                                            const std::vector<size_t>& block);
    // Reads one block of plain tablature, its lines given by their indices; atEnd when the file ends with it.
    void ReadBlock(TwSong& song, const std::vector<std::string>& lines,
                   const std::vector<TwTabLine>& measures, const std::vector<size_t>& block, bool atEnd,
                   bool& complete);
    // Reads the block of four-character columns beginning at the line, if one does; gives the line after it.
    size_t ReadFourCharColumns(TwSong& song, const std::vector<std::string>& lines, size_t first,
                               bool& complete);
    // Where a block of fewer named lines than strings lies in a guitar tab: the first string whose names and
    // those below it match the block's names, or none.
    std::optional<size_t> PlaceByNames(const TwSection& section, const std::vector<TwTabLine>& block) const;
    // Reads the lines' blocks into the song; false when the file ended inside a block.
    bool ReadBlocks(TwSong& song, const std::vector<std::string>& lines, const TwTabRuns& runs);
    // Tunes the strings from the names, the last string first; gives how many names were notes.
    static int ReadTuning(const std::string& names, TwSong& song);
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
    // The file's lines as measured before its blocks are found.
    std::vector<TwTabLine> measures_;
};

// The sentence telling the user how many blocks of tablature were left out; empty for none.
QString SkippedTabBlocksMessage(int count);
