/*
 * Brings the player up and down and carries playback changes between the engine, the MIDI player
 * and the windows. Start-up runs in a fixed order: command line, hand-over to a running copy,
 * engine and guitars, document template, main frame, and last the user's song. Later, events enter
 * through OnEvent, are sounded, and go through Notify to the document's views and then the frame's
 * bars; playback, range and tempo changes are reported the same way. OnEvent, Halt and SetRange
 * set the resume position, and Play uses it after a pause.
 */
#include "CTwPlayerApp.h"

#include <unistd.h>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QSplashScreen>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <utility>

#include "BrandingFile.h"
#include "CAboutDlg.h"
#include "CTwMainFrame.h"
#include "CTwPlayerDoc.h"
#include "CTwSingleDocTemplate.h"
#include "DesktopIntegration.h"
#include "InstallationFolder.h"
#include "PlayerPictures.h"
#include "PlayerSettings.h"
#include "PlayerStrings.h"
#include "SingleCopyServer.h"
#include "SongPaths.h"
#include "dialogs/Dialogs.h"
#include "engine/TwEngine.h"
#include "engine/base/PlayerFolders.h"
#include "engine/base/TwErrors.h"
#include "engine/midi/TwMidiPlayer.h"
#include "midiout/MidiOut.h"

namespace {

// Set by the first application object and cleared by that same object, so a further one neither
// replaces it nor clears it.
CTwPlayerApp* theApp = nullptr;

// The box gets no parent window, so it can also be shown during start-up, before the main frame
// exists.
void ShowOk(int stringId, platform::MsgIcon icon = platform::MsgIcon::None) {
    platform::Dialogs::message(twstr::Text(twstr::AppTitle), twstr::Text(stringId), platform::MsgButtons::Ok,
                               icon);
}

// The sound reaches nobody's ears: the user is told once.
bool IsUnheard(TwMidiPlayer::Sound sound) {
    return sound == TwMidiPlayer::Sound::Silent || sound == TwMidiPlayer::Sound::NoDevice ||
           sound == TwMidiPlayer::Sound::WavFile;
}

}  // namespace

CTwPlayerApp::CTwPlayerApp() : log_("TwPlayer.log") {
    if (!theApp) {
        theApp = this;
    }
}

CTwPlayerApp::~CTwPlayerApp() {
    // The frame with its views, animations and timers goes first; then the MIDI player, the engine and the
    // guitar definitions, in that order.
    delete mainFrame_.data();
    // From here on no second start can reach BringToFront on an object that is half gone.
    singleCopy_.reset();
    splash_.reset();
    docTemplate_.reset();
    midiPlayer_.reset();
    // Noted before the engine is released, because the picture clean-up below depends on it. A
    // copy that handed its song over has no engine and must leave the folder to the copy that is
    // still running.
    const bool ranAsPlayer = engine_ != nullptr;
    engine_.reset();
    if (ranAsPlayer) {
        // The song pictures written for the chord bar are the running player's alone; none outlives it.
        const std::string pictures = SongPictureFolder();
        if (!pictures.empty()) {
            DeleteFilesMatching(pictures, "*.bmp");
            // rmdir removes an empty folder only, so the folder stays if it holds anything besides
            // the bitmaps.
            rmdir(pictures.c_str());
        }
    }
    // This points into pickGuitars_ without owning the entry, so it is cleared before the entries
    // are destroyed.
    pickGuitar_ = nullptr;
    allGuitars_.clear();
    pickGuitars_.clear();
    // Cleared last, so code that runs while the members above are destroyed still gets this object
    // from Instance().
    if (theApp == this) {
        theApp = nullptr;
    }
}

CTwPlayerApp* CTwPlayerApp::Instance() {
    return theApp;
}

