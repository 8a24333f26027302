// Speed of the animated fretboard on the shipped acoustic guitar at 1920 x 1080, its picture wider than
// the window. Goals: a tick plus the paint of what it made dirty within 4 ms at the 99th percentile (10 % of
// a 40 ms frame), the tick alone (the timer thread's part) within 0.2 ms; a background rebuild within 16 ms;
// a song of 8 events a second on the real timer using at most 10 % of one core and repainting at most a
// quarter of the window per tick on average. FRETBOARD_SONG_SECONDS shortens the song run (60 s).

#include <benchmark/benchmark.h>

#include <time.h>
#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include "FretboardTestSupport.h"
#include "engine/timing/MultimediaTimer.h"
#include "testsupport/Quantiles.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// This thread's processor time in ms: on a loaded machine wall times also count the time other programs had.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Six strings struck, one bent up, one sliding, every event; `count` events `ticks` apart.
std::string BusySong(int count, int ticks) {
    std::ostringstream text;
    text << "file-format: 1008\ntempo: 120\nticks-per-beat: 4\nsection S\n";
    for (int i = 0; i < count; ++i) {
        const int fret = 1 + i % 9;
        text << "frame " << i * ticks << "\n"
             << "string 1: note " << 64 + fret << " velocity 100 duration " << ticks << " finger 1\n"
             << "string 2: note " << 59 + fret << " velocity 100 duration " << ticks << " finger 1\n"
             << "string 3: note " << 55 + fret + 2 << " velocity 100 duration " << ticks
             << " finger 3 technique bend-up bend 4 time " << ticks / 2 << "\n"
             << "string 4: note " << 50 + fret + 2 << " velocity 100 duration " << ticks
             << " finger 2 technique slide-up from " << 50 + fret + 2 << " to " << 50 + fret + 4 << " time "
             << ticks << "\n"
             << "string 5: note " << 45 + fret << " velocity 100 duration " << ticks
             << " finger 1 vibrato 1\n"
             << "string 6: note " << 40 + fret << " velocity 100 duration " << ticks << " finger 1\n";
    }
    return text.str();
}

struct Window {
    Window()
        : harness(GeneratedGuitars::Instance().Guitar("SunburstAcoustic"), kWidth, kHeight,
                  TwGuitarView::FullNeck) {
        image = harness.Render();
    }
    // Paints what was posted; gives the painted area in pixels.
    int64_t PaintPosted() {
        int64_t area = 0;
        for (const RepaintRecorder::Repaint& repaint : harness.window.Take()) {
            harness.PaintArea(image, repaint.rect);
            area += int64_t{repaint.rect.width()} * repaint.rect.height();
        }
        return area;
    }

    FretboardHarness harness;
    QImage image;
};

void BM_TickAndPaint(benchmark::State& state) {
    Window window;
    if (window.harness.view.foreground.Width() <= kWidth) {
        state.SkipWithError("the chosen picture is not wider than the window");
        return;
    }
    LoadedSong song(BusySong(16, 8));
    TwFretboard& board = *window.harness.fretboard;
    board.SetStepLength(song.Engine().GetStepLength());
    std::vector<double> ticks;
    std::vector<double> frames;
    std::vector<double> frameCpu;
    int event = 0;
    for (auto _ : state) {
        for (int frame = 0; frame < 2000; ++frame) {
            if (frame % 40 == 0) {
                board.ShowEvent(song.Event(event++ % song.EventCount()));
                window.PaintPosted();
            }
            const double cpuStart = ThreadCpuMs();
            const auto start = Clock::now();
            window.harness.Tick();
            const auto ticked = Clock::now();
            window.PaintPosted();
            const auto painted = Clock::now();
            frameCpu.push_back(ThreadCpuMs() - cpuStart);
            ticks.push_back(Milliseconds(ticked - start));
            frames.push_back(Milliseconds(painted - start));
        }
    }
    state.counters["tick_p50_ms"] = benchstats::Quantile(ticks, 0.5);
    state.counters["tick_p99_ms"] = benchstats::Quantile(ticks, 0.99);
    state.counters["tick_paint_p50_ms"] = benchstats::Quantile(frames, 0.5);
    state.counters["tick_paint_p99_ms"] = benchstats::Quantile(frames, 0.99);
    state.counters["tick_paint_cpu_p99_ms"] = benchstats::Quantile(frameCpu, 0.99);
}
BENCHMARK(BM_TickAndPaint)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BackgroundRebuild(benchmark::State& state) {
    Window window;
    LoadedSong song(BusySong(16, 8));
    std::vector<TwFrame*> frames;
    song.Engine().CollectFrames(frames, 0, 0);
    TwFretboard& board = *window.harness.fretboard;
    board.SetConstellation(frames);
    std::vector<double> samples;
    std::vector<double> cpu;
    for (auto _ : state) {
        QPainter painter(&window.image);
        window.harness.context.deviceContext = &painter;
        const double cpuStart = ThreadCpuMs();
        const auto start = Clock::now();
        board.DrawBackground();
        samples.push_back(Milliseconds(Clock::now() - start));
        cpu.push_back(ThreadCpuMs() - cpuStart);
        window.harness.context.deviceContext = nullptr;
    }
    state.counters["rebuild_p50_ms"] = benchstats::Quantile(samples, 0.5);
    state.counters["rebuild_max_ms"] = benchstats::Quantile(samples, 1.0);
    state.counters["rebuild_cpu_p50_ms"] = benchstats::Quantile(cpu, 0.5);
}
BENCHMARK(BM_BackgroundRebuild)->Iterations(50)->Unit(benchmark::kMillisecond);

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Eight events a second on the real 40 ms timer; this thread stands in for the user-interface thread.
void BM_SongOnTheRealTimer(benchmark::State& state) {
    const char* text = std::getenv("FRETBOARD_SONG_SECONDS");
    const double seconds = text != nullptr && std::atof(text) > 0 ? std::atof(text) : 60.0;
    const int events = static_cast<int>(seconds * 8) + 1;
    Window window;
    // 120 beats a minute at 4 ticks a beat: one event every tick is 8 a second.
    LoadedSong song(BusySong(events, 1));
    TwFretboard& board = *window.harness.fretboard;
    board.SetStepLength(song.Engine().GetStepLength());
    MultimediaTimer timer;
    int64_t painted = 0;
    int64_t ticksBefore = 0;
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        board.SetRunning(true);
        ticksBefore = board.TickCount();
        timer.Start(TwAnimation::kFramePeriodMs, 10, &board);
        const double cpuStart = CpuSeconds();
        const auto start = Clock::now();
        for (int event = 0; event < events; ++event) {
            const auto due = start + std::chrono::milliseconds(125 * event);
            while (Clock::now() < due) {
                painted += window.PaintPosted();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            board.ShowEvent(song.Event(event));
        }
        painted += window.PaintPosted();
        wall = std::chrono::duration<double>(Clock::now() - start).count();
        cpu = CpuSeconds() - cpuStart;
        timer.Stop();
    }
    const int64_t ticks = std::max<int64_t>(board.TickCount() - ticksBefore, 1);
    state.counters["cpu_percent_of_core"] = 100.0 * cpu / wall;
    state.counters["painted_percent_per_tick"] = 100.0 * painted / ticks / (double(kWidth) * kHeight);
    state.counters["ticks"] = static_cast<double>(ticks);
}
BENCHMARK(BM_SongOnTheRealTimer)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
