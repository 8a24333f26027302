/*
 * Paints two pictures and a mouse pointer with QPainter at fixed pixel sizes, so no image files
 * are needed. Later shapes cover earlier ones, which makes the drawing order part of each picture.
 */
#include "AboutArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace ladlewise::art {

QPixmap aboutPicture() {
    QPixmap picture(112, 109);
    // A new pixmap holds undefined pixels, so it is filled before anything is painted.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    // Steam.
    p.setPen(QPen(QColor(0xB0, 0xB8, 0xC8), 3, Qt::SolidLine, Qt::RoundCap));
    for (int x : {34, 50, 66}) {
        // Each wisp is an S-curve. For x = 34 it starts at (34, 40), is pulled towards 26 and then
        // 42, and ends at (34, 10).
        QPainterPath steam(QPointF(x, 40));
        steam.cubicTo(x - 8, 30, x + 8, 22, x, 10);
        p.drawPath(steam);
    }

    // The pot.
    QLinearGradient metal(14, 0, 98, 0);
    // The stops run from x = 14 to 98, so the highlight at 0.45 falls near x = 52, a little left
    // of the middle.
    metal.setColorAt(0.0, QColor(0x8A, 0x2B, 0x1E));
    metal.setColorAt(0.45, QColor(0xD9, 0x5B, 0x3A));
    metal.setColorAt(1.0, QColor(0x7A, 0x22, 0x18));
    p.setPen(QPen(QColor(0x4A, 0x16, 0x10), 2));
    p.setBrush(metal);
    p.drawRoundedRect(QRectF(16, 50, 80, 50), 10, 10);
    p.drawRoundedRect(QRectF(4, 58, 14, 8), 3, 3);
    p.drawRoundedRect(QRectF(94, 58, 14, 8), 3, 3);
    p.setBrush(QColor(0xF2, 0xB0, 0x5A));
    // Drawn after the body so that the soup surface covers its straight top edge.
    p.drawEllipse(QRectF(14, 42, 84, 16));

    // The ladle, resting in the soup.
    p.setPen(QPen(QColor(0x55, 0x5B, 0x66), 5, Qt::SolidLine, Qt::RoundCap));
    // Starts inside the soup ellipse and ends at (96, 8), the centre of the knob drawn next.
    p.drawLine(QPointF(62, 50), QPointF(96, 8));
    p.setPen(QPen(QColor(0x33, 0x38, 0x40), 2));
    p.setBrush(QColor(0xC8, 0xCE, 0xD8));
    p.drawEllipse(QRectF(90, 2, 12, 12));
    return picture;
}

QPixmap tipBanner() {
    QPixmap banner(144, 47);
    banner.fill(Qt::white);
    QPainter p(&banner);
    p.setRenderHint(QPainter::Antialiasing);

    // A light bulb.
    p.setPen(QPen(QColor(0x8A, 0x6A, 0x00), 1.5));
    p.setBrush(QColor(0xFF, 0xE0, 0x40));
    p.drawEllipse(QRectF(6, 5, 26, 26));
    p.setBrush(QColor(0x90, 0x90, 0x98));
    p.drawRect(QRectF(13, 30, 12, 9));
    p.setPen(QPen(QColor(0x60, 0x60, 0x68), 1));
    p.drawLine(QPointF(13, 33), QPointF(25, 33));
    p.drawLine(QPointF(13, 36), QPointF(25, 36));

    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(0x20, 0x30, 0x60));
    // The text starts at x = 38, clear of the bulb, which ends at 32.
    p.drawText(QRectF(38, 0, 106, 47), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Tip of the Day"));
    return banner;
}

QCursor knifePointer() {
    QPixmap pointer(32, 32);
    pointer.fill(Qt::transparent);
    QPainter p(&pointer);
    p.setRenderHint(QPainter::Antialiasing);

    // The blade runs from the tip at the top right down to the bolster; the handle continues below left.
    QPolygonF blade;
    blade << QPointF(30, 1) << QPointF(16, 20) << QPointF(11, 15) << QPointF(28, 2);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0xE4, 0xE8, 0xEE));
    p.drawPolygon(blade);
    p.setPen(QPen(Qt::black, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 19), QPointF(4, 28));
    p.setPen(QPen(QColor(0x8B, 0x5A, 0x2B), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 19), QPointF(4, 28));
    // The hot spot (30, 1) is the blade's first point; move both together.
    return QCursor(pointer, 30, 1);
}

}  // namespace ladlewise::art
