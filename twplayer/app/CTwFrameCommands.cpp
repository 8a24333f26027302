/*
 * Builds the frame's toolbar, menus and accelerators and carries out the commands they issue. A
 * command is a number: actions_ maps it to its QAction, whose trigger leads to Execute, and
 * Execute asks IsEnabled, runs the command and then brings the menu states up to date. Guitar
 * views are the exception, as their numbers are handed out in list order when the Guitars menu is
 * built and turned back into a guitar and a view by OnGuitarView. Create has to run first, since
 * it fills actions_ and makes the layout object that RestoreLayout and SaveLayout work on.
 */
#include "CTwFrameCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QDockWidget>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include "CJoyButtons.h"
#include "CJoyWnd.h"
#include "CMessageYNDlg.h"
#include "CTwControlsView.h"
#include "CTwMainFrame.h"
#include "CTwPlayerApp.h"
#include "CTwPlayerDoc.h"
#include "CTwPlayerView.h"
#include "DockLayout.h"
#include "FrameMessageEvent.h"
#include "HelpFiles.h"
#include "PlayerCommands.h"
#include "PlayerIcons.h"
#include "PlayerSettings.h"
#include "PlayerStrings.h"
#include "ToolbarPictures.h"
#include "WebLinks.h"
#include "dialogs/Dialogs.h"
#include "engine/TwEngine.h"
#include "engine/base/PlayerFolders.h"
#include "engine/base/Registry.h"
#include "engine/base/TwErrors.h"
#include "engine/guitars/TwGuitarDef.h"
#include "engine/guitars/TwGuitarView.h"

namespace {

// The per-user key that remembers which build of the player ran last.
constexpr const char* kBuildKey = "Software\\Bellwyn\\Twangscope Player";
constexpr const char* kBuildValue = "CurrBuild";
// How often the toolbar's and accelerators' states follow the player while it is idle.
constexpr int kIdleUpdateMs = 200;

// Guitar views count on from 3000; the other commands lie above this.
constexpr int kGuitarViewsEnd = 32000;

// Separates the numbers handed out to views at run time from the fixed commands. The state updates
// skip the former, because IsEnabled and IsChecked have no rules of their own for them.
bool IsGuitarView(int id) {
    return id >= cmd::FirstGuitarView && id < kGuitarViewsEnd;
}

// Qt reads a single & in a menu text as the mark of the access key. Doubling it shows the
// character itself, so "A & B" becomes "A && B"; callers add their own leading & afterwards, or it
// would be doubled as well.
QString EscapedForMenu(QString text) {
    return text.replace('&', QStringLiteral("&&"));
}

// Returns the tail of a sentence, without capital or full stop, for OnViewFailed to put after its
// colon. With no view or no candidate pictures there is no path to name, so the general reason is
// given; otherwise the path of each candidate is listed.
QString WhyNotLoaded(const TwGuitarView* view, long error) {
    if (error == twerr::BadArguments || !view || view->candidates.empty()) {
        return QStringLiteral("none of its pictures could be read when the guitar was loaded");
    }
    QStringList files;
    for (const auto& candidate : view->candidates) {
        files << QString::fromStdString(candidate->path.Joined());
    }
    return QStringLiteral("its picture could not be read (%1)").arg(files.join(QStringLiteral(", ")));
}

}  // namespace

CTwFrameCommands::CTwFrameCommands(CTwMainFrame* frame) : QObject(frame), frame_(frame) {
    // Starting a running QTimer begins its wait anew, so several RefreshLater calls in quick
    // succession end in one refresh, counted from the last of them.
    refreshTimer_.setSingleShot(true);
    refreshTimer_.setInterval(kRefreshDelayMs);
    refreshTimer_.setObjectName(QStringLiteral("IDT_REFRESH"));
    connect(&refreshTimer_, &QTimer::timeout, this, &CTwFrameCommands::OnRefreshTimer);
    idleUpdate_.setInterval(kIdleUpdateMs);
    connect(&idleUpdate_, &QTimer::timeout, this, &CTwFrameCommands::UpdateEnabledStates);
}

CTwFrameCommands::~CTwFrameCommands() = default;

// The order of the steps matters. The layout object takes the toolbar, so that is built first;
// BuildGuitarsMenu does nothing until BuildMenus has made its menu; and the states are updated
// after the layout is restored, because the check marks of the bars mirror which of them are
// hidden.
bool CTwFrameCommands::Create() {
    QIcon icon;
    for (int size : {16, 32, 48, 128}) {
        icon.addPixmap(QPixmap::fromImage(playericons::ApplicationIcon(size)));
    }
    frame_->setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("twplayer"));
    frame_->setMinimumSize(150, 210);

    BuildToolBar();
    if (!toolBar_) {
        return false;
    }
    BuildMenus();
    layout_ = std::make_unique<DockLayout>(frame_, toolBar_);
    layout_->Restore();

    // The frame holds the Constellation state and the bar only shows it. A click on the bar's
    // switch therefore comes back here as a command, and OnConstellation flips the frame's state
    // and sends the result to the bar.
    if (CTwControlsView* controls = Controls()) {
        controls->SetConstellation(frame_->IsConstellationOn() ? 1 : 0);
        connect(controls, &CTwControlsView::ConstellationClicked, this,
                [this] { Execute(cmd::Constellation); });
    }
    // The same command is given for all four arguments, so the joystick window's commands end in
    // OnFootSwitch, where the stored foot switch mode decides what happens.
    joystick_ = std::make_unique<CJoyButtons>(frame_, cmd::FootSwitch, cmd::FootSwitch, cmd::FootSwitch,
                                              cmd::FootSwitch);
    if (joystick_->Wnd()) {
        connect(joystick_->Wnd(), &CJoyWnd::CommandIssued, this, [this](int id) { Execute(id); });
    }
    BuildGuitarsMenu();
    UpdateCommandStates();
    idleUpdate_.start();
    return true;
}

