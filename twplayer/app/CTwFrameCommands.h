#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

class CJoyButtons;
class CTwControlsView;
class CTwMainFrame;
class DockLayout;
class QAction;
class QKeySequence;
class QMenu;
class QToolBar;
class TwGuitarDef;
class TwGuitarView;

// The commands of the main frame: its menus (beside File's own entries), toolbar and accelerators, the rules
// that enable and check them, and what each does; the Guitars menu with its views; the bar layout; the foot
// switch; the delayed refresh of the bars and the deferred start-up. Accelerators work in every window of the
// player, the floating bars included.
class CTwFrameCommands : public QObject {
    Q_OBJECT

public:
    static constexpr int kRefreshDelayMs = 500;
    // The start-up question is asked when the build that last ran is this old or older.
    static constexpr int kLastBuildBeforeUpgrade = 88;

    explicit CTwFrameCommands(CTwMainFrame* frame);
    ~CTwFrameCommands() override;

    // Makes the toolbar, the menus and accelerators, restores the bar layout, attaches the foot switch and
    // fills the Guitars menu. False when the toolbar cannot be made.
    bool Create();

    // The action of a command; none for an unknown id.
    QAction* Action(int id) const;
    QToolBar* ToolBar() const { return toolBar_; }
    QMenu* GuitarsMenu() const { return guitarsMenu_; }
    CJoyButtons* Joystick() const { return joystick_.get(); }

    // Brings every command's enabled and checked state up to date.
    void UpdateCommandStates();
    // Only the enabled states, which the keys and the toolbar need while no menu is open.
    void UpdateEnabledStates();
    bool IsEnabled(int id) const;
    bool IsChecked(int id) const;
    // Runs the command as its menu item, button or key does; false when it is disabled or unknown.
    bool Execute(int id);

    // The Guitars menu: one submenu per guitar with an item per view, then "Other Guitars...".
    void BuildGuitarsMenu();
    // Guitars > guitar > view: stores the view, selects its guitar and shows it.
    void OnGuitarView(int id);
    // The picture of the view could not be loaded: the user is told which and why, and the first view of any
    // guitar that loads is shown without being stored; when none loads the player ends.
    void OnViewFailed(const TwGuitarDef* def, const TwGuitarView* view, long error);

    // Message 1027: the bars are refreshed (hint 1001) after the delay.
    void RefreshLater();
    bool IsRefreshPending() const { return refreshTimer_.isActive(); }
    // Message 1028: the start-up question of a new version, the build stored, the layout restored, the bars
    // refreshed later.
    void StartupTasks();
    // At closing: the bar layout is stored.
    void SaveLayout();
    // The layout saved or default, as at creation.
    void RestoreLayout();

    // The registry value "CurrBuild" of the per-user key; 0 when absent.
    static uint32_t StoredBuild();
    static bool StoreBuild(uint32_t build);

private:
    QAction* AddCommand(QMenu* menu, int id, const QString& text);
    QAction* AddAccelerator(int id, const QKeySequence& keys);
    void BuildMenus();
    void BuildToolBar();
    CTwControlsView* Controls() const;
    bool SongLoaded() const;
    bool EnginePlaying() const;

    void OnFootSwitch();
    void OnConstellation();
    void ToggleBar(int id);
    void PlayDemo(const QString& name);
    void ShowSongVersion();
    void ShowBuild();
    void WriteTimingLog();
    void SetSoundProgram(int id);
    void OnOtherGuitars();
    void OnRefreshTimer();

    CTwMainFrame* frame_;
    QHash<int, QAction*> actions_;
    QToolBar* toolBar_ = nullptr;
    QMenu* guitarsMenu_ = nullptr;
    std::unique_ptr<DockLayout> layout_;
    std::unique_ptr<CJoyButtons> joystick_;
    QTimer refreshTimer_;
    QTimer idleUpdate_;
    bool showingFallback_ = false;
};
