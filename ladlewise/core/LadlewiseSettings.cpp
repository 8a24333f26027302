#include "LadlewiseSettings.h"

#include <QSettings>

namespace LadlewiseSettings {

QString databasePassword() {
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ladlewise"),
                       QStringLiteral("Ladlewise"));
    return settings.value(QStringLiteral("Options/DatabasePassword"), QStringLiteral("plumtx748$"))
        .toString();
}

}  // namespace LadlewiseSettings