// Menus, toolbar and accelerators
// -------------------------------------------------------------------------------------------------------

QAction* CTwFrameCommands::AddCommand(QMenu* menu, int id, const QString& text) {
    // Makes the one action that stands for a command and enters it in actions_, which also makes
    // the command count as enabled under IsEnabled's default rule. With a null menu the caller
    // must place the action itself; a shortcut works only once the action belongs to some widget.
    auto* action = new QAction(text, frame_);
    action->setObjectName(QStringLiteral("command%1").arg(id));
    action->setData(id);
    action->setStatusTip(cmd::Prompt(id));
    // Keys work in every window of the player: the floating bars are windows of their own.
    action->setShortcutContext(Qt::ApplicationShortcut);
    // The number is captured by value, and going through Execute means the enabled rule is tested
    // again at the moment of the click or key press.
    connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
    if (menu) {
        menu->addAction(action);
    }
    actions_.insert(id, action);
    return action;
}

// Adds a key to the command's existing action, so that menu item and key share one action and one
// enabled state. It therefore has to run after the menus are built. Commands without an item, such
// as BuildBox or FootSwitch, get an action here that is attached to the frame itself, without
// which its key would not work.
QAction* CTwFrameCommands::AddAccelerator(int id, const QKeySequence& keys) {
    QAction* action = actions_.value(id);
    if (!action) {
        action = AddCommand(nullptr, id, cmd::Prompt(id));
        frame_->addAction(action);
    }
    // setShortcuts replaces the whole list, so the new key is appended to the present ones to keep
    // them.
    QList<QKeySequence> shortcuts = action->shortcuts();
    shortcuts << keys;
    action->setShortcuts(shortcuts);
    return action;
}

void CTwFrameCommands::BuildToolBar() {
    toolBar_ = new QToolBar(QStringLiteral("Toolbar"), frame_);
    toolBar_->setAllowedAreas(Qt::TopToolBarArea);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(toolbarpictures::kWidth, toolbarpictures::kHeight));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (int id : {cmd::WebSite, cmd::BuySongs, cmd::SelectSong, cmd::PurchasedSongs, cmd::BuyGear,
                   cmd::CheckVersions, cmd::GuitarLessons}) {
        // The action goes into the toolbar below, hence no menu. Its tool tip doubles as its text,
        // which the icon-only style does not show.
        QAction* action = AddCommand(nullptr, id, cmd::ToolTip(id));
        action->setIcon(QIcon(QPixmap::fromImage(toolbarpictures::ButtonFace(id))));
        action->setToolTip(cmd::ToolTip(id));
        toolBar_->addAction(action);
    }
}

