// Feeds arbitrary bytes to the tablature reader. Whatever the text, the song it gives must hold events in
// strictly rising time order, each note audible (or carried on from the one before it) and ending no later
// than the song; the blocks it left out are counted, never negatively.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/song/TwSection.h"
#include "engine/song/TwSong.h"
#include "engine/tablature/TwTabReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TwSong song(6);
    std::FILE* file = size ? fmemopen(const_cast<uint8_t*>(data), size, "r") : std::tmpfile();
    if (!file) {
        std::abort();
    }
    TwTabReader reader;
    reader.Read(song, file);
    std::fclose(file);
    if (reader.SkippedBlocks() < 0) {
        std::abort();
    }

    if (song.sections.size() != 1 || song.sections[0]->frames.empty()) {
        std::abort();
    }
    const auto& frames = song.sections[0]->frames;
    const uint32_t end = frames.back()->startTick;
    for (size_t i = 0; i < frames.size(); ++i) {
        const TwFrame& frame = *frames[i];
        if (frame.index != static_cast<int32_t>(i) ||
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
    return 0;
}
