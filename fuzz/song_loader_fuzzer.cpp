// Feeds arbitrary bytes to the song loader as a song file, then walks what was loaded the way the engine
// does. Seeds: song files written by twplayer/tools/songwriter from fuzz/seeds/song_loader_fuzzer/ and the
// test fixtures.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSong.h"
#include "engine/base/LogFile.h"
#include "engine/song/TwSong.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteInput("input.tws", data, size);
    if (path.empty()) {
        return 0;
    }

    LogFile log("fuzz.log");
    TwSong song(6);
    song.SetLogger(&log);
    if (song.Load(path) == 0) {
        song.GetLength();
        song.FindFrame(song.GetLength() / 2);
        for (const auto& section : song.sections) {
            for (const auto& frame : section->frames) {
                TwFrame copy(nullptr);
                copy.Assign(*frame);
                copy.ScaleTimes(1, song.ticksPerBeat);
                copy.PreviousFrame();
                for (int s = 0; s < copy.StringCount(); ++s) {
                    copy.RelativeFret(s, copy.String(s).note);
                }
            }
        }
    }
    return 0;
}