bool CTwPlayerApp::InitInstance(const QStringList& arguments) {
    const bool started = StartUp(arguments);
    // Runs for every outcome of StartUp, so an early return there leaves neither the splash nor
    // the wait cursor behind.
    CloseSplash();
    if (started && mainFrame_) {
        // Also maximised where no window manager does it.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            mainFrame_->setGeometry(screen->availableGeometry());
        }
        mainFrame_->showMaximized();
        if (!handedOverSong_.isEmpty()) {
            // Queued, so the song opens from the event loop after this function has returned. The
            // exchange empties the member while the lambda is made, so the same song is not opened
            // a second time.
            QMetaObject::invokeMethod(
                this, [this, song = std::exchange(handedOverSong_, QString())] { BringToFront(song); },
                Qt::QueuedConnection);
        }
    }
    return started;
}

bool CTwPlayerApp::StartUp(const QStringList& arguments) {
    // The song is made absolute before anything else, against the folder the user started the player in.
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Twangscope Player, the guitar lesson player."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("song"),
                                 QStringLiteral("The song or tablature file to open."),
                                 QStringLiteral("[song]"));
    // parse() reports a bad command line through its result, while process() would end the program
    // itself. With two songs the parse succeeds and errorText() is empty, which is why that case
    // gets its own text.
    if (!parser.parse(arguments) || parser.positionalArguments().size() > 1) {
        std::fprintf(stderr, "%s\n%s",
                     qPrintable(parser.errorText().isEmpty() ? QStringLiteral("Only one song can be opened.")
                                                             : parser.errorText()),
                     qPrintable(parser.helpText()));
        return false;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        std::fprintf(stdout, "%s", qPrintable(parser.helpText()));
        return false;
    }
    // With no argument, value(0) gives an empty string. The hand-over then carries no song, and
    // BringToFront merely raises the running window.
    const QString song = CleanSongPath(parser.positionalArguments().value(0));

    if (SingleCopyServer::HandOver(song)) {
        handedOver_ = true;
        return false;
    }
    singleCopy_ = std::make_unique<SingleCopyServer>();
    if (!singleCopy_->Listen()) {
        // Another copy may have begun to listen between the first hand-over attempt and Listen(),
        // so the hand-over is tried once more. If that fails too, this copy logs it and runs on
        // without hearing later starts.
        if (SingleCopyServer::HandOver(song)) {
            handedOver_ = true;
            return false;
        }
        LogPrintf(&log_, "Cannot listen for a second start at %s\n",
                  qPrintable(SingleCopyServer::SocketPath()));
    }
    // Connected before the slow part of the start-up. A request that arrives while a start-up box
    // is open finds no main frame, and BringToFront keeps its song for InitInstance.
    connect(singleCopy_.get(), &SingleCopyServer::OpenRequested, this, &CTwPlayerApp::BringToFront);

    splash_ = std::make_unique<QSplashScreen>(QPixmap::fromImage(pictures::Splash()));
    splash_->show();

    recentFiles_.Load();
    // CloseSplash takes this cursor off again, so each box shown during start-up is preceded by a
    // call to it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);

    if (!InitEngine()) {
        CloseSplash();
        ShowOk(twstr::CantInitEngine);
        return false;
    }
    ReadBranding();
    if (!SeparatePickGuitars()) {
        CloseSplash();
        ShowOk(twstr::CantInitEngine);
        return false;
    }
    docTemplate_ = std::make_unique<CTwSingleDocTemplate>(twstr::Text(twstr::DocumentStrings));
    // Song files open in this player from the desktop; tests keep their own data folder untouched.
    if (qEnvironmentVariableIsEmpty("TWPLAYER_NO_DESKTOP_REGISTRATION")) {
        DesktopIntegration().Register(QCoreApplication::applicationFilePath());
    }
    CreateMainFrame();
    if (!mainFrame_) {
        return false;
    }
    if (!song.isEmpty()) {
        // A box about the song must not hide behind the splash (or the splash over it).
        CloseSplash();
        // A song that cannot be opened has been reported; the player starts without it.
        OpenDocumentFile(song);
    }
    return true;
}

