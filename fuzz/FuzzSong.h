// What the player's song fuzz targets share: a private scratch folder for the input file, the picture cache
// and the log, writing the input bytes there as a file, an engine that logs there, and a check that names its
// line when it fails.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/TwEngine.h"
#include "engine/base/FilePath.h"
#include "engine/base/LogFile.h"
#include "engine/base/TwErrors.h"

namespace fuzz {

// Made once per run; pictures and the log go to this private folder, never to the user's own.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        char name[] = "/tmp/twfuzz-XXXXXX";
        if (!mkdtemp(name)) {
            std::abort();
        }
        setenv("XDG_RUNTIME_DIR", name, 1);
        setenv("XDG_STATE_HOME", name, 1);
        return std::string(name) + "/";
    }();
    return folder;
}

// Writes the bytes to `name` in the scratch folder; gives its path, or an empty string when it cannot be
// made.
inline std::string WriteInput(const std::string& name, const uint8_t* data, size_t size) {
    const std::string path = ScratchFolder() + name;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return {};
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    return path;
}

// One engine for the whole run, as the player keeps one, logging to the scratch folder.
inline TwEngine& LoggingEngine() {
    ScratchFolder();
    static LogFile log("fuzz.log");
    static TwEngine engine("", "*.twf", "", "*.xml", "", "*.*");
    engine.log = &log;
    return engine;
}

// Loads the input after its first byte into `engine`, as tablature when that byte is odd and as a song file
// when it is even; gives the loader's result, or nothing when there was no input or it could not be written.
inline std::optional<long> LoadSongOrTablature(TwEngine& engine, const uint8_t* data, size_t size) {
    if (size == 0) {
        return std::nullopt;
    }
    const std::string path = WriteInput(data[0] & 1 ? "input.tab" : "input.tws", data + 1, size - 1);
    if (path.empty()) {
        return std::nullopt;
    }
    return engine.LoadSong(FilePath(path));
}

inline void CheckAt(bool condition, int line) {
    if (!condition) {
        std::fprintf(stderr, "check failed at line %d\n", line);
        std::abort();
    }
}

}  // namespace fuzz

#define FUZZ_CHECK(condition) fuzz::CheckAt((condition), __LINE__)
