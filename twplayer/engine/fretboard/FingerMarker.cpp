/*
 * Holds a marker's place and look and paints it as a circle with an optional label. The current
 * look is what Draw uses; the saved colours and the label kind let RestoreLook bring the normal
 * look back after a switch to the alternate one. Bounds repeats Draw's geometry with some slack,
 * so a change to one needs the same change in the other.
 */
#include "FingerMarker.h"

#include <QFont>
#include <QPainter>
#include <algorithm>

#include "FretboardDrawing.h"
#include "engine/base/IntPoint.h"

FingerMarker::FingerMarker() = default;

void FingerMarker::SetPosition(int32_t x, int32_t y, int32_t lift) {
    x_ = x;
    y_ = y;
    lift_ = lift;
}

// Sets current and saved colours together, so a later RestoreColours returns to these.
void FingerMarker::SetColours(RgbColour fill, RgbColour outline, RgbColour label, double outlineFraction) {
    fill_ = savedFill_ = fill;
    outline_ = savedOutline_ = outline;
    labelColour_ = savedLabelColour_ = label;
    outlineFraction_ = outlineFraction;
}

void FingerMarker::SetCurrentColours(RgbColour fill, RgbColour outline, RgbColour label) {
    fill_ = fill;
    outline_ = outline;
    labelColour_ = label;
}

void FingerMarker::RestoreColours() {
    SetCurrentColours(savedFill_, savedOutline_, savedLabelColour_);
}

void FingerMarker::SetAlternate(const std::string& label, RgbColour fill, RgbColour outline,
                                RgbColour labelColour) {
    alternateLabel_ = label;
    alternateFill_ = fill;
    alternateOutline_ = outline;
    alternateLabelColour_ = labelColour;
}

void FingerMarker::SwitchToAlternate() {
    label_ = alternateLabel_;
    SetCurrentColours(alternateFill_, alternateOutline_, alternateLabelColour_);
}

// Rebuilds the label from the stored kind, replacing text set by SetLabel. A marker whose kind is
// not a known finger is hidden by this.
void FingerMarker::RestoreLook() {
    RestoreColours();
    SetLabelKind(labelKind_);
}

void FingerMarker::SetLabelKind(int32_t kind) {
    // Stored before the notation is checked, so RestoreLook can use it once the notation is known.
    labelKind_ = kind;
    static const char* const kLetters[] = {"", "i", "m", "r", "p"};
    static const char* const kDigits[] = {"", "1", "2", "3", "4"};
    if (fingerNotation_ != AnimationAppearance::kLetterNotation &&
        fingerNotation_ != AnimationAppearance::kDigitNotation) {
        label_.clear();
        return;
    }
    if (kind == 9) {
        label_ = "T";
    } else if (kind >= 1 && kind <= 4) {
        label_ = fingerNotation_ == AnimationAppearance::kLetterNotation ? kLetters[kind] : kDigits[kind];
    } else {
        label_.clear();
        visible_ = false;
    }
}

namespace {

// Diameter 20 at 0.15 gives 3. A small marker may give 0, which Qt draws as a one-pixel line.
int32_t PenWidth(int32_t diameter, double fraction) {
    const int32_t width = TruncateToInt(diameter * fraction);
    return width < 0 ? 1 : width;
}

}  // namespace

void FingerMarker::Bounds(int32_t originX, int32_t originY, int32_t& left, int32_t& top, int32_t& right,
                          int32_t& bottom) const {
    const int32_t cx = x_ + originX;
    const int32_t cy = y_ + originY - std::max(lift_, 0);
    // For diameter 20 and pen 3, reach is 10 + 1 + 2 = 13. The extra 1 on right and bottom makes
    // those edges exclusive.
    const int32_t reach = diameter_ / 2 + PenWidth(diameter_, outlineFraction_) / 2 + 2;
    left = cx - reach;
    top = cy - reach;
    right = cx + reach + 1;
    bottom = cy + reach + 1;
}

void FingerMarker::Draw(QPainter& painter, int32_t originX, int32_t originY) const {
    if (!visible_) {
        return;
    }
    const int32_t cx = x_ + originX;
    const int32_t lift = std::max(lift_, 0);
    const int32_t cy = y_ + originY - lift;
    const QRect box(QPoint(cx - diameter_ / 2, cy - diameter_ / 2),
                    QPoint(cx + diameter_ / 2, cy + diameter_ / 2));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(fill_.ToQColor());
    const int32_t penWidth = PenWidth(diameter_, outlineFraction_);
    painter.setPen(QPen(outline_.ToQColor(), penWidth));
    painter.drawEllipse(QRectF(box.left(), box.top(), diameter_, diameter_));

    const QString label = QString::fromStdString(label_);
    if (diameter_ <= 9 || !labelShown_ || label.isEmpty()) {
        painter.restore();
        return;
    }
    int32_t height = diameter_;
    // Each character after the first shrinks the text by a quarter: at diameter 20, "1½" gets
    // height 15. The count is taken from the QString, where "½" is one character, not from the
    // UTF-8 bytes.
    for (int extra = 1; extra < label.size(); ++extra) {
        height = TruncateToInt(height * 0.75);
    }
    painter.setFont(MarkerFont(height));
    painter.setPen(labelColour_.ToQColor());
    const QRect textBox(box.left(), cy - height / 2, diameter_, height);
    painter.drawText(textBox, Qt::AlignCenter, label);
    painter.restore();
}
