/*
 * Builds and runs the player's main window and links the application, the document, the main view
 * and the floating bars. The constructor only prepares the widget; OnCreate must follow, and it
 * builds the views, bars, File menu and commands in that order before it selects a guitar view.
 * Later work arrives as posted events, which event() sorts by number into repaints, position text
 * and calls to the commands object. Update hints go through NotifyBars to whichever bars still
 * exist. Display settings are read in OnCreate, held as members and written back in closeEvent.
 */
#include "CTwMainFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>

#include "CTwAnimationBar.h"
#include "CTwAnimationWnd.h"
#include "CTwChordBar.h"
#include "CTwControlsView.h"
#include "CTwFixSplitter.h"
#include "CTwFrameCommands.h"
#include "CTwPickBar.h"
#include "CTwPlayerApp.h"
#include "CTwPlayerDoc.h"
#include "CTwPlayerView.h"
#include "CTwProgressView.h"
#include "FrameMessageEvent.h"
#include "PlayerSettings.h"
#include "PlayerStrings.h"
#include "dialogs/Dialogs.h"
#include "engine/TwEngine.h"
#include "engine/fretboard/UpdateRegion.h"
#include "engine/guitars/TwGuitarDef.h"
#include "engine/guitars/TwGuitarView.h"
#include "engine/timing/MultimediaTimer.h"

namespace {

// The recent songs listed in the File menu itself; the rest are in a submenu.
constexpr int kRecentInMenu = 16;
constexpr int kRecentShownLength = 60;

// Shortens a long path in the middle, so that the drive or root and the file name stay readable. A
// path of 100 characters keeps 57: the first 19, three dots and the last 38, which makes 60 again.
QString ShownPath(const QString& path) {
    if (path.size() <= kRecentShownLength) {
        return path;
    }
    const int keep = kRecentShownLength - 3;
    return path.left(keep / 3) + QStringLiteral("...") + path.right(keep - keep / 3);
}

// Doubles each ampersand, since a menu would take a single one as the mark of a shortcut letter.
// It is applied after ShownPath, so that the cut can't split a doubled pair.
QString EscapedForMenu(QString text) {
    return text.replace('&', QStringLiteral("&&"));
}

}  // namespace

// The frame deletes itself on closing, so it must be created with new. The document may be null;
// the title then shows the application's name alone.
CTwMainFrame::CTwMainFrame(CTwPlayerDoc* document) : document_(document) {
    setObjectName(QString::fromLatin1(kWindowClass));
    setAttribute(Qt::WA_DeleteOnClose);
    setAcceptDrops(true);
    if (document_) {
        connect(document_, &CTwPlayerDoc::TitleChanged, this, &CTwMainFrame::UpdateTitle);
    }
}

CTwMainFrame::~CTwMainFrame() {
    // The views and their animations go before the timer period they run on.
    delete mainView_;
    // Child widgets are otherwise deleted by the base class, after this body has run, which would
    // be too late for the main view. The period is ended only when this frame claimed it.
    mainView_ = nullptr;
    if (timerPeriodClaimed_) {
        MultimediaTimer::EndResolution();
    }
}

