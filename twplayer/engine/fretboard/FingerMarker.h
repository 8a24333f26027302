#pragma once

#include <cstdint>
#include <string>

#include "AnimationAppearance.h"

class QPainter;

// One marker of the fretboard: a filled circle at a place of the neck, labelled with the fretting finger.
// Positions are picture pixels; a positive lift draws it that many pixels higher.
class FingerMarker {
public:
    FingerMarker();

    void SetPosition(int32_t x, int32_t y, int32_t lift);
    void SetVisible(bool visible) { visible_ = visible; }
    bool IsVisible() const { return visible_; }
    void SetSize(int32_t diameter) { diameter_ = diameter; }
    void SetFingerNotation(int32_t notation) { fingerNotation_ = notation; }
    void SetLabelShown(bool shown) { labelShown_ = shown; }

    // Current and saved colours.
    void SetColours(RgbColour fill, RgbColour outline, RgbColour label, double outlineFraction);
    void SetCurrentColours(RgbColour fill, RgbColour outline, RgbColour label);
    void RestoreColours();
    // The look the marker takes during a bend: its label and colours.
    void SetAlternate(const std::string& label, RgbColour fill, RgbColour outline, RgbColour label_colour);
    void SwitchToAlternate();
    void RestoreLook();
    // Labels the marker with the finger (1 to 4, 9 the thumb) in its finger notation; with a known notation
    // any other finger hides the marker.
    void SetLabelKind(int32_t kind);
    void SetLabel(const std::string& label) { label_ = label; }

    // Draws the marker while visible, shifted by the origin.
    void Draw(QPainter& painter, int32_t originX, int32_t originY) const;
    // The area the marker covers when drawn with that origin (outline and lift included).
    void Bounds(int32_t originX, int32_t originY, int32_t& left, int32_t& top, int32_t& right,
                int32_t& bottom) const;

    int32_t X() const { return x_; }
    int32_t Y() const { return y_; }
    int32_t Lift() const { return lift_; }
    const std::string& Label() const { return label_; }
    RgbColour Fill() const { return fill_; }
    RgbColour Outline() const { return outline_; }
    RgbColour LabelColour() const { return labelColour_; }

private:
    std::string label_;
    std::string savedLabel_;
    std::string alternateLabel_;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t diameter_ = 0;
    int32_t lift_ = 0;
    bool visible_ = true;
    bool labelShown_ = true;
    int32_t fingerNotation_ = AnimationAppearance::kLetterNotation;
    RgbColour fill_{0, 100, 200};
    RgbColour outline_{255, 255, 255};
    RgbColour labelColour_{255, 255, 255};
    RgbColour savedFill_{0, 100, 200};
    RgbColour savedOutline_{255, 255, 255};
    RgbColour savedLabelColour_{255, 255, 255};
    RgbColour alternateFill_;
    RgbColour alternateOutline_;
    RgbColour alternateLabelColour_;
    double outlineFraction_ = 0.15;
    int32_t labelKind_ = 0;
};
