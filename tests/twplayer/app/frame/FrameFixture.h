#pragma once

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QUrlQuery>
#include <map>
#include <optional>

#include "PlayerFixture.h"
#include "UrlCatcher.h"
#include "app/CTwFrameCommands.h"
#include "app/CTwMainFrame.h"
#include "app/PlayerStrings.h"

// The player started on a fixture installation, with helpers to run its posted start-up, to close and start
// it again, and to shape the guitar definitions and data files of the installation.
class FrameTest : public PlayerTest {
protected:
    CTwFrameCommands* Commands() const { return Frame()->Commands(); }

    // Runs the messages the frame posted to itself (position text, deferred start-up).
    static void Settle();
    bool StartAndSettle(const QStringList& arguments = QStringList());
    // A new application object on the same installation and profile, started and settled.
    void Restart(const QStringList& arguments = QStringList());
    // Closes the frame as File > Exit does, then Restart.
    void CloseAndRestart();

    // Object names of the modal windows shown so far.
    QStringList ModalNames() const;
    // No "CurrBuild" in the user's registry.
    static void ForgetStoredBuild();

    // Copies a file of the built data folder (relative path) into the installation.
    void CopyData(const QString& relative) const;
    QString GuitarDefsFolder() const { return installation.Folder() + "/GuitarDefs"; }
    // A copy of a definition under another file stem with texts replaced.
    void AddGuitarVariant(const QString& stem, const QString& newStem,
                          const std::map<QString, QString>& replacements) const;
    void ReplaceInGuitar(const QString& stem, const QString& from, const QString& to) const;
    // A guitar "Many Views" whose views "View 1".."View n" all use the Cherry Solid Body's pictures.
    void AddGuitarWithViews(const QString& stem, int views) const;
    // Every picture whose name starts so holds no picture any more.
    void BreakPictures(const QString& prefix) const;
};
