#pragma once

#include <QColor>
#include <cstdint>

// A colour as the player stores it: red, green, blue.
struct RgbColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;

    QColor ToQColor() const { return QColor(red, green, blue); }
    bool operator==(const RgbColour& other) const {
        return red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const RgbColour& other) const { return !(*this == other); }
};

// The colours, sizes and finger notation of an animation. It is handed over and returned whole: a caller
// reads it, changes a field and writes it back. Fields no animation reads are carried unchanged.
struct AnimationAppearance {
    // Finger labels: letters "i", "m", "r", "p" and "T", or digits "1" to "4" and "T".
    static constexpr int32_t kLetterNotation = 1;
    static constexpr int32_t kDigitNotation = 2;

    int32_t value1 = 0;
    double sizeFactor = 9.0;
    int32_t value3 = 30;
    RgbColour colourA{0, 0, 0};
    RgbColour colourB{255, 255, 255};
    RgbColour colourC{102, 102, 102};
    RgbColour markerFill{0, 100, 200};
    RgbColour markerOutline{255, 255, 255};
    RgbColour markerLabel{255, 255, 255};
    RgbColour colourD{250, 250, 100};  // fill of the constellation's markers
    RgbColour colourE{253, 252, 155};  // their outline
    RgbColour colourF{0, 0, 0};        // their label
    RgbColour bendMarkerFill{10, 175, 10};
    RgbColour slideMarkerFill{175, 25, 25};
    double markerOutlineFraction = 0.15;  // outline pen width as a fraction of a marker's diameter
    double secondOutlineFraction = 0.08;  // the same for the constellation's markers
    int32_t fingerNotation = kLetterNotation;

    bool operator==(const AnimationAppearance& o) const {
        return value1 == o.value1 && sizeFactor == o.sizeFactor && value3 == o.value3 &&
               colourA == o.colourA && colourB == o.colourB && colourC == o.colourC &&
               markerFill == o.markerFill && markerOutline == o.markerOutline &&
               markerLabel == o.markerLabel && colourD == o.colourD && colourE == o.colourE &&
               colourF == o.colourF && bendMarkerFill == o.bendMarkerFill &&
               slideMarkerFill == o.slideMarkerFill && markerOutlineFraction == o.markerOutlineFraction &&
               secondOutlineFraction == o.secondOutlineFraction && fingerNotation == o.fingerNotation;
    }
};
