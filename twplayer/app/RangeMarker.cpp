/*
 * Computes where a play-range triangle lies over the song's length, paints it and tests points
 * against it. Place() stores the position and the hit box; Draw() takes that position but works
 * out its pixels anew from the area it is given. Both must therefore get the same length and area,
 * or clicks will miss the visible triangle.
 */
#include "RangeMarker.h"

#include <QPainter>
#include <QPalette>
#include <QPoint>
#include <QPolygon>

#include "engine/base/TwErrors.h"

RangeMarker::RangeMarker(TwEngine* engine, int side, bool disabled)
    : m_side(side), m_disabled(disabled), m_engine(engine) {}

void RangeMarker::Place(int32_t position, uint32_t length, int left, int top, int right, int bottom) {
    m_position = position;
    // Position 480 of 1920 across 100 to 500 gives x = 200. A length of 0 would divide by zero, so
    // the marker then goes to the left edge.
    const double x = length > 0 ? static_cast<double>(position) / length * (right - left) + left : left;
    const int h = (bottom - top) / 2;
    const int ix = static_cast<int>(x);
    m_box.top = top;
    m_box.bottom = top + h;
    // The box extends from x into the play range: rightwards for the start, leftwards for the end.
    if (m_side == StartSide) {
        m_box.left = ix;
        m_box.right = ix + h;
    } else {
        m_box.left = ix - h;
        m_box.right = ix;
    }
}

long RangeMarker::Draw(QPainter* painter, uint32_t length, const MarkerArea& area) const {
    // The cast also turns away a marker not yet placed: its position of -1 becomes 4294967295,
    // beyond any smaller length.
    if (length == 0 || static_cast<uint32_t>(m_position) > length || !painter) {
        return twerr::Fail;
    }
    if (area.right <= area.left || area.bottom <= area.top) {
        return 0;
    }
    const int x =
        static_cast<int>(static_cast<double>(m_position) / length * (area.right - area.left) + area.left);
    // A quarter of the height is the unit: an area 20 high gives m = 5, so the triangle is 10 wide
    // and 10 high, in the upper half like the hit box.
    const int m = (area.bottom - area.top) / 4;
    const int tip = m_side == StartSide ? x + 2 * m : x - 2 * m;
    const QPoint top(x, area.top + 1), point(tip, area.top + m + 1), bottom(x, area.top + 2 * m + 1);
    const QPalette palette;
    const QColor fill = m_disabled ? palette.color(QPalette::Dark) : QColor::fromRgb(kGreen);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(fill, 1));
    painter->setBrush(fill);
    painter->drawPolygon(QPolygon({top, point, bottom}));
    // A raised look: light on the edges facing up and left, shadow on the others.
    const QColor light = palette.color(QPalette::Light), shadow = palette.color(QPalette::Dark);
    painter->setPen(QPen(m_side == StartSide ? light : shadow, 1));
    painter->drawLine(top, bottom);
    painter->setPen(QPen(light, 1));
    painter->drawLine(top, point);
    painter->setPen(QPen(shadow, 1));
    painter->drawLine(point, bottom);
    painter->restore();
    return 0;
}

bool RangeMarker::HitTest(const QPoint& point) const {
    return point.x() >= m_box.left && point.x() < m_box.right && point.y() >= m_box.top &&
           point.y() < m_box.bottom;
}
