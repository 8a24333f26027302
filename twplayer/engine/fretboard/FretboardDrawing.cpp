/*
 * Builds the label font and paints stroked paths as filled shapes.
 */
#include "FretboardDrawing.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>

QFont MarkerFont(int height) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif, QFont::PreferQuality);
    font.setBold(true);
    // Qt rejects pixel sizes of 0 or less, so these become 1.
    font.setPixelSize(height > 0 ? height : 1);
    return font;
}

void StrokeAsFill(QPainter& painter, const QPainterPath& path, double width, const QColor& colour,
                  Qt::PenCapStyle cap) {
    QPainterPathStroker stroker;
    // Callers may pass widths that integer division brought to 0; these still paint one pixel
    // wide.
    stroker.setWidth(std::max(width, 1.0));
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    painter.fillPath(stroker.createStroke(path), colour);
}
