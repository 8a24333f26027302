/*
 * Paints the pictures at run time on transparent pixmaps, so no image files are involved. The
 * public functions start from blank(), switch on antialiasing and compose the picture from
 * drawSheet(), to which duplex() adds drawArrow() and quality() a grid of dots. The helpers leave
 * their own pen and brush set in the painter, so whatever is drawn after them has to choose its
 * own. Later shapes cover earlier ones, which makes the drawing order matter.
 */
#include "SetupPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace SetupPictures {

namespace {

QPixmap blank(int width, int height) {
    QPixmap pixmap(width, height);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A sheet with a folded corner and a few lines of text.
void drawSheet(QPainter& p, const QRectF& r) {
    // A quarter of the shorter side keeps the fold in proportion: a sheet of 19 by 26 gets 4.75.
    // Callers pass coordinates ending in .5 so that the one-pixel pen mostly falls on whole
    // pixels.
    const double fold = std::min(r.width(), r.height()) / 4;
    QPainterPath outline;
    outline.moveTo(r.topLeft());
    outline.lineTo(r.right() - fold, r.top());
    outline.lineTo(r.right(), r.top() + fold);
    outline.lineTo(r.bottomRight());
    outline.lineTo(r.bottomLeft());
    outline.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(outline);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
    p.setPen(QPen(Qt::darkGray, 1));
    for (double y = r.top() + fold + 3; y < r.bottom() - 2; y += 3) {
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    }
}

void drawArrow(QPainter& p, const QPointF& from, const QPointF& to) {
    p.setPen(QPen(QColor(0, 0, 160), 1.5));
    p.drawLine(from, to);
    // d is the arrow's direction at length 1, n the same turned by a right angle. The lower limit
    // of 1 avoids a division by zero when both points coincide. From (11, 9) to (17, 9) the two
    // barbs end at (13, 12) and (13, 6).
    const QPointF d = (to - from) / std::max(1.0, std::hypot(to.x() - from.x(), to.y() - from.y()));
    const QPointF n(-d.y(), d.x());
    p.drawLine(to, to - 4 * d + 3 * n);
    p.drawLine(to, to - 4 * d - 3 * n);
}

}  // namespace

QPixmap orientation(int index) {
    QPixmap pixmap = blank(26, 32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawSheet(p, index == 0 ? QRectF(3.5, 0.5, 19, 26) : QRectF(0.5, 7.5, 25, 19));
    return pixmap;
}

QPixmap duplex(int index) {
    QPixmap pixmap = blank(27, 20);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (index == 0) {
        drawSheet(p, QRectF(7.5, 0.5, 13, 18));
        return pixmap;
    }
    drawSheet(p, QRectF(0.5, 0.5, 12, 17));
    drawSheet(p, QRectF(14.5, 0.5, 12, 17));
    if (index == 1) {
        drawArrow(p, QPointF(6, 19), QPointF(20, 19));
    } else {
        drawArrow(p, QPointF(11, 9), QPointF(17, 9));
    }
    return pixmap;
}

QPixmap quality(int index) {
    QPixmap pixmap = blank(32, 32);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    drawSheet(p, QRectF(2.5, 0.5, 26, 31));
    // Steps of 6, 4 and 2 give 12, 25 and 90 dots. The index must not reach 3, where a step of 0
    // would keep the loops from ending.
    const int step = 6 - 2 * index;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    for (int y = 10; y < 28; y += step) {
        for (int x = 6; x < 25; x += step) {
            p.drawEllipse(QPointF(x, y), 0.9, 0.9);
        }
    }
    return pixmap;
}

QPixmap copies() {
    QPixmap pixmap = blank(98, 30);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 3; ++i) {
        // The white fill of each sheet hides the strip of the previous one that it overlaps, 4 of
        // its 18 pixels in width.
        drawSheet(p, QRectF(20.5 + 14 * i, 0.5 + 4 * i, 18, 21));
    }
    return pixmap;
}

}  // namespace SetupPictures
