#pragma once

#include <cstdint>

#include "IntPoint.h"

// Four integers that are a rectangle (x, y, width, height) or, for the line operations, a segment from
// (x1, y1) = (x, y) to (x2, y2) = (width, height).
struct IntRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    IntRect() = default;
    IntRect(int32_t rx, int32_t ry, int32_t rw, int32_t rh) : x(rx), y(ry), width(rw), height(rh) {}
    static IntRect Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) { return IntRect(x1, y1, x2, y2); }
    static IntRect FromPoint(const IntPoint& p) { return IntRect(p.x, p.y, 1, 1); }

    void Clear() { *this = IntRect(); }
    void SetPoint(const IntPoint& p) { *this = FromPoint(p); }

    // x < p.x < x + width and y < p.y < y + height.
    bool ContainsStrict(const IntPoint& p) const;
    // Grows the rectangle so that it holds the point.
    void Include(const IntPoint& p);

    // As segments: the crossing of the lines through both segments (false for two vertical or parallel
    // lines).
    bool Intersection(const IntRect& other, IntPoint& crossing) const;
    // The two segments meet: their lines cross at a point within both segments' ranges.
    bool SegmentsCross(const IntRect& other) const;
    // This segment crosses one of the rectangle's four sides.
    bool CrossesRect(const IntRect& rect) const;
    // Clips this segment to the rectangle grown by 5 pixels on each side, when it crosses one of its sides.
    void ClipLine(const IntRect& rect);

    bool operator==(const IntRect& o) const {
        return x == o.x && y == o.y && width == o.width && height == o.height;
    }
};
