/*
 * Stores the folder of the last exchanged file in an INI file of the user's own and offers it
 * again as long as it is still a folder; an empty file name leaves the stored one alone.
 */
#include "ExchangeFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace ladlewise::ExchangeFolder {

namespace {

const QString key = QStringLiteral("Options/ExchangeFolder");

QSettings settings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ladlewise"),
                     QStringLiteral("Ladlewise"));
}

}  // namespace

QString start() {
    const QString last = settings().value(key).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir()) {
        return last;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
        return documents;
    }
    // The last resort, returned without a check that it exists.
    return QDir::homePath();
}

void remember(const QString& fileName) {
    if (fileName.isEmpty()) {
        return;
    }
    settings().setValue(key, QFileInfo(fileName).absolutePath());
}

}  // namespace ladlewise::ExchangeFolder
