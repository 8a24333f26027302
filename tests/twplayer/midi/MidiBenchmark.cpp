// The MIDI output's speed: from a note-on to sound (within the first 64-frame block rendered after it), the
// live drivers' buffering, opening the device (soundfont load), the memory the soundfont and the guitar
// programs of 16 channels take, and the scheduler's event chain sounding every event through the player and
// FluidSynth (rendering in real time into a WAV file, as a live driver would): how late each event is handed
// out after its PlayFrame, and how late the slide, bend and note-length messages of the effect timers are.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <mutex>

#include "DispatchBenchmark.h"
#include "EventChain.h"
#include "engine/TwEngine.h"
#include "engine/base/FilePath.h"
#include "engine/midi/TwMidiPlayer.h"
#include "midiout/FluidSynthMidiOut.h"

namespace {

using Clock = std::chrono::steady_clock;

platform::FluidSynthOptions Offline() {
    platform::FluidSynthOptions options;
    options.useAudioDevice = false;
    return options;
}

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_NoteOnToSound(benchmark::State& state) {
    auto synth = platform::FluidSynthMidiOut::Open(Offline());
    if (!synth) {
        state.SkipWithError("no soundfont");
        return;
    }
    synth->Send(TwMidiPlayer::PackMessage(0xC0, 25, 0));
    float left[64];
    float right[64];
    int64_t sounding = 0;
    int64_t notes = 0;
    for (auto _ : state) {
        synth->Send(TwMidiPlayer::PackMessage(0x90, static_cast<uint8_t>(40 + notes % 40), 100));
        synth->Render(64, left, right);
        sounding += std::any_of(left, left + 64, [](float x) { return x != 0.0f; }) ? 1 : 0;
        ++notes;
        state.PauseTiming();
        synth->Send(TwMidiPlayer::PackMessage(0xB0, 120, 0));
        for (int i = 0; i < 4; ++i) {
            synth->Render(64, left, right);
        }
        state.ResumeTiming();
    }
    const platform::FluidSynthOptions live;
    state.counters["sounding_in_first_block"] = static_cast<double>(sounding) / static_cast<double>(notes);
    state.counters["block_ms"] = 64.0 * 1000.0 / synth->SampleRate();
    state.counters["live_buffer_ms"] = 1000.0 * live.periodSize * live.periods / live.sampleRate;
    state.counters["period_size"] = live.periodSize;
    state.counters["periods"] = live.periods;
}

void BM_OpenDevice(benchmark::State& state) {
    for (auto _ : state) {
        auto synth = platform::FluidSynthMidiOut::Open(Offline());
        benchmark::DoNotOptimize(synth.get());
    }
}

void BM_SoundFontMemory(benchmark::State& state) {
    for (auto _ : state) {
        const double before = ResidentMb();
        {
            TwMidiPlayer player(platform::FluidSynthMidiOut::Open(Offline()), TwMidiPlayer::Timers::Manual);
            player.SetProgram(24);
            player.SetProgram(25);
            state.counters["resident_mb_above_player"] = ResidentMb() - before;
        }
    }
}

// A writer-made song of `events` events 5 to 15 ms apart: plain notes, slides and bends over the strings.
std::string EffectsSong(const QTemporaryDir& dir, int events) {
    const std::string path = dir.filePath("effects.tws").toStdString();
    dispatchbench::WriteChainSong(path, events, [](int i, songwriter::StringRecord& string) {
        string.note = static_cast<uint8_t>(45 + i % 24);
        string.duration = 6;
        if (i % 3 == 1) {
            string.techniqueType = technique::SlideUp;
            string.firstNote = string.note;
            string.secondNote = static_cast<uint8_t>(string.note + 3);
            string.techniqueTime = 6;
        } else if (i % 3 == 2) {
            string.techniqueType = technique::BendUp;
            string.bendByte = 3;
            string.techniqueTime = 6;
            string.secondNote = string.note;
        }
    });
    return path;
}

// Passes messages on and notes how late those of the effect timers are after their timer's deadline.
class TimedOut : public platform::MidiOut {
public:
    explicit TimedOut(std::unique_ptr<platform::MidiOut> out) : out_(std::move(out)) {}
    void Send(uint32_t message) override {
        const Clock::time_point deadline = MultimediaTimer::CurrentDeadline();
        out_->Send(message);
        if (deadline.time_since_epoch().count() != 0) {
            const double lateUs = std::chrono::duration<double, std::micro>(Clock::now() - deadline).count();
            std::lock_guard<std::mutex> guard(lock_);
            late_.push_back(lateUs);
        }
    }
    bool SupportsVolume() const override { return out_->SupportsVolume(); }
    bool SetVolume(uint16_t l, uint16_t r) override { return out_->SetVolume(l, r); }
    bool GetVolume(uint16_t* l, uint16_t* r) const override { return out_->GetVolume(l, r); }
    platform::MidiDestination Destination() const override { return out_->Destination(); }
    std::vector<double> Late() {
        std::lock_guard<std::mutex> guard(lock_);
        return late_;
    }

private:
    std::unique_ptr<platform::MidiOut> out_;
    std::mutex lock_;
    std::vector<double> late_;
};

// The scheduler's chain, sounding each event through the player as it falls due.
class SoundingChain : public EventChain {
public:
    SoundingChain(TwEngine& engine, TwMidiPlayer& player)
        : EventChain(engine), engine_(engine), player_(player) {}

protected:
    void HandOut() override {
        if (engine_.eventInfo.currentFrame) {
            const Clock::time_point begin = Clock::now();
            player_.PlayFrame(*engine_.eventInfo.currentFrame, engine_.eventInfo.stepMode);
            playFrameUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
        }
    }

public:
    std::vector<double> playFrameUs;

private:
    TwEngine& engine_;
    TwMidiPlayer& player_;
};

void BM_DispatchThroughFluidSynth(benchmark::State& state) {
    const int events = static_cast<int>(state.range(0));
    QTemporaryDir dir;
    TwEngine engine("", "*.twf", "", "*.xml", "", "*.*");
    if (engine.LoadSong(FilePath(EffectsSong(dir, events))) != 0) {
        state.SkipWithError("the song did not load");
        return;
    }
    platform::FluidSynthOptions options = Offline();
    // 1: rendering in real time into a WAV file, as a live driver would; 0: a silent synthesizer.
    if (state.range(1) != 0) {
        options.wavFile = dir.filePath("dispatch.wav").toStdString();
    }
    auto synth = platform::FluidSynthMidiOut::Open(options);
    if (!synth) {
        state.SkipWithError("no soundfont");
        return;
    }
    auto* timed = new TimedOut(std::move(synth));
    TwMidiPlayer player{std::unique_ptr<platform::MidiOut>(timed)};
    player.SetStepLength(engine.GetStepLength());
    MultimediaTimer::InitResolution();
    for (auto _ : state) {
        SoundingChain chain(engine, player);
        const std::vector<EventChain::Fired> fired = chain.Run(static_cast<size_t>(events), 100, 600000);
        std::vector<double> late;
        for (const EventChain::Fired& f : fired) {
            late.push_back(f.lateUs);
        }
        const std::vector<double> effects = timed->Late();
        state.counters["fired"] = static_cast<double>(fired.size());
        dispatchbench::CountLateness(state, "", late);
        state.counters["playframe_p50_us"] = dispatchbench::Quantile(chain.playFrameUs, 0.50);
        state.counters["playframe_p99_us"] = dispatchbench::Quantile(chain.playFrameUs, 0.99);
        state.counters["effect_messages"] = static_cast<double>(effects.size());
        dispatchbench::CountLateness(state, "effect_", effects);
    }
    player.StopAll();
    MultimediaTimer::EndResolution();
}

}  // namespace

// Memory first, before any other synthesizer of the process has loaded samples.
BENCHMARK(BM_SoundFontMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoteOnToSound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenDevice)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispatchThroughFluidSynth)
    ->Args({3000, 1})
    ->Args({3000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
