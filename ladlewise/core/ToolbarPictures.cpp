/*
 * Paints small toolbar icons from vector shapes at run time instead of loading image files.
 * picture looks up a key in its map and hands the matching draw function a painter over a
 * transparent square. Each draw function sets its own pen and brush and uses fixed coordinates in
 * that square, with y growing downward. Later shapes cover earlier ones, so the order of calls
 * within a function matters.
 */
#include "ToolbarPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <map>

namespace ToolbarPictures {

namespace {

// The draw functions have their coordinates written for this size, so changing it alone would crop
// the pictures or leave a margin, not scale them.
constexpr int side = 32;
const QColor ink(40, 40, 48);

void drawExit(QPainter& p) {
    // An open door with an arrow leaving through it.
    p.setPen(QPen(ink, 1.5));
    p.setBrush(QColor(150, 105, 60));
    p.drawRect(QRectF(5, 4, 14, 24));
    p.setBrush(QColor(205, 160, 100));
    // The door leaf shares the frame's left edge at x 5, but its free edge runs from y 7 to 30,
    // below the frame's bottom at 28, which makes it look swung open.
    p.drawPolygon(QPolygonF({QPointF(5, 4), QPointF(13, 7), QPointF(13, 30), QPointF(5, 28)}));
    p.setPen(QPen(QColor(200, 30, 30), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(16, 16), QPointF(28, 16));
    // The middle point is the end of the shaft, so head and shaft meet at the tip.
    p.drawPolyline(QPolygonF({QPointF(23, 11), QPointF(28, 16), QPointF(23, 21)}));
}

void drawSearch(QPainter& p) {
    // A magnifying glass.
    p.setPen(QPen(ink, 2.5));
    p.setBrush(QColor(200, 230, 250));
    p.drawEllipse(QRectF(4, 4, 17, 17));
    p.setPen(QPen(QColor(120, 80, 40), 5, Qt::SolidLine, Qt::RoundCap));
    // The handle starts about 9.9 from the lens centre (12.5, 12.5), outside the radius of 8.5;
    // its round cap, 2.5 in radius, closes the gap to the rim.
    p.drawLine(QPointF(19.5, 19.5), QPointF(28, 28));
}

void drawDelete(QPainter& p) {
    // A sheet of paper crossed out in red.
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 3, 17, 25));
    p.setPen(QPen(QColor(150, 150, 160), 1));
    // Gives four text lines, at y 8, 12, 16 and 20; the next, at 24, is past the limit.
    for (int y = 8; y <= 22; y += 4) {
        p.drawLine(QPointF(10, y), QPointF(21, y));
    }
    p.setPen(QPen(QColor(210, 20, 20), 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 6), QPointF(27, 28));
    p.drawLine(QPointF(27, 6), QPointF(5, 28));
}

void drawList(QPainter& p) {
    // An index card: bullets and lines.
    p.setPen(QPen(ink, 1.2));
    p.setBrush(QColor(255, 250, 220));
    p.drawRoundedRect(QRectF(3, 4, 26, 24), 2, 2);
    for (int i = 0; i < 4; ++i) {
        // The rows fall at y 9, 14.5, 20 and 25.5, inside the card, which spans 4 to 28.
        const double y = 9 + i * 5.5;
        // Bullets are filled without an outline and lines need a pen, so each pass switches the
        // pen off and on again.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 90, 170));
        p.drawEllipse(QPointF(8, y), 1.6, 1.6);
        p.setPen(QPen(ink, 1.5));
        p.drawLine(QPointF(12, y), QPointF(25, y));
    }
}

void drawPrinter(QPainter& p) {
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::white);
    // The upper sheet reaches down to y 13 and the body, drawn next, starts at 12 and hides its
    // lower edge. The printed sheet comes after the body and so lies over it.
    p.drawRect(QRectF(9, 3, 14, 10));
    p.setBrush(QColor(170, 170, 180));
    p.drawRoundedRect(QRectF(3, 12, 26, 11), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 19, 16, 10));
    p.setPen(QPen(QColor(120, 120, 130), 1));
    p.drawLine(QPointF(11, 23), QPointF(21, 23));
    p.drawLine(QPointF(11, 26), QPointF(19, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 180, 60));
    p.drawEllipse(QPointF(25, 15.5), 1.3, 1.3);
}

