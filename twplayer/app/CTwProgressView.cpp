/*
 * Paints the song scale with its two range markers and turns a marker drag into a new play range.
 * OnDraw places both markers from the engine's range, and HitMarker and mousePressEvent rely on
 * those positions, so a paint has to come before a hit. Pressing makes a third marker, moving
 * snaps it to event times, and releasing converts its time back to events for the application's
 * SetRange. The played strip is a child window with its own animator, which is why redrawing
 * covers the view and that window.
 */
#include "CTwProgressView.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <algorithm>

#include "CTwAnimationWnd.h"
#include "CTwPlayerApp.h"
#include "CTwWinProgressAnimator.h"
#include "PlayerPictures.h"
#include "engine/TwEngine.h"
#include "engine/base/DrawTransparentBitmap.h"

namespace {

TwEngine* Engine() {
    CTwPlayerApp* app = CTwPlayerApp::Instance();
    return app ? app->Engine() : nullptr;
}

bool SongLoaded(const TwEngine* engine) {
    return engine && engine->song.GetLength() > 0;
}

// The song length the markers are placed over: that of the engine's event record, 1 when 0.
uint32_t MarkerLength(const TwEngine* engine) {
    // SongLoaded looks at the song's own length, not this one, so a 0 can still get here; the 1
    // keeps mouseMoveEvent from dividing by zero.
    return engine->eventInfo.songLength > 0 ? static_cast<uint32_t>(engine->eventInfo.songLength) : 1;
}

void FillArea(QPainter& painter, const MarkerArea& a, const QColor& colour) {
    // A view narrower than its insets gives areas with right before left, which are skipped.
    if (a.right > a.left && a.bottom > a.top) {
        painter.fillRect(a.left, a.top, a.right - a.left, a.bottom - a.top, colour);
    }
}

}  // namespace

