/*
 * Lays out a single A4 page at 300 dots per inch: a heading, then one row of equal height for each
 * item of kEntries. WritePdf walks the table from top to bottom and fills four columns per row
 * with a sketch, the name, the tablature letter and the description. DrawSketch paints a small
 * fretboard and then branches on the Sketch value, using DrawMarker and DrawArrow for the common
 * shapes. Those two leave their pen, brush and font set on the painter; DrawSketch wraps its work
 * in save and restore, so the page code is not affected.
 */
#include "TechniqueLegend.h"

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace techniquelegend {

namespace {

// How one technique is drawn in the legend's example column.
enum class Sketch { Marker, HammerOn, PullOff, BendUp, PreBent, Release, SlideUp, SlideDown, Vibrato, Repeat,
                    LetRing, OpenString, Constellation };

// The strings are decoded as UTF-8 when they are drawn. A new Sketch value also needs a case in
// DrawSketch, otherwise its row shows a bare fretboard.
struct Entry {
    Sketch sketch;
    const char* name;
    const char* letter;  // its letter in ASCII tablature, or empty
    const char* text;
};

// The order here is the order on the page. The row height is the free page height divided by the
// number of entries, so an added entry makes every row lower, while the font sizes stay the same.
const Entry kEntries[] = {
    {Sketch::Marker, "Fretted note", "", "A round marker on the string at the fret. Its label is the finger that "
                                          "frets the note: 1 to 4 (index to little finger) with Numbers, or the "
                                          "letters i, m, r, p with Letters."},
    {Sketch::OpenString, "Open string", "0",
     "The string sounds without a finger. A struck string lights up white and fades to grey; an open string "
     "lights up green."},
    {Sketch::HammerOn, "Hammer-on", "h",
     "The second note sounds by bringing a finger down hard on the string, without a new pick stroke."},
    {Sketch::PullOff, "Pull-off", "p",
     "The second note sounds by pulling the fretting finger off the string, without a new pick stroke."},
    {Sketch::BendUp, "Bend", "^",
     "Push the string across the fret until the note rises by the amount shown: \u00bd is a half step, 1 a "
     "whole step, 1\u00bd a step and a half."},
    {Sketch::PreBent, "Pre-bent note", "b", "Bend the string before striking it, so the note already sounds bent."},
    {Sketch::Release, "Bend release", "v", "Let a bent string return to its fretted pitch while it rings."},
    {Sketch::SlideUp, "Slide up", "s",
     "Keep the finger on the string and slide it up the neck to the second fret; the pitch climbs in semitones."},
    {Sketch::SlideDown, "Slide down", "s", "As a slide up, towards the nut: the pitch falls in semitones."},
    {Sketch::Vibrato, "Vibrato", "", "Rock the fretting finger to make the pitch waver while the note rings."},
    {Sketch::Repeat, "Repeated notes", "", "The note is picked again and again, quickly, for its whole length."},
    {Sketch::LetRing, "Let ring", "", "The note keeps sounding until the same string plays its next note."},
    {Sketch::Constellation, "Constellation", "",
     "Small yellow dots show every fingering of the part of the song chosen with the range controls."},
};

// Leaves the painter with a white pen, the fill brush and the label font, so callers set their own
// before drawing more.
void DrawMarker(QPainter& p, QPointF centre, qreal radius, const QColor& fill, const QString& label) {
    p.setPen(QPen(Qt::black, radius * 0.12));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
    QFont font("Liberation Sans");
    font.setBold(true);
    // A size in pixels ties the label to the circle whatever the resolution of the device; a point
    // size would not follow the radius.
    font.setPixelSize(static_cast<int>(radius * 1.3));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2), Qt::AlignCenter, label);
}

void DrawArrow(QPainter& p, QPointF from, QPointF to, qreal width) {
    p.setPen(QPen(QColor(0xc0, 0x30, 0x20), width));
    p.drawLine(from, to);
    // The lower limit of 1 avoids a division by zero when both ends coincide; the direction is
    // then zero and the head collapses to a point.
    const QPointF direction = (to - from) / std::max<qreal>(1.0, std::hypot(to.x() - from.x(), to.y() - from.y()));
    // The normal is the direction turned by a right angle. The head is five line widths long and,
    // with three widths to either side, six across.
    const QPointF normal(-direction.y(), direction.x());
    QPainterPath head;
    head.moveTo(to);
    head.lineTo(to - direction * width * 5 + normal * width * 3);
    head.lineTo(to - direction * width * 5 - normal * width * 3);
    head.closeSubpath();
    p.fillPath(head, QColor(0xc0, 0x30, 0x20));
}

