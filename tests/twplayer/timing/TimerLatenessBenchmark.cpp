// How late the timer thread calls its clients: a 1 ms and a 40 ms periodic timer run together for 10 s, and
// the lateness of every callback (time of the call minus its deadline) is reported as p50, p99, p99.9 and max
// in microseconds.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/timing/MultimediaTimer.h"
#include "testsupport/Quantiles.h"

namespace {

using namespace std::chrono_literals;

// One thread writes samples while another may read them without a lock: slots below count_ are
// finished, and the next one belongs to the writer.
class LatenessRecorder : public MultimediaTimer::Client {
public:
    // Sized in full from the start, so OnTimer does not allocate while lateness is being measured.
    explicit LatenessRecorder(size_t capacity) : samples_(capacity) {}
    ~LatenessRecorder() override { StopTimers(); }

    void OnTimer(uint32_t) override {
        // The difference is signed, so a call ahead of its deadline would count as negative
        // lateness.
        const auto late = MultimediaTimer::Clock::now() - MultimediaTimer::CurrentDeadline();
        const size_t at = count_.load(std::memory_order_relaxed);
        // Once the vector is full, further calls are dropped and the reported call count stops at
        // the capacity.
        if (at < samples_.size()) {
            samples_[at] = std::chrono::duration<double, std::micro>(late).count();
            // The release comes after the slot is written and pairs with the acquire in Sorted, so
            // a reader that sees the new count also sees the sample.
            count_.store(at + 1, std::memory_order_release);
        }
    }

    std::vector<double> Sorted() const {
        std::vector<double> taken(samples_.begin(),
                                  samples_.begin() + count_.load(std::memory_order_acquire));
        std::sort(taken.begin(), taken.end());
        return taken;
    }

private:
    std::vector<double> samples_;
    std::atomic<size_t> count_{0};
};

void Report(benchmark::State& state, const std::string& name, const std::vector<double>& sorted) {
    state.counters[name + "_calls"] = static_cast<double>(sorted.size());
    state.counters[name + "_p50_us"] = benchstats::QuantileOfSorted(sorted, 0.50);
    state.counters[name + "_p99_us"] = benchstats::QuantileOfSorted(sorted, 0.99);
    state.counters[name + "_p999_us"] = benchstats::QuantileOfSorted(sorted, 0.999);
    state.counters[name + "_max_us"] = sorted.empty() ? 0.0 : sorted.back();
}

void BM_TimerLateness(benchmark::State& state) {
    const auto runFor = std::chrono::seconds(state.range(0));
    for (auto _ : state) {
        MultimediaTimer::InitResolution();
        // With an argument of 10 this is 200000 slots for about 10000 expected calls; the slow
        // timer gets 10000 for about 250. The recorders are declared before the timers, so the
        // timers are destroyed first.
        LatenessRecorder fast(20000 * static_cast<size_t>(state.range(0)));
        LatenessRecorder slow(1000 * static_cast<size_t>(state.range(0)));
        MultimediaTimer fastTimer;
        MultimediaTimer slowTimer;
        fastTimer.Start(1, 1, &fast);
        slowTimer.Start(40, 10, &slow);
        std::this_thread::sleep_for(runFor);
        fastTimer.Stop();
        slowTimer.Stop();
        MultimediaTimer::EndResolution();
        Report(state, "1ms", fast.Sorted());
        Report(state, "40ms", slow.Sorted());
    }
}

}  // namespace

// The argument is the run time in seconds. Wall time is reported because the benchmark thread
// sleeps through nearly the whole run.
BENCHMARK(BM_TimerLateness)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

BENCHMARK_MAIN();
