// Loads arbitrary bytes into the player's engine, as a song file when the first byte is even and as tablature
// when it is odd, then plays the schedule with every operation the player uses on it: ranges, loop, skip
// rests, tempo changes, late and early clocks, stepping at both ends, seeking, lookups and the timing log.
// The events must come out of the song in time order, and every lookup and every event handed out must stay
// within the events. Seeds: the song loader's and the tablature reader's corpora, each behind a leading byte
// 0 or 1.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSong.h"
#include "engine/TwEngine.h"

namespace {

// The operations are chosen by the bytes after the loaded file's own, or by a fixed pattern without them.
class Script {
public:
    Script(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint32_t Next() {
        state_ = state_ * 1103515245u + 12345u + (size_ ? data_[at_++ % size_] : 0u);
        return state_ >> 8;
    }
    int32_t Small() { return static_cast<int32_t>(Next() % 23) - 11; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    uint32_t state_ = 1;
};

void CheckEvents(const TwEngine& engine) {
    const int32_t count = engine.EventCount();
    FUZZ_CHECK(engine.schedule.size() == static_cast<size_t>(count));
    for (int32_t i = 1; i < count; ++i) {
        FUZZ_CHECK(engine.EventStartTick(i - 1) < engine.EventStartTick(i));
        FUZZ_CHECK(engine.SoundingNumber(i - 1) <= engine.SoundingNumber(i));
    }
    // The forward walk finds the same events as asking the song for each one from the start.
    if (count > 0 && count < 300) {
        const TwFrame* frame = engine.song.FindFrame(0);
        for (int32_t i = 0; i < count; ++i) {
            FUZZ_CHECK(frame == engine.schedule[static_cast<size_t>(i)].frame);
            frame = frame->startTick == UINT32_MAX ? nullptr : engine.song.FindFrame(frame->startTick + 1);
        }
        FUZZ_CHECK(frame == nullptr || count == static_cast<int32_t>(TwEngine::kMaxEvents));
    }
    std::vector<TwFrame*> frames;
    engine.CollectFrames(frames, 0, 0);
    FUZZ_CHECK(frames.size() >= static_cast<size_t>(count));
    FUZZ_CHECK(engine.StepSize() >= 1);
    FUZZ_CHECK(engine.GetStepLength() >= 0.0);
}

void Play(TwEngine& engine, Script& script) {
    const int32_t count = engine.EventCount();
    int32_t now = static_cast<int32_t>(script.Next() % 2000000000u);
    for (int op = 0; op < 64; ++op) {
        int32_t first = 0;
        int32_t last = 0;
        engine.GetRange(&first, &last);
        FUZZ_CHECK(first >= 0 && first <= last && last <= count);
        switch (script.Next() % 12) {
            case 0:
                engine.SetRange(script.Small() + static_cast<int32_t>(script.Next() % (count + 2)),
                                static_cast<int32_t>(script.Next() % (count + 3)) - 1);
                break;
            case 1:
                engine.SetLoop(script.Next() & 1);
                engine.SetSkipRests(script.Next() & 1);
                break;
            case 2:
                engine.InitSchedule(now);
                break;
            case 3:
            case 4:
            case 5: {
                int32_t delay = 0;
                for (int n = script.Next() % 8; n >= 0; --n) {
                    const EventInfo* info = engine.NextEvent(now, delay);
                    if (!info) {
                        break;
                    }
                    FUZZ_CHECK(info->eventIndex >= 0 && info->eventIndex < count && info->currentFrame);
                    now = static_cast<int32_t>(std::clamp<int64_t>(int64_t{now} + delay + script.Small() * 30,
                                                                   INT32_MIN, INT32_MAX));
                }
                break;
            }
            case 6:
                engine.SetTempoFactor(1.0 + (script.Next() % 21) * 0.25, now);
                break;
            case 7: {
                const EventInfo* info = engine.Step(script.Small() % 3, script.Small() % 3);
                FUZZ_CHECK(count == 0 ? info == nullptr
                                      : info && info->eventIndex >= 0 && info->eventIndex < count);
                break;
            }
            case 8: {
                const int32_t event =
                    engine.Seek(script.Small() + static_cast<int32_t>(script.Next() % (count + 2)));
                FUZZ_CHECK(event >= 0 && event <= count && engine.GetCurrentEvent() <= count);
                break;
            }
            case 9: {
                const int32_t event =
                    engine.OffsetEvent(script.Small() + first, script.Small(), script.Next() & 1);
                FUZZ_CHECK(count == 0 || (event >= 0 && event < count));
                break;
            }
            case 10: {
                const uint32_t time = script.Next() % (engine.SongLength() + 3);
                FUZZ_CHECK(engine.EventAtTime(time) <= count && engine.NextEventAtTime(time) <= count);
                engine.EventAtTimeEx(time, true);
                engine.EventTimeEx(script.Small() + 2, true);
                engine.GetRangeEx(&first, &last, true);
                const int32_t bars = engine.BarCount();
                engine.BeatsInBar(bars - 1);
                std::vector<TwFrame*> frames;
                engine.CollectFrames(frames, time, time + script.Next() % 50);
                break;
            }
            case 11:
                engine.StartAt(script.Next() & 1 ? -1 : script.Next() % (engine.SongLength() + 2));
                engine.Resume(now);
                engine.Stop(script.Next() & 1);
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TwEngine& engine = fuzz::LoggingEngine();
    const std::optional<long> loaded = fuzz::LoadSongOrTablature(engine, data, size);
    if (!loaded) {
        return 0;
    }
    if (*loaded != twerr::Success) {
        FUZZ_CHECK(engine.EventCount() == 0 && engine.SongLength() == 0);
        return 0;
    }
    CheckEvents(engine);
    Script script(data + 1, size - 1);
    Play(engine, script);
    if (script.Next() % 16 == 0) {
        FUZZ_CHECK(engine.WriteTimingLog(fuzz::ScratchFolder() + "timing.log"));
    }
    return 0;
}
