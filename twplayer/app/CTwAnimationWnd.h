#pragma once

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>

#include "WndUpdater.h"

class CTwWin32Platform;
class TwAnimation;
class TwGuitarDef;
class TwGuitarView;
class UpdateRegion;

// The child window that shows one animation: it owns the animation, paints it double-buffered (the back
// buffer lasts from paint to paint and is made again only after a resize; only the dirty rectangle is
// copied, nothing is erased), keeps the drawing context and the guitar picture up to date, and turns update
// hints into calls of the animation. Mouse input goes on to the host.
class CTwAnimationWnd : public QWidget, public WndUpdater {
    Q_OBJECT

public:
    // Corners of the corner picture drawn over the animation.
    enum Corner : int32_t { UpperLeft = 1, UpperRight = 2, LowerLeft = 4, LowerRight = 8, AllCorners = 15 };

    // The window for the animation (owned from now on), as a child of the parent; none without an animation.
    static CTwAnimationWnd* Create(QWidget* parent, std::unique_ptr<TwAnimation> animation,
                                   int32_t cornerMask);
    ~CTwAnimationWnd() override;

    // Passes the hint to the window's own dispatch.
    virtual long Notify(QObject* sender, long hintId, const HintObject& object);

    // The guitar picture set to show (not owned) and the definition it belongs to; attaches the animation.
    void SetGuitarView(const TwGuitarDef* def, TwGuitarView* view);
    // Attaches the animation anew with the window's client size.
    void Resize(int width, int height);
    // The region the animation's timer collects dirty areas in, told the client size on every resize.
    void SetUpdateRegion(UpdateRegion* region);

    TwAnimation* Animation() const { return animation_.get(); }
    const TwGuitarDef* GuitarDef() const { return guitarDef_; }
    TwGuitarView* GuitarView() const { return guitarView_; }
    // The off-screen picture the window shows (empty before the first paint after a resize).
    const QImage& BackBuffer() const { return backBuffer_; }

    void OnSongChanged() override;
    void OnStepLength(QObject* sender, double stepLengthMs) override;
    void OnStopped() override;
    void OnRangeChanged() override;
    void OnEvent(const EventInfo* event) override;
    void OnFingering(int32_t mode) override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    CTwAnimationWnd(QWidget* parent, std::unique_ptr<TwAnimation> animation, int32_t cornerMask);
    void Attach();
    void ForwardToHost(QMouseEvent* e);

    std::unique_ptr<TwAnimation> animation_;
    const TwGuitarDef* guitarDef_ = nullptr;
    TwGuitarView* guitarView_ = nullptr;
    std::unique_ptr<CTwWin32Platform> context_;
    int32_t cornerMask_;
    QImage backBuffer_;
    UpdateRegion* region_ = nullptr;
};
