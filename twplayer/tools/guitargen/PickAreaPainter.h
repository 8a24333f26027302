#pragma once

#include "GuitarPicture.h"
#include "GuitarStyle.h"

// Draws the picking hand's part of a guitar: the strings over the sound hole, close up. The nut and the 12th
// fret lie far outside the picture; their points place the strings. The player strokes the pick across the
// strings' midpoints (halfway from the nut to where it ends the strings, fret point 39) and centres them, so
// those midpoints are the picture's centre.
class PickAreaPainter {
public:
    static constexpr int kWidth = 480;
    static constexpr int kHeight = 240;
    static constexpr double kNutToFret12 = 1000;  // half the scale length
    static constexpr double kNutSpread = 100;
    static constexpr double kCentreSpread = 120;  // at the picture's centre

    explicit PickAreaPainter(const GuitarStyle& style);

    GuitarPicture Paint(double scale) const;

    // The y of a string at x, at scale 1.
    static double StringY(int string, double x);
    // Where the nut lies, left of the picture, at scale 1.
    static double NutX();

private:
    GuitarStyle style_;
};