CTwProgressView::CTwProgressView(CTwPlayerDoc* document, QWidget* parent)
    : CTwAnimationView(document, parent),
      m_startMarker(Engine(), RangeMarker::StartSide, false),
      m_endMarker(Engine(), RangeMarker::EndSide, false) {
    setObjectName(QStringLiteral("CTwProgressView"));
    // paintEvent covers the whole view from its buffer, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CTwProgressView::~CTwProgressView() = default;

std::unique_ptr<TwAnimation> CTwProgressView::CreateAnimation() {
    return std::make_unique<CTwWinProgressAnimator>(Engine());
}

void CTwProgressView::GetMargins(QMargins& margins) const {
    margins = QMargins(3, 0, 3, 3);
}

int32_t CTwProgressView::GetCornerMask() const {
    // The animation window gets no corners; OnDraw paints the pane's two lower ones itself.
    return 0;
}

MarkerArea CTwProgressView::Inner() const {
    const QMargins& m = Margins();
    return {m.left(), m.top(), width() - m.right(), height() - m.bottom()};
}

MarkerArea CTwProgressView::FrameBox() const {
    const MarkerArea a = Inner();
    return {a.left + 10, a.top, a.right - 10, a.top + 23};
}

MarkerArea CTwProgressView::ScaleArea() const {
    const MarkerArea a = Inner();
    return {a.left + 13, a.top + 12, a.right - 13, a.top + 20};
}

MarkerArea CTwProgressView::Strip() const {
    const MarkerArea a = Inner();
    // Lies 2 pixels inside ScaleArea on each side (15 against 13, 14 to 18 against 12 to 20), so
    // the black scale shows as a border around the strip.
    return {a.left + 15, a.top + 14, a.right - 15, a.top + 18};
}

MarkerArea CTwProgressView::MarkerZone() const {
    const MarkerArea a = Inner();
    return {a.left + 15, a.top, a.right - 15, a.top + 23};
}

MarkerArea CTwProgressView::TickArea() const {
    const MarkerArea a = Inner();
    return {a.left + 13, a.top + 1, a.right - 14, a.top + 10};
}

int CTwProgressView::HitMarker(const QPoint& point) const {
    if (m_startMarker.HitTest(point)) {
        return RangeMarker::StartSide;
    }
    if (m_endMarker.HitTest(point)) {
        return RangeMarker::EndSide;
    }
    return 0;
}

void CTwProgressView::resizeEvent(QResizeEvent* e) {
    CTwAnimationView::resizeEvent(e);
    if (CTwAnimationWnd* wnd = AnimationWnd()) {
        const MarkerArea strip = Strip();
        // Set after the base handler so that this geometry is the one that stands; the widths and
        // heights are held at 0 or more for a very small view.
        wnd->setGeometry(strip.left, strip.top, std::max(0, strip.right - strip.left),
                         std::max(0, strip.bottom - strip.top));
    }
}

void CTwProgressView::paintEvent(QPaintEvent*) {
    // The image starts with undefined pixels, so OnDraw has to fill all of it: the margins first,
    // then the white inner area.
    QImage buffer(size(), QImage::Format_RGB32);
    {
        QPainter painter(&buffer);
        OnDraw(painter);
    }
    QPainter(this).drawImage(0, 0, buffer);
}

void CTwProgressView::OnDraw(QPainter& painter) {
    PaintMargins(painter, this);
    const MarkerArea inner = Inner();
    FillArea(painter, inner, Qt::white);
    const QImage& corners = pictures::Corners();
    const int q = pictures::kCornerQuarter;
    const int cornerSource = pictures::kCornerSize - q;
    // The lower left and lower right quarters of the corner picture, both taken from its bottom
    // rows.
    DrawTransparentBitmap(painter, inner.left, inner.bottom - q, q, q, corners, 0, cornerSource,
                          pictures::kTransparentKey);
    DrawTransparentBitmap(painter, inner.right - q, inner.bottom - q, q, q, corners, cornerSource,
                          cornerSource, pictures::kTransparentKey);

    const MarkerArea box = FrameBox();
    FillArea(painter, box, QPalette().color(QPalette::Button));
    FillArea(painter, {box.left, box.top, box.left + 1, box.bottom}, Qt::black);
    FillArea(painter, {box.left, box.bottom - 1, box.right, box.bottom}, Qt::black);
    FillArea(painter, {box.right - 1, box.top, box.right, box.bottom}, Qt::black);

    const MarkerArea ticks = TickArea();
    const int tickHeight = ticks.bottom - ticks.top;
    for (int i = 0; i <= 72; ++i) {
        // Multiplying before dividing spreads the rounding over the scale. The last tick, i = 72,
        // starts at ticks.right, and its one pixel ends level with ScaleArea's right edge.
        const int x = ticks.left + (ticks.right - ticks.left) * i / 72;
        // With a tick height of 9, every twelfth tick is 9 pixels long, every other third one 4,
        // and the rest 2.
        const int length = i % 12 == 0 ? tickHeight : i % 3 == 0 ? tickHeight / 2 : 2;
        FillArea(painter, {x, ticks.bottom - length, x + 1, ticks.bottom}, Qt::black);
    }
    FillArea(painter, ScaleArea(), Qt::black);

    const MarkerArea zone = MarkerZone();
    TwEngine* engine = Engine();
    if (SongLoaded(engine)) {
        const uint32_t length = MarkerLength(engine);
        int32_t first = 0, last = 0;
        engine->GetRange(&first, &last);
        // The end marker is drawn before the start marker, so where they overlap the start one is
        // on top, in line with HitMarker testing it first.
        m_endMarker.Place(static_cast<int32_t>(engine->EventTime(last)), length, zone.left, zone.top,
                          zone.right, zone.bottom);
        m_endMarker.Draw(&painter, length, zone);
        m_startMarker.Place(static_cast<int32_t>(engine->EventTime(first)), length, zone.left, zone.top,
                            zone.right, zone.bottom);
        m_startMarker.Draw(&painter, length, zone);
        // The dragged marker comes last, over the two that still show the current range.
        if (m_dragMarker) {
            m_dragMarker->Draw(&painter, length, zone);
        }
    }
}

void CTwProgressView::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) {
        return;
    }
    const int side = HitMarker(e->position().toPoint());
    TwEngine* engine = Engine();
    if (side == 0 || !SongLoaded(engine)) {
        return;
    }
    m_dragSide = side;
    const RangeMarker& hit = side == RangeMarker::StartSide ? m_startMarker : m_endMarker;
    // The drag moves a marker of its own; the range and its two markers stay as they are until the
    // button is released.
    m_dragMarker = std::make_unique<RangeMarker>(engine, side, true);
    const MarkerArea zone = MarkerZone();
    m_dragMarker->Place(hit.Position(), MarkerLength(engine), zone.left, zone.top, zone.right, zone.bottom);
    // Keeps the moves and the release coming to this view when the pointer leaves it.
    grabMouse();
    repaint();
}

