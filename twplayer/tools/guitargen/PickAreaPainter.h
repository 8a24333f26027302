#pragma once

#include "GuitarPicture.h"
#include "GuitarStyle.h"

// Draws the picking hand's part of a guitar: the strings over the sound hole, close up. The nut and the 12th
// fret lie far outside the picture; their points place the strings, and the middle of the strings (the
// 12th fret, halfway to the bridge) is the picture's centre.
class PickAreaPainter {
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 240;
    static constexpr double kNutOffset = 1000;  // from the picture's centre to the nut, leftwards
    static constexpr double kNutSpread = 100;
    static constexpr double kCentreSpread = 120;  // at the picture's centre

    explicit PickAreaPainter(const GuitarStyle& style);

    GuitarPicture Paint(double scale) const;

    // The y of a string at x, at scale 1.
    static double StringY(int string, double x);

private:
    GuitarStyle style_;
};
