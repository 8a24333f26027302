#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <vector>

class CTwMainFrame;
class QDockWidget;
class QToolBar;

// The layout of the main frame's toolbar and floating bars: kept in the profile under "DockState" (with
// "stateInfo" telling that one was saved) and restored from there, or laid out at the default places.
class DockLayout : public QObject {
public:
    // The bars are the frame's at the time of each call.
    DockLayout(CTwMainFrame* frame, QToolBar* toolBar);

    // The saved layout when "stateInfo" says there is one and it fits the bars, else the default one; the
    // floating bars show only once the frame does. True when a saved layout was restored.
    bool Restore();
    // The toolbar docked at the top; the controls bar, Pick View and Song Info floating at their places on
    // the screen, all shown (with the frame, when it is not shown yet).
    void PlaceDefault();
    // Stores the layout under "DockState" and sets "stateInfo". A frame that was never shown keeps the stored
    // layout as it was: its bars are only held back, not hidden by the user.
    void Save();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // A floating bar that a saved layout put where no screen shows it comes back to its default place.
    void BringBackOffScreenBars();
    // A floating bar whose window is mapped before the frame's is not taken for a tool window of the frame by
    // the window manager, and the maximised frame then covers it: until the frame is shown the bars stay
    // hidden, and they show as soon as it is (whatever ran in between, a box about a song say).
    void HoldBarsUntilFrameShown();
    // Hides a bar until the frame shows: a bar never shown before then is not mapped at all, so no size the
    // window system keeps for it can come back over the size its picture gives it.
    void HoldBar(QDockWidget* bar);
    void ShowHeldBars();
    // Moves a floating bar to a place near (x, y), whole on the screen, that covers neither the frame's menu
    // bar and toolbar nor any of the bars in `placed`, when there is such a place.
    void PlaceBar(QDockWidget* bar, int x, int y, const std::vector<QRect>& placed);
    // Where a bar of that size goes for PlaceBar.
    QPoint FreePlace(QSize size, int x, int y, const std::vector<QRect>& placed) const;
    // Where the frame's menu bar and toolbar are (or will be, once the maximised frame shows), on the screen.
    QRect MenuBand() const;
    // Names the saved layout finds the bars by, whatever order they were made in.
    void NameBars();

    CTwMainFrame* frame_;
    QToolBar* toolBar_;
    std::vector<QPointer<QDockWidget>> heldBars_;
    // The held bars were laid out at their default places before the frame showed, while their window frames
    // were not known yet: they are placed again as they show.
    bool placeWhenShown_ = false;
};
