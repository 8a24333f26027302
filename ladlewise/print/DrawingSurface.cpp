/*
 * Turns drawing commands given in inches into QPainter calls, multiplying by dpi_ only when
 * something is drawn. A subclass attaches the painter through setTarget; without one nothing is
 * painted, but print, line, box and circle still move the position, so layout can go on. Font,
 * colours, pen width and fill live here and are applied to the painter with the commands that need
 * them, so they outlast a change of painter.
 */
#include "DrawingSurface.h"

#include <QFontMetricsF>

#include "print/FontSubstitutes.h"

namespace {

// Text is measured at this resolution on every surface, so that where a line breaks or where a
// right-aligned text starts never depends on the device.
constexpr int kMeasuringDpi = 1200;

const QPaintDevice& measuringDevice() {
    // Built once, on the first call. Font metrics need only its resolution, so one pixel is
    // enough. QImage stores that per metre: 1200 / 0.0254 rounds to 47244.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(kMeasuringDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

}  // namespace

DrawingSurface::DrawingSurface(double penPixel) : penPixel_(penPixel) {}

DrawingSurface::~DrawingSurface() = default;

void DrawingSurface::setTarget(QPainter* painter, double dpi) {
    painter_ = painter;
    dpi_ = dpi;
}

void DrawingSurface::setFontSize(double points) {
    fontSize_ = points < 1 ? 1 : points;
}

void DrawingSurface::setFillStyle(int style) {
    // The check also keeps fillStyle_ a valid index into the eight entries of the table in
    // brush().
    if (style >= 0 && style <= 7) {
        fillStyle_ = style;
    }
}

QColor DrawingSurface::toQColor(std::uint32_t color) {
    if (color & 0x80000000u) {
        // A system colour: the only one print commands use is the window background.
        return Qt::white;
    }
    // Red sits in the lowest byte: 0x000000FF gives red 255, green 0, blue 0.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QFont DrawingSurface::font() const {
    QFont f(FontSubstitutes::family(fontName_));
    f.setPointSizeF(fontSize_);
    f.setBold(bold_);
    f.setItalic(italic_);
    f.setUnderline(underline_);
    f.setStrikeOut(strikethru_);
    // Hinting would fit letter widths to the device's pixels, so drawn text could drift from the
    // width measured at kMeasuringDpi.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

QString DrawingSurface::shownText(const QString& text) const {
    return FontSubstitutes::isSymbolFont(fontName_) ? FontSubstitutes::symbolText(text) : text;
}

double DrawingSurface::textWidth(const QString& text) const {
    const QFontMetricsF metrics(font(), &measuringDevice());
    // Measures the characters really drawn, since Symbol replacements can differ in width. An
    // advance of 600 at 1200 dpi is 0.5 inch.
    return metrics.horizontalAdvance(shownText(text)) / kMeasuringDpi;
}

double DrawingSurface::textHeight(const QString&) const {
    const QFontMetricsF metrics(font(), &measuringDevice());
    return metrics.height() / kMeasuringDpi;
}

void DrawingSurface::print(const QString& text, bool stayOnLine) {
    const double width = textWidth(text);
    if (painter_ && !text.isEmpty()) {
        const double height = textHeight(text);
        // The cell is filled before the letters are drawn, or it would cover them.
        if (!transparent_) {
            painter_->fillRect(QRectF(device(x_, y_), QSizeF(width * dpi_, height * dpi_)),
                               toQColor(backColor_));
        }
        const QFontMetricsF metrics(font(), &measuringDevice());
        painter_->setFont(font());
        painter_->setPen(toQColor(foreColor_));
        // drawText expects the baseline while y_ is the top of the line, so the ascent is added.
        painter_->drawText(device(x_, y_ + metrics.ascent() / kMeasuringDpi), shownText(text));
    }
    if (stayOnLine) {
        x_ += width;
    } else {
        y_ += textHeight(text);
        x_ = 0;
    }
}

QPen DrawingSurface::pen(std::uint32_t color) const {
    QPen p(toQColor(color));
    // Pen pixels become inches, then device pixels: width 2 with a pen pixel of 1/192 inch at 600
    // dpi is 6.25 device pixels.
    p.setWidthF(drawWidth_ * penPixel_ * dpi_);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::MiterJoin);
    return p;
}

QBrush DrawingSurface::brush() const {
    // Indexed by fillStyle_, so the order of the entries must follow the style numbers.
    static constexpr Qt::BrushStyle kStyles[] = {Qt::SolidPattern, Qt::NoBrush,         Qt::HorPattern,
                                                 Qt::VerPattern,   Qt::BDiagPattern,    Qt::FDiagPattern,
                                                 Qt::CrossPattern, Qt::DiagCrossPattern};
    return QBrush(toQColor(fillColor_), kStyles[fillStyle_]);
}

void DrawingSurface::line(double x1, double y1, double x2, double y2, std::uint32_t color) {
    if (painter_) {
        painter_->setPen(pen(color));
        painter_->drawLine(device(x1, y1), device(x2, y2));
    }
    x_ = x2;
    y_ = y2;
}

void DrawingSurface::box(double x1, double y1, double x2, double y2, std::uint32_t color) {
    if (painter_) {
        painter_->setPen(pen(color));
        painter_->setBrush(brush());
        // Normalizing allows the two corners in either order; otherwise the rectangle could have a
        // negative width or height.
        painter_->drawRect(QRectF(device(x1, y1), device(x2, y2)).normalized());
        painter_->setBrush(Qt::NoBrush);
    }
    x_ = x2;
    y_ = y2;
}

void DrawingSurface::circle(double cx, double cy, double radius, std::uint32_t color, double aspect) {
    if (painter_) {
        // The given radius is the longer one. Radius 2 with aspect 0.5 gives 2 across and 1 down;
        // with aspect 2 it gives 1 across and 2 down.
        const double rx = aspect < 1 ? radius : radius / aspect;
        const double ry = aspect < 1 ? radius * aspect : radius;
        painter_->setPen(pen(color));
        painter_->setBrush(brush());
        painter_->drawEllipse(device(cx, cy), rx * dpi_, ry * dpi_);
        painter_->setBrush(Qt::NoBrush);
    }
    x_ = cx;
    y_ = cy;
}

// Stretches the picture to the given size without keeping its proportions, and leaves the current
// position alone.
void DrawingSurface::paintPicture(const QImage& picture, double x, double y, double width, double height) {
    if (painter_ && !picture.isNull()) {
        painter_->setRenderHint(QPainter::SmoothPixmapTransform);
        painter_->drawImage(QRectF(device(x, y), QSizeF(width * dpi_, height * dpi_)), picture);
    }
}
