#pragma once

#include <QPointF>

#include "GuitarPicture.h"
#include "GuitarStyle.h"

class QPainter;

// Draws a guitar neck seen from the front, headstock on the left and the body with the bridge on the right.
// The frets lie where the player's fretboard expects them: fret i at 0.9438743 to the power i of the scale
// length from the bridge.
class NeckPainter {
public:
    // Layout at scale 1, in pixels.
    static constexpr int kWidth = 1700;
    static constexpr int kHeight = 260;
    static constexpr double kNutX = 230;
    static constexpr double kScaleLength = 1300;
    static constexpr double kCentreY = 130;
    static constexpr double kNutSpread = 60;     // from the high to the low string at the nut
    static constexpr double kFret12Spread = 72;  // and at the 12th fret
    static constexpr double kFretFactor = 0.9438743;

    // The colours of the nut and the fret wires, which the points lie on.
    static const QColor kNutColour;
    static const QColor kFretColour;

    explicit NeckPainter(const GuitarStyle& style);

    GuitarPicture Paint(double scale) const;

    // Where fret `i` crosses the strings, at scale 1 (fret 0 is the nut).
    static double FretX(int fret);

private:
    // Distance between the high and the low string at `x`.
    static double Spread(double x);
    static QPointF StringPoint(int string, double x);

    void PaintBody(QPainter& painter) const;
    void PaintHeadstock(QPainter& painter) const;
    void PaintFretboard(QPainter& painter) const;
    void PaintStrings(QPainter& painter) const;

    GuitarStyle style_;
};