// Needs an installation folder, which it searches for from the program's own folder.
// LoadGuitarDefs puts ordinary and pick guitars together into allGuitars_; SeparatePickGuitars
// must split them before an index into that list is used.
bool CTwPlayerApp::InitEngine() {
    if (engine_) {
        return true;
    }
    installationFolder_ = FindInstallationFolder(QCoreApplication::applicationDirPath().toStdString());
    if (installationFolder_.empty()) {
        return false;
    }
    const std::string songs = WithSeparator(installationFolder_) + "Songs/";
    const std::string defs = WithSeparator(installationFolder_) + "GuitarDefs/";
    engine_ = std::make_unique<TwEngine>(songs, "*.twf", defs, "*.xml", defs, "*.xml");
    return engine_->LoadGuitarDefs(allGuitars_) == twerr::Success;
}

std::string CTwPlayerApp::SongsFolder() const {
    return installationFolder_.empty() ? std::string() : WithSeparator(installationFolder_) + "Songs/";
}

void CTwPlayerApp::ReadBranding() {
    const Branding branding = Branding::FromFile(WithSeparator(installationFolder_) + Branding::kFileName);
    brandCode_ = branding.brandCode;
    windowTitle_ = branding.windowTitle;
}

// Splits the loaded guitars and keeps the order within each list. Loaded as A, P, B, Q with P and
// Q marked as pick guitars, allGuitars_ becomes A, B and pickGuitars_ becomes P, Q, with P as the
// first choice and A as the current guitar.
bool CTwPlayerApp::SeparatePickGuitars() {
    for (auto it = allGuitars_.begin(); it != allGuitars_.end();) {
        if ((*it)->def.pickGuitar) {
            pickGuitars_.push_back(std::move(*it));
            // erase gives the element after the removed one, so the iterator is not advanced in
            // this branch; doing so would skip a guitar.
            it = allGuitars_.erase(it);
            if (!pickGuitar_) {
                // The pointer stays valid when the vector grows, because the vector moves the
                // unique_ptr and not the entry it owns.
                pickGuitar_ = pickGuitars_.back().get();
            }
        } else {
            ++it;
        }
    }
    currentGuitar_ = 0;
    // A missing pick guitar is reported but does not stop the start-up.
    if (!pickGuitar_) {
        CloseSplash();
        ShowOk(twstr::NoPickViewDefinition);
    }
    // Only pick guitars: there is no guitar to show the songs on.
    return !allGuitars_.empty();
}

void CTwPlayerApp::CreateMainFrame() {
    CTwPlayerDoc* document = docTemplate_->EnsureDocument();
    document->OnNewDocument();
    auto* frame = new CTwMainFrame(document);
    // Stored before OnCreate, so code that runs during creation can already reach the frame
    // through MainFrame(). If creation fails, the delete empties this QPointer, and that is how
    // StartUp learns of the failure.
    mainFrame_ = frame;
    if (!frame->OnCreate()) {
        delete frame;
    }
}

CTwPlayerDoc* CTwPlayerApp::ActiveDocument() const {
    return mainFrame_ && docTemplate_ ? docTemplate_->Document() : nullptr;
}

CTwPlayerDoc* CTwPlayerApp::OpenDocumentFile(const QString& path) {
    if (!docTemplate_ || !mainFrame_ || path.isEmpty()) {
        return nullptr;
    }
    const QString clean = CleanSongPath(path);
    CTwPlayerDoc* open = nullptr;
    // Choosing the song that is already open brings its window forward and does not reload it, so
    // playback is left alone.
    if (docTemplate_->MatchDocType(clean, &open) == CTwSingleDocTemplate::YesAlreadyOpen) {
        mainFrame_->activateWindow();
        return open;
    }
    CTwPlayerDoc* document = docTemplate_->EnsureDocument();
    const bool opened = document->OnOpenDocument(clean);
    // Path and title are set after a successful load. When loading fails, OnOpenDocument has
    // already blanked both through OnNewDocument, and the song leaves the recent list.
    if (opened) {
        document->SetPathName(clean);
        document->SetTitle(QFileInfo(clean).fileName());
        recentFiles_.Add(clean);
    } else {
        recentFiles_.Remove(clean);
    }
    recentFiles_.Save();
    // Checked again because opening can show message boxes, and their event loops may let the
    // window go away.
    if (mainFrame_) {
        mainFrame_->RebuildRecentFilesMenu();
    }
    return opened ? document : nullptr;
}