void CTwProgressView::mouseMoveEvent(QMouseEvent* e) {
    TwEngine* engine = Engine();
    if (!m_dragMarker || !SongLoaded(engine)) {
        return;
    }
    const MarkerArea zone = MarkerZone();
    const int w = zone.right - zone.left;
    const QPoint point = e->position().toPoint();
    // Sideways the pointer is held to the zone, while above or below it the move is ignored. The
    // inner max keeps the upper bound from falling under the lower one, which std::clamp does not
    // allow.
    const int x = std::clamp(point.x(), zone.left, std::max(zone.left, zone.right - 1));
    if (w <= 0 || point.y() < zone.top || point.y() >= zone.bottom) {
        return;
    }
    const uint32_t length = MarkerLength(engine);
    const double s = m_dragSide == RangeMarker::StartSide ? 1.0 : -1.0;
    // Works out to length * (x - zone.left) / w, plus half a time unit for the start marker or
    // minus half for the end marker. With length 60000, w 600 and x 300 pixels into the zone, that
    // is 30000.5 or 29999.5, cut to 30000 or 29999.
    const double under = length * ((x - zone.left) + s * 0.5 * w / length) / w;
    // At the left edge the end marker's value is -0.5, which must not be cast to unsigned.
    uint32_t g = under > 0 ? static_cast<uint32_t>(under) : 0;
    if (g >= length) {
        g = length - 1;
    }
    const int32_t count = engine->EventCount();
    int32_t h = engine->EventAtTime(g);
    // h is the event at the pointer's time and n the one after it, at most count. If h is 9 of 10
    // events, n is 10: the end marker may take that, but the start marker falls back to 9 so that
    // an event remains after it. The end marker likewise never takes event 0.
    int32_t n = h < count ? h + 1 : h;
    if (m_dragSide == RangeMarker::StartSide && n >= count) {
        n = h;
    }
    if (m_dragSide == RangeMarker::EndSide && h == 0) {
        h = 1;
    }
    const int32_t position =
        static_cast<int32_t>(g >= length / 2 ? engine->EventTime(n) : engine->EventTime(h));
    // Positions jump from event to event, so most small moves change nothing and need no repaint.
    if (position != m_dragMarker->Position()) {
        m_dragMarker->Place(position, length, zone.left, zone.top, zone.right, zone.bottom);
        repaint();
    }
}

void CTwProgressView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !m_dragMarker) {
        return;
    }
    releaseMouse();
    const uint32_t p = static_cast<uint32_t>(m_dragMarker->Position());
    // The drag state is cleared before SetRange, so a repaint during that call no longer draws the
    // dragged marker; position and side are copied out first.
    m_dragMarker.reset();
    const int side = m_dragSide;
    m_dragSide = 0;
    TwEngine* engine = Engine();
    CTwPlayerApp* app = CTwPlayerApp::Instance();
    if (SongLoaded(engine) && app) {
        int32_t first = 0, last = 0;
        engine->GetRange(&first, &last);
        const uint32_t b = engine->EventTime(first), c = engine->EventTime(last);
        if (side == RangeMarker::StartSide && p != b) {
            // A start dragged to or past the end pushes the end on to the next event. With the end
            // at 5000, p = 3000 keeps it, while p = 5000 moves it to the event following 5000.
            const uint32_t end = p < c ? c : engine->EventTime(engine->NextEventAtTime(p));
            app->SetRange(this, engine->EventAtTime(p), engine->EventAtTime(end));
        } else if (side == RangeMarker::EndSide && p != c) {
            // An end dragged to or before the start pulls the start back to the event at p - 1,
            // the one before p; at p = 0 it stays at 0.
            const uint32_t start = b < p ? b : (p > 0 ? p - 1 : 0);
            app->SetRange(this, engine->EventAtTime(start), engine->EventAtTime(p));
        }
    }
    // Needed even when the range is unchanged, to wipe the dragged marker.
    RedrawAll();
}

void CTwProgressView::RedrawAll() {
    repaint();
    if (CTwAnimationWnd* wnd = AnimationWnd()) {
        wnd->repaint();
    }
}

void CTwProgressView::OnSongChanged() {
    RedrawAll();
}

void CTwProgressView::OnPlayStarting() {
    RedrawAll();
}

void CTwProgressView::OnPlayStarted() {
    RedrawAll();
}

void CTwProgressView::OnStopped() {
    RedrawAll();
}

void CTwProgressView::OnRangeChanged() {
    RedrawAll();
}

void CTwProgressView::OnEvent(const EventInfo*) {
    // Queued, not painted at once: events come every few tens of milliseconds while the song is timed.
    update();
    if (CTwAnimationWnd* wnd = AnimationWnd()) {
        wnd->update();
    }
}
