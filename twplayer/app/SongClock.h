#pragma once

#include <cstdint>

// The player's one song clock in milliseconds on the monotonic clock, read to the nearest millisecond (a
// truncating clock would make every timer armed from it fire up to a millisecond late). Just after a reset it
// reads 1000000000.
void ResetSongClock();
int32_t SongClock();

#include <chrono>

// The monotonic instant at which the song clock reads `clock` (for measuring lateness against due times).
std::chrono::steady_clock::time_point SongClockInstant(int32_t clock);
