#pragma once

#include <gtest/gtest.h>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "app/CTwPlayerApp.h"
#include "midiout/RecordingMidiOut.h"
#include "testsupport/ScriptedDialogs.h"

// A song of three plain notes, a tick 0, 8 and 16.
extern const char* const kThreeNoteSong;
// An ASCII tablature of three notes.
extern const char* const kThreeNoteTab;

// An installation folder of the player in a temporary folder: guitar definitions (all generated ones, or a
// chosen few), songs written by the song writer, and the machine registry's "AppPath" pointing at it.
class FixtureInstallation {
public:
    FixtureInstallation();
    ~FixtureInstallation();

    // The definitions folder holds only these generated definitions (file stems, with their pictures).
    void UseGuitars(const QStringList& stems);
    // Writes a song from its description into Songs/; gives its path.
    QString WriteSong(const QString& name, const std::string& description) const;
    QString WriteText(const QString& name, const QString& text) const;
    // No "AppPath": the player finds no installation.
    void Unregister();

    QString Folder() const { return folder_.path(); }
    QString SongsFolder() const { return folder_.path() + "/Songs"; }

private:
    QTemporaryDir folder_;
    QTemporaryDir machine_;
};

// The player started on a fixture installation, sounding into a recording MIDI output, every box answered by
// the script.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the player with the arguments after the program name.
    bool Start(const QStringList& arguments = QStringList());
    CTwMainFrame* Frame() const { return app->MainFrame(); }
    // Texts of the message boxes shown so far.
    QStringList Messages() const;

    FixtureInstallation installation;
    platform::ScriptedDialogs dialogs;
    std::unique_ptr<CTwPlayerApp> app;
    platform::RecordingMidiOut* midi = nullptr;  // owned by the MIDI player once one is made
};
