/*
 * Looks up the database password in the user's ini file on each call and falls back to the
 * built-in default when the key is absent.
 */
#include "LadlewiseSettings.h"

#include <QSettings>

namespace LadlewiseSettings {

QString defaultDatabasePassword() {
    return QStringLiteral("plumtx748$");
}

QString databasePassword() {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ladlewise"),
                       QStringLiteral("Ladlewise"));
    return settings.value(QStringLiteral("Options/DatabasePassword"), defaultDatabasePassword()).toString();
}

}  // namespace LadlewiseSettings
