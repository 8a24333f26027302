#include "SongPaths.h"

#include <QDir>

QString CleanSongPath(const QString& path) {
    if (path.isEmpty()) {
        return QString();
    }
    // Relative to the current folder; Qt's resource paths (":...") are no files of the user's.
    return QDir::cleanPath(path.startsWith('/') ? path : QDir::currentPath() + '/' + path);
}