// Draws a short piece of fretboard (three strings, four frets) in the rectangle and the technique on it.
void DrawSketch(QPainter& p, const QRectF& box, Sketch sketch) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(box, QColor(0x6b, 0x3a, 0x1c));
    // Four fret spaces need three lines between them, hence the loop from 1 to 3.
    const qreal fretWidth = box.width() / 4;
    p.setPen(QPen(QColor(0xd0, 0xd0, 0xd0), box.height() * 0.03));
    for (int fret = 1; fret < 4; ++fret) {
        p.drawLine(QPointF(box.left() + fret * fretWidth, box.top()), QPointF(box.left() + fret * fretWidth, box.bottom()));
    }
    const qreal stringGap = box.height() / 3;
    p.setPen(QPen(QColor(0xf0, 0xe6, 0xc8), box.height() * 0.025));
    for (int s = 0; s < 3; ++s) {
        const qreal y = box.top() + stringGap * (s + 0.5);
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }
    // The techniques are shown on the middle of the three strings, whose centre is one and a half
    // gaps below the top.
    const qreal y = box.top() + stringGap * 1.5;
    const qreal r = stringGap * 0.42;
    const QColor blue(0x20, 0x60, 0xd0);
    // Gives the middle of a fret space, not the fret line: with spaces 100 wide, fret 2 lies 150
    // from the left edge.
    auto at = [&](int fret) { return QPointF(box.left() + (fret - 0.5) * fretWidth, y); };
    switch (sketch) {
    case Sketch::Marker:
        DrawMarker(p, at(2), r, blue, "2");
        break;
    case Sketch::OpenString:
        // Painted over the middle string at more than twice its thickness, so the grey-white line
        // beneath is hidden.
        p.setPen(QPen(QColor(0x20, 0xc0, 0x40), box.height() * 0.06));
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
        break;
    case Sketch::HammerOn:
    case Sketch::PullOff: {
        const bool hammer = sketch == Sketch::HammerOn;
        DrawMarker(p, at(1), r, blue, "1");
        DrawMarker(p, at(3), r, blue, "3");
        // Both techniques use the same two markers and differ in direction alone. The arrow joins
        // the upper inner corners of the markers, one radius in and one up, so it passes above the
        // labels.
        DrawArrow(p, hammer ? at(1) + QPointF(r, -r) : at(3) + QPointF(-r, -r),
                  hammer ? at(3) + QPointF(-r, -r) : at(1) + QPointF(r, -r), box.height() * 0.03);
        break;
    }
    case Sketch::BendUp:
    case Sketch::PreBent:
    case Sketch::Release: {
        DrawMarker(p, at(2), r, blue, "3");
        // The middle string lies 1.5 gaps below the top edge, so 1.3 gaps up leaves the arrow's
        // end 0.2 of a gap inside the box.
        const QPointF top = at(2) - QPointF(0, stringGap * 1.3);
        // A release reverses the bend's arrow, ending on the marker's upper edge. A pre-bend has
        // the same arrow as a bend and is told apart by its label.
        if (sketch == Sketch::Release) {
            DrawArrow(p, top, at(2) - QPointF(0, r), box.height() * 0.03);
        } else {
            DrawArrow(p, at(2) - QPointF(0, r), top, box.height() * 0.03);
        }
        QFont font("Liberation Sans");
        font.setBold(true);
        font.setPixelSize(static_cast<int>(r * 1.4));
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(at(2).x() + r, box.top(), fretWidth * 1.5, stringGap), Qt::AlignLeft | Qt::AlignVCenter,
                   sketch == Sketch::PreBent ? "b 1" : "1\u00bd");
        break;
    }
    case Sketch::SlideUp:
    case Sketch::SlideDown: {
        const bool up = sketch == Sketch::SlideUp;
        DrawMarker(p, at(up ? 1 : 4), r, blue, "1");
        // The offset of one radius starts the line at the marker's edge and ends it as far short
        // of the target fret. Sliding down swaps the frets and the sign: from the left edge of the
        // marker at 4 to just right of the middle of fret 1.
        DrawArrow(p, at(up ? 1 : 4) + QPointF(up ? r : -r, 0), at(up ? 4 : 1) - QPointF(up ? r : -r, 0),
                  box.height() * 0.03);
        break;
    }
    case Sketch::Vibrato: {
        DrawMarker(p, at(2), r, blue, "2");
        QPainterPath wave;
        const qreal startX = at(2).x() + r * 1.2;
        wave.moveTo(startX, y - stringGap);
        // Eight steps of a fifth of a fret space make a zigzag 1.6 spaces long around the top
        // string, with odd points half a radius above it and even points half a radius below.
        for (int i = 1; i <= 8; ++i) {
            wave.lineTo(startX + i * fretWidth * 0.2, y - stringGap + ((i % 2) ? -r * 0.5 : r * 0.5));
        }
        p.setPen(QPen(QColor(0xc0, 0x30, 0x20), box.height() * 0.03));
        // DrawMarker left its blue brush set, and drawPath would fill the open zigzag with it.
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
        break;
    }
    case Sketch::Repeat:
        for (int i = 0; i < 3; ++i) {
            // The centres are 0.9 r apart and each marker is 1.4 r wide, so they overlap and read
            // as one note struck several times.
            DrawMarker(p, at(2) + QPointF((i - 1) * r * 0.9, 0), r * 0.7, blue, "");
        }
        break;
    case Sketch::LetRing:
        DrawMarker(p, at(2), r, blue, "2");
        p.setPen(QPen(Qt::white, box.height() * 0.05));
        p.drawLine(at(2) + QPointF(r, 0), QPointF(box.right(), y));
        break;
    case Sketch::Constellation:
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xff, 0xe0, 0x20));
        // The two remainders spread the dots diagonally: counted from zero, fret space and string
        // are (0,0), (1,1), (2,2), (3,0) and (0,1).
        for (int i = 0; i < 5; ++i) {
            p.drawEllipse(QPointF(box.left() + fretWidth * (0.5 + (i % 4)), box.top() + stringGap * (0.5 + (i % 3))),
                          r * 0.35, r * 0.35);
        }
        break;
    }
    p.restore();
}

}  // namespace

