/*
 * Embeds an animation window in a host widget and keeps it placed. Creation asks the virtual hooks
 * for margins and corners, layout turns the margins into a geometry, and painting fills what that
 * geometry leaves free. The window is held in a QPointer, which goes null when the window is
 * deleted, so layout, painting and hints test it before use.
 */
#include "CTwAnimationWndInterface.h"

#include <QPainter>
#include <QWidget>

#include "CTwAnimationWnd.h"
#include "engine/fretboard/TwAnimation.h"

CTwAnimationWndInterface::~CTwAnimationWndInterface() = default;

long CTwAnimationWndInterface::Notify(QObject* sender, long hintId, const HintObject& object) {
    return animationWnd_ ? animationWnd_->Notify(sender, hintId, object) : hintId;
}

void CTwAnimationWndInterface::GetMargins(QMargins& /*margins*/) const {}

int32_t CTwAnimationWndInterface::GetCornerMask() const {
    return CTwAnimationWnd::AllCorners;
}

bool CTwAnimationWndInterface::CreateAnimationWindow(QWidget* host, std::unique_ptr<TwAnimation> animation) {
    if (!animation) {
        return false;
    }
    // Starts from the defaults each time, so margins adjusted by an earlier creation do not add
    // up.
    margins_ = QMargins(kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin);
    GetMargins(margins_);
    animationWnd_ = CTwAnimationWnd::Create(host, std::move(animation), GetCornerMask());
    if (!animationWnd_) {
        return false;
    }
    LayoutAnimationWindow(host);
    return true;
}

void CTwAnimationWndInterface::LayoutAnimationWindow(const QWidget* host) {
    if (!animationWnd_ || host->isMinimized()) {
        return;
    }
    const QRect client = host->rect();
    QRect area(client.left() + margins_.left(), client.top() + margins_.top(),
               client.width() - margins_.left() - margins_.right(),
               client.height() - margins_.top() - margins_.bottom());
    if (margins_.left() + margins_.right() >= client.width()) {
        // setLeft keeps the right edge and so changes the width, which is why setWidth follows. A
        // 100 pixel host with margins of 60 and 60 gets left 0 and width 100.
        area.setLeft(0);
        area.setWidth(client.width());
    }
    if (margins_.top() + margins_.bottom() >= client.height()) {
        area.setTop(0);
        area.setHeight(client.height());
    }
    animationWnd_->setGeometry(area);
}

void CTwAnimationWndInterface::PaintMargins(QPainter& painter, const QWidget* host) const {
    if (!animationWnd_) {
        painter.fillRect(host->rect(), QColor(255, 0, 0));
        return;
    }
    QRegion strips(host->rect());
    strips -= animationWnd_->geometry();
    for (const QRect& strip : strips) {
        painter.fillRect(strip, Qt::black);
    }
}

void CTwAnimationWndInterface::DestroyAnimationWindow() {
    delete animationWnd_.data();
}
