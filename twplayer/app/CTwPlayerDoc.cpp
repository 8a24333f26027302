#include "CTwPlayerDoc.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMetaObject>
#include <QUrl>
#include <algorithm>

#include "CTwAnimationView.h"
#include "CTwMainFrame.h"
#include "CTwPlayerApp.h"
#include "PlayerSettings.h"
#include "PlayerStrings.h"
#include "dialogs/Dialogs.h"
#include "engine/TwEngine.h"
#include "engine/base/FilePath.h"
#include "engine/base/TwErrors.h"
#include "engine/midi/TwMidiPlayer.h"
#include "engine/song/TwSection.h"
#include "engine/tablature/TwTabReader.h"

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using platform::Dialogs::message;

namespace {

QString Caption() {
    return twstr::Text(twstr::AppTitle);
}

QString OpenFailureText(long code) {
    const char* description = twerr::ErrorText(code);
    const QString reason = description ? QString::fromUtf8(description)
                                       : twstr::Text(twstr::ErrorNumber).replace("%d", QString::number(code));
    return twstr::Text(twstr::UnableToOpenSong).replace("%s", reason);
}

QString NoTablatureText(const QString& fileName) {
    return QStringLiteral(
               "No tablature was found in %1.\n\nTablature is read from blocks of string lines such as "
               "\"e|--0--3--|\", one line for each string.")
        .arg(fileName);
}

// Asks whether to quit and download a newer player; true when the user says so at the first or the second
// question.
bool WantsNewerPlayer(QWidget* parent) {
    if (message(Caption(), twstr::Text(twstr::SongNeedsNewerPlayer), MsgButtons::YesNo, MsgIcon::Exclamation,
                parent) == MsgResult::Yes) {
        return true;
    }
    return message(Caption(), twstr::Text(twstr::SongNeedsNewerPlayerSure), MsgButtons::YesNo,
                   MsgIcon::Exclamation, parent) == MsgResult::Yes;
}

// Opens the download page and closes the player as Exit does; false when there is no web page to open.
bool OpenDownloadPage(CTwMainFrame* frame) {
    const QUrl page(settings::ReadText(settings::DownloadPlayerUrl), QUrl::StrictMode);
    const QString scheme = page.scheme().toLower();
    if (!page.isValid() || page.host().isEmpty() || (scheme != "http" && scheme != "https")) {
        return false;
    }
    QDesktopServices::openUrl(page);
    if (frame) {
        QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
    }
    return true;
}

}  // namespace

CTwPlayerDoc::CTwPlayerDoc() = default;

CTwPlayerDoc::~CTwPlayerDoc() = default;

bool CTwPlayerDoc::OnNewDocument() {
    SetPathName(QString());
    SetTitle(QString());
    return true;
}

bool CTwPlayerDoc::OnOpenDocument(const QString& path) {
    CTwPlayerApp* app = CTwPlayerApp::Instance();
    if (!app || !app->Engine()) {
        return false;
    }
    const FilePath file(path.toStdString());
    app->Stop();
    TwEngine& engine = *app->Engine();
    engine.log = &app->Log();
    const long result = engine.LoadSong(file);
    // An empty file, or text without lines of strings, reads as a song without notes: there is nothing to
    // show or play, and the open fails as it does for a file that cannot be read, with its own message.
    const bool noTablature = result == twerr::Success && TwTabReader::IsTablaturePath(path.toStdString()) &&
                             !engine.song.HasNotes();
    if (noTablature) {
        engine.song.Clear();
        engine.BuildSchedule();
    }
    app->SetTempoStretch(1.0);
    if (app->EnsureMidiPlayer()) {
        app->MidiPlayer()->Start();
    }
    app->Notify(nullptr, hint::SongChanged);
    if (noTablature) {
        message(Caption(), NoTablatureText(QFileInfo(path).fileName()), MsgButtons::Ok, MsgIcon::Information,
                app->MainFrame());
    } else if (result != twerr::Success) {
        message(Caption(), OpenFailureText(result), MsgButtons::Ok, MsgIcon::Critical, app->MainFrame());
    }
    if (noTablature || result != twerr::Success) {
        OnNewDocument();
        return false;
    }
    app->Stop();
    if (engine.SkippedTabBlocks() > 0) {
        // The song plays what was read; the user learns that part of the file is missing from it.
        message(Caption(), SkippedTabBlocksMessage(engine.SkippedTabBlocks()), MsgButtons::Ok,
                MsgIcon::Information, app->MainFrame());
    }
    if (engine.GetSongVersion() > CTwPlayerApp::kBuildNumber && WantsNewerPlayer(app->MainFrame())) {
        OpenDownloadPage(app->MainFrame());
    }
    return true;
}

void CTwPlayerDoc::SetPathName(const QString& path) {
    path_ = path;
}

void CTwPlayerDoc::SetTitle(const QString& title) {
    title_ = title;
    emit TitleChanged(title_);
}

void CTwPlayerDoc::AddView(CTwAnimationView* view) {
    if (std::find(views_.begin(), views_.end(), view) == views_.end()) {
        views_.push_back(view);
    }
}

void CTwPlayerDoc::RemoveView(CTwAnimationView* view) {
    views_.erase(std::remove(views_.begin(), views_.end(), view), views_.end());
}

void CTwPlayerDoc::UpdateAllViews(QObject* sender, long hintId, const HintObject& object) {
    // A view may go away while it is told; walk a copy.
    const std::vector<CTwAnimationView*> views = views_;
    for (CTwAnimationView* view : views) {
        if (view != sender && std::find(views_.begin(), views_.end(), view) != views_.end()) {
            view->OnDocumentUpdate(sender, hintId, object);
        }
    }
}
