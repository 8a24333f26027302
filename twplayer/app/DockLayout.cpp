/*
 * Keeps the places of the toolbar and the three floating bars between runs, and lays them out when
 * no usable saved layout exists. Restore reads the profile and falls back to PlaceDefault, which
 * moves each bar through PlaceBar and FreePlace. While the frame is not visible, shown bars are
 * hidden and collected in heldBars_; the frame's show event then queues ShowHeldBars, which shows
 * them, or places them afresh when placeWhenShown_ is set. Save writes nothing as long as
 * heldBars_ has entries, so the list must be emptied once the bars are up.
 */
#include "DockLayout.h"

#include <QDockWidget>
#include <QEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "CTwAnimationBar.h"
#include "CTwMainFrame.h"
#include "PlayerSettings.h"

namespace {

constexpr const char* kStateKey = "DockState/State";
// Stored apart because QMainWindow's saved state covers toolbars and dock widgets but not the
// status bar.
constexpr const char* kStatusBarKey = "DockState/StatusBar";
// Raised whenever the bars change so that an older saved layout no longer fits.
constexpr int kLayoutVersion = 1;
// Room left between a bar and what it must not cover.
constexpr int kGap = 8;

// The whole primary screen, panels included. Without a screen a fixed size stands in, so the
// placing arithmetic still has a rectangle to work with.
QRect DesktopRect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1024, 768);
}

bool OnSomeScreen(const QRect& rect) {
    for (const QScreen* screen : QGuiApplication::screens()) {
        // Any overlap is enough: a bar with only a corner in a screen's free area stays where it
        // is.
        if (screen->availableGeometry().intersects(rect)) {
            return true;
        }
    }
    // With no screen at all the answer is true, so that nothing is moved on that account.
    return QGuiApplication::screens().isEmpty();
}

}  // namespace

DockLayout::DockLayout(CTwMainFrame* frame, QToolBar* toolBar) : frame_(frame), toolBar_(toolBar) {
    // The filter is how this object learns that the frame is being shown. The frame must not be
    // null, while the toolbar may be.
    frame_->installEventFilter(this);
}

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
    // Has to come before restoreState, which matches toolbars and dock widgets by object name.
    NameBars();
    if (settings::ReadNumber(settings::StateInfo) != 0) {
        const QByteArray state = settings::Profile()->value(QString::fromLatin1(kStateKey)).toByteArray();
        // restoreState also fails when the state was saved under another version number; the
        // default layout is then used.
        if (!state.isEmpty() && frame_->restoreState(state, kLayoutVersion)) {
            // The restored places are to be kept, so ShowHeldBars must only show the bars and not
            // lay them out again.
            placeWhenShown_ = false;
            frame_->statusBar()->setVisible(
                settings::Profile()->value(QString::fromLatin1(kStatusBarKey), true).toBool());
            // The toolbar may come back in another area; it is put at the top again, and hidden or
            // shown as the saved state had it.
            if (toolBar_ && frame_->toolBarArea(toolBar_) != Qt::TopToolBarArea) {
                frame_->addToolBar(Qt::TopToolBarArea, toolBar_);
            }
            // Goes before the holding step, which takes only floating bars: this call is what
            // makes a docked one float.
            BringBackOffScreenBars();
            HoldBarsUntilFrameShown();
            // A size saved while the bar could not show its picture is not taken up again.
            for (CTwAnimationBar* bar : {frame_->PickViewBar(), frame_->SongInfoBar()}) {
                if (bar) {
                    bar->KeepPictureWhole();
                }
            }
            return true;
        }
    }
    PlaceDefault();
    return false;
}

void DockLayout::PlaceDefault() {
    // When ShowHeldBars calls this again the frame is visible, so the flag drops to false and the
    // second placing is the last.
    placeWhenShown_ = !frame_->isVisible();
    const QRect desktop = DesktopRect();
    if (toolBar_) {
        if (frame_->toolBarArea(toolBar_) != Qt::TopToolBarArea) {
            frame_->addToolBar(Qt::TopToolBarArea, toolBar_);
        }
        toolBar_->setVisible(true);
    }
    // PlaceBar fills the list again while the frame is hidden. With a visible frame it stays
    // empty, which lets Save write.
    heldBars_.clear();
    std::vector<QRect> placed;
    // Each bar's rectangle is noted once it is placed, so later bars make way for earlier ones and
    // the order of the calls is the order of precedence.
    const auto place = [this, &placed](QDockWidget* bar, int x, int y) {
        PlaceBar(bar, x, y, placed);
        if (bar) {
            placed.push_back(bar->frameGeometry());
        }
    };
    // On a 1920 by 1080 screen at the origin the wanted places are (20, 720), (1536, 100) and
    // (960, 80), before FreePlace adjusts them.
    place(frame_->ControlsBar(), desktop.left() + 20, (desktop.height() * 2) / 3);
    place(frame_->PickViewBar(), (desktop.width() * 4) / 5, desktop.top() + 100);
    place(frame_->SongInfoBar(), desktop.width() / 2, desktop.top() + 80);
}

