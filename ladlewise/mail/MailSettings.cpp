/*
 * Opens the user's ini settings anew for each call and puts the default in place of a value that
 * is missing, not a number or not positive.
 */
#include "MailSettings.h"

#include <QSettings>
#include <algorithm>

namespace MailSettings {

namespace {

QSettings options() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Ladlewise"),
                     QStringLiteral("Ladlewise"));
}

int secondsSetting(const QString& key, int fallback) {
    bool ok = false;
    const double seconds = options().value(key, fallback).toDouble(&ok);
    // Written as a negation so that NaN, which fails every comparison, also takes the default.
    if (!ok || !(seconds > 0)) {
        return fallback * 1000;
    }
    // The clamp comes before the cast: 0.0002 seconds gives 1 ms, 7200 seconds gives 3600000.
    return static_cast<int>(std::clamp(seconds * 1000.0, 1.0, 3600000.0));
}

}  // namespace

int smtpPort() {
    bool ok = false;
    const int port = options().value(QStringLiteral("Options/SmtpPort"), 25).toInt(&ok);
    return ok && port > 0 && port < 65536 ? port : 25;
}

int waitMilliseconds() {
    return secondsSetting(QStringLiteral("Options/MailWaitSeconds"), 60);
}

int desktopMailWaitMilliseconds() {
    return secondsSetting(QStringLiteral("Options/DesktopMailWaitSeconds"), 10);
}

}  // namespace MailSettings
