/*
 * Builds the surroundings of a player under test: a temporary installation registered in a
 * redirected machine registry, and a fresh player with a cleared profile. The installation is a
 * member of the test, so it is registered before SetUp makes the player and goes only after
 * TearDown has destroyed it. SetUp does not start the player, which leaves a test time to store
 * settings and write songs before it calls Start.
 */
#include "PlayerFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "SongDescription.h"
#include "SongFileWriter.h"
#include "app/CTwFrameCommands.h"
#include "app/PlayerSettings.h"
#include "engine/base/Registry.h"

const char* const kThreeNoteSong = R"(title: Three Notes
section A
frame 0
string 1: note 64 velocity 100 duration 8
frame 8
string 2: note 60 velocity 100 duration 8
frame 16
string 3: note 55 velocity 100 duration 8
)";

const char* const kThreeNoteTab =
    "e|--0--3--|\nB|-----1--|\nG|--------|\nD|--------|\nA|--------|\nE|--------|\n";

// The redirect has to come before the key is opened, or "AppPath" would be written to the real
// machine settings.
FixtureInstallation::FixtureInstallation() {
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, machine_.path());
    QDir(folder_.path()).mkpath("Songs");
    QFile::link(QStringLiteral(GUITARDEFS_DIR), folder_.path() + "/GuitarDefs");
    auto key =
        RegOpenOrCreateKey(RegistryRoot::LocalMachine, "Software\\Bellwyn", RegistryAccess::Write, true);
    key->WriteString("AppPath", folder_.path().toStdString());
}

FixtureInstallation::~FixtureInstallation() {
    Unregister();
}

// QSettings::setPath works for the whole process, so with two fixtures alive this clears the store
// of the one constructed last.
void FixtureInstallation::Unregister() {
    QSettings machine(QSettings::IniFormat, QSettings::SystemScope, "Bellwyn", "Registry");
    machine.clear();
}

void FixtureInstallation::UseGuitars(const QStringList& stems) {
    const QString defs = folder_.path() + "/GuitarDefs";
    // Removes only the link made by the constructor; the generated definitions behind it stay, and
    // a real folder takes its place.
    QFile::remove(defs);
    QDir().mkpath(defs);
    const QDir generated(QStringLiteral(GUITARDEFS_DIR));
    for (const QString& stem : stems) {
        // The stem "CherrySolidBody" copies CherrySolidBody.xml and the pictures matching
        // CherrySolidBody_*.bmp. An empty list of stems leaves an empty folder.
        for (const QString& name : generated.entryList({stem + ".xml", stem + "_*.bmp"}, QDir::Files)) {
            QFile::copy(generated.filePath(name), defs + QLatin1Char('/') + name);
        }
    }
}

QString FixtureInstallation::WriteSong(const QString& name, const std::string& description) const {
    const QString path = SongsFolder() + '/' + name;
    QFile file(path);
    // EXPECT rather than ASSERT, since ASSERT can only be used in a function returning void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(songwriter::WriteSongFile(songwriter::ParseDescription(description)));
    return path;
}

QString FixtureInstallation::WriteText(const QString& name, const QString& text) const {
    const QString path = SongsFolder() + '/' + name;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    return path;
}

void PlayerTest::SetUp() {
    settings::Profile()->clear();
    // A player that ran before: no question about a new version at start-up.
    CTwFrameCommands::StoreBuild(CTwPlayerApp::kBuildNumber);
    app = std::make_unique<CTwPlayerApp>();
    app->SetMidiOutFactory([this] {
        // The caller of the factory owns the output, and midi only watches it. It stays null until
        // the factory runs.
        auto out = std::make_unique<platform::RecordingMidiOut>();
        midi = out.get();
        return out;
    });
}

void PlayerTest::TearDown() {
    app.reset();
}

bool PlayerTest::Start(const QStringList& arguments) {
    return app->InitInstance(QStringList{"twplayer"} + arguments);
}

QStringList PlayerTest::Messages() const {
    QStringList texts;
    for (const auto& record : dialogs.messages()) {
        texts << record.text;
    }
    return texts;
}
