/*
 * Writes log entries, opening and closing the file for each one under a mutex. LogPrintf formats
 * into a fixed buffer and adds the line end, which Write does not do itself. An entry is dropped
 * silently when the folder or file cannot be had, and the next entry tries again.
 */
#include "LogFile.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>

#include "PlayerFolders.h"
#include "RegularFile.h"

namespace {

constexpr int kMaxEntryText = 1021;

}  // namespace

LogFile::LogFile(const std::string& fileName) : fileName_(fileName) {}

LogFile::~LogFile() = default;

void LogFile::Write(const std::string& text) {
    std::lock_guard<std::mutex> guard(lock_);
    if (path_.empty()) {
        const std::string folder = PlayerStateFolder();
        if (folder.empty()) {
            return;
        }
        path_ = WithSeparator(folder) + fileName_;
    }
    const int startOrAppend = written_ ? O_APPEND : O_TRUNC;
    // O_NOFOLLOW makes the open fail when the log's name is a link, so the link's target is not
    // emptied. Since written_ is set only after a successful open, emptying the file waits for the
    // first entry that gets through.
    const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | startOrAppend, 0600);
    if (fd < 0) {
        return;
    }
    written_ = true;
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "(%ld) ", static_cast<long>(syscall(SYS_gettid)));
    const std::string entry = prefix + text;
    WriteAll(fd, entry.data(), entry.size());
    close(fd);
}

void LogPrintf(LogFile* log, const char* format, ...) {
    if (!log) {
        return;
    }
    char buffer[kMaxEntryText + 1] = {};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    log->Write(std::string(buffer) + "\n");
}
