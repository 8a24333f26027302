#pragma once

// A page that print commands draw on in inches from the top-left corner of its printable area, with a
// current position, a current font and pen, and the drawing operations the print engine relies on.
// The printer and the preview page bitmaps are two kinds of it: everything is measured the same way on
// both (at one reference resolution), so a page lays out identically in preview and on paper.

#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <cstdint>

class DrawingSurface {
public:
    virtual ~DrawingSurface();
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    double currentX() const { return x_; }
    void setCurrentX(double x) { x_ = x; }
    double currentY() const { return y_; }
    void setCurrentY(double y) { y_ = y; }

    // The drawable area in inches; its origin is 0, 0.
    double scaleWidth() const { return page_.width(); }
    double scaleHeight() const { return page_.height(); }

    QString fontName() const { return fontName_; }
    void setFontName(const QString& name) { fontName_ = name; }
    double fontSize() const { return fontSize_; }
    // Sizes below one point become one point.
    void setFontSize(double points);
    bool fontBold() const { return bold_; }
    void setFontBold(bool on) { bold_ = on; }
    bool fontItalic() const { return italic_; }
    void setFontItalic(bool on) { italic_ = on; }
    bool fontUnderline() const { return underline_; }
    void setFontUnderline(bool on) { underline_ = on; }
    bool fontStrikethru() const { return strikethru_; }
    void setFontStrikethru(bool on) { strikethru_ = on; }
    // A transparent font draws only the letters; an opaque one fills each text's cell with the back colour.
    bool fontTransparent() const { return transparent_; }
    void setFontTransparent(bool on) { transparent_ = on; }

    // Colours are 0x00BBGGRR.
    std::uint32_t foreColor() const { return foreColor_; }
    void setForeColor(std::uint32_t color) { foreColor_ = color; }
    std::uint32_t backColor() const { return backColor_; }
    void setBackColor(std::uint32_t color) { backColor_ = color; }

    // Pen width in this surface's pen pixels (at least 1).
    int drawWidth() const { return drawWidth_; }
    void setDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }
    // 0 solid, 1 transparent, 2 to 7 hatches; other values are ignored.
    int fillStyle() const { return fillStyle_; }
    void setFillStyle(int style);
    std::uint32_t fillColor() const { return fillColor_; }
    void setFillColor(std::uint32_t color) { fillColor_ = color; }

    double textWidth(const QString& text) const;
    // One line of the current font (also for an empty text).
    double textHeight(const QString& text) const;

    // Draws the text at the current position; then either moves right by its width, or ends the line
    // (x back to 0, y down by one line).
    void print(const QString& text, bool stayOnLine);
    // A line in `color`; the position moves to its end point.
    void line(double x1, double y1, double x2, double y2, std::uint32_t color);
    // A rectangle outlined in `color`, its interior after the fill style and colour.
    void box(double x1, double y1, double x2, double y2, std::uint32_t color);
    // A circle or ellipse; `aspect` is the vertical to horizontal radius. The position moves to the centre.
    void circle(double cx, double cy, double radius, std::uint32_t color, double aspect);
    void paintPicture(const QImage& picture, double x, double y, double width, double height);

    static QColor toQColor(std::uint32_t color);

protected:
    // `penPixel`: the width in inches of one pen pixel on this surface.
    explicit DrawingSurface(double penPixel);
    // Where drawing goes (null: nowhere yet) and its device pixels per inch.
    void setTarget(QPainter* painter, double dpi);
    void setPageSize(const QSizeF& inches) { page_ = inches; }

private:
    QFont font() const;
    QString shownText(const QString& text) const;
    QPen pen(std::uint32_t color) const;
    QBrush brush() const;
    QPointF device(double x, double y) const { return QPointF(x * dpi_, y * dpi_); }

    const double penPixel_;
    QPainter* painter_ = nullptr;
    double dpi_ = 96;
    QSizeF page_;
    double x_ = 0;
    double y_ = 0;
    QString fontName_ = QStringLiteral("Arial");
    double fontSize_ = 10;
    bool bold_ = false;
    bool italic_ = false;
    bool underline_ = false;
    bool strikethru_ = false;
    bool transparent_ = true;
    std::uint32_t foreColor_ = 0x000000;
    std::uint32_t backColor_ = 0xFFFFFF;
    int drawWidth_ = 1;
    int fillStyle_ = 1;
    std::uint32_t fillColor_ = 0x000000;
};
