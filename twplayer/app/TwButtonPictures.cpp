/*
 * Paints round, shaded push buttons on request, chosen by a picture name made of a button's name
 * and a state suffix. Load() splits the name, finds the button and the state in two tables and
 * passes both to Draw(). Draw() paints the face, a focus ring where the state has one, and lastly
 * the symbol through DrawSymbol(), so the symbol lies on top. Nothing is cached: each successful
 * call paints a new picture.
 */
#include "TwButtonPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>

namespace {

enum class Symbol { Play, Pause, Stop, Loop, Previous, Repeat, Next, Constellation };

// The name is the part of the picture name before the state suffix. No name here may be the
// beginning of another with a state suffix's letters following, or two buttons could answer to one
// picture name.
struct ButtonKind {
    const char* name;
    Symbol symbol;
    int size;  // pictures are square
};

// The Play row is 30 pixels high; the step buttons and the Constellation switch are smaller.
constexpr std::array<ButtonKind, 8> kButtons{{{"PLAYBUTTON", Symbol::Play, 30},
                                              {"PAUSEBUTTON", Symbol::Pause, 30},
                                              {"STOPBUTTON", Symbol::Stop, 30},
                                              {"LOOPCHECK", Symbol::Loop, 30},
                                              {"PREVNOTE", Symbol::Previous, 22},
                                              {"REPEATNOTE", Symbol::Repeat, 22},
                                              {"NEXTNOTE", Symbol::Next, 22},
                                              {"CONSTELLATION", Symbol::Constellation, 22}}};

// Focus combines with being pressed but not with being disabled, so a disabled button shows no
// ring.
enum class State { Up, Down, Focused, Disabled, FocusedDown };

// Coordinates are fractions of the box, so one set of figures serves both sizes. With a 30-pixel
// button the box is 28 wide from x = 1, and the Play triangle's tip at 0.8 falls on x = 23.4.
void DrawSymbol(QPainter& p, Symbol symbol, const QRectF& box, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const double x = box.x(), y = box.y(), w = box.width(), h = box.height();
    switch (symbol) {
        case Symbol::Play:
            p.drawPolygon(QPolygonF({QPointF(x + w * 0.3, y + h * 0.2), QPointF(x + w * 0.8, y + h * 0.5),
                                     QPointF(x + w * 0.3, y + h * 0.8)}));
            break;
        case Symbol::Pause:
            p.drawRect(QRectF(x + w * 0.25, y + h * 0.22, w * 0.18, h * 0.56));
            p.drawRect(QRectF(x + w * 0.57, y + h * 0.22, w * 0.18, h * 0.56));
            break;
        case Symbol::Stop:
            p.drawRect(QRectF(x + w * 0.25, y + h * 0.25, w * 0.5, h * 0.5));
            break;
        case Symbol::Loop: {
            QPen pen(colour, w * 0.1);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            const QRectF ring(x + w * 0.22, y + h * 0.22, w * 0.56, h * 0.56);
            // The arc goes anticlockwise from 100 degrees through 290 to end at 30, leaving a gap
            // of 70 degrees at the upper right for the arrowhead.
            p.drawArc(ring, 100 * 16, 290 * 16);
            // The arc needed a pen and no brush; the arrowhead needs the reverse, as the thick pen
            // would swell its outline.
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawPolygon(QPolygonF({QPointF(x + w * 0.42, y + h * 0.08), QPointF(x + w * 0.62, y + h * 0.22),
                                     QPointF(x + w * 0.42, y + h * 0.36)}));
            break;
        }
        case Symbol::Previous:
            // Mirrors Next: the bar takes 0.22 to 0.32 and the triangle 0.34 to 0.78, against 0.22
            // to 0.66 for the triangle and 0.68 to 0.78 for the bar there.
            p.drawRect(QRectF(x + w * 0.22, y + h * 0.25, w * 0.1, h * 0.5));
            p.drawPolygon(QPolygonF({QPointF(x + w * 0.78, y + h * 0.25), QPointF(x + w * 0.34, y + h * 0.5),
                                     QPointF(x + w * 0.78, y + h * 0.75)}));
            break;
        case Symbol::Repeat:
            p.drawEllipse(QRectF(x + w * 0.32, y + h * 0.32, w * 0.36, h * 0.36));
            break;
        case Symbol::Next:
            p.drawPolygon(QPolygonF({QPointF(x + w * 0.22, y + h * 0.25), QPointF(x + w * 0.66, y + h * 0.5),
                                     QPointF(x + w * 0.22, y + h * 0.75)}));
            p.drawRect(QRectF(x + w * 0.68, y + h * 0.25, w * 0.1, h * 0.5));
            break;
        case Symbol::Constellation: {
            // Star centres as fractions of the box, scaled below in the same way as the other
            // symbols.
            const std::array<QPointF, 5> stars{QPointF(0.3, 0.3), QPointF(0.7, 0.28), QPointF(0.5, 0.5),
                                               QPointF(0.3, 0.72), QPointF(0.72, 0.7)};
            for (const QPointF& s : stars) {
                p.drawEllipse(QPointF(x + w * s.x(), y + h * s.y()), w * 0.08, h * 0.08);
            }
            break;
        }
    }
}

QImage Draw(const ButtonKind& kind, State state) {
    QImage image(kind.size, kind.size, QImage::Format_ARGB32_Premultiplied);
    // The area outside the round face stays opaque black, although the format has an alpha
    // channel.
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const bool down = state == State::Down || state == State::FocusedDown;
    const bool disabled = state == State::Disabled;
    // One pixel of margin keeps the rim, whose pen lies half outside the ellipse, from being cut
    // off at the picture's edge.
    const QRectF face(1, 1, kind.size - 2, kind.size - 2);

    // The bright spot sits up and left of the middle, as if lit from there: for size 30 the centre
    // moves from (15, 15) to (10.5, 10.5), with a radius of 21.
    QRadialGradient shine(face.center() - QPointF(kind.size * 0.15, kind.size * 0.15), kind.size * 0.7);
    if (disabled) {
        shine.setColorAt(0, QColor(90, 90, 90));
        shine.setColorAt(1, QColor(45, 45, 45));
    } else if (down) {
        shine.setColorAt(0, QColor(60, 120, 60));
        shine.setColorAt(1, QColor(20, 60, 20));
    } else {
        shine.setColorAt(0, QColor(150, 150, 160));
        shine.setColorAt(1, QColor(50, 50, 60));
    }
    p.setPen(QPen(QColor(200, 200, 200), 1));
    p.setBrush(shine);
    p.drawEllipse(face);
    if (state == State::Focused || state == State::FocusedDown) {
        p.setPen(QPen(QColor(100, 255, 100), 1.5));
        p.setBrush(Qt::NoBrush);
        // Drawn 1.5 pixels inside the face, so the ring and the grey rim don't cover each other.
        p.drawEllipse(face.adjusted(1.5, 1.5, -1.5, -1.5));
    }
    const QColor symbolColour = disabled ? QColor(120, 120, 120) : (down ? QColor(150, 255, 150) : Qt::white);
    // A pressed button's symbol moves one pixel right and down while the face stays put, which
    // makes it look pushed in.
    DrawSymbol(p, kind.symbol, face.translated(down ? 1 : 0, down ? 1 : 0), symbolColour);
    return image;
}

}  // namespace

namespace TwButtonPictures {

QImage Load(const QString& name) {
    // Suffixes are compared whole, so "FD" can't be taken for "F" and the order of the rows
    // doesn't matter.
    static const std::array<std::pair<const char*, State>, 5> kSuffixes{{{"FD", State::FocusedDown},
                                                                         {"U", State::Up},
                                                                         {"D", State::Down},
                                                                         {"F", State::Focused},
                                                                         {"X", State::Disabled}}};
    for (const ButtonKind& kind : kButtons) {
        const QString base = QLatin1String(kind.name);
        if (!name.startsWith(base)) {
            continue;
        }
        // "PREVNOTEFD" leaves "FD" and gives the focused, pressed picture. A bare "PREVNOTE"
        // leaves an empty suffix, which matches no row.
        const QString suffix = name.mid(base.size());
        for (const auto& [letters, state] : kSuffixes) {
            if (suffix == QLatin1String(letters)) {
                return Draw(kind, state);
            }
        }
    }
    // An unknown button or suffix gives a null image, which callers can detect with isNull().
    // Matching is case-sensitive, so "playbuttonU" ends here too.
    return QImage();
}

}  // namespace TwButtonPictures
