#pragma once

#include <QMargins>
#include <QPointer>
#include <memory>

#include "CTwAnimationWnd.h"
#include "WndUpdater.h"

class QPainter;
class QWidget;
class TwAnimation;

// What a host of an animation window (a bar or a view) has in common: the embedded animation window placed
// inside the host's margins, the corners it shows, and the margins painted black around it.
class CTwAnimationWndInterface {
public:
    static constexpr int kDefaultMargin = 3;

    virtual ~CTwAnimationWndInterface();

    // Passes the hint to the embedded animation window.
    virtual long Notify(QObject* sender, long hintId, const HintObject& object);
    // Adjusts the margins (left, top, right, bottom), which start at 3 each.
    virtual void GetMargins(QMargins& margins) const;
    // The corners of the corner picture the animation window shows (CTwAnimationWnd::Corner bits).
    virtual int32_t GetCornerMask() const;

    CTwAnimationWnd* AnimationWnd() const { return animationWnd_; }
    const QMargins& Margins() const { return margins_; }

protected:
    // Host creation: takes the animation (none fails), the margins, and makes the animation window a child
    // of the host.
    bool CreateAnimationWindow(QWidget* host, std::unique_ptr<TwAnimation> animation);
    // Host resize: the animation window takes the host's client area less the margins; margins that leave
    // no room give the whole width (or height).
    void LayoutAnimationWindow(const QWidget* host);
    // Host painting: the margin strips black; the whole host red when it has no animation window.
    void PaintMargins(QPainter& painter, const QWidget* host) const;
    // Deletes the animation window with its animation. Hosts that own the animation's timer and region call
    // it first thing in their destructors, so the animation goes before them.
    void DestroyAnimationWindow();

private:
    QPointer<CTwAnimationWnd> animationWnd_;
    QMargins margins_{kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};
};
