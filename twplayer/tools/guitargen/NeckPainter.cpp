/*
 * Paints a whole guitar from the front in a fixed layout of 1700 by 260 units, which the painter's
 * scale turns into pixels. Paint lays the layers from back to front, namely body, headstock,
 * fretboard, nut with frets, and strings, then returns the image with its four points converted to
 * pixels. The layers agree on positions through FretX, Spread and StringPoint, which work in
 * unscaled units and share no changing state.
 */
#include "NeckPainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

const QColor NeckPainter::kNutColour(242, 236, 216);
const QColor NeckPainter::kFretColour(196, 202, 210);

namespace {

const QColor kStringColour(168, 164, 150);
const int kStrings = 6;
const int kInlayFrets[] = {3, 5, 7, 9, 12, 15, 17, 19, 21, 24};

IntPoint Floor(double x, double y, double scale) {
    return IntPoint(static_cast<int32_t>(std::floor(x * scale)), static_cast<int32_t>(std::floor(y * scale)));
}

}  // namespace

NeckPainter::NeckPainter(const GuitarStyle& style) : style_(style) {}

double NeckPainter::FretX(int fret) {
    // Fret 0 gives the nut itself. The distance left to the bridge shrinks by the factor at each
    // fret: after 12 frets about half of it remains, so fret 12 lies near x 880, and higher frets
    // approach the bridge at 1530 without reaching it.
    return kNutX + kScaleLength * (1.0 - std::pow(kFretFactor, fret));
}

double NeckPainter::Spread(double x) {
    const double fret12 = FretX(12) - kNutX;
    // A straight line through the two known spreads, which also holds past the 12th fret: the
    // bridge is twice as far from the nut, giving 60 + 2 * 12 = 84.
    return kNutSpread + (x - kNutX) / fret12 * (kFret12Spread - kNutSpread);
}

// String 0 is the high one at the top and string 5 the low one; at the nut they lie at y 100 and
// 160, 12 apart.
QPointF NeckPainter::StringPoint(int string, double x) {
    const double spread = Spread(x);
    return QPointF(x, kCentreY - spread / 2 + spread * string / (kStrings - 1));
}

