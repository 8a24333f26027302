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

    // standardTuning: the strings' tuning before any tuning line or string name changes it, the first string
    // first.
    TwTabBuffer(int stringCount, std::vector<int32_t> standardTuning);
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
    // Per string, the note its line names, or -1 (for every string missing here).
    std::vector<int> stringNames;
    // The strings' tuning before any tuning line or string name changed it; a named note tunes a string to
    // the octave nearest this.
    const std::vector<int32_t> standardTuning;
    int stringCount;

private:
    // The character of a string's line, '-' beyond its end.
    char At(int string, size_t column) const;
    size_t Width() const;
    uint32_t ParseFourCharColumns(TwSection& section);
    uint32_t ParsePlain(TwSection& section);
    // Tunes the strings whose lines name a note ("D|", "Eb|") to that note, nearest the string's standard
    // pitch.
    void ReadStringNames(TwSection& section);
    // The string's sign at the column is a mark between two notes that takes no time in plain tablature.
    bool TakesNoTime(int string, size_t column) const;
    // The letter at the column bends the note before it: "b" ("7b9"), or "B" between two frets ("7B9").
    bool IsBendLetter(int string, size_t column) const;
    // Puts a note on a string of the frame, and lets the string's previous note last until it.
    void AddNote(TwFrame& frame, int string, int fret);
    // The fret written from the column on ("7", "12"; the first 6 of "66"), or -1 without a digit there; end
    // is the column after its digits.
    int FretAt(int string, size_t column, size_t& end) const;
    // The column after a closing bracket at the column, or the column itself.
    size_t PastBracket(int string, size_t column) const;
    // The fret of the string's held bend written again before its release ("7b9--9r7", "(9)r7"): it sounds
    // nothing. End is the column after its digits.
    bool IsHeldBendFret(int string, int fret, size_t end) const;
    // A fret after "r" that lets the string's held bend back down to it.
    bool IsRelease(int string, size_t column, int fret) const;
    // Puts the note read at the column on the frame: a release of the string's bend, or a note struck or
    // bent ("7b9"); consumed moves past the bend's target fret.
    void AddPlainNote(TwFrame& frame, int string, size_t column, int fret, size_t& consumed);
    // Bends and releases wait for the next event to learn how long they take.
    void EndTechniqueTimes(uint32_t tick);

    // No fretboard reaches further: digits run together that would make a higher fret are frets of their own
    // ("66", "555555" on a bass; "777" for a tremolo).
    static constexpr int kHighestFret = 24;
    static constexpr int32_t kFingers = 4;
    static constexpr int32_t kWidestStretch = 4;  // frets between the lowest and highest note of one place
    static constexpr int32_t kNoFret = 1 << 30;
    // A bend's amount counts quarter tones; the pitch wheel reaches a dozen semitones.
    static constexpr int32_t kBendUnitsPerSemitone = 2;
    static constexpr int kWidestBend = 12;
    struct PlainNote {
        TwFrame* frame;
        int string;
        int32_t fret;
    };
    // The notes of plain blocks in the order they were read.
    std::vector<PlainNote> plainNotes_;

    // Per string, the frame holding its latest note, or none.
    std::vector<TwFrame*> lastNotes_;
    // Per string, a bend of plain tablature: the note struck and the note it is bent to while it is held.
    struct PlainBend {
        TwFrame* frame = nullptr;  // the event of the string's latest bend or release; it keeps its technique
        int32_t struck = 0;
        int32_t bent = 0;  // 0 once released or when another note follows
    };
    std::vector<PlainBend> bends_;
    // Bends and releases whose time runs to the next event.
    struct OpenTime {
        TwFrame* frame;
        int string;
    };
    std::vector<OpenTime> openTimes_;
    int32_t barNumber_ = 1;
    bool barHasTime_ = false;
};
