#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "TwTabBuffer.h"

class TwSong;

// Reads a plain-text tablature file into a song of one section: a "Tuning=" line sets the strings' tuning,
// a line starting with "q" sets the tempo, and every block of string lines becomes events.
class TwTabReader {
public:
    // Longer lines are cut here; the rest of such a line is dropped.
    static constexpr size_t kMaxLineLength = 4096;

    TwTabReader();
    virtual ~TwTabReader();
    TwTabReader(const TwTabReader&) = delete;
    TwTabReader& operator=(const TwTabReader&) = delete;

    // Empties the song and reads the file to its end: true, or false when the file ended inside a block
    // (the events read up to there stay in the song).
    bool Read(TwSong& song, std::FILE* file);

    // Opens the file and reads it: 0; the system's error when it cannot be opened; 11 when it ended inside a
    // block.
    long ReadFile(TwSong& song, const std::string& path);

    // A block starts at a line whose first character is a note letter (either case) or "|", followed by
    // "#", "-", "b", "|" or a digit, and that holds at least two dashes or bar lines.
    static bool IsBlockStart(const std::string& line);

    // True for a line that can go on a block: it has dashes or bar lines, or is a string's name alone.
    static bool IsStringLine(const std::string& line);

    // True when the file's name ends in ".tab", in any letter case.
    static bool IsTablaturePath(const std::string& path);

private:
    // A block as short as a bass's strings still counts when the file ends after it.
    static constexpr size_t kFewestStrings = 4;

    static bool ReadLine(std::FILE* file, std::string& line);
    bool ReadPlainBlock(TwSong& song, std::FILE* file, const std::string& first,
                        std::optional<std::string>& pending);
    // Tunes the strings from the names, the last string first; gives how many names were notes.
    static int ReadTuning(const std::string& names, TwSong& song);
    // The string line without the remark that follows its closing bar line.
    static std::string WithoutRemark(std::string line);
    // A line of the form "q" or "q=tempo".
    static bool IsTempoLine(const std::string& line);

    std::unique_ptr<TwTabBuffer> buffer_;
};