GuitarPicture NeckPainter::Paint(double scale) const {
    GuitarPicture picture;
    picture.image = QImage(static_cast<int>(std::lround(kWidth * scale)),
                           static_cast<int>(std::lround(kHeight * scale)), QImage::Format_RGB32);
    QPainter painter(&picture.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    QLinearGradient backdrop(0, 0, 0, kHeight);
    backdrop.setColorAt(0, QColor(54, 62, 74));
    backdrop.setColorAt(1, QColor(28, 32, 40));
    painter.fillRect(QRectF(0, 0, kWidth, kHeight), backdrop);

    PaintBody(painter);
    PaintHeadstock(painter);
    PaintFretboard(painter);

    // Nut and fret wires at least two pixels wide, so the points lie on them whatever the scale.
    const auto wire = [&](double x, double width, const QColor& colour) {
        // The 10 units beyond the outer strings match the edge in PaintFretboard, so the wires
        // span the board exactly; change both together.
        const double half = Spread(x) / 2 + 10;
        // Pen widths are in layout units and shrink with the picture, hence the division: at scale
        // 0.5 a fret of 3 units is widened to 4, which makes 2 pixels.
        painter.setPen(QPen(colour, std::max(width, 2.0 / scale), Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(QPointF(x, kCentreY - half), QPointF(x, kCentreY + half));
    };
    wire(kNutX, 7, kNutColour);
    for (int fret = 1; fret <= style_.frets; ++fret) {
        wire(FretX(fret), 3, kFretColour);
    }
    PaintStrings(painter);
    painter.end();

    picture.pegHigh = Floor(kNutX, kCentreY - kNutSpread / 2, scale);
    picture.pegLow = Floor(kNutX, kCentreY + kNutSpread / 2, scale);
    picture.fret12High = Floor(FretX(12), kCentreY - kFret12Spread / 2, scale);
    picture.fret12Low = Floor(FretX(12), kCentreY + kFret12Spread / 2, scale);
    return picture;
}

void NeckPainter::PaintBody(QPainter& painter) const {
    const double bridgeX = kNutX + kScaleLength;
    QPainterPath outline;
    if (style_.body == GuitarStyle::Body::Acoustic) {
        // The ellipse is far taller than the picture, which crops it at top and bottom. Its left
        // end at x 920 comes close to fret 13.
        outline.addEllipse(QPointF(bridgeX - 20, kCentreY), 590, 330);
    } else {
        // Two horns reaching towards the neck around the last frets.
        const double start = FretX(16) - 30;
        outline.moveTo(start, kCentreY - 120);
        outline.cubicTo(start - 40, kCentreY - 150, start + 60, kCentreY - 230, bridgeX + 300,
                        kCentreY - 300);
        outline.lineTo(bridgeX + 400, kHeight + 200);
        outline.cubicTo(start + 120, kCentreY + 260, start - 20, kCentreY + 200, start + 20, kCentreY + 110);
        outline.closeSubpath();
    }
    QRadialGradient burst(QPointF(bridgeX - 200, kCentreY), 560);
    burst.setColorAt(0, style_.bodyCentre);
    burst.setColorAt(0.55, style_.bodyCentre.darker(115));
    burst.setColorAt(1, style_.bodyEdge);
    painter.setPen(QPen(style_.binding, 5));
    painter.setBrush(burst);
    painter.drawPath(outline);

    painter.setPen(Qt::NoPen);
    if (style_.body == GuitarStyle::Body::Acoustic) {
        // With 20 frets the board ends near x 1137 and the outer ring starts at 1230 - 84 = 1146,
        // so the ring just clears it. PaintFretboard runs later, so a longer board would cover
        // part of the ring.
        const QPointF hole(FretX(24) + 25, kCentreY);
        for (int ring = 0; ring < 3; ++ring) {
            painter.setBrush(ring % 2 ? style_.bodyEdge : style_.binding);
            painter.drawEllipse(hole, 84.0 - ring * 6, 84.0 - ring * 6);
        }
        painter.setBrush(QColor(14, 10, 8));
        painter.drawEllipse(hole, 66, 66);
        painter.setBrush(style_.headstock);
        painter.drawRoundedRect(QRectF(bridgeX - 22, kCentreY - 72, 52, 144), 10, 10);
        painter.setBrush(kNutColour);
        for (int string = 0; string < kStrings; ++string) {
            painter.drawEllipse(StringPoint(string, bridgeX + 16), 3.5, 3.5);
        }
    } else {
        for (double x : {FretX(27), bridgeX - 90}) {
            painter.setBrush(QColor(20, 20, 22));
            painter.drawRoundedRect(QRectF(x - 22, kCentreY - 58, 44, 116), 6, 6);
            painter.setBrush(QColor(150, 150, 156));
            for (int string = 0; string < kStrings; ++string) {
                painter.drawEllipse(StringPoint(string, x), 4, 4);
            }
        }
        painter.setBrush(QColor(176, 178, 184));
        painter.drawRoundedRect(QRectF(bridgeX - 12, kCentreY - 60, 70, 120), 5, 5);
        painter.setBrush(QColor(38, 36, 34));
        painter.drawEllipse(QPointF(bridgeX + 40, kCentreY + 105), 16, 16);
    }
    // Saddle: where the strings end.
    painter.setPen(QPen(kNutColour, 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(bridgeX, kCentreY - Spread(bridgeX) / 2 - 8),
                     QPointF(bridgeX, kCentreY + Spread(bridgeX) / 2 + 8));
}

void NeckPainter::PaintHeadstock(QPainter& painter) const {
    // Two units wider on each side than the fretboard, whose edge lies 10 units beyond the outer
    // strings.
    const double top = kCentreY - Spread(kNutX) / 2 - 12;
    const double bottom = kCentreY + Spread(kNutX) / 2 + 12;
    QPainterPath shape;
    if (style_.tuners == GuitarStyle::Tuners::ThreeAndThree) {
        shape.moveTo(kNutX, top);
        shape.lineTo(30, kCentreY - 62);
        shape.quadTo(14, kCentreY, 30, kCentreY + 62);
        shape.lineTo(kNutX, bottom);
    } else {
        shape.moveTo(kNutX, top);
        shape.cubicTo(170, top - 30, 90, kCentreY - 78, 26, kCentreY - 64);
        shape.quadTo(10, kCentreY - 10, 40, kCentreY + 30);
        shape.cubicTo(120, bottom + 10, 180, bottom, kNutX, bottom);
    }
    shape.closeSubpath();
    painter.setPen(QPen(style_.headstock.darker(160), 2));
    painter.setBrush(style_.headstock);
    painter.drawPath(shape);

    // Tuner posts with their buttons, and the strings from the nut to the posts.
    for (int string = 0; string < kStrings; ++string) {
        QPointF post;
        QPointF button;
        if (style_.tuners == GuitarStyle::Tuners::ThreeAndThree) {
            const bool upper = string < 3;
            // The outer strings go to the far posts, so that strings do not cross: strings 0, 1
            // and 2 get x 70, 125 and 180, strings 3, 4 and 5 get 180, 125 and 70.
            const double x = 70 + 55 * (upper ? string : kStrings - 1 - string);
            post = QPointF(x, kCentreY + (upper ? -40 : 40));
            button = QPointF(x, kCentreY + (upper ? -88 : 88));
        } else {
            // All the buttons sit on the upper side. String 0 has the post nearest the nut at x
            // 200, string 5 the farthest at x 60.
            const double x = 60 + 28 * (kStrings - 1 - string);
            post = QPointF(x, kCentreY - 44 + (kStrings - 1 - string) * 4);
            button = QPointF(x, kCentreY - 96);
        }
        painter.setPen(QPen(QColor(120, 120, 120), 6));
        painter.drawLine(post, button);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(206, 206, 200));
        painter.drawEllipse(button, 14, 9);
        painter.setBrush(QColor(160, 160, 164));
        painter.drawEllipse(post, 7, 7);
        painter.setPen(QPen(kStringColour, 1.4 + 0.25 * string));
        // Drawn here because PaintStrings covers only the part from the nut to the bridge. Coming
        // after the post, the string lies on top of it.
        painter.drawLine(StringPoint(string, kNutX), post);
    }
}

void NeckPainter::PaintFretboard(QPainter& painter) const {
    const double end = FretX(style_.frets) + 16;
    const auto edge = [](double x, int side) { return kCentreY + side * (Spread(x) / 2 + 10); };
    QPolygonF board;
    board << QPointF(kNutX, edge(kNutX, -1)) << QPointF(end, edge(end, -1)) << QPointF(end, edge(end, 1))
          << QPointF(kNutX, edge(kNutX, 1));
    painter.setPen(QPen(style_.binding, 2));
    painter.setBrush(style_.fretboard);
    painter.drawPolygon(board);

    painter.setPen(Qt::NoPen);
    painter.setBrush(style_.inlay);
    for (int fret : kInlayFrets) {
        if (fret > style_.frets) {
            continue;
        }
        const double x = (FretX(fret - 1) + FretX(fret)) / 2;
        // The dot sits midway between its fret and the one before. Its radius shrinks with the
        // gap: at fret 12 the cap of 7 applies, at fret 21 the gap of about 23 gives 4.6.
        const double radius = std::min(7.0, (FretX(fret) - FretX(fret - 1)) / 5);
        if (fret % 12 == 0) {
            painter.drawEllipse(QPointF(x, kCentreY - Spread(x) / 4), radius, radius);
            painter.drawEllipse(QPointF(x, kCentreY + Spread(x) / 4), radius, radius);
        } else {
            painter.drawEllipse(QPointF(x, kCentreY), radius, radius);
        }
    }
}

void NeckPainter::PaintStrings(QPainter& painter) const {
    const double bridgeX = kNutX + kScaleLength;
    for (int string = 0; string < kStrings; ++string) {
        painter.setPen(QPen(kStringColour, 1.0 + 0.3 * string, Qt::SolidLine, Qt::FlatCap));
        painter.drawLine(StringPoint(string, kNutX), StringPoint(string, bridgeX));
    }
}
