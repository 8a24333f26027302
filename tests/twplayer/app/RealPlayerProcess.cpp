/*
 * Helpers for watching a player that runs as its own process, through its socket and its stored
 * profile.
 */
#include "RealPlayerProcess.h"

#include <QLocalSocket>
#include <QSettings>

#include "app/SingleCopyServer.h"

QProcessEnvironment RealPlayerEnvironment() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("ASAN_OPTIONS", "detect_leaks=0");
    return environment;
}

bool SocketAnswers() {
    QLocalSocket probe;
    probe.connectToServer(SingleCopyServer::SocketPath());
    // The short limit of 200 ms lets callers ask repeatedly while a copy is still starting.
    return probe.waitForConnected(200);
}

QString FirstRecentFile() {
    QSettings profile(QSettings::IniFormat, QSettings::UserScope, "Bellwyn", "Twangscope Player");
    return profile.value("Recent File List/File1").toString();
}