void CTwFrameCommands::BuildMenus() {
    QMenuBar* bar = frame_->menuBar();
    if (QMenu* file = frame_->FileMenu()) {
        QAction* version = AddCommand(nullptr, cmd::SongVersion, QStringLiteral("Song &Version..."));
        version->setObjectName(QStringLiteral("ID_FILE_SONG_VERSION"));
        // The list is a copy taken before the insertion, so positions and the loop below refer to
        // the menu as the frame made it.
        const QList<QAction*> items = file->actions();
        // Inserting before the second item makes this the second one. In a menu with fewer than
        // two items the null position appends it.
        file->insertAction(items.size() > 1 ? items.at(1) : nullptr, version);
        for (QAction* item : items) {
            // The frame's own Open item is adopted rather than a second one made; its trigger
            // stays as the frame connected it. The entry in actions_ is what lets Execute accept
            // FileOpen, which SelectSong relies on: without it IsEnabled's default rule would
            // refuse the command.
            if (item->objectName() == QLatin1String("ID_FILE_OPEN")) {
                item->setStatusTip(cmd::Prompt(cmd::FileOpen));
                actions_.insert(cmd::FileOpen, item);
            }
        }
    }

    // Left empty here; BuildGuitarsMenu fills it from the loaded guitars.
    guitarsMenu_ = bar->addMenu(QStringLiteral("&Guitars"));

    QMenu* sound = bar->addMenu(QStringLiteral("&Sound"));
    QMenu* acoustic = sound->addMenu(QStringLiteral("Acoustic"));
    AddCommand(acoustic, cmd::SoundNylon, QStringLiteral("&Nylon String Guitar"));
    AddCommand(acoustic, cmd::SoundSteel, QStringLiteral("&Steel String Guitar"));
    QMenu* electric = sound->addMenu(QStringLiteral("Electric"));
    AddCommand(electric, cmd::SoundJazz, QStringLiteral("&Jazz Guitar"));
    AddCommand(electric, cmd::SoundClean, QStringLiteral("&Clean Guitar"));
    AddCommand(electric, cmd::SoundMuted, QStringLiteral("&Muted Guitar"));
    AddCommand(electric, cmd::SoundOverdriven, QStringLiteral("&Overdriven Guitar"));
    AddCommand(electric, cmd::SoundDistortion, QStringLiteral("&Distortion Guitar"));

    QMenu* controls = bar->addMenu(QStringLiteral("&Controls"));
    AddCommand(controls, cmd::Play, QStringLiteral("&Play"));
    AddCommand(controls, cmd::Pause, QStringLiteral("P&ause"));
    AddCommand(controls, cmd::Stop, QStringLiteral("&Stop"));
    controls->addSeparator();
    AddCommand(controls, cmd::PrevEvent, QStringLiteral("Pre&vious Event"));
    AddCommand(controls, cmd::CurrentEvent, QStringLiteral("&Current Event"));
    AddCommand(controls, cmd::NextEvent, QStringLiteral("&Next Event"));
    controls->addSeparator();
    AddCommand(controls, cmd::Loop, QStringLiteral("Play in a &Loop"));
    QMenu* footswitch = controls->addMenu(QStringLiteral("&Footswitch"));
    AddCommand(footswitch, cmd::FootswitchPlayPause, QStringLiteral("&Play/Pause"));
    AddCommand(footswitch, cmd::FootswitchNextNote, QStringLiteral("&Next Note"));

    QMenu* demo = bar->addMenu(QStringLiteral("&Demo"));
    AddCommand(demo, cmd::PlayDemo1, QStringLiteral("Play Demo 1"));
    AddCommand(demo, cmd::PlayDemo2, QStringLiteral("Play Demo 2"));

    QMenu* view = bar->addMenu(QStringLiteral("&View"));
    AddCommand(view, cmd::ViewToolbar, QStringLiteral("&Toolbar"));
    AddCommand(view, cmd::ViewStatusBar, QStringLiteral("&Status Bar"));
    AddCommand(view, cmd::ShowControls, QStringLiteral("&Controls Bar"));
    AddCommand(view, cmd::ShowPickView, QStringLiteral("&Pick View"));
    AddCommand(view, cmd::ShowSongInfo, QStringLiteral("Song &Info"));
    QMenu* fingering = view->addMenu(QStringLiteral("&Fingering"));
    AddCommand(fingering, cmd::NumberFingering, QStringLiteral("&Numbers"));
    AddCommand(fingering, cmd::LetterFingering, QStringLiteral("&Letters"));
    fingering->addSeparator();
    AddCommand(fingering, cmd::Constellation, QStringLiteral("&Constellation"));
    QMenu* zoom = view->addMenu(QStringLiteral("&Zoom"));
    AddCommand(zoom, cmd::FullNeck, QStringLiteral("&Full guitar neck"));
    AddCommand(zoom, cmd::PartialNeck, QStringLiteral("&Partial guitar neck"));

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    AddCommand(help, cmd::HelpContents, QStringLiteral("&Contents"));
    AddCommand(help, cmd::FretboardGuide, QStringLiteral("&Fretboard animation guide"));
    AddCommand(help, cmd::Techniques, QStringLiteral("&Techniques"));
    AddCommand(help, cmd::WhatsNew, QStringLiteral("&What's new in this version?"));
    help->addSeparator();
    AddCommand(help, cmd::AppAbout, QStringLiteral("&About Twangscope Player..."));

    // Each number listed must already have its action, since value() gives null for an unknown
    // one. UpdateCommandStates sets marks only on the actions made checkable here.
    for (int id :
         {cmd::SoundNylon,          cmd::SoundSteel,         cmd::SoundJazz,       cmd::SoundClean,
          cmd::SoundMuted,          cmd::SoundOverdriven,    cmd::SoundDistortion, cmd::Loop,
          cmd::FootswitchPlayPause, cmd::FootswitchNextNote, cmd::ViewToolbar,     cmd::ViewStatusBar,
          cmd::ShowControls,        cmd::ShowPickView,       cmd::ShowSongInfo,    cmd::NumberFingering,
          cmd::LetterFingering,     cmd::Constellation,      cmd::FullNeck,        cmd::PartialNeck}) {
        actions_.value(id)->setCheckable(true);
    }

    // Choices of one of several show as radio items.
    const std::initializer_list<int> groups[] = {
        {cmd::SoundNylon, cmd::SoundSteel, cmd::SoundJazz, cmd::SoundClean, cmd::SoundMuted,
         cmd::SoundOverdriven, cmd::SoundDistortion},
        {cmd::FootswitchPlayPause, cmd::FootswitchNextNote},
        {cmd::NumberFingering, cmd::LetterFingering},
        {cmd::FullNeck, cmd::PartialNeck}};
    // In an exclusive group, checking one item clears the others, and a click on the item already
    // checked leaves it checked.
    for (const auto& ids : groups) {
        auto* group = new QActionGroup(this);
        group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
        for (int id : ids) {
            group->addAction(actions_.value(id));
        }
    }

    AddAccelerator(cmd::PrevEvent, QKeySequence(Qt::Key_Comma));
    AddAccelerator(cmd::NextEvent, QKeySequence(Qt::Key_Period));
    AddAccelerator(cmd::CurrentEvent, QKeySequence(Qt::Key_Slash));
    AddAccelerator(cmd::Play, QKeySequence(Qt::CTRL | Qt::Key_P));
    AddAccelerator(cmd::Pause, QKeySequence(Qt::CTRL | Qt::Key_A));
    AddAccelerator(cmd::Stop, QKeySequence(Qt::CTRL | Qt::Key_S));
    AddAccelerator(cmd::BuildBox, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
    AddAccelerator(cmd::TimingLog, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    AddAccelerator(cmd::FootSwitch, QKeySequence(Qt::ALT | Qt::Key_F10));
    AddAccelerator(cmd::HelpContents, QKeySequence(Qt::Key_F1));
    // Open was not made by AddCommand, so it needs the application-wide context set here for its
    // key to work from the floating bars too.
    if (QAction* open = actions_.value(cmd::FileOpen)) {
        open->setShortcutContext(Qt::ApplicationShortcut);
    }

    // The shortcut shown beside an item is its first key; the texts name the punctuation keys.
    const struct {
        int id;
        const char* shown;
    } shown[] = {{cmd::PrevEvent, ", (comma)"},
                 {cmd::NextEvent, ". (period)"},
                 {cmd::CurrentEvent, "/ (forward slash)"}};
    for (const auto& entry : shown) {
        QAction* action = actions_.value(entry.id);
        // The tab divides the text: Qt shows what follows it in the shortcut column in place of
        // the key's own name.
        action->setText(action->text() + QLatin1Char('\t') + QString::fromLatin1(entry.shown));
    }

    // findChildren also descends into submenus, so a submenu refreshes its marks when it opens,
    // just as its parent does. The loop must come after the menus above have been added.
    for (QMenu* menu : bar->findChildren<QMenu*>()) {
        connect(menu, &QMenu::aboutToShow, this, &CTwFrameCommands::UpdateCommandStates);
    }
}

// Fills the Guitars menu with a submenu for each guitar and an item for each of its views, then
// the Other Guitars item. Without an app only that last item appears.
void CTwFrameCommands::BuildGuitarsMenu() {
    if (!guitarsMenu_) {
        return;
    }
    for (QAction* old : guitarsMenu_->actions()) {
        const int id = old->data().toInt();
        if (IsGuitarView(id)) {
            actions_.remove(id);
        }
    }
    guitarsMenu_->clear();
    const CTwPlayerApp* app = CTwPlayerApp::Instance();
    // The count runs on from one guitar to the next. With guitars of 3 and 2 views, the first
    // takes offsets 0 to 2 and the second 3 and 4. OnGuitarView reverses this by walking the same
    // list, so both must see the guitars and views in the same order.
    int id = cmd::FirstGuitarView;
    if (app) {
        for (const auto& guitar : app->AllGuitars()) {
            QMenu* views = guitarsMenu_->addMenu(
                QLatin1Char('&') + EscapedForMenu(QString::fromStdString(guitar->def.descriptiveName)));
            for (const auto& view : guitar->def.views) {
                QAction* item = views->addAction(
                    QLatin1Char('&') + EscapedForMenu(QString::fromStdString(view->descriptiveName)));
                item->setData(id);
                item->setObjectName(QStringLiteral("command%1").arg(id));
                const int viewId = id;
                // View items call OnGuitarView directly and do not pass through Execute.
                connect(item, &QAction::triggered, this, [this, viewId] { OnGuitarView(viewId); });
                actions_.insert(id, item);
                ++id;
            }
        }
    }
    guitarsMenu_->addSeparator();
    QAction* other = AddCommand(guitarsMenu_, cmd::OtherGuitars, QStringLiteral("Other Guitars..."));
    other->setData(cmd::OtherGuitars);
}

QAction* CTwFrameCommands::Action(int id) const {
    return actions_.value(id);
}

// Enabled and checked rules
// -------------------------------------------------------------------------------------------------------

CTwControlsView* CTwFrameCommands::Controls() const {
    // Null when the frame has no controls bar or it is of another class, so callers test the
    // result.
    return qobject_cast<CTwControlsView*>(frame_->ControlsBar());
}

// A song of length zero counts as none, as does a missing app or engine. Play, the event steps,
// Loop and Song Version depend on this.
bool CTwFrameCommands::SongLoaded() const {
    const CTwPlayerApp* app = CTwPlayerApp::Instance();
    return app && app->Engine() && app->Engine()->song.GetLength() > 0;
}

bool CTwFrameCommands::EnginePlaying() const {
    const CTwPlayerApp* app = CTwPlayerApp::Instance();
    return app && app->Engine() && app->Engine()->playing != 0;
}

// The single rule for whether a command may run. The state updates grey out items by it and
// Execute refuses by it, so a change here affects menus, keys and the joystick alike.
bool CTwFrameCommands::IsEnabled(int id) const {
    switch (id) {
        case cmd::Play:
            // Play and Pause exclude each other: the first needs a silent engine, the second a
            // playing one.
            return SongLoaded() && !EnginePlaying();
        case cmd::Pause:
        case cmd::Stop:
            return EnginePlaying();
        case cmd::PrevEvent:
        case cmd::CurrentEvent:
        case cmd::NextEvent:
        case cmd::Loop:
        case cmd::SongVersion:
            return SongLoaded();
        case cmd::ShowPickView: {
            const CTwPlayerApp* app = CTwPlayerApp::Instance();
            return app && app->PickGuitar() && frame_->PickViewBar();
        }
        case cmd::ShowControls:
            return frame_->ControlsBar() != nullptr;
        case cmd::ShowSongInfo:
            return frame_->SongInfoBar() != nullptr;
        default:
            // Commands without a condition are enabled as soon as they are registered. A number
            // that was never registered is refused.
            return actions_.contains(id);
    }
}

// Reads each mark from whatever holds the state (settings, frame, engine or the bars themselves)
// and never from the action, so a mark cannot drift from what the player is doing.
bool CTwFrameCommands::IsChecked(int id) const {
    // isHidden looks at the widget's own state. isVisible would also be false for a bar whose
    // parent window is not on screen.
    const auto shown = [](const QWidget* widget) { return widget && !widget->isHidden(); };
    switch (id) {
        case cmd::Loop: {
            const CTwPlayerApp* app = CTwPlayerApp::Instance();
            return app && app->Engine() && app->Engine()->IsLooping();
        }
        case cmd::FootswitchPlayPause:
            return settings::ReadNumber(settings::Footswitch) == 0;
        case cmd::FootswitchNextNote:
            return settings::ReadNumber(settings::Footswitch) == 1;
        case cmd::Constellation:
            return frame_->IsConstellationOn();
        case cmd::NumberFingering:
            return frame_->FingeringMode() == 2;
        case cmd::LetterFingering:
            return frame_->FingeringMode() == 1;
        case cmd::FullNeck:
            return frame_->ZoomMode() == 1;
        case cmd::PartialNeck:
            return frame_->ZoomMode() == 0;
        case cmd::ShowControls:
            return shown(frame_->ControlsBar());
        case cmd::ShowPickView:
            return shown(frame_->PickViewBar());
        case cmd::ShowSongInfo:
            return shown(frame_->SongInfoBar());
        case cmd::ViewToolbar:
            return shown(toolBar_);
        case cmd::ViewStatusBar:
            return shown(frame_->statusBar());
        default:
            // The range test needs the sound commands to be numbered without a break from
            // SoundNylon to SoundDistortion, with no other command in between. Execute makes the
            // same assumption.
            if (id >= cmd::SoundNylon && id <= cmd::SoundDistortion) {
                return settings::ReadNumber(settings::Program) == cmd::SoundProgramOfCommand(id);
            }
            return false;
    }
}

// Run by the idle timer, because playing can start or end without a command passing through here.
// Qt ignores the shortcut of a disabled action, so a stale state would block its key as well as
// its menu item. Check marks are left to UpdateCommandStates, which runs when a menu opens and
// after commands.
void CTwFrameCommands::UpdateEnabledStates() {
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        if (!IsGuitarView(it.key())) {
            it.value()->setEnabled(IsEnabled(it.key()));
        }
    }
}

void CTwFrameCommands::UpdateCommandStates() {
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it) {
        if (IsGuitarView(it.key())) {
            continue;
        }
        it.value()->setEnabled(IsEnabled(it.key()));
        if (it.value()->isCheckable()) {
            // setChecked emits toggled but not triggered, so setting a mark here does not run the
            // command.
            it.value()->setChecked(IsChecked(it.key()));
        }
    }
}

