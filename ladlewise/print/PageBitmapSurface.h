#pragma once

// A preview page as a drawing surface: a white bitmap the size of the printer's printable area, saved
// as a BMP file when the page is finished.

#include "print/DrawingSurface.h"

class PageBitmapSurface : public DrawingSurface {
public:
    // Device pixels per inch of the page bitmaps: the screen's, so a page shows at its natural size.
    static constexpr int kDpi = 96;

    PageBitmapSurface();
    ~PageBitmapSurface() override;

    // Starts an empty page of that size in inches; the position goes to 0, 0, font and colours stay.
    void startPage(const QSizeF& inches);
    // Empties the page and returns the position to 0, 0; font and colours stay.
    void clear();
    const QImage& image() const { return image_; }
    bool save(const QString& path);

private:
    QImage image_;
    QPainter painter_;
};
