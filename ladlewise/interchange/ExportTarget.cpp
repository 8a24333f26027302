/*
 * Guards the replacement of a file by an export. The constructor checks the target and picks a
 * hidden work name beside it, the caller writes that work file, and replaceTarget() renames it
 * over the target. Until that rename succeeds the destructor deletes the work file, so leaving by
 * an exception cleans up as well.
 */
#include "interchange/ExportTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "interchange/InterchangeError.h"

namespace ladlewise {
namespace {

// Existing files are compared by canonical path, so a symbolic link to the book counts as the
// book. A missing file has no canonical path, hence the fallback to absolute paths.
bool sameFile(const QString& a, const QString& b) {
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists()) {
        return first.canonicalFilePath() == second.canonicalFilePath();
    }
    return first.absoluteFilePath() == second.absoluteFilePath();
}

}  // namespace

ExportTarget::ExportTarget(const QString& target, const QString& bookPath) : target_(target) {
    const QFileInfo info(target);
    if (target.isEmpty() || info.fileName().isEmpty()) {
        throw InterchangeError(QStringLiteral("Please enter a file name."));
    }
    if (!bookPath.isEmpty() && sameFile(target, bookPath)) {
        throw InterchangeError(
            QStringLiteral("The recipe book itself cannot be the export file.  Please choose another name."));
    }
    if (info.exists() && !info.isFile()) {
        throw InterchangeError(QStringLiteral("\"%1\" is a folder.  Please choose a file name.").arg(target));
    }
    // A file its owner marked read-only stays as it is for every user, the superuser too: replacing goes by
    // renaming, which the file's own permissions would not stop.
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))) {
        throw InterchangeError(
            QStringLiteral("\"%1\" is write-protected and was not replaced.  Please choose another name.")
                .arg(target));
    }
    if (!info.absoluteDir().exists()) {
        throw InterchangeError(QStringLiteral("The folder of \"%1\" does not exist.").arg(target));
    }
    // The work file lies in the target's own folder because a rename cannot cross file systems.
    // The random number, padded to 16 hex digits, keeps two exports to one target apart.
    workPath_ = info.absoluteDir().filePath(
        QStringLiteral(".%1.%2.part")
            .arg(info.fileName())
            .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
}

ExportTarget::~ExportTarget() {
    if (!replaced_) {
        QFile::remove(workPath_);
    }
}

void ExportTarget::replaceTarget() {
    const QByteArray from = QFile::encodeName(workPath_);
    const QByteArray to = QFile::encodeName(target_);
    if (std::rename(from.constData(), to.constData()) != 0) {
        // errno is read at once, before another call can change it.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        throw InterchangeError(QStringLiteral("\"%1\" could not be written: %2.").arg(target_, reason));
    }
    // From here on the work name no longer exists, and the destructor has nothing to remove.
    replaced_ = true;
}

bool ExportTarget::exists(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString ExportTarget::failure(const QString& target, const QString& reason) {
    return QStringLiteral("The export to \"%1\" failed (%2).  The file was not written.").arg(target, reason);
}

}  // namespace ladlewise
