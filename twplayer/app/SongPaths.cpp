#include "SongPaths.h"

#include <QDir>
#include <QFileInfo>

QString CleanSongPath(const QString& path) {
    if (path.isEmpty()) {
        return QString();
    }
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}
