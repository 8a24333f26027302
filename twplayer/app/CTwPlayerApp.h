#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CTwMainFrame.h"
#include "RecentFileList.h"
#include "WndUpdater.h"
#include "engine/base/LogFile.h"
#include "engine/guitars/TwGuitarDef.h"

class CTwPlayerDoc;
class CTwSingleDocTemplate;
class QSplashScreen;
class SingleCopyServer;
class TwEngine;
class TwMidiPlayer;
struct EventInfo;
namespace platform {
class MidiOut;
}

// The player's one application object: start-up and shutdown, owner of the engine, the MIDI player, the
// guitar definitions and the log, and the playback controller that starts and halts the engine, sounds the
// due events and tells every window about changes (Notify). Everything runs on the user-interface thread.
class CTwPlayerApp : public QObject {
    Q_OBJECT

public:
    static constexpr int32_t kBuildNumber = 102;
    // Makes the MIDI output the MIDI player sounds through (the default device unless a test sets another).
    using MidiOutFactory = std::function<std::unique_ptr<platform::MidiOut>()>;

    CTwPlayerApp();
    ~CTwPlayerApp() override;
    CTwPlayerApp(const CTwPlayerApp&) = delete;
    CTwPlayerApp& operator=(const CTwPlayerApp&) = delete;

    // The application object of the program; none before it is made or after it is gone.
    static CTwPlayerApp* Instance();

    // Start-up and shutdown
    // ---------------------------------------------------------------------------------------------------

    // Runs the start-up with the program's arguments (the first is the program): true to enter the event
    // loop, false to end the program. A second copy hands its song to the running one and gives false.
    bool InitInstance(const QStringList& arguments);
    // The start-up ended because a running copy took over.
    bool HandedOver() const { return handedOver_; }
    // True when the engine exists or was made now with its guitar definitions loaded.
    bool InitEngine();
    // Opens the song as File Open does; the document, or none when it did not open.
    CTwPlayerDoc* OpenDocumentFile(const QString& path);
    // File Open: asks for a song in the songs folder and opens it.
    void OnFileOpen();
    // Help > About: the about box, modally over the main window.
    void OnAppAbout();

    // Playback controller (results are the player's error codes)
    // ------------------------------------------------------------------------

    long Play(bool startEngine);
    long OnEvent(const EventInfo* event);
    long Stop();
    long Pause();
    long Halt(bool paused, bool adjust);
    long Notify(QObject* sender, long hintId, const HintObject& object = HintObject());
    long SetRange(QObject* sender, int32_t firstEvent, int32_t lastEvent);
    long SetTempo(QObject* sender, double stepLengthMs);
    // The guitar of the index (-1: the stored choice) becomes current and may change the pick guitar; gives
    // its definition, none when there is no guitar.
    TwGuitarDef* SelectGuitar(int32_t index);
    long SetFingering(int32_t mode);
    long SetZoom(int32_t mode);
    bool EnsureMidiPlayer();
    void SetProgram(int32_t program, bool store);

    // State
    // ---------------------------------------------------------------------------------------------------

    TwEngine* Engine() const { return engine_.get(); }
    TwMidiPlayer* MidiPlayer() const { return midiPlayer_.get(); }
    CTwMainFrame* MainFrame() const { return mainFrame_.data(); }
    // The open document while the main frame exists.
    CTwPlayerDoc* ActiveDocument() const;
    RecentFileList& RecentFiles() { return recentFiles_; }
    LogFile& Log() { return log_; }

    const std::string& BrandCode() const { return brandCode_; }
    const std::string& WindowTitle() const { return windowTitle_; }
    const std::string& InstallationFolder() const { return installationFolder_; }
    std::string SongsFolder() const;

    const std::vector<std::unique_ptr<GuitarDefEntry>>& AllGuitars() const { return allGuitars_; }
    const std::vector<std::unique_ptr<GuitarDefEntry>>& PickGuitars() const { return pickGuitars_; }
    GuitarDefEntry* PickGuitar() const { return pickGuitar_; }
    int32_t CurrentGuitarIndex() const { return currentGuitar_; }

    int32_t ResumePosition() const { return resumePosition_; }
    bool IsPaused() const { return paused_; }
    // While set, animation windows choose the guitar picture at picture size (until play or a zoom).
    bool FullPicture() const { return fullPicture_; }
    void SetFullPicture(bool on) { fullPicture_ = on; }
    int32_t Program() const { return program_; }
    double TempoStretch() const { return tempoStretch_; }
    void SetTempoStretch(double factor) { tempoStretch_ = factor; }

    void SetMidiOutFactory(MidiOutFactory factory) { midiOutFactory_ = std::move(factory); }

private:
    bool StartUp(const QStringList& arguments);
    void ReadBranding();
    bool SeparatePickGuitars();
    void CreateMainFrame();
    void BringToFront(const QString& path);
    void CloseSplash();
    void TellAboutSound();

    std::string brandCode_;
    std::string windowTitle_ = "Twangscope Player";
    std::unique_ptr<TwEngine> engine_;
    std::unique_ptr<TwMidiPlayer> midiPlayer_;
    int32_t currentGuitar_ = -1;
    int32_t resumePosition_ = 0;
    bool paused_ = false;
    bool fullPicture_ = true;
    GuitarDefEntry* pickGuitar_ = nullptr;
    std::vector<std::unique_ptr<GuitarDefEntry>> allGuitars_;
    std::vector<std::unique_ptr<GuitarDefEntry>> pickGuitars_;
    std::string installationFolder_;
    LogFile log_;
    int32_t program_ = 0;
    double tempoStretch_ = 1.0;

    RecentFileList recentFiles_;
    std::unique_ptr<CTwSingleDocTemplate> docTemplate_;
    QPointer<CTwMainFrame> mainFrame_;
    std::unique_ptr<SingleCopyServer> singleCopy_;
    std::unique_ptr<QSplashScreen> splash_;
    MidiOutFactory midiOutFactory_;
    bool soundDeviceNoticeShown_ = false;
    bool handedOver_ = false;
    QString handedOverSong_;
};
