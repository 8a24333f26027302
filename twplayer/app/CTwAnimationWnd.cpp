/*
 * Shows an animation in a child window and supplies it with its drawing context, guitar picture
 * and song events. Hints enter through Notify and end in the On... methods, which call the
 * animation. Attach hands over the window's size, the picture set, the fret count and the guitar
 * kind, and has to run again when one of these changes. A paint draws the animation and then the
 * corners into the back buffer, and copies the dirty part to the screen.
 */
#include "CTwAnimationWnd.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <vector>

#include "CTwMainFrame.h"
#include "CTwPlayerApp.h"
#include "PlayerPictures.h"
#include "engine/TwEngine.h"
#include "engine/base/CTwWin32Platform.h"
#include "engine/base/DrawTransparentBitmap.h"
#include "engine/fretboard/TwAnimation.h"
#include "engine/fretboard/UpdateRegion.h"
#include "engine/guitars/TwGuitarDef.h"
#include "engine/guitars/TwGuitarView.h"

namespace {

// One corner of the window: its bit in the mask, where its quarter begins in the corner picture,
// and whether it lies at the right and bottom edges.
struct CornerPlace {
    int32_t bit;
    int sourceX;
    int sourceY;
    bool right;
    bool bottom;
};

// Where the right and lower quarters begin in the corner picture. A picture of 32 with quarters of
// 12 would give 20, leaving the middle 8 undrawn.
constexpr int kFarQuarter = pictures::kCornerSize - pictures::kCornerQuarter;
constexpr CornerPlace kCorners[] = {
    {CTwAnimationWnd::UpperLeft, 0, 0, false, false},
    {CTwAnimationWnd::UpperRight, kFarQuarter, 0, true, false},
    {CTwAnimationWnd::LowerLeft, 0, kFarQuarter, false, true},
    {CTwAnimationWnd::LowerRight, kFarQuarter, kFarQuarter, true, true},
};

// The zoom a new size selects the guitar picture with: picture size while the application asks for the full
// picture, else the main frame's zoom.
int32_t ZoomForResize() {
    const CTwPlayerApp* app = CTwPlayerApp::Instance();
    // Without an application or a main frame there is no zoom to ask for, so picture size serves
    // there too.
    if (!app || app->FullPicture() || !app->MainFrame()) {
        return TwGuitarView::PictureSize;
    }
    return app->MainFrame()->ZoomMode();
}

}  // namespace

CTwAnimationWnd* CTwAnimationWnd::Create(QWidget* parent, std::unique_ptr<TwAnimation> animation,
                                         int32_t cornerMask) {
    if (!animation) {
        return nullptr;
    }
    return new CTwAnimationWnd(parent, std::move(animation), cornerMask);
}

