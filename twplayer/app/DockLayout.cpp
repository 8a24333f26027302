#include "DockLayout.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <algorithm>

#include "CTwAnimationBar.h"
#include "CTwMainFrame.h"
#include "PlayerSettings.h"

namespace {

constexpr const char* kStateKey = "DockState/State";
constexpr const char* kStatusBarKey = "DockState/StatusBar";
// Raised whenever the bars change so that an older saved layout no longer fits.
constexpr int kLayoutVersion = 1;

QRect DesktopRect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

bool OnSomeScreen(const QRect& rect) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(rect)) {
            return true;
        }
    }
    return QGuiApplication::screens().isEmpty();
}

}  // namespace

DockLayout::DockLayout(CTwMainFrame* frame, QToolBar* toolBar) : frame_(frame), toolBar_(toolBar) {}

void DockLayout::NameBars() {
    if (toolBar_) {
        toolBar_->setObjectName(QStringLiteral("ToolBar"));
    }
    if (QDockWidget* bar = frame_->ControlsBar()) {
        bar->setObjectName(QStringLiteral("PlaybackControlsBar"));
    }
    if (QDockWidget* bar = frame_->PickViewBar()) {
        bar->setObjectName(QStringLiteral("PickViewBar"));
    }
    if (QDockWidget* bar = frame_->SongInfoBar()) {
        bar->setObjectName(QStringLiteral("SongInfoBar"));
    }
}

bool DockLayout::Restore() {
    NameBars();
    if (settings::ReadNumber(settings::StateInfo) != 0) {
        const QByteArray state = settings::Profile()->value(QString::fromLatin1(kStateKey)).toByteArray();
        if (!state.isEmpty() && frame_->restoreState(state, kLayoutVersion)) {
            frame_->statusBar()->setVisible(
                settings::Profile()->value(QString::fromLatin1(kStatusBarKey), true).toBool());
            if (toolBar_ && frame_->toolBarArea(toolBar_) != Qt::TopToolBarArea) {
                frame_->addToolBar(Qt::TopToolBarArea, toolBar_);
            }
            BringBackOffScreenBars();
            HoldBarsUntilFrameShown();
            return true;
        }
    }
    PlaceDefault();
    HoldBarsUntilFrameShown();
    return false;
}

void DockLayout::PlaceDefault() {
    const QRect desktop = DesktopRect();
    if (toolBar_) {
        if (frame_->toolBarArea(toolBar_) != Qt::TopToolBarArea) {
            frame_->addToolBar(Qt::TopToolBarArea, toolBar_);
        }
        toolBar_->setVisible(true);
    }
    PlaceBar(frame_->ControlsBar(), desktop.left() + 20, (desktop.height() * 2) / 3);
    PlaceBar(frame_->PickViewBar(), (desktop.width() * 4) / 5, desktop.top() + 100);
    PlaceBar(frame_->SongInfoBar(), desktop.width() / 2, desktop.top() + 80);
}

void DockLayout::Save() {
    NameBars();
    auto profile = settings::Profile();
    profile->setValue(QString::fromLatin1(kStateKey), frame_->saveState(kLayoutVersion));
    profile->setValue(QString::fromLatin1(kStatusBarKey), !frame_->statusBar()->isHidden());
    profile->sync();
    settings::WriteNumber(settings::StateInfo, 1);
}

void DockLayout::BringBackOffScreenBars() {
    const QRect desktop = DesktopRect();
    const struct {
        QDockWidget* bar;
        QPoint place;
    } bars[] = {{frame_->ControlsBar(), {desktop.left() + 20, (desktop.height() * 2) / 3}},
                {frame_->PickViewBar(), {(desktop.width() * 4) / 5, desktop.top() + 100}},
                {frame_->SongInfoBar(), {desktop.width() / 2, desktop.top() + 80}}};
    for (const auto& entry : bars) {
        if (!entry.bar) {
            continue;
        }
        if (!entry.bar->isFloating()) {
            // The bars never dock.
            entry.bar->setFloating(true);
        }
        if (!OnSomeScreen(entry.bar->geometry())) {
            entry.bar->move(entry.place);
        }
    }
}

void DockLayout::HoldBarsUntilFrameShown() {
    if (frame_->isVisible()) {
        return;
    }
    for (QDockWidget* bar : std::initializer_list<QDockWidget*>{frame_->ControlsBar(), frame_->PickViewBar(),
                                                                frame_->SongInfoBar()}) {
        if (bar && bar->isFloating() && !bar->isHidden()) {
            bar->hide();
        }
    }
}

void DockLayout::PlaceBar(QDockWidget* bar, int x, int y) {
    if (!bar) {
        return;
    }
    // A bar already in its place is left alone: showing it again would take the focus from the user.
    if (!bar->isFloating()) {
        bar->setFloating(true);
    }
    // A bar too wide or tall for the rest of the screen moves in until it is whole.
    const QRect desktop = DesktopRect();
    const QSize size = bar->frameGeometry().size();
    const QPoint place(
        std::max(desktop.left(), std::min(x, desktop.left() + desktop.width() - size.width())),
        std::max(desktop.top(), std::min(y, desktop.top() + desktop.height() - size.height())));
    if (bar->pos() != place) {
        bar->move(place);
    }
    if (bar->isHidden()) {
        bar->show();
    }
}