// Commands
// -------------------------------------------------------------------------------------------------------

bool CTwFrameCommands::Execute(int id) {
    // The states shown can lag behind the player by up to one idle interval, so the rule is tested
    // again here. A refused command corrects the states at once and returns false, and nothing
    // else happens.
    if (!IsEnabled(id)) {
        UpdateCommandStates();
        return false;
    }
    CTwPlayerApp* app = CTwPlayerApp::Instance();
    CTwControlsView* controls = Controls();
    const QString folder = app ? QString::fromStdString(app->InstallationFolder()) : QString();
    switch (id) {
        case cmd::Play:
            if (controls) {
                controls->OnPlay();
            }
            break;
        case cmd::Pause:
            if (controls) {
                controls->OnPause();
            }
            break;
        case cmd::Stop:
            if (controls) {
                controls->OnStop();
            }
            break;
        case cmd::PrevEvent:
            if (controls) {
                controls->OnPrevEvent();
            }
            break;
        case cmd::CurrentEvent:
            if (controls) {
                controls->OnCurrentEvent();
            }
            break;
        case cmd::NextEvent:
            if (controls) {
                controls->OnNextEvent();
            }
            break;
        case cmd::Loop:
            if (controls) {
                controls->OnLoop();
            }
            break;
        case cmd::FootswitchPlayPause:
            settings::WriteNumber(settings::Footswitch, 0);
            break;
        case cmd::FootswitchNextNote:
            settings::WriteNumber(settings::Footswitch, 1);
            break;
        case cmd::FootSwitch:
            OnFootSwitch();
            break;
        case cmd::Constellation:
            OnConstellation();
            break;
        case cmd::NumberFingering:
        case cmd::LetterFingering:
            // The frame keeps the mode and the app is told what the frame then reports. The values
            // 2 for numbers and 1 for letters are those IsChecked compares with.
            frame_->SetFingeringMode(id == cmd::NumberFingering ? 2 : 1);
            if (app) {
                app->SetFingering(frame_->FingeringMode());
            }
            break;
        case cmd::FullNeck:
        case cmd::PartialNeck:
            // The same pattern as for fingering, with 1 for the full neck and 0 for the partial
            // one.
            frame_->SetZoomMode(id == cmd::FullNeck ? 1 : 0);
            if (app) {
                app->SetZoom(frame_->ZoomMode());
            }
            break;
        case cmd::ShowControls:
        case cmd::ShowPickView:
        case cmd::ShowSongInfo:
            ToggleBar(id);
            break;
        case cmd::ViewToolbar:
            // Passing isHidden to setVisible toggles the toolbar: hidden becomes shown, shown
            // becomes hidden.
            toolBar_->setVisible(toolBar_->isHidden());
            break;
        case cmd::ViewStatusBar:
            frame_->statusBar()->setVisible(frame_->statusBar()->isHidden());
            break;
        case cmd::OtherGuitars:
            OnOtherGuitars();
            break;
        case cmd::PlayDemo1:
            PlayDemo(QStringLiteral("Demo.tws"));
            break;
        case cmd::PlayDemo2:
            PlayDemo(QStringLiteral("TwinRiffsDemo.tws"));
            break;
        case cmd::FileOpen:
            if (app) {
                app->OnFileOpen();
            }
            break;
        case cmd::SelectSong:
            // As File > Open, once this command has finished.
            QMetaObject::invokeMethod(
                this, [this] { Execute(cmd::FileOpen); }, Qt::QueuedConnection);
            break;
        case cmd::SongVersion:
            ShowSongVersion();
            break;
        case cmd::AppAbout:
            if (app) {
                app->OnAppAbout();
            }
            break;
        case cmd::HelpContents:
            helpfiles::ShowTopic(folder, helpfiles::Contents, frame_);
            break;
        case cmd::FretboardGuide:
            helpfiles::ShowTopic(folder, helpfiles::FretboardGuide, frame_);
            break;
        case cmd::Techniques:
            helpfiles::ShowTechniques(folder, frame_);
            break;
        case cmd::WhatsNew:
            weblinks::OpenRedirectLink(QString::fromLatin1(weblinks::WhatsNew), frame_);
            break;
        case cmd::BuySongs:
            weblinks::OpenRedirectLink(QString::fromLatin1(weblinks::Songs), frame_);
            break;
        case cmd::GuitarLessons:
            weblinks::OpenRedirectLink(QString::fromLatin1(weblinks::GuitarSchool), frame_);
            break;
        case cmd::WebSite:
            weblinks::OpenRedirectLink(QString::fromLatin1(weblinks::Home), frame_);
            break;
        case cmd::PurchasedSongs:
            weblinks::OpenRedirectLink(QString::fromLatin1(weblinks::MySongs), frame_);
            break;
        case cmd::BuyGear:
            weblinks::OpenRedirectLink(QString::fromLatin1(weblinks::Gear), frame_);
            break;
        case cmd::CheckVersions:
            weblinks::OpenRedirectLink(QString::fromLatin1(weblinks::Update), frame_);
            break;
        case cmd::BuildBox:
            ShowBuild();
            break;
        case cmd::TimingLog:
            WriteTimingLog();
            break;
        default:
            // Sounds and guitar views are ranges of numbers and so cannot be single cases. A
            // registered number that fits neither range has no action here and yields false.
            if (id >= cmd::SoundNylon && id <= cmd::SoundDistortion) {
                SetSoundProgram(id);
            } else if (IsGuitarView(id)) {
                OnGuitarView(id);
            } else {
                return false;
            }
            break;
    }
    if (frame_) {
        // Qt may already have flipped the mark of a checkable item when it was clicked. This puts
        // every mark back in line with the real state, for example when the command changed
        // nothing.
        UpdateCommandStates();
    }
    return true;
}

