#pragma once

#include <QColor>

class QImage;
class QPainter;

// Draws width x height pixels of the bitmap, from (sourceX, sourceY), at (x, y), leaving the target unchanged
// wherever the bitmap has the key colour.
void DrawTransparentBitmap(QPainter& target, int x, int y, int width, int height, const QImage& bitmap,
                           int sourceX, int sourceY, QRgb keyColour);