void CTwPlayerApp::OnAppAbout() {
    CAboutDlg about(MainFrame());
    platform::Dialogs::execModal(&about);
}

void CTwPlayerApp::OnFileOpen() {
    if (!docTemplate_) {
        return;
    }
    platform::FileDialogRequest request;
    request.mode = platform::FileDialogRequest::Mode::Open;
    request.title = QStringLiteral("Open");
    request.filter = docTemplate_->OpenFilter();
    request.initialDir = QString::fromStdString(SongsFolder());
    const platform::FileDialogResult chosen = platform::Dialogs::file(request, mainFrame_);
    if (chosen.accepted) {
        OpenDocumentFile(chosen.fileName);
    }
}

void CTwPlayerApp::BringToFront(const QString& path) {
    if (!mainFrame_) {
        // Handed over while this copy was still starting (a box of the start-up was open): the song opens,
        // or is reported, once the window is up.
        if (!path.isEmpty()) {
            // One song is kept; a later request during the same start-up replaces it.
            handedOverSong_ = path;
        }
        return;
    }
    if (mainFrame_->isMinimized()) {
        mainFrame_->showMaximized();
    }
    mainFrame_->raise();
    mainFrame_->activateWindow();
    if (!path.isEmpty()) {
        OpenDocumentFile(path);
    }
}

void CTwPlayerApp::CloseSplash() {
    if (splash_) {
        splash_->close();
        splash_.reset();
    }
    // Neither does the wait cursor stay over a box the user has to answer.
    while (QGuiApplication::overrideCursor()) {
        // Override cursors form a stack, so they are popped until none is left. With no splash and
        // no cursor the function does nothing and may be called repeatedly.
        QGuiApplication::restoreOverrideCursor();
    }
}

// Playback controller
// -------------------------------------------------------------------------------------------------------

long CTwPlayerApp::Play(bool startEngine) {
    if (currentGuitar_ < 0) {
        return twerr::InvalidData;
    }
    if (!EnsureMidiPlayer()) {
        return twerr::NotEnoughMemory;
    }
    // Goes out before the engine runs, so the windows can prepare before the first event.
    // PlayStarted follows unless the engine refuses to start.
    Notify(nullptr, hint::PlayStarting);
    if (startEngine && engine_) {
        // After a pause the engine gets the stored position, for example StartAt(1200). Otherwise
        // it gets -1, so no stored position is used.
        const long result = engine_->StartAt(paused_ ? resumePosition_ : -1);
        if (result != twerr::Success) {
            ShowOk(twstr::CantInitMidi);
            return result;
        }
    }
    Notify(nullptr, hint::PlayStarted);
    return twerr::Success;
}

long CTwPlayerApp::OnEvent(const EventInfo* event) {
    if (!event) {
        return twerr::Success;
    }
    if (event->currentFrame) {
        // Followed during playback so that a halt without adjustment keeps the position of the
        // last event that had a frame.
        resumePosition_ = event->position;
        if (midiPlayer_) {
            // The frame is sounded before the windows are told, so their drawing does not delay
            // it.
            midiPlayer_->PlayFrame(*event->currentFrame, event->stepMode != 0);
        }
    }
    Notify(nullptr, hint::Event, HintObject::Event(event));
    return twerr::Success;
}

long CTwPlayerApp::Stop() {
    return Halt(false, true);
}

