#pragma once

#include <cstdint>

// An integer point of the player's drawing code. Arithmetic returns a new point.
struct IntPoint {
    int32_t x = 0;
    int32_t y = 0;

    IntPoint() = default;
    IntPoint(int32_t px, int32_t py) : x(px), y(py) {}

    // Results beyond the 32-bit range are held at its ends.
    IntPoint Add(int32_t dx, int32_t dy) const;
    IntPoint Subtract(int32_t dx, int32_t dy) const;
    IntPoint Multiply(int32_t factor) const;
    // Truncating division; (-1, -1) for a divisor of 0.
    IntPoint Divide(int32_t divisor) const;
    // Each coordinate times the factor, truncated toward zero, plus 1 when the dropped part exceeds 0.5.
    IntPoint Scale(double factor) const;

    bool operator==(const IntPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const IntPoint& other) const { return !(*this == other); }
};

// A 64-bit value held within the 32-bit range.
int32_t SaturateToInt(int64_t value);
// A double truncated toward zero into the 32-bit range (values beyond it are held at its ends).
int32_t TruncateToInt(double value);