void DockLayout::Save() {
    if (!heldBars_.empty()) {
        return;
    }
    NameBars();
    auto profile = settings::Profile();
    profile->setValue(QString::fromLatin1(kStateKey), frame_->saveState(kLayoutVersion));
    // isHidden is asked rather than isVisible, because a status bar in a frame that is itself not
    // visible would otherwise be stored as switched off.
    profile->setValue(QString::fromLatin1(kStatusBarKey), !frame_->statusBar()->isHidden());
    profile->sync();
    settings::WriteNumber(settings::StateInfo, 1);
}

// With a visible frame the band is measured from the real widgets; before that it is worked out
// from size hints, for a maximised frame.
QRect DockLayout::MenuBand() const {
    const QMenuBar* menu = frame_->menuBar();
    const bool toolBarShown = toolBar_ && !toolBar_->isHidden();
    if (frame_->isVisible()) {
        QRect band(menu->mapToGlobal(QPoint(0, 0)), menu->size());
        if (toolBarShown) {
            band |= QRect(toolBar_->mapToGlobal(QPoint(0, 0)), toolBar_->size());
        }
        return band;
    }
    // The frame shows maximised: its caption, menu bar and toolbar at the top of the screen's free area.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect free = screen ? screen->availableGeometry() : DesktopRect();
    // The style's title bar height is an estimate, since the real window frame is unknown until
    // the window shows. With a caption of 24, a menu of 22 and a toolbar of 40 the band is 86
    // high.
    const int caption = frame_->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame_);
    const int height =
        caption + menu->sizeHint().height() + (toolBarShown ? toolBar_->sizeHint().height() : 0);
    return QRect(free.left(), free.top(), free.width(), height);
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
            // Goes straight to the default place without looking for overlaps with the other bars.
            entry.bar->move(entry.place);
        }
    }
    // A bar over the menu bar would keep the user from the menus: it moves down below them and the toolbar.
    const QRect band = MenuBand();
    // With a visible frame only the menu bar itself triggers the move, so a bar lying over the
    // toolbar alone stays. Before that the whole estimated band counts.
    const QRect menu = frame_->isVisible()
                           ? QRect(frame_->menuBar()->mapToGlobal(QPoint(0, 0)), frame_->menuBar()->size())
                           : band;
    for (QDockWidget* bar : std::initializer_list<QDockWidget*>{frame_->ControlsBar(), frame_->PickViewBar(),
                                                                frame_->SongInfoBar()}) {
        if (bar && bar->isFloating() && bar->frameGeometry().intersects(menu)) {
            // Only the height changes. With a band ending at 85 and a bar whose window frame
            // starts at 40, the new top is 40 + 85 + 1 + 8 - 40 = 94.
            bar->move(bar->x(), bar->y() + band.bottom() + 1 + kGap - bar->frameGeometry().top());
        }
    }
}

void DockLayout::HoldBarsUntilFrameShown() {
    heldBars_.clear();
    if (frame_->isVisible()) {
        return;
    }
    for (QDockWidget* bar : std::initializer_list<QDockWidget*>{frame_->ControlsBar(), frame_->PickViewBar(),
                                                                frame_->SongInfoBar()}) {
        // A bar that the saved layout has hidden is not collected, so it does not appear with the
        // frame.
        if (bar && bar->isFloating() && !bar->isHidden()) {
            HoldBar(bar);
        }
    }
}

void DockLayout::HoldBar(QDockWidget* bar) {
    if (!bar->isHidden()) {
        bar->hide();
    }
    // A bar that was already hidden is collected too, since the default layout shows every bar it
    // places. The search keeps a bar from being listed twice.
    if (std::find(heldBars_.begin(), heldBars_.end(), bar) == heldBars_.end()) {
        heldBars_.emplace_back(bar);
    }
}

