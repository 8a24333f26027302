// How late the controls bar fires song events: a generated song (events 20 to 60 ms apart, notes on every
// string) plays through the real bar of the running player, its fretboards animating, into the recording
// MIDI output. Reported: the lateness of each fired event against its due instant (p50, p99, p99.9, max, in
// microseconds; negative is early) and how often the engine re-based its song clock. The argument is the
// song's length in seconds (5 minutes by default).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QSettings>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <random>
#include <sstream>

#include "../../engine/DispatchBenchmark.h"
#include "CTwControlsView.h"
#include "CTwMainFrame.h"
#include "PlayerFixture.h"
#include "PlayerSettings.h"
#include "SongClock.h"
#include "engine/TwEngine.h"

namespace {

using Clock = std::chrono::steady_clock;

// 750 beats a minute at 8 ticks a beat: a tick is 10 ms, so gaps of 2 to 6 ticks are 20 to 60 ms apart.
std::string GeneratedSong(int seconds) {
    std::mt19937 random(1124);
    std::uniform_int_distribution<int> gap(2, 6), string(1, 6), note(40, 76);
    std::ostringstream s;
    s << "title: Lateness\ntempo: 750\nticks-per-beat: 8\nsection A\n";
    const int ticks = seconds * 100;
    for (int tick = 0; tick < ticks; tick += gap(random)) {
        s << "frame " << tick << "\nstring " << string(random) << ": note " << note(random)
          << " velocity 100 duration 3\n";
    }
    return s.str();
}

void BM_PlaybackLateness(benchmark::State& state) {
    const int seconds = static_cast<int>(state.range(0));
    FixtureInstallation installation;
    const QString song = installation.WriteSong("lateness.tws", GeneratedSong(seconds));
    settings::Profile()->clear();
    platform::ScriptedDialogs dialogs;
    CTwPlayerApp app;
    app.SetMidiOutFactory([] { return std::make_unique<platform::RecordingMidiOut>(); });
    if (!app.InitInstance({"twplayer", song})) {
        state.SkipWithError("the player did not start");
        return;
    }
    auto* bar = qobject_cast<CTwControlsView*>(app.MainFrame()->ControlsBar());
    std::vector<double> lateness;
    QObject::connect(bar, &CTwControlsView::EventFired, bar, [&lateness](int32_t, int32_t due) {
        lateness.push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - SongClockInstant(due)).count());
    });
    for (auto _ : state) {
        lateness.clear();
        bar->OnPlay();
        // A real event loop: QTest's waits sleep between their rounds and would make every event late.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, bar] {
            if (!bar->IsPlaying()) {
                loop.quit();
            }
        });
        poll.start(100);
        QTimer::singleShot((seconds + 30) * 1000, &loop, [&loop, &state] {
            state.SkipWithError("the song did not end");
            loop.quit();
        });
        loop.exec();
    }
    size_t rebases = 0;
    for (const TimingRecord& record : app.Engine()->TimingTrace()) {
        rebases += record.label == timinglabel::NewSongStart ? 1 : 0;
    }
    state.counters["events"] = static_cast<double>(lateness.size());
    dispatchbench::CountLateness(state, "", lateness);
    state.counters["min_us"] = lateness.empty() ? 0.0 : *std::min_element(lateness.begin(), lateness.end());
    state.counters["rebases"] = static_cast<double>(rebases);
    app.MainFrame()->close();
}

BENCHMARK(BM_PlaybackLateness)->Arg(20)->Arg(300)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
