#pragma once

#include <QImage>

#include "engine/base/IntPoint.h"

// A drawn guitar picture with the four points the player lays its strings and frets out from: where the high
// and the low string cross the nut, and where they cross the 12th fret.
struct GuitarPicture {
    QImage image;
    IntPoint pegHigh;
    IntPoint pegLow;
    IntPoint fret12High;
    IntPoint fret12Low;

    // The same picture seen from the other side (a left-handed guitar): mirrored left to right.
    GuitarPicture Mirrored() const;
};
