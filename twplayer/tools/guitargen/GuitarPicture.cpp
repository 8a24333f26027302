/*
 * Flips a guitar picture left to right, moving its four points with the pixels: column x becomes
 * width - 1 - x.
 */
#include "GuitarPicture.h"

GuitarPicture GuitarPicture::Mirrored() const {
    const auto mirror = [this](IntPoint p) { return IntPoint(image.width() - 1 - p.x, p.y); };
    GuitarPicture result;
    result.image = image.mirrored(true, false);
    result.pegHigh = mirror(pegHigh);
    result.pegLow = mirror(pegLow);
    result.fret12High = mirror(fret12High);
    result.fret12Low = mirror(fret12Low);
    return result;
}
