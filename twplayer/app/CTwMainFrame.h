#pragma once

#include <QDockWidget>
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <functional>

#include "CTwAnimationBar.h"
#include "WndUpdater.h"

class CTwFrameCommands;
class CTwPlayerDoc;
class CTwPlayerView;
class QLabel;
class QMenu;
class TwGuitarDef;
class TwGuitarView;

// Private messages to the main frame, posted as events of these types.
namespace framemsg {
constexpr int PickViewRepaint = 1024;
constexpr int MainViewRepaint = 1025;
constexpr int ShowPosition = 1026;
constexpr int RefreshLater = 1027;
constexpr int StartupTasks = 1028;
}  // namespace framemsg

// The player's main window: the main view, the File menu with the recent songs, the floating bars, and the
// relay of update hints to those bars. Files dropped on it open as File Open does. It is deleted when it
// closes, together with its views, animations and their timers.
class CTwMainFrame : public QMainWindow {
    Q_OBJECT

public:
    // The object name that identifies the player's main window.
    static constexpr const char* kWindowClass = "Korvane_TwangscopePlayer";

    explicit CTwMainFrame(CTwPlayerDoc* document);
    ~CTwMainFrame() override;

    // The creation steps: timer period, settings, menus, the stored guitar. False when the frame cannot be
    // made.
    bool OnCreate();

    // Passes the hint to the controls bar, the Pick View bar and the Song Info bar, in that order, with the
    // sender (the frame itself when there is none); after 1001 also the finger notation (hint 1009).
    void NotifyBars(QObject* sender, long hintId, const HintObject& object = HintObject());
    // Shows the guitar view in the main view and the pick guitar in the Pick View.
    void SelectView(const TwGuitarDef* def, TwGuitarView* view);

    CTwPlayerDoc* Document() const { return document_; }
    CTwPlayerView* MainView() const { return mainView_; }

    // How the controls bar takes a hint.
    using HintReceiver = std::function<long(QObject* sender, long hintId, const HintObject& object)>;

    // The bars the frame relays hints to; each floats in its own dock window. None until set.
    void SetControlsBar(QDockWidget* bar, HintReceiver receiver);
    void SetPickViewBar(CTwAnimationBar* bar);
    void SetSongInfoBar(CTwAnimationBar* bar);
    QDockWidget* ControlsBar() const { return controlsBar_; }
    CTwAnimationBar* PickViewBar() const { return pickViewBar_; }
    CTwAnimationBar* SongInfoBar() const { return songInfoBar_; }

    QMenu* FileMenu() const { return fileMenu_; }
    void RebuildRecentFilesMenu();

    // Display settings: finger notation (1 letters, 2 numbers), Constellation, zoom (0 partial neck, 1 full).
    int32_t FingeringMode() const { return fingeringMode_; }
    bool IsConstellationOn() const { return constellation_; }
    int32_t ZoomMode() const { return zoomMode_; }
    void SetFingeringMode(int32_t mode) { fingeringMode_ = mode; }
    void SetConstellationOn(bool on) { constellation_ = on; }
    void SetZoomMode(int32_t mode) { zoomMode_ = mode; }

    // The status bar's position pane.
    QLabel* PositionPane() const { return positionPane_; }

    // The menus, toolbar, accelerators and command handling; none before creation.
    CTwFrameCommands* Commands() const { return commands_; }

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void BuildFileMenu();
    // The Playback Controls, Pick View and Song Info bars, floating.
    void CreateBars();
    void AddFloatingBar(QDockWidget* bar);
    void RepaintRegion(QEvent* e);
    void UpdateTitle();

    CTwPlayerDoc* document_;
    CTwPlayerView* mainView_ = nullptr;
    QPointer<QDockWidget> controlsBar_;
    HintReceiver controlsReceiver_;
    QPointer<CTwAnimationBar> pickViewBar_;
    QPointer<CTwAnimationBar> songInfoBar_;
    QMenu* fileMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QLabel* positionPane_ = nullptr;
    bool constellation_ = false;
    int32_t fingeringMode_ = 1;
    int32_t zoomMode_ = 0;
    bool timerPeriodClaimed_ = false;
    CTwFrameCommands* commands_ = nullptr;
};
