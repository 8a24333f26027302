/*
 * Turns note-name text into semitones and MIDI notes through a table of 24 texts, in which two
 * neighbouring entries share each semitone.
 */
#include "TwNoteNames.h"

#include <algorithm>
#include <cstdlib>

namespace {

const char* const kNoteNames[24] = {"C",  "C",  "C#", "Db", "D",  "D",  "D#", "Eb", "E",  "E",  "F", "F",
                                    "F#", "Gb", "G",  "G",  "G#", "Ab", "A",  "A",  "A#", "Bb", "B", "B"};

// The order in which the table is searched: each letter's sharp and flat texts before its bare letter.
const int kSearchOrder[] = {2, 0, 3, 6, 4, 7, 8, 12, 10, 13, 16, 14, 17, 20, 18, 21, 22};

int Semitone(const std::string& name) {
    return std::max(NoteIndex(name), 0) / 2;
}

}  // namespace

// The search order decides, not the place in the text: "AC" gives 0 for C, though A stands first.
int NoteIndex(const std::string& text) {
    for (int index : kSearchOrder) {
        if (text.find(kNoteNames[index]) != std::string::npos) {
            return index;
        }
    }
    return -1;
}

int NoteDistance(const std::string& first, const std::string& second) {
    return std::abs(Semitone(first) - Semitone(second));
}

bool HasAccidental(const std::string& name) {
    return name.find_first_of("#b") != std::string::npos;
}

std::string RemoveChar(const std::string& text, char character) {
    std::string result = text;
    result.erase(std::remove(result.begin(), result.end(), character), result.end());
    return result;
}

int NoteNumber(const std::string& name) {
    const int index = NoteIndex(name);
    if (index < 0) {
        return -1;
    }
    const std::string text = kNoteNames[index];
    // The digit has to follow the matched text directly: "E#2" matches "E", meets "#" and gives
    // -1.
    const size_t octave = name.find(text) + text.size();
    if (octave >= name.size() || name[octave] < '0' || name[octave] > '9') {
        return -1;
    }
    // For "E2", index 8 halves to semitone 4, and 24 for the octave plus 12 make 40.
    return index / 2 + 12 * (name[octave] - '0') + 12;
}
