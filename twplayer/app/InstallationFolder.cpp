/*
 * Looks for the installation folder in a fixed order and returns the first match: the registered
 * one, the shared one, then the executable's own.
 */
#include "InstallationFolder.h"

#include <QDir>
#include <QFileInfo>

#include "engine/base/Registry.h"

namespace {

std::string RegisteredFolder() {
    const auto key =
        RegOpenOrCreateKey(RegistryRoot::LocalMachine, "Software\\Bellwyn", RegistryAccess::Read, false);
    std::string folder;
    // A missing key and a missing value both read as an empty folder, which moves the search on.
    if (!key || !key->ReadString("AppPath", folder)) {
        return std::string();
    }
    return folder;
}

bool HoldsGuitarDefinitions(const QString& folder) {
    return QFileInfo(folder + "/GuitarDefs").isDir();
}

}  // namespace

std::string FindInstallationFolder(const std::string& executableFolder) {
    const std::string registered = RegisteredFolder();
    // A registered folder wins without the GuitarDefs test.
    if (!registered.empty()) {
        return registered;
    }
    const QString exe = QString::fromStdString(executableFolder);
    // "/usr/bin" leads to "/usr/share/twplayer".
    const QString shared = QDir::cleanPath(exe + "/../share/twplayer");
    if (HoldsGuitarDefinitions(shared)) {
        return shared.toStdString();
    }
    // With an empty folder the test would look at "/GuitarDefs" in the root.
    if (!exe.isEmpty() && HoldsGuitarDefinitions(exe)) {
        return QDir::cleanPath(exe).toStdString();
    }
    return std::string();
}
