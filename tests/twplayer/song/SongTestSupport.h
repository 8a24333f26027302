#pragma once

// Helpers of the song tests: song files written by the song writer into a private folder, and the log lines
// of a load without their thread prefix.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <vector>

#include "SongDescription.h"
#include "SongFileWriter.h"

inline std::string SongFixture(const char* stem) {
    return std::string(SONG_FIXTURE_DIR) + "/" + stem + ".tws";
}

inline QByteArray SongBytes(const std::string& description) {
    return songwriter::WriteSongFile(songwriter::ParseDescription(description));
}

class SongFiles {
public:
    std::string Write(const QByteArray& bytes, const std::string& name = "song.tws") {
        const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
        QFile file(QString::fromStdString(path));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(bytes);
        return path;
    }

private:
    QTemporaryDir dir_;
};

// The entries of a log file, each without its "(thread) " prefix and line end.
inline std::vector<std::string> LogLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line.substr(line.find(") ") + 2));
    }
    return lines;
}
