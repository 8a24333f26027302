#include "CTwAnimationBar.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cstdlib>

#include "CTwAnimationWnd.h"
#include "engine/fretboard/TwAnimation.h"
#include "engine/guitars/TwGuitarView.h"

namespace {
int nextBarNumber = 0;
}

// The bar's client area: paints the margins and lays out the animation window.
class CTwAnimationBar::Client : public QWidget {
public:
    explicit Client(CTwAnimationBar* bar) : QWidget(bar), bar_(bar) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    QSize sizeHint() const override { return bar_->floatingSize_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        bar_->PaintMargins(painter, this);
    }
    void resizeEvent(QResizeEvent*) override { bar_->LayoutAnimationWindow(this); }

private:
    CTwAnimationBar* bar_;
};

CTwAnimationBar::CTwAnimationBar(const QString& caption, QWidget* parent)
    : QDockWidget(caption, parent), barId_(kFirstBarId + nextBarNumber++) {
    setObjectName(QStringLiteral("KorvaneBar%1").arg(barId_));
    setAllowedAreas(Qt::NoDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
}

CTwAnimationBar::~CTwAnimationBar() = default;

bool CTwAnimationBar::Create() {
    client_ = new Client(this);
    setWidget(client_);
    floatingSize_ = QSize(kDefaultSize, kDefaultSize);
    if (!CreateAnimationWindow(client_, CreateAnimation())) {
        return false;
    }
    AnimationWindowCreated();
    return true;
}

long CTwAnimationBar::Notify(QObject* sender, long hintId, const HintObject& object) {
    OnUpdate(sender, hintId, object);
    return CTwAnimationWndInterface::Notify(sender, hintId, object);
}

std::unique_ptr<TwAnimation> CTwAnimationBar::CreateAnimation() {
    return nullptr;
}

QSize CTwAnimationBar::FloatingSizeFor(const TwGuitarView* view, int captionHeight, QSize current) {
    if (!view) {
        return current;
    }
    const BitmapImage& picture = view->foreground;
    int dx = std::abs(picture.fret12High.x - picture.pegLow.x);
    int dy = std::abs(picture.fret12High.y - picture.pegLow.y);
    dx = dx == 0 ? 100 : dx;
    dy = dy == 0 ? 100 : dy;
    return QSize(std::max(dx / 2, kDefaultSize), std::max(2 * (dy + captionHeight), kDefaultSize));
}

void CTwAnimationBar::FitToGuitarView() {
    const CTwAnimationWnd* wnd = AnimationWnd();
    TwGuitarView* view = wnd ? wnd->GuitarView() : nullptr;
    // A picture set given before the bar was ever sized has no picture chosen yet.
    if (view && !view->foreground.IsLoaded()) {
        view->SelectImage(wnd->width(), wnd->height(), TwGuitarView::PictureSize);
    }
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    floatingSize_ = FloatingSizeFor(view, caption, floatingSize_);
    if (client_) {
        client_->updateGeometry();
    }
    if (isFloating()) {
        resize(floatingSize_ + (size() - (client_ ? client_->size() : size())));
    }
}
