/*
 * Hosts an animation window in a floating dock widget and keeps the bar large enough for a guitar
 * picture. Create puts a Client into the bar and the animation window into the Client, whose paint
 * and resize events go back to the bar. The shared floatingSize_ is the client size wanted:
 * FitToGuitarView works it out, the client reports it as its hint, and DefaultSize adds the frame.
 */
#include "CTwAnimationBar.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <cstdlib>

#include "CTwAnimationWnd.h"
#include "engine/fretboard/TwAnimation.h"
#include "engine/guitars/TwGuitarView.h"

namespace {
// Counts up for the life of the process, so a bar made after another was destroyed still gets an
// id and an object name of its own.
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
    // QMainWindow finds a dock by its object name when it restores a saved layout. The name holds
    // the id, so bars must be made in the same order on each run.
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
    // The result is the one from the animation window's side; that of the bar's own dispatch is
    // dropped.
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
    // With pegLow at (20, 30), fret12High at (420, 90) and a caption of 20, dx is 400 and dy is
    // 60, which gives 200 x 160. If the two points coincide, both distances become 100 and the
    // result is 100 x 240.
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
    // A docked bar has its size from the main window's layout, so there only the hint changes.
    if (isFloating()) {
        resize(DefaultSize());
    }
}

QSize CTwAnimationBar::Decoration() const {
    // Taken from the layout's hints rather than from the present sizes, which a bar that never showed does
    // not have yet.
    if (!client_) {
        return QSize(0, 0);
    }
    // A negative difference is raised to 0, so the frame never makes the bar smaller than its
    // client.
    return (sizeHint() - client_->sizeHint()).expandedTo(QSize(0, 0));
}

QSize CTwAnimationBar::DefaultSize() const {
    return floatingSize_ + Decoration();
}

bool CTwAnimationBar::HoldsPicture(QSize barSize) const {
    const CTwAnimationWnd* wnd = AnimationWnd();
    const TwGuitarView* view = wnd ? wnd->GuitarView() : nullptr;
    if (!view || view->candidates.empty()) {
        return true;
    }
    const QMargins& margins = Margins();
    // Works inwards from the whole bar to the space left for the animation window. A bar of 220 x
    // 240 with a decoration of 10 x 30 and margins of 5 on each side leaves 200 x 200.
    const QSize area =
        barSize - Decoration() - QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    return std::any_of(view->candidates.begin(), view->candidates.end(), [&area](const auto& candidate) {
        int64_t width = 0;
        int64_t height = 0;
        // Measured at picture size, not at the current zoom; one candidate that fits both ways is
        // enough.
        TwGuitarView::CandidateBox(*candidate, TwGuitarView::PictureSize, width, height);
        return width <= area.width() && height <= area.height();
    });
}

void CTwAnimationBar::KeepPictureWhole() {
    if (isFloating() && !HoldsPicture(size())) {
        resize(DefaultSize());
    }
}

void CTwAnimationBar::showEvent(QShowEvent* e) {
    KeepPictureWhole();
    QDockWidget::showEvent(e);
}