// FootSwitch falls under IsEnabled's default rule and so is enabled even without a song, which is
// why the song is tested here. Mode 1 steps to the next event; any other stored value alternates
// between pause and play according to the engine.
void CTwFrameCommands::OnFootSwitch() {
    CTwControlsView* controls = Controls();
    if (!SongLoaded() || !controls) {
        return;
    }
    if (settings::ReadNumber(settings::Footswitch) == 1) {
        controls->OnNextEvent();
    } else if (EnginePlaying()) {
        controls->OnPause();
    } else {
        controls->OnPlay();
    }
}

// Flips the frame's state first and then passes the new value on, so the bar and those reached by
// the final Notify see the same state.
void CTwFrameCommands::OnConstellation() {
    const bool on = !frame_->IsConstellationOn();
    frame_->SetConstellationOn(on);
    if (CTwControlsView* controls = Controls()) {
        controls->SetConstellation(on ? 1 : 0);
    }
    // The notice appears the first time Constellation is switched on. The setting is written after
    // the box has been shown, and from then on the test fails.
    if (on && settings::ReadNumber(settings::ConstellationUsed) == 0) {
        platform::Dialogs::message(twstr::Text(twstr::AppTitle), cmdstr::Text(cmdstr::ConstellationNotice),
                                   platform::MsgButtons::Ok, platform::MsgIcon::None, frame_);
        settings::WriteNumber(settings::ConstellationUsed, 1);
    }
    if (CTwPlayerApp* app = CTwPlayerApp::Instance()) {
        app->Notify(frame_, hint::RangeChanged);
    }
}

