/*
 * Creates the per-user data folder and copies in the installed files it lacks. file() and
 * placeholderPicture() go through path(), so the first request in a run creates and seeds the
 * folder before a file name is returned. path() and seedFrom() call each other, and the static
 * flag in path() ends that loop.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace ProgramFolder {

namespace {

QString userFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Ladlewise");
}

}  // namespace

QStringList installedDataFolders() {
    const QString exe = QCoreApplication::applicationDirPath();
    return {QDir::cleanPath(exe + QStringLiteral("/../share/ladlewise")), exe + QStringLiteral("/data")};
}

void seedFrom(const QString& installed) {
    const QDir source(installed);
    const QDir target(path());
    QDirIterator it(installed, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = target.filePath(source.relativeFilePath(from));
        if (!QFileInfo::exists(to)) {
            // QFile::copy creates no folders, so a file in a sub-folder needs that folder made
            // first.
            QDir().mkpath(QFileInfo(to).absolutePath());
            if (QFile::copy(from, to)) {
                // Installed files are read-only; the user's copy must be writable (tips remember a switch).
                QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
            }
        }
    }
}

QString path() {
    const QString folder = userFolder();
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Once per run, so files shipped by a newer version reach an existing folder too.
    static bool seeded = false;
    if (!seeded) {
        // Set before the copying starts: seedFrom() calls path() again, which would otherwise
        // begin seeding anew without end.
        seeded = true;
        for (const QString& installed : installedDataFolders()) {
            if (QFileInfo(installed).isDir()) {
                seedFrom(installed);
                // The first folder that exists is the sole source; files are not merged from both
                // places.
                break;
            }
        }
    }
    return folder;
}

QString file(const QString& name) {
    return path() + QLatin1Char('/') + name;
}

QString placeholderPicture() {
    return file(QStringLiteral("noAvail.gif"));
}

}  // namespace ProgramFolder