void drawEmail(QPainter& p) {
    // An envelope.
    p.setPen(QPen(ink, 1.4));
    p.setBrush(QColor(250, 245, 230));
    p.drawRect(QRectF(3, 8, 26, 17));
    p.drawPolyline(QPolygonF({QPointF(3, 8), QPointF(16, 18), QPointF(29, 8)}));
    // At x 12 the flap's edge is at about y 14.9 (8 + 10 * 9 / 13), so this fold ends on the flap
    // at y 15 instead of crossing it; the other fold mirrors it.
    p.drawLine(QPointF(3, 25), QPointF(12, 15));
    p.drawLine(QPointF(29, 25), QPointF(20, 15));
}

void drawCalculator(QPainter& p) {
    p.setPen(QPen(ink, 1.2));
    p.setBrush(QColor(90, 95, 110));
    p.drawRoundedRect(QRectF(6, 2, 20, 28), 2, 2);
    p.setBrush(QColor(190, 220, 180));
    p.drawRect(QRectF(9, 5, 14, 6));
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Only the last key, bottom right, is orange. The keys cover x 9 to 22.5 and y 13 to
            // 28, within the case.
            p.setBrush(col == 2 && row == 3 ? QColor(240, 150, 40) : QColor(235, 235, 240));
            p.drawRect(QRectF(9 + col * 5, 13 + row * 4, 3.5, 3));
        }
    }
}

void drawMenu(QPainter& p) {
    // A plate between a fork and a knife.
    p.setPen(QPen(ink, 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(7, 7, 18, 18));
    p.setBrush(QColor(235, 235, 240));
    p.drawEllipse(QRectF(11, 11, 10, 10));
    p.setPen(QPen(QColor(110, 110, 120), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 4), QPointF(3.5, 28));
    p.drawLine(QPointF(2, 4), QPointF(2, 10));
    p.drawLine(QPointF(5, 4), QPointF(5, 10));
    // The knife's path is left open, and filling closes it with a straight line, so just the bulge
    // right of x 28.5 is filled as the blade. Without this brush it would take the plate's pale
    // grey.
    p.setBrush(QColor(110, 110, 120));
    QPainterPath knife;
    knife.moveTo(28.5, 4);
    knife.cubicTo(31, 8, 31, 13, 28.5, 16);
    knife.lineTo(28.5, 28);
    p.drawPath(knife);
}

void drawHelp(QPainter& p) {
    p.setPen(QPen(QColor(20, 70, 150), 1.2));
    p.setBrush(QColor(60, 130, 220));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    QFont font(QStringLiteral("Liberation Sans"));
    // A size in pixels keeps the sign fitted to the disc whatever the screen's resolution; a point
    // size would vary with it.
    font.setPixelSize(21);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, QStringLiteral("?"));
}

void drawAbout(QPainter& p) {
    p.setPen(QPen(QColor(30, 110, 60), 1.2));
    p.setBrush(QColor(60, 170, 100));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Dot and stem are both centred on x 16, the middle of the disc.
    p.drawEllipse(QPointF(16, 10), 2.3, 2.3);
    p.drawRoundedRect(QRectF(14, 14, 4, 11), 1.5, 1.5);
}

}  // namespace

// The map is built on the first call and kept, but the picture is painted anew each time. Keys
// match exactly, including case. QPixmap needs the GUI application to exist before this is called.
QPixmap picture(const QString& key) {
    static const std::map<QString, std::function<void(QPainter&)>> painters = {
        {QStringLiteral("mnuExit1"), drawExit},
        {QStringLiteral("mnuSearch1"), drawSearch},
        {QStringLiteral("mnuDel"), drawDelete},
        {QStringLiteral("mnuList"), drawList},
        {QStringLiteral("mnuPrint"), drawPrinter},
        {QStringLiteral("mnuEmail"), drawEmail},
        {QStringLiteral("mnuCalculator"), drawCalculator},
        {QStringLiteral("mnuMenu"), drawMenu},
        {QStringLiteral("mnuHelp"), drawHelp},
        {QStringLiteral("mnuAbout"), drawAbout},
    };
    QPixmap pixmap(side, side);
    // A new pixmap's content is undefined, so without this the background, and the whole picture
    // for an unknown key, could show garbage.
    pixmap.fill(Qt::transparent);
    const auto it = painters.find(key);
    if (it != painters.end()) {
        // The painter lives only in this block, so painting has ended before the pixmap is
        // returned.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        it->second(p);
    }
    return pixmap;
}

}  // namespace ToolbarPictures
