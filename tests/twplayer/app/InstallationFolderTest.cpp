/*
 * Checks how the player finds its installation folder: a registered "AppPath" wins, and without
 * one the folders around the executable are searched. The machine-wide settings are redirected
 * into a temporary folder first, so the search starts with nothing registered and the later writes
 * stay out of the real registry.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include "app/InstallationFolder.h"
#include "engine/base/Registry.h"

TEST(InstallationFolder, RegisteredFolderElseBesideTheProgram) {
    QTemporaryDir machine;
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, machine.path());
    QTemporaryDir root;
    const QString prefix = root.path();
    QDir().mkpath(prefix + "/installed/bin");
    QDir().mkpath(prefix + "/installed/share/twplayer/GuitarDefs");
    QDir().mkpath(prefix + "/build/twplayer/GuitarDefs");
    QDir().mkpath(prefix + "/bare/bin");

    const struct {
        const char* name;
        QString executableFolder;
        // Empty when no installation should be found.
        QString found;
    } cases[] = {
        {"installed", prefix + "/installed/bin", prefix + "/installed/share/twplayer"},
        {"build folder", prefix + "/build/twplayer", prefix + "/build/twplayer"},
        {"nothing beside the program", prefix + "/bare/bin", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QString::fromStdString(FindInstallationFolder(c.executableFolder.toStdString())), c.found);
    }

    // Written only after the table has run, because a registered path overrides the search the
    // rows check.
    auto key =
        RegOpenOrCreateKey(RegistryRoot::LocalMachine, "Software\\Bellwyn", RegistryAccess::Write, true);
    ASSERT_TRUE(key);
    key->WriteString("AppPath", "/opt/elsewhere");
    EXPECT_EQ(FindInstallationFolder((prefix + "/installed/bin").toStdString()), "/opt/elsewhere");
    // An empty value counts as not registered, so the search result from the first row comes back.
    key->WriteString("AppPath", "");
    EXPECT_EQ(QString::fromStdString(FindInstallationFolder((prefix + "/installed/bin").toStdString())),
              prefix + "/installed/share/twplayer");
}
