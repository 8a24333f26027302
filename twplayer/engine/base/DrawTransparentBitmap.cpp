/*
 * Copies the wanted piece of the bitmap, clears its key-coloured pixels to transparent and draws
 * it on the target; the source bitmap stays unchanged.
 */
#include "DrawTransparentBitmap.h"

#include <QImage>
#include <QPainter>

void DrawTransparentBitmap(QPainter& target, int x, int y, int width, int height, const QImage& bitmap,
                           int sourceX, int sourceY, QRgb keyColour) {
    if (width <= 0 || height <= 0 || bitmap.isNull()) {
        return;
    }
    QImage piece = bitmap.copy(sourceX, sourceY, width, height).convertToFormat(QImage::Format_ARGB32);
    // Alpha is forced to full on both sides of the comparison, so key 0x00ff00ff matches pixel
    // 0xffff00ff.
    const QRgb key = keyColour | 0xff000000u;
    for (int row = 0; row < piece.height(); ++row) {
        QRgb* pixels = reinterpret_cast<QRgb*>(piece.scanLine(row));
        for (int column = 0; column < piece.width(); ++column) {
            if ((pixels[column] | 0xff000000u) == key) {
                pixels[column] = 0;
            }
        }
    }
    target.drawImage(x, y, piece);
}
