/*
 * Paints both icons from vector shapes onto transparent square images. Positions and sizes are
 * fractions of the side, with lower limits on some pen widths so that thin lines survive in small
 * icons. PaintEmblem does the shared part: it fills the whole application icon, and the song icon
 * draws it again, smaller, over a sheet of paper. Shapes are laid down from back to front, so the
 * order of the drawing calls decides what covers what.
 */
#include "PlayerIcons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace playericons {

namespace {

// Draws the emblem into a square of side `side` at the painter's origin: a neck with frets and six strings
// running diagonally, a round sound hole behind it and a fingered dot.
void PaintEmblem(QPainter& painter, qreal side) {
    // The saved state is restored at the end, so the caller's painter keeps its own origin, pen
    // and brush despite the shift and rotation below.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    QRadialGradient badge(side * 0.4, side * 0.35, side * 0.7);
    badge.setColorAt(0.0, QColor(0x3b, 0x3f, 0x52));
    badge.setColorAt(1.0, QColor(0x14, 0x16, 0x1f));
    painter.setPen(QPen(QColor(0xe0, 0x9c, 0x32), side * 0.035));
    painter.setBrush(badge);
    // The pen straddles the outline, so the rim reaches 0.04 - 0.0175 = 0.0225 of the side from
    // the edge and is not cut off.
    painter.drawEllipse(QRectF(side * 0.04, side * 0.04, side * 0.92, side * 0.92));

    // Sound hole.
    painter.setPen(QPen(QColor(0xe0, 0x9c, 0x32, 160), side * 0.02));
    painter.setBrush(QColor(0x0a, 0x0a, 0x10));
    painter.drawEllipse(QPointF(side * 0.62, side * 0.62), side * 0.17, side * 0.17);

    // Neck: a rotated rectangle from the lower right to the upper left.
    painter.translate(side * 0.5, side * 0.5);
    // From here on the origin is the centre of the square, x runs along the neck and y across it.
    painter.rotate(-45);
    const qreal length = side * 0.78;
    const qreal width = side * 0.2;
    QLinearGradient wood(0, -width / 2, 0, width / 2);
    wood.setColorAt(0.0, QColor(0x8a, 0x4b, 0x22));
    wood.setColorAt(1.0, QColor(0x5a, 0x2e, 0x12));
    painter.setPen(Qt::NoPen);
    painter.setBrush(wood);
    const QRectF neck(-length / 2, -width / 2, length, width);
    painter.drawRoundedRect(neck, width * 0.15, width * 0.15);

    // Headstock at the upper-left end.
    QPainterPath head;
    head.addRoundedRect(QRectF(-length / 2 - side * 0.1, -width * 0.75, side * 0.14, width * 1.5), 4, 4);
    painter.setBrush(QColor(0x2b, 0x17, 0x0a));
    painter.drawPath(head);

    // Frets, narrowing towards the body as on a real neck.
    painter.setPen(QPen(QColor(0xd8, 0xd8, 0xd8), qMax<qreal>(1.0, side * 0.012)));
    qreal x = -length / 2;
    qreal spacing = length * 0.16;
    // The gaps shrink by 0.89 each time and would add up to 0.16 / 0.11, about 1.45 neck lengths,
    // so the end is reached after nine frets. With a factor below 0.84 the sum would stay short of
    // one length and the loop would not end.
    while (x + spacing < length / 2) {
        x += spacing;
        painter.drawLine(QPointF(x, -width / 2), QPointF(x, width / 2));
        spacing *= 0.89;
    }
    // Strings.
    for (int s = 0; s < 6; ++s) {
        // Each string runs through the middle of one of six equal bands, which keeps the outer two
        // a twelfth of the width inside the edges.
        const qreal y = -width / 2 + width * (s + 0.5) / 6;
        painter.setPen(QPen(QColor(0xf2, 0xe6, 0xc8), qMax<qreal>(0.6, side * (0.006 + s * 0.002))));
        painter.drawLine(QPointF(-length / 2 - side * 0.06, y), QPointF(length / 2, y));
    }
    // A fingered note.
    painter.setPen(QPen(Qt::white, qMax<qreal>(1.0, side * 0.01)));
    painter.setBrush(QColor(0x2e, 0x9b, 0xff));
    painter.drawEllipse(QPointF(-length * 0.18, -width * 0.08), width * 0.3, width * 0.3);
    painter.restore();
}

}  // namespace

QImage ApplicationIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be cleared before anything is drawn on it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintEmblem(painter, size);
    return image;
}

QImage SongFileIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    const qreal fold = s * 0.22;
    QPainterPath sheet;
    // The outline cuts off the upper right corner diagonally; the darker triangle drawn later sits
    // against that cut as the folded paper.
    sheet.moveTo(s * 0.14, s * 0.04);
    sheet.lineTo(s * 0.86 - fold, s * 0.04);
    sheet.lineTo(s * 0.86, s * 0.04 + fold);
    sheet.lineTo(s * 0.86, s * 0.96);
    sheet.lineTo(s * 0.14, s * 0.96);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(0x70, 0x70, 0x78), qMax<qreal>(1.0, s * 0.015)));
    painter.setBrush(QColor(0xfb, 0xfb, 0xf6));
    painter.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(s * 0.86 - fold, s * 0.04);
    corner.lineTo(s * 0.86 - fold, s * 0.04 + fold);
    corner.lineTo(s * 0.86, s * 0.04 + fold);
    corner.closeSubpath();
    painter.setBrush(QColor(0xdd, 0xdd, 0xd4));
    painter.drawPath(corner);
    // Six tablature lines with a few fret numbers.
    painter.setPen(QPen(QColor(0x90, 0x90, 0x98), qMax<qreal>(0.5, s * 0.008)));
    for (int line = 0; line < 6; ++line) {
        const qreal y = s * (0.32 + line * 0.055);
        painter.drawLine(QPointF(s * 0.2, y), QPointF(s * 0.8, y));
    }
    painter.setBrush(QColor(0x2e, 0x9b, 0xff));
    painter.setPen(Qt::NoPen);
    // Each pair is a column and a line index: {4, 2} lands at x = 0.28 + 0.48 = 0.76 and y = 0.32
    // + 0.11 = 0.43 of the size, on the third line.
    const int dots[][2] = {{0, 1}, {2, 3}, {1, 5}, {4, 2}};
    for (const auto& dot : dots) {
        painter.drawEllipse(QPointF(s * (0.28 + dot[0] * 0.12), s * (0.32 + dot[1] * 0.055)), s * 0.025,
                            s * 0.025);
    }
    // The emblem comes last because this shift moves the origin for everything drawn after it.
    painter.translate(s * 0.46, s * 0.56);
    PaintEmblem(painter, s * 0.44);
    return image;
}

}  // namespace playericons
