#pragma once

// The per-user secret key, kept in a file of its own that only the user can read (mode 0600 from its
// first byte). The file is made once, when it is first needed, and never replaced: two programs starting
// together end with the same key, a link in its place is not followed, and a file that is not a key
// (wrong size, not a regular file) is left alone and reported.

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform::protect {

class KeyFile {
public:
    // The key stored at `path`, made (with its folder, mode 0700) when there is none. Nothing, and a
    // sentence for the user in `failure`, when no key can be had.
    static std::optional<QByteArray> loadOrCreate(const QString& path, QString* failure = nullptr);
    // The key stored at `path`; never makes one.
    static std::optional<QByteArray> load(const QString& path, QString* failure = nullptr);
};

}  // namespace platform::protect
