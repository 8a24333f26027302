/*
 * Pins the whole-number geometry of IntPoint and IntRect with tables of inputs and exact results.
 * The cases gather at the edges: halves, negative values, division by zero, overflow, parallel
 * lines and points on a border. An IntRect made by Line() stands for a segment between two points,
 * and the crossing and clipping tests build on it.
 */
#include <gtest/gtest.h>

#include "engine/base/IntPoint.h"
#include "engine/base/IntRect.h"

// 3 * 0.5 = 1.5 gives 1 and 3.5 gives 3, but 2.6 gives 3, so only an exact half goes down.
// Negatives lose their fraction: -1.5 and -1.3 both give -1. A result beyond the 32-bit range
// stops at INT32_MAX.
TEST(IntPointTest, ScaleRoundsHalvesDownAndTruncatesNegatives) {
    struct Case {
        IntPoint in;
        double factor;
        IntPoint out;
    } cases[] = {
        {{3, -3}, 0.5, {1, -1}},
        {{7, 0}, 0.5, {3, 0}},
        {{10, -5}, 0.26, {3, -1}},
        {{2, 9}, 1.4, {3, 13}},
        {{INT32_MAX, 1}, 2.0, {INT32_MAX, 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.in.Scale(c.factor), c.out) << c.in.x << "," << c.in.y << " x " << c.factor;
    }
}

TEST(IntPointTest, IntegerArithmeticTruncatesAndSaturates) {
    EXPECT_EQ(IntPoint(7, -7).Divide(2), IntPoint(3, -3));
    // Division by zero yields -1 in both coordinates and does not trap.
    EXPECT_EQ(IntPoint(7, -7).Divide(0), IntPoint(-1, -1));
    // The true quotient is one more than INT32_MAX, which plain C++ division cannot represent, so
    // it is held at the maximum.
    EXPECT_EQ(IntPoint(INT32_MIN, 4).Divide(-1), IntPoint(INT32_MAX, -4));
    EXPECT_EQ(IntPoint(3, -2).Multiply(4), IntPoint(12, -8));
    EXPECT_EQ(IntPoint(INT32_MAX, 0).Add(1, -1), IntPoint(INT32_MAX, -1));
    EXPECT_EQ(IntPoint(5, 5).Subtract(2, 7), IntPoint(3, -2));
}

TEST(IntRectTest, ContainsStrictExcludesEdgesAndIncludeGrowsToThePoint) {
    // The rectangle spans x 10 to 15 and y 20 to 25. Points on either border are outside, which
    // leaves 11 to 14 and 21 to 24.
    const IntRect r(10, 20, 5, 5);
    EXPECT_TRUE(r.ContainsStrict({11, 21}));
    EXPECT_TRUE(r.ContainsStrict({14, 24}));
    EXPECT_FALSE(r.ContainsStrict({10, 22}));
    EXPECT_FALSE(r.ContainsStrict({15, 22}));

    IntRect grown = IntRect::FromPoint({10, 10});
    // Both end points count: x from 4 to 10 is 7 wide and y from 10 to 12 is 3 high. The next
    // point stretches this to 4 to 20 and 2 to 12, hence 17 x 11.
    grown.Include({4, 12});
    EXPECT_EQ(grown, IntRect(4, 10, 7, 3));
    grown.Include({20, 2});
    EXPECT_EQ(grown, IntRect(4, 2, 17, 11));
    grown.Clear();
    EXPECT_EQ(grown, IntRect());
}

TEST(IntRectTest, IntersectionOfLines) {
    IntPoint p;
    EXPECT_TRUE(IntRect::Line(0, 0, 10, 10).Intersection(IntRect::Line(0, 10, 10, 0), p));
    EXPECT_EQ(p, IntPoint(5, 5));
    // A vertical line has no slope, so y comes from the other line: it rises 2 for each step in x,
    // and 1 + 3 * 2 = 7.
    EXPECT_TRUE(IntRect::Line(3, 0, 3, 50).Intersection(IntRect::Line(0, 1, 10, 21), p));
    EXPECT_EQ(p, IntPoint(3, 7));
    // Parallel lines have no common point, whether slanted or both vertical. Only the return value
    // is checked then, not p.
    EXPECT_FALSE(IntRect::Line(0, 0, 10, 10).Intersection(IntRect::Line(0, 5, 10, 15), p));
    EXPECT_FALSE(IntRect::Line(1, 0, 1, 10).Intersection(IntRect::Line(2, 0, 2, 10), p));
}

// The segment from (120, 120) to (130, 130) would meet the corners if extended, but it ends before
// them and so crosses nothing.
TEST(IntRectTest, SegmentCrossingsNeedBothSegmentsToReachThePoint) {
    const IntRect rect(100, 100, 50, 50);
    struct Case {
        IntRect line;
        bool crosses;
    } cases[] = {
        {IntRect::Line(90, 120, 160, 130), true},    // through left and right
        {IntRect::Line(120, 120, 130, 130), false},  // wholly inside
        {IntRect::Line(120, 120, 300, 120), true},   // leaves on the right
        {IntRect::Line(0, 10, 300, 20), false},      // passes above
        {IntRect::Line(120, 0, 120, 300), true},     // vertical through top and bottom
        {IntRect::Line(90, 0, 90, 300), false},      // vertical beside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.line.CrossesRect(rect), c.crosses)
            << c.line.x << "," << c.line.y << "-" << c.line.width << "," << c.line.height;
    }
}

// The rectangle spans 100 to 150, so the cut comes at 95 and 155. Ends inside stay put, and a line
// that misses the rectangle is returned unchanged. The slanted case expects y = 139 where exact
// arithmetic gives 125 + 30 / 2 = 140, so it also pins the rounding.
TEST(IntRectTest, ClipLineStopsFivePixelsBeyondTheRectangle) {
    const IntRect rect(100, 100, 50, 50);
    struct Case {
        IntRect line;
        IntRect clipped;
    } cases[] = {
        {IntRect::Line(120, 120, 130, 130), IntRect::Line(120, 120, 130, 130)},
        {IntRect::Line(120, 125, 250, 125), IntRect::Line(120, 125, 155, 125)},
        {IntRect::Line(0, 125, 250, 125), IntRect::Line(95, 125, 155, 125)},
        {IntRect::Line(110, 0, 110, 400), IntRect::Line(110, 95, 110, 155)},
        {IntRect::Line(0, 0, 200, 200), IntRect::Line(95, 95, 155, 155)},
        {IntRect::Line(125, 125, 125 + 200, 125 + 100), IntRect::Line(125, 125, 155, 139)},
        {IntRect::Line(0, 10, 300, 20), IntRect::Line(0, 10, 300, 20)},
    };
    for (const Case& c : cases) {
        // ClipLine() changes the line in place. The copy keeps the original for the failure
        // message.
        IntRect line = c.line;
        line.ClipLine(rect);
        EXPECT_EQ(line, c.clipped) << c.line.x << "," << c.line.y << "-" << c.line.width << ","
                                   << c.line.height << " gave " << line.x << "," << line.y << "-"
                                   << line.width << "," << line.height;
    }
}
