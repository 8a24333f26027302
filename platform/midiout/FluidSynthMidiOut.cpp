#include "FluidSynthMidiOut.h"

#include <fluidsynth.h>

#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <mutex>

Q_LOGGING_CATEGORY(lcMidiOut, "platform.midiout", QtInfoMsg)

namespace platform {

namespace {

// FluidSynth's warnings and errors go to our log category instead of the terminal; its information and
// debugging messages are dropped unformatted (formatting them costs more than striking a note).
void ForwardFluidLog(int level, const char* message, void*) {
    if (level <= FLUID_ERR) {
        qCWarning(lcMidiOut, "FluidSynth: %s", message);
    } else {
        qCDebug(lcMidiOut, "FluidSynth: %s", message);
    }
}

void RouteFluidLogs() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN}) {
            fluid_set_log_function(level, ForwardFluidLog, nullptr);
        }
        for (int level : {FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, nullptr, nullptr);
        }
    });
}

void TellDestinationOnce(MidiDestination destination, const std::string& wavFile) {
    static std::atomic<bool> told{false};
    if (destination == MidiDestination::Speakers || told.exchange(true)) {
        return;
    }
    if (destination == MidiDestination::WavFile) {
        qCWarning(lcMidiOut, "No audio device: the music is written to %s", wavFile.c_str());
    } else {
        qCWarning(lcMidiOut, "No audio device: playing silently");
    }
}

// The fewest frames, at least 10 ms, that last a whole number of milliseconds at this sample rate.
int WholeMsPeriod(double sampleRate) {
    const long long rate = std::llround(sampleRate);
    for (long long ms = 10; ms <= 1000; ++ms) {
        if (rate * ms % 1000 == 0) {
            return static_cast<int>(rate * ms / 1000);
        }
    }
    return static_cast<int>(rate);
}

}  // namespace

struct FluidSynthMidiOut::Parts {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    std::string driverName;
    MidiDestination destination = MidiDestination::Silent;
    // Without an audio device nothing ever renders the synthesizer, so messages are dropped: voices that are
    // never rendered never end, and every further note would search all of them for one to take over.
    bool discard = false;
    double bufferMs = 0.0;
    double sampleRate = 0.0;

    ~Parts() {
        if (driver) {
            delete_fluid_audio_driver(driver);
        }
        if (synth) {
            delete_fluid_synth(synth);
        }
        if (settings) {
            delete_fluid_settings(settings);
        }
    }

    bool StartDriver(const char* name) {
        fluid_settings_setstr(settings, "audio.driver", name);
        driver = new_fluid_audio_driver(settings, synth);
        if (driver) {
            driverName = name;
        }
        return driver != nullptr;
    }
};

