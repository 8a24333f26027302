#include "SongClock.h"

#include <atomic>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int64_t kClockAtReset = 1000000000;

// Microseconds of the monotonic clock at which the song clock read 0; read on the timer thread too.
std::atomic<int64_t> g_baseMicros{0};

int64_t NowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

}  // namespace

void ResetSongClock() {
    g_baseMicros.store(NowMicros() - kClockAtReset * 1000);
}

int32_t SongClock() {
    const int64_t micros = NowMicros() - g_baseMicros.load();
    return static_cast<int32_t>(static_cast<uint32_t>((micros + 500) / 1000));
}

std::chrono::steady_clock::time_point SongClockInstant(int32_t clock) {
    const int64_t micros = g_baseMicros.load() + static_cast<int64_t>(static_cast<uint32_t>(clock)) * 1000;
    return Clock::time_point(std::chrono::microseconds(micros));
}