void CTwFrameCommands::ToggleBar(int id) {
    // Any number other than the first two means the song information bar. The casts give the
    // branches one common type, and a bar the frame lacks leaves a null pointer and no action.
    QDockWidget* bar = id == cmd::ShowControls   ? frame_->ControlsBar()
                       : id == cmd::ShowPickView ? static_cast<QDockWidget*>(frame_->PickViewBar())
                                                 : static_cast<QDockWidget*>(frame_->SongInfoBar());
    if (bar) {
        bar->setVisible(bar->isHidden());
    }
}

void CTwFrameCommands::PlayDemo(const QString& name) {
    CTwPlayerApp* app = CTwPlayerApp::Instance();
    if (!app) {
        return;
    }
    // The name is appended as it stands, so the songs folder has to end with a separator.
    const QString path = QString::fromStdString(app->SongsFolder()) + name;
    // Opening can fail, and Play is also refused for an empty song or while the engine plays. In
    // those cases nothing is started.
    if (app->OpenDocumentFile(path) && IsEnabled(cmd::Play)) {
        if (CTwControlsView* controls = Controls()) {
            controls->OnPlay();
        }
    }
}

void CTwFrameCommands::ShowSongVersion() {
    const CTwPlayerApp* app = CTwPlayerApp::Instance();
    // Without an engine the number shown is 0.
    const int version = app && app->Engine() ? app->Engine()->GetSongVersion() : 0;
    platform::Dialogs::message(QStringLiteral("Song Version"), QString::number(version),
                               platform::MsgButtons::Ok, platform::MsgIcon::None, frame_);
}

