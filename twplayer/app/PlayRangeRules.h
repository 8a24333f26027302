#pragma once

#include <QString>
#include <cstdint>

// The rules of the controls bar's play-range edits and spins and of its tempo slider. Numbers shown are
// event numbers from 1; the range is held as event indexes from 0. Comparisons are unsigned as the bar has
// always made them, so a number 0 (an empty edit) behaves as a very large one.
namespace PlayRangeRules {

// The digits of the text in order, read as a number; other characters are skipped, no digits read 0, and a
// number too large for 32 bits is held at the largest.
uint32_t EventNumberFromText(const QString& text);

// The range's first event after the start edit reads `shown` (the last event stays).
int32_t FirstAfterStartEdit(uint32_t shown, int32_t last);
// The range's last event after the stop edit reads `shown`, for a song of `eventCount` events.
int32_t LastAfterStopEdit(uint32_t shown, int32_t first, int32_t eventCount);

// Whether a spin may move to `position`: within its range, and the start not above the stop.
bool StartSpinAccepts(int position, int minimum, int maximum, int stopPosition);
bool StopSpinAccepts(int position, int minimum, int maximum, int startPosition);

// Tempo slider position 20 plays at the song's tempo (1.0), 10 at 3.5 and 0 six times slower (6.0).
double TempoStretch(int position);
// The slider position that shows a stretch factor (the nearest one; 20 for the song's own tempo).
int TempoPosition(double stretch);

}  // namespace PlayRangeRules