bool WritePdf(const QString& path) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    // Set before anything is measured, because the page size in pixels depends on it. The fixed
    // distances below are pixels at this resolution: 120 is about 10 mm.
    writer.setResolution(300);
    writer.setTitle("Twangscope Player - Guitar Techniques Legend");
    writer.setCreator("Twangscope Player");
    QPainter p;
    if (!p.begin(&writer)) {
        return false;
    }
    // The painter's origin is already at the corner inside the margins, so just the width and
    // height of this rectangle are used.
    const QRect page = writer.pageLayout().paintRectPixels(writer.resolution());
    const qreal width = page.width();
    QFont title("Liberation Sans");
    title.setBold(true);
    title.setPointSizeF(20);
    p.setFont(title);
    p.drawText(QRectF(0, 0, width, 120), Qt::AlignLeft | Qt::AlignVCenter, "Guitar Techniques Legend");
    QFont small("Liberation Sans");
    small.setPointSizeF(9.5);
    p.setFont(small);
    p.drawText(QRectF(0, 120, width, 80), Qt::AlignLeft | Qt::AlignVCenter,
               "How Twangscope Player shows each technique on the fretboard, and its letter in ASCII tablature.");

    // The rows start at 240 and 20 pixels stay free at the bottom. Both operands are integers, so
    // the height is a whole number: for a page 3154 high, 2894 / 13 gives 222, and the remainder
    // is left blank below the last row.
    const qreal rowHeight = (page.height() - 260) / std::size(kEntries);
    const qreal sketchWidth = width * 0.22;
    const qreal nameWidth = width * 0.2;
    const qreal letterWidth = width * 0.06;
    qreal y = 240;
    QFont nameFont("Liberation Sans");
    nameFont.setBold(true);
    nameFont.setPointSizeF(11);
    QFont letterFont("Liberation Mono");
    letterFont.setBold(true);
    letterFont.setPointSizeF(12);
    QFont textFont("Liberation Serif");
    textFont.setPointSizeF(10.5);
    for (const Entry& entry : kEntries) {
        const qreal pad = rowHeight * 0.12;
        DrawSketch(p, QRectF(0, y + pad, sketchWidth, rowHeight - 2 * pad), entry.sketch);
        // The previous row ended with the light grey pen of its rule, which would otherwise colour
        // this text.
        p.setPen(Qt::black);
        p.setFont(nameFont);
        p.drawText(QRectF(sketchWidth + 40, y, nameWidth, rowHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   QString::fromUtf8(entry.name));
        p.setFont(letterFont);
        p.drawText(QRectF(sketchWidth + 40 + nameWidth, y, letterWidth, rowHeight), Qt::AlignCenter,
                   QString::fromUtf8(entry.letter));
        p.setFont(textFont);
        // The description takes what the other columns and the two gaps of 40 leave, about half of
        // the page width.
        const qreal textLeft = sketchWidth + 80 + nameWidth + letterWidth;
        p.drawText(QRectF(textLeft, y, width - textLeft, rowHeight), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   QString::fromUtf8(entry.text));
        p.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), 2));
        p.drawLine(QPointF(0, y + rowHeight), QPointF(width, y + rowHeight));
        y += rowHeight;
    }
    return p.end();
}

}  // namespace techniquelegend
