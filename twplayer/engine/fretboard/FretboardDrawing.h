#pragma once

#include <QColor>
#include <QFont>
#include <Qt>

class QPainter;
class QPainterPath;

// Drawing helpers of the fretboard.

// The bold sans-serif font of the fretboard's labels, numbers and names, `height` pixels high.
QFont MarkerFont(int height);

// Strokes the path with a pen of the width as a filled outline. The fretboard repaints small dirty areas
// one by one; an outline is cut by the clip the same way wherever the area's edge falls, where a pen's
// line drawn clipped may shift by a pixel and leave seams.
void StrokeAsFill(QPainter& painter, const QPainterPath& path, double width, const QColor& colour,
                  Qt::PenCapStyle cap = Qt::FlatCap);
