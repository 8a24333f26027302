#pragma once

#include <string>

// Note names as tablature writes them ("E", "F#", "Bb"), two texts per semitone from C.

// The table index of the first name text found in `text` (sharps and flats before the bare letter), or -1.
// The semitone is the index divided by 2.
int NoteIndex(const std::string& text);

// The distance in semitones between two note names; a name that is none counts as C.
int NoteDistance(const std::string& first, const std::string& second);

// True when the name holds a sharp ("#") or a flat ("b").
bool HasAccidental(const std::string& name);

// `text` without any `character`.
std::string RemoveChar(const std::string& text, char character);

// The MIDI note of a name with its octave digit ("E2" is 40, "E4" 64), or -1 when `name` is no note name
// followed by a digit.
int NoteNumber(const std::string& name);
