/*
 * Paints a page into an image in memory. startPage creates the image and clear whitens it and
 * starts the painter, so drawing works only after startPage. Before the image is replaced or
 * refilled, the target is detached and the painter ended.
 */
#include "PageBitmapSurface.h"

namespace {

constexpr double kPenPixel = 1.0 / PageBitmapSurface::kDpi;

}  // namespace

PageBitmapSurface::PageBitmapSurface() : DrawingSurface(kPenPixel) {}

PageBitmapSurface::~PageBitmapSurface() {
    setTarget(nullptr, kDpi);
    if (painter_.isActive()) {
        painter_.end();
    }
}

void PageBitmapSurface::startPage(const QSizeF& inches) {
    setTarget(nullptr, kDpi);
    if (painter_.isActive()) {
        painter_.end();
    }
    setPageSize(inches);
    // A page of 8 by 10.5 inches becomes 768 by 1008 pixels; the minimum of 1 avoids a null image,
    // which no painter can open.
    image_ = QImage(qMax(1, qRound(inches.width() * kDpi)), qMax(1, qRound(inches.height() * kDpi)),
                    QImage::Format_RGB32);
    const int dotsPerMeter = qRound(kDpi / 0.0254);
    image_.setDotsPerMeterX(dotsPerMeter);
    image_.setDotsPerMeterY(dotsPerMeter);
    clear();
}

void PageBitmapSurface::clear() {
    setTarget(nullptr, kDpi);
    if (painter_.isActive()) {
        painter_.end();
    }
    image_.fill(Qt::white);
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::TextAntialiasing);
    setTarget(&painter_, kDpi);
    setCurrentX(0);
    setCurrentY(0);
}

bool PageBitmapSurface::save(const QString& path) {
    // The raster painter draws straight into the image, so what is saved is complete.
    return image_.save(path, "BMP");
}
