/*
 * Pure functions that turn edit texts, spin positions and slider positions into values the player
 * can use, pulling most bad input into range.
 */
#include "PlayRangeRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace PlayRangeRules {

uint32_t EventNumberFromText(const QString& text) {
    constexpr uint64_t kLargest = std::numeric_limits<uint32_t>::max();
    uint64_t number = 0;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            // Capping at every digit keeps the 64-bit product from overflowing, however long the
            // text is.
            number = std::min(kLargest, number * 10 + static_cast<uint64_t>(c.unicode() - '0'));
        }
    }
    return static_cast<uint32_t>(number);
}

int32_t FirstAfterStartEdit(uint32_t shown, int32_t last) {
    // Zero wraps to the largest number and so falls through to last - 1. With last 9, a shown 4
    // gives 3 and a shown 10 gives 8.
    const uint32_t wanted = shown - 1;
    if (wanted < static_cast<uint32_t>(last)) {
        return static_cast<int32_t>(wanted);
    }
    return std::max(0, last - 1);
}

int32_t LastAfterStopEdit(uint32_t shown, int32_t first, int32_t eventCount) {
    uint32_t last = shown - 1;
    // With first 5, a shown 3 gives 6; the song's end then caps it, so 6 events give 5.
    if (last <= static_cast<uint32_t>(first)) {
        last = static_cast<uint32_t>(first) + 1;
    }
    if (last >= static_cast<uint32_t>(eventCount)) {
        last = static_cast<uint32_t>(std::max(0, eventCount - 1));
    }
    return static_cast<int32_t>(last);
}

bool StartSpinAccepts(int position, int minimum, int maximum, int stopPosition) {
    return position >= minimum && position <= maximum && position <= stopPosition;
}

bool StopSpinAccepts(int position, int minimum, int maximum, int startPosition) {
    return position >= minimum && position <= maximum && position >= startPosition;
}

double TempoStretch(int position) {
    return std::clamp(3.5 + 0.25 * (10 - position), 1.0, 6.0);
}

int TempoPosition(double stretch) {
    // Written as a negation so that NaN also ends up at 20.
    if (!(stretch >= 1.0)) {
        return 20;
    }
    // Inverts TempoStretch: 2.1 gives 15.6, which rounds to 16.
    return static_cast<int>(std::lround(std::clamp(24.0 - 4.0 * stretch, 0.0, 20.0)));
}

}  // namespace PlayRangeRules