void DockLayout::ShowHeldBars() {
    // The list is emptied first, so when two show events queue two calls the second finds nothing
    // to do.
    const std::vector<QPointer<QDockWidget>> held = std::move(heldBars_);
    heldBars_.clear();
    // The call comes from the event loop, and the frame may be hidden again by then: the bars go
    // back on the list for its next show event.
    if (!frame_->isVisible()) {
        heldBars_ = held;
        return;
    }
    if (placeWhenShown_) {
        // PlaceDefault shows the bars itself, so the loop below is not needed on this path.
        PlaceDefault();
        return;
    }
    for (const QPointer<QDockWidget>& bar : held) {
        // The pointer turns null when a bar is destroyed while it waits, and a bar shown in the
        // meantime is left alone.
        if (bar && bar->isHidden()) {
            bar->show();
        }
    }
}

bool DockLayout::eventFilter(QObject* watched, QEvent* e) {
    if (watched == frame_ && e->type() == QEvent::Show && !heldBars_.empty()) {
        // The frame's own window is mapped only after its show event: the bars follow it.
        QTimer::singleShot(0, this, &DockLayout::ShowHeldBars);
    }
    // The event is passed on, so the frame still handles its own show event.
    return QObject::eventFilter(watched, e);
}

void DockLayout::PlaceBar(QDockWidget* bar, int x, int y, const std::vector<QRect>& placed) {
    if (!bar) {
        return;
    }
    if (!bar->isFloating()) {
        bar->setFloating(true);
    }
    // A bar already in its place is left alone: showing it again would take the focus from the user.
    const auto moveToFreePlace = [this, bar, x, y, &placed] {
        const QPoint place = FreePlace(bar->frameGeometry().size(), x, y, placed);
        if (bar->pos() != place) {
            bar->move(place);
        }
    };
    // The bar is moved while still hidden, so that it does not first appear at its old place.
    moveToFreePlace();
    if (!frame_->isVisible()) {
        // Placed again when it shows with the frame.
        HoldBar(bar);
    } else if (bar->isHidden()) {
        bar->show();
        // Its window frame counts from now on.
        moveToFreePlace();
    }
}

QPoint DockLayout::FreePlace(QSize size, int x, int y, const std::vector<QRect>& placed) const {
    // A bar too wide or tall for the rest of the screen moves in until it is whole.
    const QRect desktop = DesktopRect();
    // The left and top limits are applied last, so a bar larger than the screen keeps its upper
    // left corner visible. On a 1920 wide screen a bar 400 wide wanted at 1536 moves to 1520.
    const auto onScreen = [&desktop, &size](const QPoint& p) {
        return QPoint(
            std::max(desktop.left(), std::min(p.x(), desktop.left() + desktop.width() - size.width())),
            std::max(desktop.top(), std::min(p.y(), desktop.top() + desktop.height() - size.height())));
    };
    std::vector<QRect> keepOut = placed;
    keepOut.push_back(MenuBand());
    // Each obstacle is widened by kGap on all sides before the test, so touching the gap already
    // counts as covering.
    const auto free = [&keepOut, &size](const QPoint& p) {
        const QRect area(p, size);
        return std::none_of(keepOut.begin(), keepOut.end(), [&area](const QRect& r) {
            return area.intersects(r.adjusted(-kGap, -kGap, kGap, kGap));
        });
    };
    const QPoint wanted = onScreen(QPoint(x, y));
    if (free(wanted)) {
        return wanted;
    }
    // The nearest place beside, above or below what is in the way, or at an edge of the screen.
    QPoint place = wanted;
    std::vector<int> xs{wanted.x(), desktop.left(), desktop.left() + desktop.width() - size.width()};
    std::vector<int> ys{wanted.y(), desktop.top(), desktop.top() + desktop.height() - size.height()};
    // The offsets land just outside the widened obstacle. For one starting at 500 and a bar 200
    // wide, x is 500 - 8 - 1 - 200 = 291: the bar ends at 490 and the widened obstacle begins at
    // 492.
    for (const QRect& r : keepOut) {
        xs.push_back(r.left() - kGap - 1 - size.width());
        xs.push_back(r.right() + kGap + 2);
        ys.push_back(r.top() - kGap - 1 - size.height());
        ys.push_back(r.bottom() + kGap + 2);
    }
    int nearest = INT_MAX;
    for (int cx : xs) {
        for (int cy : ys) {
            const QPoint candidate(cx, cy);
            const int distance = std::abs(cx - wanted.x()) + std::abs(cy - wanted.y());
            // Candidates that would have to be pushed back onto the screen are dropped. Distance
            // is the sum of the horizontal and vertical shifts, and on a tie the earlier candidate
            // stays. When none passes, the wanted place is returned although it covers something.
            if (candidate == onScreen(candidate) && free(candidate) && distance < nearest) {
                nearest = distance;
                place = candidate;
            }
        }
    }
    return place;
}