bool CTwMainFrame::OnCreate() {
    timerPeriodClaimed_ = MultimediaTimer::InitResolution();
    // A failed claim is fatal only when no period is in force at all. If one is already claimed,
    // creation goes on with the flag false, and the destructor leaves that period alone.
    if (!timerPeriodClaimed_ && MultimediaTimer::ClaimedPeriod() == 0) {
        platform::Dialogs::message(QStringLiteral("Twangscope"),
                                   QStringLiteral("Unable to initialize multimedia subsystem"),
                                   platform::MsgButtons::Ok, platform::MsgIcon::None, this);
        return false;
    }

    positionPane_ = new QLabel(this);
    positionPane_->setMinimumWidth(
        fontMetrics().horizontalAdvance(twstr::Text(twstr::StatusPositionTemplate)) + 8);
    statusBar()->addPermanentWidget(positionPane_);

    fingeringMode_ = settings::ReadNumber(settings::Fingering);
    // Stored numbers are checked here because the setters accept any value: a stored fingering of
    // 7 becomes 1, and a zoom other than 0 or 1 becomes 0.
    if (fingeringMode_ < 0 || fingeringMode_ > 2) {
        fingeringMode_ = 1;
    }
    constellation_ = settings::ReadNumber(settings::Constellation) != 0;
    zoomMode_ = settings::ReadNumber(settings::Zoom);
    if (zoomMode_ != 0 && zoomMode_ != 1) {
        zoomMode_ = 0;
    }

    mainView_ = new CTwPlayerView(document_, this);
    if (!mainView_->Create()) {
        return false;
    }
    auto* progressView = new CTwProgressView(document_, this);
    if (!progressView->Create()) {
        return false;
    }
    auto* splitter = new CTwFixSplitter(this);
    splitter->SetPanes(mainView_, progressView);
    setCentralWidget(splitter);
    // The bars must exist before the commands are created, because that step restores the bar
    // layout.
    CreateBars();
    BuildFileMenu();
    commands_ = new CTwFrameCommands(this);
    if (!commands_->Create()) {
        return false;
    }
    UpdateTitle();

    CTwPlayerApp* app = CTwPlayerApp::Instance();
    const TwGuitarDef* def = app ? app->SelectGuitar(-1) : nullptr;
    if (def && !def->views.empty()) {
        const QString stored = settings::ReadText(settings::CurrentView);
        // The first view stands unless a view's descriptive name equals the stored one, so an
        // empty or outdated setting still gives a picture.
        TwGuitarView* view = def->views.front().get();
        for (const auto& candidate : def->views) {
            if (QString::fromStdString(candidate->descriptiveName) == stored) {
                view = candidate.get();
                break;
            }
        }
        SelectView(def, view);
    }
    // Posted events are handled only once control is back in the event loop, so the start-up tasks
    // meet a finished frame. The zeros make the pane read "Bar/Beat: 0/0 (Event 0)".
    QCoreApplication::postEvent(this, new FrameMessageEvent(framemsg::ShowPosition, 0, 0));
    QCoreApplication::postEvent(this, new FrameMessageEvent(framemsg::StartupTasks));
    return true;
}