void CTwFrameCommands::ShowBuild() {
    platform::Dialogs::message(twstr::Text(twstr::AppTitle),
                               QStringLiteral("Build %1").arg(CTwPlayerApp::kBuildNumber),
                               platform::MsgButtons::Ok, platform::MsgIcon::Information, frame_);
}

void CTwFrameCommands::WriteTimingLog() {
    const CTwPlayerApp* app = CTwPlayerApp::Instance();
    const std::string folder = PlayerStateFolder();
    // The tests run from left to right, so the log is attempted only with an engine and a known
    // state folder. A missing one of these gives the same failure message as a failed write.
    const bool written = app && app->Engine() && !folder.empty() &&
                         app->Engine()->WriteTimingLog(WithSeparator(folder) + "TwTimingLog.log");
    platform::Dialogs::message(twstr::Text(twstr::AppTitle),
                               written ? QStringLiteral("Timing log successfully written")
                                       : QStringLiteral("Unable to create or write the log"),
                               platform::MsgButtons::Ok, platform::MsgIcon::None, frame_);
}

// The setting is written as well as passed to the app, because IsChecked reads the sound's mark
// from the settings.
void CTwFrameCommands::SetSoundProgram(int id) {
    const int program = cmd::SoundProgramOfCommand(id);
    settings::WriteNumber(settings::Program, program);
    if (CTwPlayerApp* app = CTwPlayerApp::Instance()) {
        app->SetProgram(program, true);
    }
}

void CTwFrameCommands::OnOtherGuitars() {
    if (platform::Dialogs::message(twstr::Text(twstr::AppTitle), cmdstr::Text(cmdstr::OtherGuitarsQuestion),
                                   platform::MsgButtons::YesNo, platform::MsgIcon::Question,
                                   frame_) == platform::MsgResult::Yes) {
        weblinks::OpenRedirectLink(QString::fromLatin1(weblinks::Guitars), frame_);
    }
}

// Guitar views
// -------------------------------------------------------------------------------------------------------

void CTwFrameCommands::OnGuitarView(int id) {
    CTwPlayerApp* app = CTwPlayerApp::Instance();
    // The offset counts views across all guitars. A number below the first view would make it
    // negative and is rejected before the search.
    int n = id - cmd::FirstGuitarView;
    if (!app || n < 0) {
        return;
    }
    const auto& guitars = app->AllGuitars();
    size_t index = 0;
    // Takes off the views of each guitar passed. With guitars of 3 and 2 views, offset 4 is not
    // below 3, so 1 remains for the second guitar and selects its second view. A guitar without
    // views is stepped over, and an offset beyond the last view ends with index equal to the size.
    while (index < guitars.size() && n >= static_cast<int>(guitars[index]->def.views.size())) {
        n -= static_cast<int>(guitars[index]->def.views.size());
        ++index;
    }
    if (index == guitars.size()) {
        return;
    }
    TwGuitarView* view = guitars[index]->def.views[static_cast<size_t>(n)].get();
    // The name is stored rather than the number, which is valid only for the present list of
    // guitars.
    settings::WriteText(settings::CurrentView, QString::fromStdString(view->descriptiveName));
    TwGuitarDef* def = &guitars[index]->def;
    // SelectGuitar is called only when the guitar really changes, and the definition it returns is
    // then the one to show.
    if (static_cast<int32_t>(index) != app->CurrentGuitarIndex()) {
        def = app->SelectGuitar(static_cast<int32_t>(index));
    }
    frame_->SelectView(def, view);
    // Posted rather than sent, so it is handled after this command has returned. The event queue
    // takes ownership of the event and deletes it.
    QCoreApplication::postEvent(frame_, new FrameMessageEvent(framemsg::RefreshLater, hint::SongChanged2));
}

