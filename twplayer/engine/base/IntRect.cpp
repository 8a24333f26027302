/*
 * Grows rectangles and tests or clips line segments against them, reading the same four integers
 * as a rectangle or as two end points. CrossesRect turns a rectangle into four side segments and
 * passes them to SegmentsCross, which relies on Intersection of the infinite lines. ClipLine
 * changes a segment only after CrossesRect has found a side that it meets. The line equations use
 * double, and the points they give are truncated to integers.
 */
#include "IntRect.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int32_t kClipMargin = 5;

// Stands for y = slope * x + intercept; when vertical is set, the other two carry no meaning and
// must not be used.
struct LineEquation {
    bool vertical;
    double slope;
    double intercept;
};

LineEquation EquationOf(const IntRect& s) {
    if (s.x == s.width) {
        return {true, 0.0, 0.0};
    }
    // The factor double{1} makes the subtraction floating point, so far-apart ends cannot
    // overflow. The segment (2, 3) to (6, 5) gives slope 0.5 and intercept 2.
    const double slope = (double{1} * s.y - s.height) / (double{1} * s.x - s.width);
    return {false, slope, s.y - slope * s.x};
}

// The bounds may come in either order, since a segment can run in either direction.
bool Within(int32_t value, int32_t a, int32_t b) {
    return std::min(a, b) <= value && value <= std::max(a, b);
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) {
    return std::max(low, std::min(value, high));
}

}  // namespace

bool IntRect::ContainsStrict(const IntPoint& p) const {
    // Points on the sides are outside, so a rectangle of width 1 holds no point at all by this
    // test.
    return x < p.x && int64_t{p.x} < int64_t{x} + width && y < p.y && int64_t{p.y} < int64_t{y} + height;
}

void IntRect::Include(const IntPoint& p) {
    if (p.x < x) {
        // The width must change before x does, as it needs the old left side: x 10, width 5 and a
        // point at 7 give width 8, and the right end stays at 15. A point at 15 gives width 6.
        width = SaturateToInt(int64_t{width} + x - p.x);
        x = p.x;
    } else if (int64_t{p.x} >= int64_t{x} + width) {
        width = SaturateToInt(int64_t{p.x} - x + 1);
    }
    if (p.y < y) {
        height = SaturateToInt(int64_t{height} + y - p.y);
        y = p.y;
    } else if (int64_t{p.y} >= int64_t{y} + height) {
        height = SaturateToInt(int64_t{p.y} - y + 1);
    }
}

bool IntRect::Intersection(const IntRect& other, IntPoint& crossing) const {
    const LineEquation a = EquationOf(*this);
    const LineEquation b = EquationOf(other);
    if (a.vertical && b.vertical) {
        return false;
    }
    if (a.vertical || b.vertical) {
        const int32_t atX = a.vertical ? x : other.x;
        const LineEquation& line = a.vertical ? b : a;
        crossing = IntPoint(atX, TruncateToInt(line.slope * atX + line.intercept));
        return true;
    }
    // Equal slopes include lines that coincide, so overlapping segments on one line do not count
    // as crossing.
    if (a.slope == b.slope) {
        return false;
    }
    const double cx = (b.intercept - a.intercept) / (a.slope - b.slope);
    crossing = IntPoint(TruncateToInt(cx), TruncateToInt(a.slope * cx + a.intercept));
    return true;
}

// Both segments' x and y ranges are compared, so that a segment passing beside a vertical side (or above a
// horizontal one) does not count as crossing it.
bool IntRect::SegmentsCross(const IntRect& other) const {
    IntPoint p;
    if (!Intersection(other, p)) {
        return false;
    }
    // Rounding may turn a crossing at y = 5 into 4.9999, which truncates to 4; one unit of slack
    // in y still accepts it.
    const auto near = [](int32_t value, int32_t a, int32_t b) {
        return Within(value, a, b) || Within(SaturateToInt(int64_t{value} + 1), a, b) ||
               Within(SaturateToInt(int64_t{value} - 1), a, b);
    };
    return Within(p.x, x, width) && Within(p.x, other.x, other.width) && near(p.y, y, height) &&
           near(p.y, other.y, other.height);
}

bool IntRect::CrossesRect(const IntRect& rect) const {
    const int32_t right = SaturateToInt(int64_t{rect.x} + rect.width);
    const int32_t bottom = SaturateToInt(int64_t{rect.y} + rect.height);
    const IntRect sides[] = {Line(rect.x, rect.y, right, rect.y), Line(rect.x, rect.y, rect.x, bottom),
                             Line(rect.x, bottom, right, bottom), Line(right, rect.y, right, bottom)};
    return std::any_of(std::begin(sides), std::end(sides),
                       [this](const IntRect& side) { return SegmentsCross(side); });
}

void IntRect::ClipLine(const IntRect& rect) {
    // A segment wholly inside the rectangle meets no side either, and is left as it is.
    if (!CrossesRect(rect)) {
        return;
    }
    const int32_t left = SaturateToInt(int64_t{rect.x} - kClipMargin);
    const int32_t top = SaturateToInt(int64_t{rect.y} - kClipMargin);
    const int32_t right = SaturateToInt(int64_t{rect.x} + rect.width + kClipMargin);
    const int32_t bottom = SaturateToInt(int64_t{rect.y} + rect.height + kClipMargin);
    if (x == width) {
        y = Clamp(y, top, bottom);
        height = Clamp(height, top, bottom);
        return;
    }
    const double slope = (double{1} * y - height) / (double{1} * x - width);
    const int32_t intercept = TruncateToInt(y - slope * x);
    // Horizontal segments are handled apart because moveToY divides by the slope.
    if (slope == 0.0) {
        x = Clamp(x, left, right);
        width = Clamp(width, left, right);
        return;
    }
    const auto clipEnd = [&](int32_t& px, int32_t& py) {
        if (rect.ContainsStrict(IntPoint(px, py))) {
            return;
        }
        const auto moveToX = [&](int32_t bound) {
            const int32_t atY = TruncateToInt(slope * bound + intercept);
            // The end moves only if the new point lies within the grown bounds. With rectangle (0,
            // 0, 100, 100) and segment (50, 50) to (200, 350), x = 105 gives y = 160, which is
            // refused; the later step to y = 105 gives x = 77, and the end becomes (77, 105).
            if (Within(atY, top, bottom)) {
                px = bound;
                py = atY;
            }
        };
        const auto moveToY = [&](int32_t bound) {
            const int32_t atX = TruncateToInt((double{1} * bound - intercept) / slope);
            if (Within(atX, left, right)) {
                px = atX;
                py = bound;
            }
        };
        if (px < left) {
            moveToX(left);
        } else if (px > right) {
            moveToX(right);
        }
        if (py < top) {
            moveToY(top);
        } else if (py > bottom) {
            moveToY(bottom);
        }
    };
    clipEnd(x, y);
    clipEnd(width, height);
}
