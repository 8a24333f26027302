// What the player's dispatch benchmarks share: the writer-made song whose events they fire, and the lateness
// figures they report.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "SongDescription.h"
#include "SongFileWriter.h"
#include "testsupport/Quantiles.h"

namespace dispatchbench {

using benchstats::Quantile;
using benchstats::QuantileOfSorted;

// Counters `prefix`p50_us, p99_us, p999_us and max_us of the lateness samples, in microseconds.
inline void CountLateness(benchmark::State& state, const std::string& prefix, std::vector<double> lateUs) {
    std::sort(lateUs.begin(), lateUs.end());
    state.counters[prefix + "p50_us"] = QuantileOfSorted(lateUs, 0.50);
    state.counters[prefix + "p99_us"] = QuantileOfSorted(lateUs, 0.99);
    state.counters[prefix + "p999_us"] = QuantileOfSorted(lateUs, 0.999);
    state.counters[prefix + "max_us"] = QuantileOfSorted(lateUs, 1.0);
}

// Writes to `path` a song of `events` events 5 to 15 ms apart, each one note of velocity 100 on the next of
// the six strings in turn; `shape` gives the i-th note its pitch, length and technique.
inline void WriteChainSong(const std::string& path, int events,
                           const std::function<void(int, songwriter::StringRecord&)>& shape) {
    songwriter::Song song;
    song.beatsPerMinute = 250;
    song.ticksPerBeat = 48;  // a tick is 5 ms
    songwriter::Section section;
    section.name = "Chain";
    uint32_t tick = 0;
    for (int i = 0; i < events; ++i) {
        songwriter::Frame frame;
        frame.startTick = tick;
        frame.strings.assign(6, songwriter::StringRecord{});
        songwriter::StringRecord& string = frame.strings[static_cast<size_t>(i % 6)];
        string.velocity = 100;
        shape(i, string);
        section.frames.push_back(frame);
        tick += 1 + static_cast<uint32_t>(i % 3);
    }
    song.sections.push_back(section);
    const QByteArray bytes = songwriter::WriteSongFile(song);
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
}

}  // namespace dispatchbench
