// Feeds arbitrary bytes to the tablature reader. Whatever the text, the song it gives must hold six strings
// and events in strictly rising time order, each note audible (or carried on from the one before it) and
// ending no later than the song. Notes come only from frets drawn on string lines: a text without digits,
// or without dashes (a word processor's en and em dashes, and the "=" and "~" that hold notes, among them)
// and bar lines, holds none. A block is left out only when the file ends inside it, so at most one is
// counted, and then the read is not whole.
// Reading the same text again, with the same reader, gives the same song.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/song/TwSection.h"
#include "engine/song/TwSong.h"
#include "engine/tablature/TwTabReader.h"

namespace {

// The song's events, notes and tuning as text.
std::string Outline(const TwSong& song) {
    std::string text;
    const TwSection& section = *song.sections[0];
    for (const int32_t note : section.tuning) {
        text += std::to_string(note) + ",";
    }
    for (const auto& frame : section.frames) {
        text += "|" + std::to_string(frame->startTick) + ":";
        for (int s = 0; s < frame->StringCount(); ++s) {
            const TwStringEvent& string = frame->String(s);
            text += std::to_string(string.note) + "/" + std::to_string(string.duration) + "/" +
                    std::to_string(string.finger) + "/" + std::to_string(string.technique.type) + " ";
        }
    }
    return text;
}

bool Holds(const uint8_t* data, size_t size, const char* characters) {
    for (size_t i = 0; i < size; ++i) {
        if (data[i] != 0 && std::strchr(characters, data[i]) != nullptr) {
            return true;
        }
    }
    return false;
}

bool Read(TwTabReader& reader, TwSong& song, const uint8_t* data, size_t size) {
    std::FILE* file = size ? fmemopen(const_cast<uint8_t*>(data), size, "r") : std::tmpfile();
    if (!file) {
        std::abort();
    }
    const bool complete = reader.Read(song, file);
    std::fclose(file);
    return complete;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TwSong song(6);
    TwTabReader reader;
    const bool complete = Read(reader, song, data, size);

    if (reader.SkippedBlocks() > 1 || (reader.SkippedBlocks() == 1 && complete)) {
        std::abort();
    }
    if (song.stringCount != 6 || song.sections.size() != 1 || song.sections[0]->stringCount != 6 ||
        song.sections[0]->frames.empty()) {
        std::abort();
    }
    const bool notes = song.HasNotes();
    // "\x96" and "\x97" are the dashes of Windows-1252; "\x93" and "\x94" end those of UTF-8.
    if (notes && (!Holds(data, size, "0123456789") || !Holds(data, size, "-|=~\x93\x94\x96\x97"))) {
        std::abort();
    }
    const auto& frames = song.sections[0]->frames;
    const uint32_t end = frames.back()->startTick;
    for (size_t i = 0; i < frames.size(); ++i) {
        const TwFrame& frame = *frames[i];
        if (frame.StringCount() != 6 || frame.index != static_cast<int32_t>(i) ||
            (i > 0 && frame.startTick <= frames[i - 1]->startTick)) {
            std::abort();
        }
        for (int s = 0; s < frame.StringCount(); ++s) {
            const TwStringEvent& string = frame.String(s);
            // A note carried on without a new stroke (a bend's release) has no velocity of its own.
            const uint8_t velocity = string.technique.NoAttack() ? 0 : TwTabBuffer::kVelocity;
            if (string.note != 0 &&
                (string.velocity != velocity || string.duration > end - frame.startTick)) {
                std::abort();
            }
        }
    }
    if (song.GetLength() > end) {
        std::abort();
    }

    // Nothing of one read stays in the reader for the next.
    const std::string first = Outline(song);
    const int skipped = reader.SkippedBlocks();
    if (Read(reader, song, data, size) != complete || reader.SkippedBlocks() != skipped ||
        Outline(song) != first) {
        std::abort();
    }
    return 0;
}