FluidSynthMidiOut::FluidSynthMidiOut(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

FluidSynthMidiOut::~FluidSynthMidiOut() = default;

std::unique_ptr<FluidSynthMidiOut> FluidSynthMidiOut::Open(const FluidSynthOptions& options,
                                                           std::string* error) {
    RouteFluidLogs();
    auto parts = std::make_unique<Parts>();
    parts->settings = new_fluid_settings();
    if (!parts->settings) {
        if (error) {
            *error = "The synthesizer's settings cannot be made";
        }
        return nullptr;
    }
    fluid_settings_t* settings = parts->settings;
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setnum(settings, "synth.sample-rate", options.sampleRate);
    fluid_settings_setnum(settings, "synth.gain", kFullGain);
    // Every controller, bend and note walks all voices: 64 hold six strings with their releases, at a quarter
    // of the cost of the default 256.
    fluid_settings_setint(settings, "synth.polyphony", kPolyphony);
    fluid_settings_setint(settings, "audio.period-size", options.periodSize);
    fluid_settings_setint(settings, "audio.periods", options.periods);
    fluid_settings_setstr(settings, "audio.file.type", "wav");
    fluid_settings_setint(settings, "synth.reverb.active", options.effects ? 1 : 0);
    fluid_settings_setint(settings, "synth.chorus.active", options.effects ? 1 : 0);
    parts->synth = new_fluid_synth(settings);
    if (!parts->synth) {
        if (error) {
            *error = "The synthesizer cannot be made";
        }
        return nullptr;
    }
    if (fluid_synth_sfload(parts->synth, options.soundFont.c_str(), 1) == FLUID_FAILED) {
        if (error) {
            *error = "The soundfont " + options.soundFont + " cannot be loaded";
        }
        return nullptr;
    }
    fluid_settings_getnum(settings, "synth.sample-rate", &parts->sampleRate);

    if (options.useAudioDevice && (parts->StartDriver("pulseaudio") || parts->StartDriver("alsa"))) {
        parts->destination = MidiDestination::Speakers;
        parts->bufferMs = 1000.0 * options.periodSize * options.periods / parts->sampleRate;
    } else if (!options.wavFile.empty()) {
        fluid_settings_setstr(settings, "audio.file.name", options.wavFile.c_str());
        // The file driver writes one period per tick of a timer that counts whole milliseconds: 128 frames
        // (2.9 ms) would tick every 3 ms and the file would run 3% slow. Its period is a whole number of ms.
        fluid_settings_setint(settings, "audio.period-size", WholeMsPeriod(parts->sampleRate));
        if (parts->StartDriver("file")) {
            parts->destination = MidiDestination::WavFile;
        }
    }
    parts->discard = options.useAudioDevice && !parts->driver;
    TellDestinationOnce(parts->destination, options.wavFile);
    return std::unique_ptr<FluidSynthMidiOut>(new FluidSynthMidiOut(std::move(parts)));
}

void FluidSynthMidiOut::Send(uint32_t message) {
    if (parts_->discard) {
        return;
    }
    const ShortMessage m = ShortMessage::Unpack(message);
    fluid_synth_t* synth = parts_->synth;
    const int channel = m.Channel();
    switch (m.Kind()) {
        case 0x80:
            fluid_synth_noteoff(synth, channel, m.data1 & 0x7F);
            break;
        case 0x90:
            // Velocity 0 is a note off, as MIDI has it.
            if ((m.data2 & 0x7F) == 0) {
                fluid_synth_noteoff(synth, channel, m.data1 & 0x7F);
            } else {
                fluid_synth_noteon(synth, channel, m.data1 & 0x7F, m.data2 & 0x7F);
            }
            break;
        case 0xA0:
            fluid_synth_key_pressure(synth, channel, m.data1 & 0x7F, m.data2 & 0x7F);
            break;
        case 0xB0:
            fluid_synth_cc(synth, channel, m.data1 & 0x7F, m.data2 & 0x7F);
            break;
        case 0xC0:
            fluid_synth_program_change(synth, channel, m.data1 & 0x7F);
            break;
        case 0xD0:
            fluid_synth_channel_pressure(synth, channel, m.data1 & 0x7F);
            break;
        case 0xE0:
            fluid_synth_pitch_bend(synth, channel, (m.data1 & 0x7F) | ((m.data2 & 0x7F) << 7));
            break;
        default:
            break;
    }
}

bool FluidSynthMidiOut::SupportsVolume() const {
    return true;
}

bool FluidSynthMidiOut::SetVolume(uint16_t left, uint16_t right) {
    volume_ = static_cast<uint32_t>(left) | (static_cast<uint32_t>(right) << 16);
    const float level = static_cast<float>(std::max(left, right)) / static_cast<float>(kMaxVolume);
    fluid_synth_set_gain(parts_->synth, kFullGain * level);
    return true;
}

bool FluidSynthMidiOut::GetVolume(uint16_t* left, uint16_t* right) const {
    const uint32_t volume = volume_;
    *left = static_cast<uint16_t>(volume & 0xFFFF);
    *right = static_cast<uint16_t>(volume >> 16);
    return true;
}

MidiDestination FluidSynthMidiOut::Destination() const {
    return parts_->destination;
}

std::string FluidSynthMidiOut::DriverName() const {
    return parts_->driverName;
}

double FluidSynthMidiOut::DriverBufferMs() const {
    return parts_->bufferMs;
}

double FluidSynthMidiOut::SampleRate() const {
    return parts_->sampleRate;
}

bool FluidSynthMidiOut::Render(int frames, float* left, float* right) {
    if (parts_->driver || frames <= 0) {
        return false;
    }
    return fluid_synth_write_float(parts_->synth, frames, left, 0, 1, right, 0, 1) == FLUID_OK;
}

}  // namespace platform
