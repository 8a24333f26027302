/*
 * Does point arithmetic that stops at the ends of the 32-bit range instead of wrapping. The
 * integer operations widen to 64 bits and return through SaturateToInt; Scale works in double and
 * returns through TruncateToInt.
 */
#include "IntPoint.h"

#include <cmath>
#include <limits>

int32_t TruncateToInt(double value) {
    // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

int32_t SaturateToInt(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

IntPoint IntPoint::Add(int32_t dx, int32_t dy) const {
    return IntPoint(SaturateToInt(int64_t{x} + dx), SaturateToInt(int64_t{y} + dy));
}

IntPoint IntPoint::Subtract(int32_t dx, int32_t dy) const {
    return IntPoint(SaturateToInt(int64_t{x} - dx), SaturateToInt(int64_t{y} - dy));
}

IntPoint IntPoint::Multiply(int32_t factor) const {
    return IntPoint(SaturateToInt(int64_t{x} * factor), SaturateToInt(int64_t{y} * factor));
}

IntPoint IntPoint::Divide(int32_t divisor) const {
    if (divisor == 0) {
        return IntPoint(-1, -1);
    }
    // The smallest int32_t divided by -1 does not fit in 32 bits; widened, it is held at the
    // maximum.
    return IntPoint(SaturateToInt(int64_t{x} / divisor), SaturateToInt(int64_t{y} / divisor));
}

IntPoint IntPoint::Scale(double factor) const {
    const auto scaleOne = [factor](int32_t value) {
        const double exact = value * factor;
        const int32_t whole = TruncateToInt(exact);
        // 2.6 gives 3 and 2.5 gives 2, but -2.6 stays at -2 because its dropped part is negative.
        // The limit test keeps whole + 1 from overflowing.
        return exact - whole > 0.5 && whole < std::numeric_limits<int32_t>::max() ? whole + 1 : whole;
    };
    return IntPoint(scaleOne(x), scaleOne(y));
}
