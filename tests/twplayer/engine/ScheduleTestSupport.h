#pragma once

// Helpers of the engine's tests: an engine with private folders, and songs written by the song writer.

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "SongTestSupport.h"
#include "engine/TwEngine.h"
#include "engine/base/FilePath.h"

inline std::unique_ptr<TwEngine> MakeEngine(const std::string& defsFolder = std::string()) {
    return std::make_unique<TwEngine>("/songs/", "*.twf", defsFolder, "*.xml", defsFolder, "*.*");
}

// Loads the song into the engine; gives the load's result.
inline long LoadFile(TwEngine& engine, const std::string& path) {
    return engine.LoadSong(FilePath(path));
}

inline long LoadFixture(TwEngine& engine, const char* stem) {
    return LoadFile(engine, SongFixture(stem));
}

// A scratch folder for songs and tablature written by a test.
class ScratchFiles {
public:
    std::string Song(const std::string& description, const std::string& name = "song.tws") {
        return songs_.Write(SongBytes(description), name);
    }
    std::string Text(const std::string& text, const std::string& name) {
        return songs_.Write(QByteArray::fromStdString(text), name);
    }

private:
    SongFiles songs_;
};