void CTwMainFrame::BuildFileMenu() {
    fileMenu_ = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* open = fileMenu_->addAction(QStringLiteral("&Open..."));
    open->setObjectName(QStringLiteral("ID_FILE_OPEN"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Application scope lets the key work while a floating bar, a window of its own, has the
    // focus.
    open->setShortcutContext(Qt::ApplicationShortcut);
    open->setStatusTip(QStringLiteral("Open a song"));
    connect(open, &QAction::triggered, this, [] {
        if (CTwPlayerApp* app = CTwPlayerApp::Instance()) {
            app->OnFileOpen();
        }
    });
    RebuildRecentFilesMenu();
}

void CTwMainFrame::RebuildRecentFilesMenu() {
    if (!fileMenu_) {
        return;
    }
    const QList<QAction*> actions = fileMenu_->actions();
    // Everything but the two named entries is removed. Separators, and the submenu's own entry,
    // have no such name and so go too.
    for (QAction* action : actions) {
        if (action->objectName() != QLatin1String("ID_FILE_OPEN") &&
            action->objectName() != QLatin1String("ID_FILE_SONG_VERSION")) {
            fileMenu_->removeAction(action);
            action->deleteLater();
        }
    }
    delete recentMenu_;
    recentMenu_ = nullptr;

    CTwPlayerApp* app = CTwPlayerApp::Instance();
    const QStringList recent = app ? app->RecentFiles().Entries() : QStringList();
    if (!recent.isEmpty()) {
        fileMenu_->addSeparator();
    }
    for (int i = 0; i < recent.size(); ++i) {
        // The submenu is made when the 17th song is reached, so it exists only when it has
        // something to hold.
        if (i == kRecentInMenu) {
            recentMenu_ = fileMenu_->addMenu(QStringLiteral("&More Recent Songs"));
        }
        QMenu* menu = i < kRecentInMenu ? fileMenu_ : recentMenu_;
        // Only the first nine entries get a digit as shortcut letter: "&1" to "&9", then a plain
        // "10". The path is inserted last, so a percent sign in it isn't taken for a placeholder.
        const QString label =
            i < 9 ? QStringLiteral("&%1 %2").arg(i + 1).arg(EscapedForMenu(ShownPath(recent[i])))
                  : QStringLiteral("%1 %2").arg(i + 1).arg(EscapedForMenu(ShownPath(recent[i])));
        QAction* entry = menu->addAction(label);
        entry->setObjectName(QStringLiteral("ID_FILE_MRU_FILE%1").arg(i + 1));
        entry->setStatusTip(recent[i]);
        const QString path = recent[i];
        connect(entry, &QAction::triggered, this, [path] {
            if (CTwPlayerApp* player = CTwPlayerApp::Instance()) {
                player->OpenDocumentFile(path);
            }
        });
    }
    fileMenu_->addSeparator();
    QAction* exit = fileMenu_->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("ID_APP_EXIT"));
    exit->setStatusTip(QStringLiteral("Quit the application"));
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

void CTwMainFrame::NotifyBars(QObject* sender, long hintId, const HintObject& object) {
    QObject* from = sender ? sender : this;
    // The receiver stays set after its bar is destroyed, while the guarded pointer turns null.
    // Both are therefore tested before the call.
    if (controlsBar_ && controlsReceiver_) {
        controlsReceiver_(from, hintId, object);
    }
    if (pickViewBar_) {
        pickViewBar_->Notify(from, hintId, object);
    }
    if (songInfoBar_) {
        songInfoBar_->Notify(from, hintId, object);
    }
    // The finger notation is applied after the bars have taken the song change, so that it acts on
    // their new state.
    if (hintId == hint::SongChanged) {
        if (CTwPlayerApp* app = CTwPlayerApp::Instance()) {
            app->SetFingering(fingeringMode_);
        }
    }
}

void CTwMainFrame::SelectView(const TwGuitarDef* def, TwGuitarView* view) {
    CTwPlayerApp* app = CTwPlayerApp::Instance();
    if (!mainView_ || !app || !view) {
        return;
    }
    const bool playing = app->Engine() && app->Engine()->playing;
    // The zoom mode counts only while the engine plays; otherwise the view is loaded at picture
    // size. Any result but 0 is an error code.
    const long selected = view->SelectImage(mainView_->width(), mainView_->height(),
                                            playing ? zoomMode_ : TwGuitarView::PictureSize);
    if (selected != 0 && commands_) {
        // The user is told which view failed; another view stands in when one loads.
        commands_->OnViewFailed(def, view, selected);
        return;
    }
    if (selected != 0) {
        platform::Dialogs::message(twstr::Text(twstr::AppTitle), twstr::Text(twstr::GuitarViewOutOfMemory),
                                   platform::MsgButtons::Ok, platform::MsgIcon::Critical, this);
        // The close is queued so that this method and its callers, OnCreate among them, return
        // before the window goes.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    app->SetFullPicture(true);
    if (CTwAnimationWnd* wnd = mainView_->AnimationWnd()) {
        wnd->SetGuitarView(def, view);
    }
    mainView_->update();
    // The pick guitar follows only after the main view has loaded. Its bar is fitted after it
    // receives the view, whose size it needs.
    GuitarDefEntry* pick = app->PickGuitar();
    if (pick && !pick->def.views.empty() && pickViewBar_ && pickViewBar_->AnimationWnd()) {
        pickViewBar_->AnimationWnd()->SetGuitarView(&pick->def, pick->def.views.front().get());
        pickViewBar_->FitToGuitarView();
        pickViewBar_->update();
    }
}

void CTwMainFrame::CreateBars() {
    auto* controls = new CTwControlsView(this);
    SetControlsBar(controls, [controls](QObject* sender, long hintId, const HintObject& object) {
        return controls->Notify(sender, hintId, object);
    });
    auto* pickView = new CTwPickBar(this);
    // A bar that can't be created is dropped and its pointer stays null; the frame then works
    // without it.
    if (pickView->Create()) {
        SetPickViewBar(pickView);
    } else {
        delete pickView;
    }
    auto* songInfo = new CTwChordBar(this);
    if (songInfo->Create()) {
        SetSongInfoBar(songInfo);
    } else {
        delete songInfo;
    }
}

void CTwMainFrame::SetControlsBar(QDockWidget* bar, HintReceiver receiver) {
    controlsBar_ = bar;
    controlsReceiver_ = std::move(receiver);
    AddFloatingBar(bar);
}

void CTwMainFrame::SetPickViewBar(CTwAnimationBar* bar) {
    pickViewBar_ = bar;
    AddFloatingBar(bar);
}

void CTwMainFrame::SetSongInfoBar(CTwAnimationBar* bar) {
    songInfoBar_ = bar;
    AddFloatingBar(bar);
}

void CTwMainFrame::AddFloatingBar(QDockWidget* bar) {
    if (!bar) {
        return;
    }
    bar->setAllowedAreas(Qt::NoDockWidgetArea);
    // A floating bar is a window of its own: made hidden, it shows only when the layout places it, once it
    // has its size.
    bar->hide();
    // Adding the bar registers it with the frame, which floating requires; the top area is a
    // formality, as no docking area is allowed.
    addDockWidget(Qt::TopDockWidgetArea, bar);
    bar->setFloating(true);
}

void CTwMainFrame::UpdateTitle() {
    const CTwPlayerApp* app = CTwPlayerApp::Instance();
    const QString title = app ? QString::fromStdString(app->WindowTitle()) : twstr::Text(twstr::AppTitle);
    const QString document = document_ ? document_->Title() : QString();
    // A document titled "Blues" gives "Blues - " followed by the application's title.
    setWindowTitle(document.isEmpty() ? title : document + QStringLiteral(" - ") + title);
}

void CTwMainFrame::RepaintRegion(QEvent* e) {
    // The cast holds because event() calls this for the two repaint messages only. Painting is
    // done at once with repaint(), not merged into a later update.
    const auto* region = static_cast<RegionRepaintEvent*>(e);
    auto* window = qobject_cast<QWidget*>(region->Window());
    if (!window) {
        return;
    }
    if (region->WholeWindow()) {
        window->repaint();
    } else {
        window->repaint(region->Rect());
    }
}

bool CTwMainFrame::event(QEvent* e) {
    switch (static_cast<int>(e->type())) {
        case framemsg::PickViewRepaint:
        case framemsg::MainViewRepaint:
            RepaintRegion(e);
            return true;
        case framemsg::ShowPosition: {
            const auto* position = static_cast<FrameMessageEvent*>(e);
            if (positionPane_) {
                // The low 16 bits of the word are the bar and the bits above them the beat:
                // 0x00030005 shows as 5/3.
                positionPane_->setText(QStringLiteral("Bar/Beat: %1/%2 (Event %3)")
                                           .arg(position->word & 0xFFFF)
                                           .arg(position->word >> 16)
                                           .arg(position->longValue));
            }
            return true;
        }
        case framemsg::RefreshLater:
            if (commands_) {
                commands_->RefreshLater();
            }
            return true;
        case framemsg::StartupTasks:
            if (commands_) {
                commands_->StartupTasks();
            }
            UpdateTitle();
            return true;
        default:
            return QMainWindow::event(e);
    }
}

void CTwMainFrame::closeEvent(QCloseEvent* e) {
    // The layout is stored first, while the bars are still as the user left them.
    if (commands_) {
        commands_->SaveLayout();
    }
    settings::WriteNumber(settings::Fingering, fingeringMode_);
    settings::WriteNumber(settings::Constellation, constellation_ ? 1 : 0);
    settings::WriteNumber(settings::Zoom, zoomMode_);
    QMainWindow::closeEvent(e);
}

void CTwMainFrame::dragEnterEvent(QDragEnterEvent* e) {
    const QList<QUrl> urls = e->mimeData()->urls();
    // Only the first item counts. Unless the drag is accepted here, no drop follows.
    if (!urls.isEmpty() && urls.front().isLocalFile()) {
        e->acceptProposedAction();
    }
}

void CTwMainFrame::dropEvent(QDropEvent* e) {
    const QList<QUrl> urls = e->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) {
        return;
    }
    e->acceptProposedAction();
    if (CTwPlayerApp* app = CTwPlayerApp::Instance()) {
        // When several files are dropped, the first is opened and the rest are ignored.
        app->OpenDocumentFile(urls.front().toLocalFile());
    }
}
