/*
 * Draws the icon in code and collects it in one QIcon at four pixel sizes, each painted afresh
 * from the same shapes rather than scaled from a bitmap.
 */
#include "ProgramIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap drawIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The coordinates below are in a 32-unit square, so a 48-pixel icon is drawn at scale 1.5.
    painter.scale(size / 32.0, size / 32.0);

    painter.setPen(QPen(QColor(90, 90, 90), 1.2));
    painter.setBrush(QColor(250, 247, 235));
    painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 4, 4);

    // The found word: a rounded band along the diagonal.
    painter.save();
    // With the origin moved to the centre first, the rotation turns the band about the middle of
    // the icon.
    painter.translate(16, 16);
    painter.rotate(45);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(192, 0, 0, 170));
    painter.drawRoundedRect(QRectF(-17, -4, 34, 8), 4, 4);
    painter.restore();

    // The letters, as dots on a 4 x 4 grid.
    painter.setPen(Qt::NoPen);
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            painter.setBrush(row == column ? QColor(255, 255, 255) : QColor(40, 40, 40));
            painter.drawEllipse(QPointF(7 + column * 6, 7 + row * 6), 1.7, 1.7);
        }
    }
    return pixmap;
}

}  // namespace

QIcon gridsleuthIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        icon.addPixmap(drawIcon(size));
    }
    return icon;
}
