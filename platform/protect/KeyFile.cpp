/*
 * Reads a fixed-size key from a path and, on request, makes one first when nothing is there. Both
 * public methods go through readKey, whose three-way outcome keeps a missing file apart from one
 * that exists but is unusable; only a missing one leads on to createKey. After creation the key is
 * read back from the path and not handed over from memory, so programs racing to make it return
 * the same bytes. A failure comes back as an empty result, with a sentence for the user if the
 * caller gave a place for it.
 */
#include "KeyFile.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "SealedText.h"

namespace platform::protect {

namespace {

void fail(QString* failure, const QString& text) {
    if (failure) {
        *failure = text;
    }
}

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A single write may take fewer bytes than asked, so pointer and count move on by what was taken:
// 20 of 32 bytes leaves 12 for the next pass. After false, errno still tells the caller why.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

enum class ReadOutcome { Read, Missing, Failed };

ReadOutcome readKey(const QByteArray& path, QByteArray* key, QString* failure) {
    // O_NOFOLLOW makes a link in the key's place fail with ELOOP, and O_NONBLOCK keeps the open
    // from waiting on a pipe before the type check below can refuse it.
    Descriptor fd(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            return ReadOutcome::Missing;
        }
        fail(failure, QStringLiteral("The key file %1 cannot be read: %2")
                          .arg(QString::fromLocal8Bit(path), systemReason(errno == ELOOP ? EPERM : errno)));
        return ReadOutcome::Failed;
    }
    struct stat info {};
    // Asked of the open descriptor, not of the path, so the file that is checked is the one that
    // is read.
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size != SealedText::keyBytes) {
        fail(failure,
             QStringLiteral("The key file %1 does not hold a key.").arg(QString::fromLocal8Bit(path)));
        return ReadOutcome::Failed;
    }
    QByteArray bytes(SealedText::keyBytes, '\0');
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.get(), bytes.data() + got, static_cast<size_t>(bytes.size() - got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero means the file ended early, having shrunk since the size check; a partial key is
        // never returned.
        if (n <= 0) {
            fail(failure,
                 QStringLiteral("The key file %1 does not hold a key.").arg(QString::fromLocal8Bit(path)));
            return ReadOutcome::Failed;
        }
        got += n;
    }
    *key = bytes;
    return ReadOutcome::Read;
}

// Writes a new key to a private file beside `path` and links it into place: the link never replaces a
// file, so when another program was quicker its key stays and is read instead.
bool createKey(const QString& path, QString* failure) {
    const QFileInfo info(path);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder)) {
        fail(failure, QStringLiteral("The folder %1 for the key file cannot be made.").arg(folder));
        return false;
    }
    if (sodium_init() < 0) {
        fail(failure, QStringLiteral("The random number source cannot be used."));
        return false;
    }
    // The scratch file shares the key's folder because a hard link cannot cross file systems.
    // mkostemp fills in the X's in this same buffer, which later names the file to link and
    // unlink.
    QByteArray scratch = QFile::encodeName(folder + QStringLiteral("/.key-XXXXXX"));
    const int raw = ::mkostemp(scratch.data(), O_CLOEXEC);
    if (raw < 0) {
        fail(failure,
             QStringLiteral("The key file cannot be made in %1: %2").arg(folder, systemReason(errno)));
        return false;
    }
    Descriptor fd(raw);
    ::fchmod(fd.get(), S_IRUSR | S_IWUSR);
    QByteArray key(SealedText::keyBytes, '\0');
    randombytes_buf(key.data(), static_cast<size_t>(key.size()));
    // Written and flushed before the link below gives it its final name, so no reader finds half a
    // key at `path`.
    const bool written =
        writeAll(fd.get(), key.constData(), static_cast<size_t>(key.size())) && ::fsync(fd.get()) == 0;
    sodium_memzero(key.data(), static_cast<size_t>(key.size()));
    // errno is saved here because the unlink that follows may change it.
    const int linkError =
        written ? (::link(scratch.constData(), QFile::encodeName(path).constData()) == 0 ? 0 : errno) : errno;
    ::unlink(scratch.constData());
    // EEXIST counts as success: the other program's key stays, and loadOrCreate reads that one.
    if (!written || (linkError != 0 && linkError != EEXIST)) {
        fail(failure,
             QStringLiteral("The key file %1 cannot be written: %2").arg(path, systemReason(linkError)));
        return false;
    }
    return true;
}

}  // namespace

std::optional<QByteArray> KeyFile::load(const QString& path, QString* failure) {
    QByteArray key;
    switch (readKey(QFile::encodeName(path), &key, failure)) {
        case ReadOutcome::Read:
            return key;
        case ReadOutcome::Missing:
            fail(failure, QStringLiteral("There is no key file %1.").arg(path));
            return std::nullopt;
        case ReadOutcome::Failed:
            break;
    }
    return std::nullopt;
}

std::optional<QByteArray> KeyFile::loadOrCreate(const QString& path, QString* failure) {
    QByteArray key;
    switch (readKey(QFile::encodeName(path), &key, failure)) {
        case ReadOutcome::Read:
            return key;
        case ReadOutcome::Failed:
            return std::nullopt;
        case ReadOutcome::Missing:
            break;
    }
    if (!createKey(path, failure)) {
        return std::nullopt;
    }
    return load(path, failure);
}

}  // namespace platform::protect
