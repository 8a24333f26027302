/*
 * Opens files for reading only when they are regular ones, and writes whole buffers to a
 * descriptor.
 */
#include "RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "TwErrors.h"

std::FILE* OpenRegularFile(const char* path, long& error) {
    error = twerr::Success;
    // O_NONBLOCK keeps open from waiting for a writer when the path is a pipe.
    const int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        error = twerr::FromErrno(errno);
        return nullptr;
    }
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(descriptor);
        error = twerr::AccessDenied;
        return nullptr;
    }
    std::FILE* file = fdopen(descriptor, "r");
    if (!file) {
        // errno is read before close, which may overwrite it.
        error = twerr::FromErrno(errno);
        close(descriptor);
    }
    return file;
}

// On failure, part of the data may already be written.
bool WriteAll(int descriptor, const char* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(descriptor, data + done, size - done);
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}
