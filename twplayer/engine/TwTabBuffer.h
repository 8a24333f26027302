#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TwFrame;
class TwSection;
class TwSong;

// The lines of one tablature block, one per string (the first string first), and where the next block
// begins. Parsing turns the block's columns into events of the song's last section.
//
// Two forms: four-character columns (a prefix or tens digit, the fret digit, a finger letter and a technique
// letter per column group), and plain tablature, where every character column is one step of time, a fret
// may have two digits and bar lines ("|") and slide or hammer marks ("/", "h") take no time.
class TwTabBuffer {
public:
    // Every column group, and every plain column that takes time, lasts a sixteenth note.
    static constexpr uint32_t kColumnTicks = 2;
    static constexpr uint32_t kTicksPerBeat = 8;
    // Imported notes are struck at this velocity.
    static constexpr uint8_t kVelocity = 100;

    explicit TwTabBuffer(int stringCount);
    virtual ~TwTabBuffer();
    TwTabBuffer(const TwTabBuffer&) = delete;
    TwTabBuffer& operator=(const TwTabBuffer&) = delete;

    // One empty line per string.
    void AllocLines();

    // Parses the block into the song's last section and moves the position past it; gives how far it moved.
    uint32_t ParseBlock(TwSong& song, bool fourCharColumns);

    // Ends every string's last note where the song ends, at the position.
    void EndNotes();

    // Gives the notes of plain tablature, which names no fingers, the fingers of a hand that stays in one
    // place while it can: one finger a fret from the lowest fretted note there.
    void FingerPlainNotes();

    uint32_t position = 0;
    std::vector<std::string> lines;
    int stringCount;

private:
    // The character of a string's line, '-' beyond its end.
    char At(int string, size_t column) const;
    size_t Width() const;
    uint32_t ParseFourCharColumns(TwSection& section);
    uint32_t ParsePlain(TwSection& section);
    // Tunes the strings whose lines begin with a note name ("D|", "Eb|") to that note, nearest the string's
    // standard pitch.
    void ReadStringNames(TwSection& section);
    // The semitone (0 for C) of the note name opening a string line, or -1.
    static int StringNameSemitone(const std::string& line);
    // Marks between two notes of a string that take no time in plain tablature.
    static bool TakesNoTime(char c);
    // Puts a note on a string of the frame, and lets the string's previous note last until it.
    void AddNote(TwFrame& frame, int string, int fret);

    static constexpr int32_t kFingers = 4;
    static constexpr int32_t kWidestStretch = 4;  // frets between the lowest and highest note of one place
    static constexpr int32_t kNoFret = 1 << 30;
    struct PlainNote {
        TwFrame* frame;
        int string;
        int32_t fret;
    };
    // The notes of plain blocks in the order they were read.
    std::vector<PlainNote> plainNotes_;

    // Per string, the frame holding its latest note, or none.
    std::vector<TwFrame*> lastNotes_;
    int32_t barNumber_ = 1;
    bool barHasTime_ = false;
    // The section's tuning before any string names changed it.
    std::vector<int32_t> standardTuning_;
};
