// The engine's schedule: building it and collecting the frames of a generated tablature of 10,000 and
// 100,000 events (both should grow linearly), handing out one event (the same at any song length), and the
// lateness of the scheduler's chain (timer, Qt event loop, engine) over thousands of events of a writer-made
// song, in microseconds after each event's due instant.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DispatchBenchmark.h"
#include "EventChain.h"
#include "engine/TwEngine.h"
#include "engine/base/FilePath.h"

namespace {

QTemporaryDir& Scratch() {
    static QTemporaryDir dir;
    return dir;
}

std::unique_ptr<TwEngine> MakeEngine() {
    return std::make_unique<TwEngine>("", "*.twf", "", "*.xml", "", "*.*");
}

// A tablature of blocks of 500 notes each on the first string, and its closing event.
std::string TablatureOf(int64_t events) {
    const std::string path = Scratch().filePath(QString("generated-%1.tab").arg(events)).toStdString();
    std::ofstream out(path);
    out << "q=120\n";
    for (int64_t done = 0; done < events;) {
        const int64_t notes = std::min<int64_t>(500, events - done);
        std::string line = "E";
        for (int64_t i = 0; i < notes; ++i) {
            line += "-" + std::to_string((done + i) % 10) + "--";
        }
        line += "--";
        out << line << '\n';
        for (int string = 1; string < 6; ++string) {
            out << "B" << std::string(line.size() - 1, '-') << '\n';
        }
        done += notes;
    }
    return path;
}

void Load(TwEngine& engine, const std::string& path, benchmark::State& state) {
    if (engine.LoadSong(FilePath(path)) != 0) {
        state.SkipWithError("the song did not load");
    }
    state.counters["events"] = engine.EventCount();
}

void BM_BuildSchedule(benchmark::State& state) {
    auto engine = MakeEngine();
    Load(*engine, TablatureOf(state.range(0)), state);
    for (auto _ : state) {
        engine->BuildSchedule();
        benchmark::DoNotOptimize(engine->schedule.data());
    }
    state.SetComplexityN(state.range(0));
}

void BM_CollectFrames(benchmark::State& state) {
    auto engine = MakeEngine();
    Load(*engine, TablatureOf(state.range(0)), state);
    std::vector<TwFrame*> frames;
    for (auto _ : state) {
        frames.clear();
        engine->CollectFrames(frames, 0, 0);
        benchmark::DoNotOptimize(frames.data());
    }
    state.SetComplexityN(state.range(0));
}

void BM_NextEvent(benchmark::State& state) {
    auto engine = MakeEngine();
    Load(*engine, TablatureOf(state.range(0)), state);
    engine->SetLoop(true);
    engine->InitSchedule(0);
    int32_t now = 0;
    for (auto _ : state) {
        int32_t delay = 0;
        const EventInfo* info = engine->NextEvent(now, delay);
        now += std::max(delay, 0);
        benchmark::DoNotOptimize(info);
    }
}

// A writer-made song of `events` notes 5 to 15 ms apart.
std::string WriterSong(int events) {
    const std::string path = Scratch().filePath("chain.tws").toStdString();
    dispatchbench::WriteChainSong(path, events, [](int i, songwriter::StringRecord& string) {
        string.note = static_cast<uint8_t>(40 + i % 24);
        string.duration = 2;
    });
    return path;
}

void BM_DispatchLateness(benchmark::State& state) {
    const int events = static_cast<int>(state.range(0));
    auto engine = MakeEngine();
    Load(*engine, WriterSong(events), state);
    engine->SetLoop(true);
    MultimediaTimer::InitResolution();
    for (auto _ : state) {
        EventChain chain(*engine);
        // Past the end of the song, the range starts again.
        const size_t count = static_cast<size_t>(events) + static_cast<size_t>(events) / 10;
        const std::vector<EventChain::Fired> fired = chain.Run(count, 100, 600000);
        std::vector<double> late;
        std::vector<double> timerLate;
        int64_t outOfOrder = 0;
        for (size_t i = 0; i < fired.size(); ++i) {
            late.push_back(fired[i].lateUs);
            timerLate.push_back(fired[i].timerUs);
            outOfOrder += fired[i].index != static_cast<int32_t>(i % static_cast<size_t>(events));
        }
        state.counters["fired"] = static_cast<double>(fired.size());
        state.counters["out_of_order"] = static_cast<double>(outOfOrder);
        state.counters["early_us"] = late.empty() ? 0.0 : *std::min_element(late.begin(), late.end());
        dispatchbench::CountLateness(state, "", late);
        // The timer's share: its expiry (or the direct post) against the due instant.
        dispatchbench::CountLateness(state, "timer_", timerLate);
    }
    MultimediaTimer::EndResolution();
}

}  // namespace

BENCHMARK(BM_BuildSchedule)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_CollectFrames)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_NextEvent)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DispatchLateness)->Arg(3000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