CTwAnimationWnd::CTwAnimationWnd(QWidget* parent, std::unique_ptr<TwAnimation> animation, int32_t cornerMask)
    : QWidget(parent),
      animation_(std::move(animation)),
      context_(std::make_unique<CTwWin32Platform>()),
      cornerMask_(cornerMask) {
    setObjectName(QStringLiteral("TwAnimationWnd"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setGeometry(0, 0, 10, 10);
    // No guitar is set yet, so this first call passes a null picture set, 0 frets and the ordinary
    // kind; SetGuitarView attaches again with the real ones.
    Attach();
    show();
}

CTwAnimationWnd::~CTwAnimationWnd() {
    // The animation stops its timer as it goes; its region must not post to this window any more.
    animation_.reset();
    // The region is not owned, and one that was set must still exist at this point.
    if (region_) {
        region_->Clear();
    }
}

long CTwAnimationWnd::Notify(QObject* sender, long hintId, const HintObject& object) {
    return OnUpdate(sender, hintId, object);
}

void CTwAnimationWnd::SetGuitarView(const TwGuitarDef* def, TwGuitarView* view) {
    guitarDef_ = def;
    guitarView_ = view;
    Attach();
}

void CTwAnimationWnd::Resize(int /*width*/, int /*height*/) {
    Attach();
}

void CTwAnimationWnd::SetUpdateRegion(UpdateRegion* region) {
    region_ = region;
    if (region_) {
        // Told at once, because resizeEvent reaches only a region that is already set.
        region_->SetClientSize(width(), height());
    }
}

void CTwAnimationWnd::Attach() {
    if (!animation_) {
        return;
    }
    context_->width = width();
    context_->height = height();
    // There is no painter outside a paint; paintEvent lends one to the context just for its Paint
    // call.
    context_->deviceContext = nullptr;
    context_->dirtyRect.reset();
    context_->window = this;
    const int32_t frets = guitarDef_ ? guitarDef_->numFrets : 0;
    const int32_t kind =
        guitarDef_ && guitarDef_->pickGuitar ? TwAnimation::kPickGuitar : TwAnimation::kOrdinaryGuitar;
    animation_->Attach(guitarView_, context_.get(), frets, kind);
}

void CTwAnimationWnd::OnSongChanged() {
    if (!animation_) {
        return;
    }
    animation_->Reset();
    // Comes after the reset, so that the constellation and section of the new song are what the
    // animation is left with.
    OnRangeChanged();
    update();
}

void CTwAnimationWnd::OnStepLength(QObject* /*sender*/, double stepLengthMs) {
    if (animation_) {
        animation_->SetStepLength(stepLengthMs);
    }
}

void CTwAnimationWnd::OnStopped() {
    if (animation_) {
        animation_->ShowEvent(nullptr);
    }
    update();
}

void CTwAnimationWnd::OnEvent(const EventInfo* event) {
    if (animation_) {
        animation_->ShowEvent(event);
    }
}

void CTwAnimationWnd::OnFingering(int32_t mode) {
    if (!animation_) {
        return;
    }
    // The appearance is read, changed in one field and written back, so its other settings stay as
    // they are.
    AnimationAppearance appearance = animation_->GetAppearance();
    appearance.fingerNotation = mode;
    animation_->SetAppearance(appearance);
}

void CTwAnimationWnd::OnRangeChanged() {
    const CTwPlayerApp* app = CTwPlayerApp::Instance();
    if (!animation_ || !app || !app->Engine()) {
        return;
    }
    const TwEngine& engine = *app->Engine();
    std::vector<TwFrame*> frames;
    if (app->MainFrame() && app->MainFrame()->IsConstellationOn()) {
        int32_t first = 0;
        int32_t last = 0;
        engine.GetRange(&first, &last);
        // The span ends where the event after the last one starts, so the last event lies within
        // it. For a range of 4 to 7 it runs from EventTime(4) to EventTime(8).
        engine.CollectFrames(frames, engine.EventTime(first), engine.EventTime(last + 1));
    } else {
        // With the constellation off, only the very start of the song is looked at.
        engine.CollectFrames(frames, 0, 1);
    }
    // Must come before the fallback below refills the list: a frame looked up only for its section
    // would otherwise be shown as part of the constellation.
    animation_->SetConstellation(frames);
    if (frames.empty()) {
        // Tablature seldom begins with a note: the song's first event gives the section (its tuning names
        // the strings) wherever it lies.
        const uint32_t first = engine.EventTime(0);
        engine.CollectFrames(frames, first, first + 1);
    }
    if (!frames.empty()) {
        animation_->SetSection(frames.front());
    }
    update();
}

bool CTwAnimationWnd::event(QEvent* e) {
    if (e->type() == RegionRepaintEvent::RepaintType()) {
        const auto* repaint = static_cast<RegionRepaintEvent*>(e);
        // Unlike update(), repaint() paints before it returns, so the area is on the screen when
        // the event has been handled.
        repaint->WholeWindow() ? this->repaint() : this->repaint(repaint->Rect());
        return true;
    }
    return QWidget::event(e);
}

void CTwAnimationWnd::paintEvent(QPaintEvent* e) {
    if (backBuffer_.size() != size()) {
        backBuffer_ = QImage(size(), QImage::Format_RGB32);
        // A window without width or height gives a null image, and no painter can work on that.
        if (backBuffer_.isNull()) {
            return;
        }
        // A new QImage holds undefined pixels; black remains wherever neither the animation nor a
        // corner draws.
        backBuffer_.fill(Qt::black);
    }
    const QRect dirty = e->rect() & rect();
    {
        // The block ends this painter before the buffer is read as the source of the window's
        // picture.
        QPainter painter(&backBuffer_);
        // Pixels outside the dirty rectangle keep what earlier paints left there, which is why the
        // buffer has to last between paints.
        painter.setClipRect(dirty);
        if (animation_) {
            context_->deviceContext = &painter;
            context_->window = this;
            context_->width = width();
            context_->height = height();
            context_->dirtyRect = IntRect(dirty.x(), dirty.y(), dirty.width(), dirty.height());
            animation_->Paint(context_.get());
            // The context outlives the painter, so it must not keep the painter's address.
            context_->deviceContext = nullptr;
            context_->dirtyRect.reset();
        }
        for (const CornerPlace& corner : kCorners) {
            if (!(cornerMask_ & corner.bit)) {
                continue;
            }
            // With a width of 300 and a quarter of 12, a right corner would start at 288.
            const QRect place(corner.right ? width() - pictures::kCornerQuarter : 0,
                              corner.bottom ? height() - pictures::kCornerQuarter : 0,
                              pictures::kCornerQuarter, pictures::kCornerQuarter);
            // A corner clear of the dirty rectangle would be clipped away entirely, so the drawing
            // is spared.
            if (place.intersects(dirty)) {
                DrawTransparentBitmap(painter, place.x(), place.y(), place.width(), place.height(),
                                      pictures::Corners(), corner.sourceX, corner.sourceY,
                                      pictures::kTransparentKey);
            }
        }
    }
    QPainter window(this);
    window.drawImage(dirty, backBuffer_, dirty);
}

void CTwAnimationWnd::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Dropped at once, so BackBuffer does not hand out a picture of the old size before the next
    // paint.
    backBuffer_ = QImage();
    if (region_) {
        region_->SetClientSize(width(), height());
    }
    if (guitarView_) {
        // The picture is chosen before Resize attaches the animation, which then gets the set with
        // the choice for the new size already made.
        guitarView_->SelectImage(width(), height(), ZoomForResize());
    }
    Resize(width(), height());
}

void CTwAnimationWnd::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    Attach();
}