long CTwPlayerApp::Pause() {
    return Halt(true, true);
}

// Stop and Pause both end here. A stop moves the resume position back to the start of the range; a
// pause with adjust set moves it to an event found from the engine's answer; a pause without
// adjust leaves it as OnEvent set it.
long CTwPlayerApp::Halt(bool paused, bool adjust) {
    paused_ = paused;
    if (!engine_) {
        return twerr::Success;
    }
    // In step mode the notes are not cut off here.
    if (midiPlayer_ && !engine_->stepMode) {
        midiPlayer_->StopAll();
    }
    const uint32_t next = engine_->Stop(!paused);
    if (!paused) {
        int32_t first = 0;
        engine_->GetRange(&first, nullptr);
        resumePosition_ = static_cast<int32_t>(engine_->EventTime(first));
    } else if (adjust) {
        // Looks one time unit before the value the engine returned: for 480 it takes the event
        // found at 479 and resumes from that event's time. Zero is handled apart, because next is
        // unsigned and 0 - 1 would wrap to 4294967295.
        resumePosition_ =
            next == 0 ? 0 : static_cast<int32_t>(engine_->EventTime(engine_->EventAtTime(next - 1)));
    }
    Notify(nullptr, hint::Stopped);
    return twerr::Success;
}

// Tells the views first and the bars second, leaving out the check for a sender to them. Without a
// frame or document there is nobody to tell, and that counts as success.
long CTwPlayerApp::Notify(QObject* sender, long hintId, const HintObject& object) {
    CTwMainFrame* frame = MainFrame();
    CTwPlayerDoc* document = ActiveDocument();
    if (!frame || !document) {
        return twerr::Success;
    }
    document->UpdateAllViews(sender, hintId, object);
    // A view may cause the frame to be destroyed while it is told. MainFrame() is then null,
    // whereas the local pointer would dangle.
    if (MainFrame()) {
        frame->NotifyBars(sender, hintId, object);
    }
    return twerr::Success;
}

long CTwPlayerApp::SetRange(QObject* sender, int32_t firstEvent, int32_t lastEvent) {
    if (!engine_) {
        return twerr::Fail;
    }
    engine_->SetRange(firstEvent, lastEvent);
    int32_t first = 0;
    // The start is read back from the engine, so the resume position follows the range the engine
    // actually holds. Without a document the result is Fail, although the range has been set by
    // then.
    engine_->GetRange(&first, nullptr);
    resumePosition_ = static_cast<int32_t>(engine_->EventTime(first));
    if (!ActiveDocument()) {
        return twerr::Fail;
    }
    Notify(sender, hint::RangeChanged);
    return twerr::Success;
}

long CTwPlayerApp::SetTempo(QObject* sender, double stepLengthMs) {
    if (!engine_) {
        return twerr::Fail;
    }
    // Steps per minute, held within what an int holds (a step length of 0 or less would divide by zero).
    const double perMinute = stepLengthMs > 0.0 ? 60000.0 / stepLengthMs : static_cast<double>(INT32_MAX);
    // A step of 250 ms gives 240 steps per minute. A step of 0.00001 ms would give 6,000,000,000,
    // which is held at 2147483647 because converting it to int32_t would be undefined.
    engine_->SetStepsPerMinute(static_cast<int32_t>(std::min(perMinute, static_cast<double>(INT32_MAX))));
    if (midiPlayer_) {
        midiPlayer_->SetStepLength(stepLengthMs);
    }
    if (!ActiveDocument()) {
        return twerr::Fail;
    }
    // The hint carries the address of this function's parameter, so a receiver must read the value
    // during the call and not keep the pointer.
    Notify(sender, hint::StepLength, HintObject::StepLength(&stepLengthMs));
    return twerr::Success;
}

