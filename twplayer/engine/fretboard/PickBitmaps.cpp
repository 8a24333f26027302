#include "PickBitmaps.h"

#include <QPainter>
#include <QPainterPath>
#include <QTransform>

namespace pickbitmaps {

namespace {

// A tortoiseshell pick with its tip at `tip`, leaning by `angle` degrees, held by a thumb above it; drawn
// smooth on transparency, then put on the key colour with every pixel either wholly pick or wholly key, so
// no blended key colour shows around the edge.
QImage DrawPick(QPoint tip, double angle) {
    QImage smooth(kWidth, kHeight, QImage::Format_ARGB32);
    smooth.fill(Qt::transparent);
    {
        QPainter painter(&smooth);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(tip);
        painter.rotate(angle);

        QPainterPath pick;
        pick.moveTo(0, 0);
        pick.cubicTo(-6, -8, -20, -34, -18, -46);
        pick.cubicTo(-16, -58, 16, -60, 20, -48);
        pick.cubicTo(23, -36, 7, -9, 0, 0);
        pick.closeSubpath();
        painter.setPen(QPen(QColor(70, 32, 10), 1.5));
        painter.setBrush(QColor(214, 112, 36));
        painter.drawPath(pick);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(150, 64, 20));
        painter.drawEllipse(QPointF(-6, -38), 5, 3.5);
        painter.drawEllipse(QPointF(7, -30), 4, 3);
        painter.setBrush(QColor(246, 176, 92));
        painter.drawEllipse(QPointF(3, -44), 4, 2.5);

        QPainterPath thumb;
        thumb.moveTo(-24, -44);
        thumb.cubicTo(-20, -64, 20, -70, 28, -52);
        thumb.cubicTo(30, -44, 20, -40, 8, -40);
        thumb.cubicTo(-4, -40, -16, -36, -24, -44);
        thumb.closeSubpath();
        painter.setPen(QPen(QColor(120, 74, 52), 1.2));
        painter.setBrush(QColor(232, 184, 150));
        painter.drawPath(thumb);
        painter.setPen(QPen(QColor(204, 150, 120), 1.0));
        painter.setBrush(QColor(244, 214, 196));
        painter.drawEllipse(QPointF(18, -55), 6, 4);
    }
    QImage keyed(kWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        const QRgb* from = reinterpret_cast<const QRgb*>(smooth.constScanLine(y));
        QRgb* to = reinterpret_cast<QRgb*>(keyed.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            to[x] = qAlpha(from[x]) >= 128 ? (from[x] | 0xff000000u) : (kKeyColour | 0xff000000u);
        }
    }
    // The tip pixel itself belongs to the pick.
    keyed.setPixel(tip, QColor(70, 32, 10).rgb());
    return keyed;
}

}  // namespace

const QImage& Bitmap(int id) {
    static const QImage up = DrawPick(QPoint(kTipX, 65), 28);
    static const QImage down = DrawPick(QPoint(kTipX, 68), 8);
    static const QImage none;
    if (id == kUpStroke) {
        return up;
    }
    if (id == kDownStroke) {
        return down;
    }
    return none;
}

int TipY(int id) {
    return id == kDownStroke ? 68 : 65;
}

}  // namespace pickbitmaps
