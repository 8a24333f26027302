// Feeds arbitrary bytes to the song loader as a song file, then walks what was loaded the way the engine
// does. Seeds: song files written by tools/songwriter from fuzz/seeds/song_loader_fuzzer/ and the test fixtures.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/LogFile.h"
#include "engine/TwSong.h"

namespace {

std::string SongPath() {
    static const std::string path = [] {
        char folder[] = "/tmp/twsongfuzz-XXXXXX";
        if (!mkdtemp(folder)) {
            std::abort();
        }
        const std::string root = folder;
        // Pictures and the log go to this private folder, never to the user's own.
        setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
        setenv("XDG_STATE_HOME", root.c_str(), 1);
        return root + "/input.tws";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = SongPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);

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
