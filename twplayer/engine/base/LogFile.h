#pragma once

#include <mutex>
#include <string>

// The player's log. The first entry of a run empties the file, later entries are appended; each entry is
// "(thread id) text", and the file is closed after every entry so the log is complete on disk at any moment.
// Entries may come from any thread: whole entries never mix.
class LogFile {
public:
    // A log named fileName in the player's state folder.
    explicit LogFile(const std::string& fileName);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    void Write(const std::string& text);
    // The file written to; empty until the first entry.
    const std::string& Path() const { return path_; }

private:
    std::string fileName_;
    std::string path_;
    bool written_ = false;
    std::mutex lock_;
};

// A printf-style entry: at most 1021 characters of formatted text (longer output is cut) and a line end.
// Does nothing without a log.
void LogPrintf(LogFile* log, const char* format, ...) __attribute__((format(printf, 2, 3)));
