/*
 * Paints the strings over the sound hole close up, in a layout of 480 by 240 units scaled by the
 * painter. Paint covers the wood with rosette, hole, pick guard and lastly the strings, then
 * returns the image with its four points. NutX fixes the horizontal placing and StringY builds on
 * it, so the drawn strings and the returned points follow the same lines.
 */
#include "PickAreaPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

const int kStrings = 6;
const double kCentreX = PickAreaPainter::kWidth / 2.0;
const double kCentreY = PickAreaPainter::kHeight / 2.0;

IntPoint Floor(double x, double y, double scale) {
    // Floor and not a bare cast, because the nut's x is negative: at scale 1 about -654.9 must
    // become -655, while a cast would give -654.
    return IntPoint(static_cast<int32_t>(std::floor(x * scale)), static_cast<int32_t>(std::floor(y * scale)));
}

}  // namespace

PickAreaPainter::PickAreaPainter(const GuitarStyle& style) : style_(style) {}

double PickAreaPainter::NutX() {
    // The player lays fret 39 at 0.9438743 to the power 39 of the scale length from the bridge and ends the
    // strings there; their midpoints lie halfway.
    const double midpointFromNut = kNutToFret12 * (1.0 - std::pow(0.9438743, 39));
    // The power is about 0.105, so the midpoint lies about 895 units from the nut, and the nut
    // lands at 240 - 895 = -655.
    return kCentreX - midpointFromNut;
}

double PickAreaPainter::StringY(int string, double x) {
    // The spread grows in a straight line from 100 at the nut to 120 at the centre, and on past
    // it. At the centre string 0 lies at y 60 and string 5 at y 180.
    const double spread = kNutSpread + (x - NutX()) / (kCentreX - NutX()) * (kCentreSpread - kNutSpread);
    return kCentreY - spread / 2 + spread * string / (kStrings - 1);
}

GuitarPicture PickAreaPainter::Paint(double scale) const {
    GuitarPicture picture;
    picture.image = QImage(static_cast<int>(std::lround(kWidth * scale)),
                           static_cast<int>(std::lround(kHeight * scale)), QImage::Format_RGB32);
    QPainter painter(&picture.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);

    QRadialGradient wood(QPointF(kCentreX, kCentreY), kWidth * 0.8);
    wood.setColorAt(0, style_.bodyCentre);
    wood.setColorAt(1, style_.bodyCentre.darker(150));
    painter.fillRect(QRectF(0, 0, kWidth, kHeight), wood);
    // Fine grain lines along the top.
    painter.setPen(QPen(style_.bodyCentre.darker(120), 1));
    for (double y = 6; y < kHeight; y += 11) {
        painter.drawLine(QPointF(0, y), QPointF(kWidth, y + 3));
    }

    const QPointF hole(kCentreX - 30, kCentreY);
    painter.setPen(Qt::NoPen);
    for (int ring = 0; ring < 4; ++ring) {
        painter.setBrush(ring % 2 ? style_.bodyEdge : style_.binding);
        // The outer radius of 132 exceeds half the height, 120, so the picture crops the rosette
        // at top and bottom.
        painter.drawEllipse(hole, 132.0 - ring * 7, 132.0 - ring * 7);
    }
    painter.setBrush(QColor(12, 9, 7));
    painter.drawEllipse(hole, 104, 104);

    // Pick guard below the sound hole, towards the bridge.
    QPainterPath guard;
    guard.moveTo(kCentreX + 60, kHeight);
    guard.cubicTo(kCentreX + 90, kCentreY + 70, kCentreX + 200, kCentreY + 40, kWidth, kCentreY + 60);
    guard.lineTo(kWidth, kHeight);
    guard.closeSubpath();
    painter.setBrush(QColor(30, 18, 12, 230));
    painter.drawPath(guard);

    for (int string = 0; string < kStrings; ++string) {
        painter.setPen(QPen(QColor(200, 196, 182), 1.6 + 0.5 * string, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(0, StringY(string, 0)), QPointF(kWidth, StringY(string, kWidth)));
    }
    painter.end();

    const double nutX = NutX();
    const double fret12X = nutX + kNutToFret12;
    picture.pegHigh = Floor(nutX, StringY(0, nutX), scale);
    picture.pegLow = Floor(nutX, StringY(kStrings - 1, nutX), scale);
    picture.fret12High = Floor(fret12X, StringY(0, fret12X), scale);
    picture.fret12Low = Floor(fret12X, StringY(kStrings - 1, fret12X), scale);
    return picture;
}