TwGuitarDef* CTwPlayerApp::SelectGuitar(int32_t index) {
    if (allGuitars_.empty()) {
        return nullptr;
    }
    if (index < 0) {
        // A stored name that matches no guitar falls back to index 0. The loop runs to the end, so
        // among guitars of the same name the last one is chosen.
        const std::string stored = settings::ReadText(settings::CurrentGuitar).toStdString();
        index = 0;
        for (size_t i = 0; i < allGuitars_.size(); ++i) {
            if (allGuitars_[i]->def.descriptiveName == stored) {
                index = static_cast<int32_t>(i);
            }
        }
    }
    // With three guitars, index 3 gives none and leaves the current guitar, the setting and the
    // pick guitar as they were.
    if (static_cast<size_t>(index) >= allGuitars_.size()) {
        return nullptr;
    }
    currentGuitar_ = index;
    TwGuitarDef& guitar = allGuitars_[static_cast<size_t>(index)]->def;
    settings::WriteText(settings::CurrentGuitar, QString::fromStdString(guitar.descriptiveName));
    // An empty suggestion, or one that names no loaded pick guitar, keeps the present pick guitar.
    if (!guitar.suggestedPick.empty()) {
        for (const auto& pick : pickGuitars_) {
            if (pick->def.descriptiveName == guitar.suggestedPick) {
                pickGuitar_ = pick.get();
            }
        }
    }
    // A pick guitar without views is dropped from the list for the rest of the run. The pointer is
    // cleared before the erase destroys the entry, and PickGuitar() then gives none until a later
    // selection suggests another.
    if (pickGuitar_ && pickGuitar_->def.views.empty()) {
        const auto gone = std::find_if(pickGuitars_.begin(), pickGuitars_.end(),
                                       [this](const auto& pick) { return pick.get() == pickGuitar_; });
        pickGuitar_ = nullptr;
        if (gone != pickGuitars_.end()) {
            pickGuitars_.erase(gone);
        }
    }
    return &guitar;
}

// Keeps no copy of the mode; it reaches the views and bars through the hint alone. SetZoom works
// the same way.
long CTwPlayerApp::SetFingering(int32_t mode) {
    Notify(nullptr, hint::Fingering, HintObject::Mode(mode));
    return twerr::Success;
}

long CTwPlayerApp::SetZoom(int32_t mode) {
    Notify(nullptr, hint::Zoom, HintObject::Mode(mode));
    return twerr::Success;
}

// Makes the player on first need and keeps it until shutdown. A failed attempt leaves it empty, so
// the next call tries again.
bool CTwPlayerApp::EnsureMidiPlayer() {
    if (midiPlayer_) {
        return true;
    }
    midiPlayer_ = midiOutFactory_ ? std::make_unique<TwMidiPlayer>(midiOutFactory_())
                                  : TwMidiPlayer::CreateWithDefaultDevice();
    if (!midiPlayer_) {
        return false;
    }
    midiPlayer_->Start();
    if (!soundDeviceNoticeShown_ && IsUnheard(midiPlayer_->SoundOutput())) {
        soundDeviceNoticeShown_ = true;
        LogPrintf(&log_, "%s\n", qPrintable(midiPlayer_->SoundNotice()));
        // Told once the window is up, so that neither the start-up nor an opening song waits for the user.
        QMetaObject::invokeMethod(this, &CTwPlayerApp::TellAboutSound, Qt::QueuedConnection);
    }
    return true;
}

void CTwPlayerApp::TellAboutSound() {
    if (midiPlayer_) {
        platform::Dialogs::message(twstr::Text(twstr::AppTitle), midiPlayer_->SoundNotice(),
                                   platform::MsgButtons::Ok, platform::MsgIcon::Information, mainFrame_);
    }
}

void CTwPlayerApp::SetProgram(int32_t program, bool store) {
    // Without store the program sounds but Program() keeps its earlier value, which suits a
    // temporary change.
    if (store) {
        program_ = program;
    }
    EnsureMidiPlayer();
    if (midiPlayer_) {
        midiPlayer_->SetProgram(program);
    }
}