// Tells the user why a view cannot be shown and then looks for another that can. If none loads,
// the frame is closed.
void CTwFrameCommands::OnViewFailed(const TwGuitarDef* def, const TwGuitarView* view, long error) {
    if (showingFallback_) {
        return;
    }
    CTwPlayerApp* app = CTwPlayerApp::Instance();
    const QString guitarName = def ? QString::fromStdString(def->descriptiveName) : QString();
    const QString viewName = view ? QString::fromStdString(view->descriptiveName) : QString();
    platform::Dialogs::message(twstr::Text(twstr::AppTitle),
                               QStringLiteral("The guitar view \"%1\" of \"%2\" cannot be shown: %3.")
                                   .arg(viewName, guitarName, WhyNotLoaded(view, error)),
                               platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, frame_);
    if (!app) {
        return;
    }
    // The first view of any guitar that loads stands in; the stored choice stays as it is.
    const QString storedGuitar = settings::ReadText(settings::CurrentGuitar);
    const int32_t currentGuitar = app->CurrentGuitarIndex();
    const auto& guitars = app->AllGuitars();
    const QWidget* mainView = frame_->MainView();
    // Candidates are tried at the main view's present size, or at 0 by 0 when there is no main
    // view.
    const int width = mainView ? mainView->width() : 0;
    const int height = mainView ? mainView->height() : 0;
    for (size_t g = 0; g < guitars.size(); ++g) {
        for (const auto& candidate : guitars[g]->def.views) {
            // Skips the view that just failed and any whose picture does not load; SelectImage
            // returns 0 on success.
            if (candidate.get() == view ||
                candidate->SelectImage(width, height, TwGuitarView::PictureSize) != 0) {
                continue;
            }
            TwGuitarDef* shown = &guitars[g]->def;
            if (static_cast<int32_t>(g) != currentGuitar) {
                shown = app->SelectGuitar(static_cast<int32_t>(g));
                settings::WriteText(settings::CurrentGuitar, storedGuitar);
            }
            showingFallback_ = true;
            frame_->SelectView(shown, candidate.get());
            showingFallback_ = false;
            return;
        }
    }
    platform::Dialogs::message(twstr::Text(twstr::AppTitle), twstr::Text(twstr::GuitarViewOutOfMemory),
                               platform::MsgButtons::Ok, platform::MsgIcon::Critical, frame_);
    // Queued, so the close happens from the event loop and not inside the call that reported the
    // failure.
    QMetaObject::invokeMethod(frame_, &QWidget::close, Qt::QueuedConnection);
}

// Refresh, start-up and layout
// -------------------------------------------------------------------------------------------------------

void CTwFrameCommands::RefreshLater() {
    refreshTimer_.start();
}

// Refreshes the bars once the engine is silent. While it plays the timer is started again each
// time, so the refresh comes at the first expiry after playing has ended.
void CTwFrameCommands::OnRefreshTimer() {
    refreshTimer_.stop();
    if (EnginePlaying()) {
        // Rebuilding the bars now would reset the range and the song picture of the song being played.
        refreshTimer_.start();
        return;
    }
    const CTwPlayerApp* app = CTwPlayerApp::Instance();
    if (app && app->MainFrame()) {
        frame_->NotifyBars(frame_, hint::SongChanged);
    }
}

// A missing or unreadable value gives 0, the lowest build there can be, so StartupTasks treats a
// user without an entry like one coming from an early build.
uint32_t CTwFrameCommands::StoredBuild() {
    uint32_t build = 0;
    if (!RegReadDword(RegistryRoot::CurrentUser, kBuildKey, kBuildValue, build)) {
        return 0;
    }
    return build;
}

bool CTwFrameCommands::StoreBuild(uint32_t build) {
    return RegWriteDword(RegistryRoot::CurrentUser, kBuildKey, kBuildValue, build);
}

// Welcomes users whose last build is missing or old, then records the present build, restores the
// layout and asks for a later refresh.
void CTwFrameCommands::StartupTasks() {
    if (StoredBuild() <= kLastBuildBeforeUpgrade) {
        CMessageYNDlg question(frame_);
        question.m_strMessage = cmdstr::Text(cmdstr::NewVersionWelcome);
        if (question.DoModal() == CMessageYNDlg::kYes) {
            weblinks::OpenRedirectLink(QString::fromLatin1(weblinks::MySongs), frame_);
        }
    }
    // Written whatever the answer was, and only after the comparison above, which would otherwise
    // see the present build instead of the previous one.
    StoreBuild(CTwPlayerApp::kBuildNumber);
    RestoreLayout();
    QCoreApplication::postEvent(frame_, new FrameMessageEvent(framemsg::RefreshLater, hint::SongChanged2));
}

// The states follow the layout, since restoring can show or hide bars whose marks must match.
// Before Create has made the layout object only the states are updated.
void CTwFrameCommands::RestoreLayout() {
    if (layout_) {
        layout_->Restore();
    }
    UpdateCommandStates();
}

// Does nothing when Create did not get as far as making the layout object.
void CTwFrameCommands::SaveLayout() {
    if (layout_) {
        layout_->Save();
    }
}