void CTwAnimationWnd::ForwardToHost(QMouseEvent* e) {
    QWidget* host = parentWidget();
    if (!host) {
        return;
    }
    // Only the local position is converted; the scene and global positions do not depend on which
    // widget gets the event. A press at (5, 5) in a window placed at (10, 20) reaches the host as
    // (15, 25).
    QMouseEvent forwarded(e->type(), mapToParent(e->position()), e->scenePosition(), e->globalPosition(),
                          e->button(), e->buttons(), e->modifiers());
    QCoreApplication::sendEvent(host, &forwarded);
    // Accepted whatever the host did with its copy; an ignored event would be passed on to the
    // parent by Qt and so arrive there twice.
    e->accept();
}

void CTwAnimationWnd::mousePressEvent(QMouseEvent* e) {
    ForwardToHost(e);
}

void CTwAnimationWnd::mouseReleaseEvent(QMouseEvent* e) {
    ForwardToHost(e);
}

void CTwAnimationWnd::mouseDoubleClickEvent(QMouseEvent* e) {
    ForwardToHost(e);
}

void CTwAnimationWnd::mouseMoveEvent(QMouseEvent* e) {
    // Mouse tracking brings moves even with no button held, so the cursor is set only when it
    // differs.
    if (cursor().shape() != Qt::ArrowCursor) {
        setCursor(Qt::ArrowCursor);
    }
    ForwardToHost(e);
}
