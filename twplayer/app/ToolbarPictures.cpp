/*
 * Paints a toolbar button's face as a small line drawing on the left with a short caption on the
 * right. ButtonFace() prepares a transparent image and calls DrawGlyph() and Label() with the same
 * command id, so a new button needs a case in both. An id known to neither leaves the image fully
 * transparent. The image is painted anew on each call.
 */
#include "ToolbarPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "PlayerCommands.h"

namespace toolbarpictures {
namespace {

const QColor kInk(40, 48, 64);
const QColor kAccent(200, 120, 30);

// Shapes are placed by offsets from the centre of the box and don't scale with it; they reach up
// to 9 units out, so a smaller box would not shrink them. Pen and brush are left changed for the
// caller.
void DrawGlyph(QPainter& p, int id, const QRectF& box) {
    p.setPen(QPen(kInk, 1.6));
    p.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    switch (id) {
        case cmd::WebSite:  // a globe
            p.drawEllipse(c, 8, 8);
            p.drawEllipse(c, 3.5, 8);
            p.drawLine(QPointF(c.x() - 8, c.y()), QPointF(c.x() + 8, c.y()));
            break;
        case cmd::BuySongs:  // a note
            p.setBrush(kAccent);
            p.drawEllipse(QPointF(c.x() - 3, c.y() + 5), 3.5, 2.6);
            p.drawLine(QPointF(c.x() + 0.5, c.y() + 5), QPointF(c.x() + 0.5, c.y() - 8));
            p.drawLine(QPointF(c.x() + 0.5, c.y() - 8), QPointF(c.x() + 6, c.y() - 4));
            break;
        case cmd::SelectSong: {  // an open folder
            // The outline runs from the bottom left up to the raised tab, down its slope at x - 1
            // to the lower top edge, and round the right side back.
            QPainterPath folder;
            folder.moveTo(c.x() - 9, c.y() + 7);
            folder.lineTo(c.x() - 9, c.y() - 6);
            folder.lineTo(c.x() - 3, c.y() - 6);
            folder.lineTo(c.x() - 1, c.y() - 3);
            folder.lineTo(c.x() + 8, c.y() - 3);
            folder.lineTo(c.x() + 8, c.y() + 7);
            folder.closeSubpath();
            p.setBrush(QColor(240, 205, 110));
            p.drawPath(folder);
            break;
        }
        case cmd::PurchasedSongs:  // a list with ticks
            for (int i = 0; i < 3; ++i) {
                // Rows lie 6 apart, at -6, 0 and +6 from the centre; each tick is two strokes
                // meeting at its low point.
                const double y = c.y() - 6 + i * 6;
                p.drawLine(QPointF(c.x() - 8, y), QPointF(c.x() - 5, y + 2));
                p.drawLine(QPointF(c.x() - 5, y + 2), QPointF(c.x() - 2, y - 2));
                p.drawLine(QPointF(c.x() + 1, y), QPointF(c.x() + 9, y));
            }
            break;
        case cmd::BuyGear:  // an amplifier
            p.setBrush(QColor(70, 70, 70));
            p.drawRoundedRect(QRectF(c.x() - 9, c.y() - 7, 18, 14), 2, 2);
            p.setBrush(QColor(150, 150, 150));
            p.drawEllipse(QPointF(c.x(), c.y() + 1), 4.5, 4.5);
            break;
        case cmd::CheckVersions:  // a circular arrow
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // The arc runs from 30 to 310 degrees, and the arrowhead sits at its 30-degree end.
            p.drawArc(QRectF(c.x() - 8, c.y() - 8, 16, 16), 30 * 16, 280 * 16);
            p.setBrush(kInk);
            p.drawPolygon(QPolygonF({QPointF(c.x() + 8, c.y() - 8), QPointF(c.x() + 8, c.y() - 1),
                                     QPointF(c.x() + 2, c.y() - 4)}));
            break;
        case cmd::GuitarLessons:  // a guitar body and neck
            p.setBrush(kAccent);
            p.drawEllipse(QPointF(c.x() - 3, c.y() + 3), 6, 5);
            p.drawLine(QPointF(c.x() + 1, c.y()), QPointF(c.x() + 9, c.y() - 8));
            break;
        default:
            break;
    }
}

// Captions must stay short: at 12 pixels bold they have 65 pixels of width, from x = 28 to 93.
QString Label(int id) {
    switch (id) {
        case cmd::WebSite:
            return QStringLiteral("Home");
        case cmd::BuySongs:
            return QStringLiteral("Songs");
        case cmd::SelectSong:
            return QStringLiteral("Open");
        case cmd::PurchasedSongs:
            return QStringLiteral("My Songs");
        case cmd::BuyGear:
            return QStringLiteral("Gear");
        case cmd::CheckVersions:
            return QStringLiteral("Update");
        case cmd::GuitarLessons:
            return QStringLiteral("Lessons");
        default:
            return QString();
    }
}

}  // namespace

QImage ButtonFace(int commandId) {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it has to be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The box is centred on (14, 14), half the button's height, so drawings reaching 9 units out
    // end at x = 23, short of the caption at 28.
    DrawGlyph(p, commandId, QRectF(2, 2, 24, 24));
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    p.setFont(font);
    // Set again because DrawGlyph() put its own pen on the painter.
    p.setPen(kInk);
    p.drawText(QRectF(28, 0, kWidth - 30, kHeight), Qt::AlignVCenter | Qt::AlignLeft, Label(commandId));
    return image;
}

}  // namespace toolbarpictures
