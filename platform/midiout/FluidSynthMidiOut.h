#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "MidiOut.h"

namespace platform {

struct FluidSynthOptions {
    static constexpr const char* kDefaultSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";

    std::string soundFont = kDefaultSoundFont;
    // Where the sound goes when no audio device opens: rendered in real time into this WAV file, or, when
    // empty, nowhere (the synthesizer runs silent).
    std::string wavFile;
    // Off: no live audio at all (the WAV file still applies); for tests and for rendering through Render.
    // On, when neither an audio device nor the WAV file opens, messages are dropped: nothing would hear them.
    bool useAudioDevice = true;
    double sampleRate = 44100.0;
    // Audio buffering of the live drivers: periods x period size frames (2 x 128 = 5.8 ms at 44.1 kHz).
    int periodSize = 128;
    int periods = 2;
    // Reverb and chorus.
    bool effects = true;
};

// General MIDI through the FluidSynth software synthesizer with a soundfont, samples loaded when a program
// first needs them. Sound goes to PulseAudio (which PipeWire desktops also serve), else ALSA, else into the
// WAV file named in the options, else nowhere; the last two are logged once per program run.
class FluidSynthMidiOut : public MidiOut {
public:
    // The output, or nullptr (with the reason in *error) when the soundfont does not load.
    static std::unique_ptr<FluidSynthMidiOut> Open(const FluidSynthOptions& options,
                                                   std::string* error = nullptr);
    ~FluidSynthMidiOut() override;
    FluidSynthMidiOut(const FluidSynthMidiOut&) = delete;
    FluidSynthMidiOut& operator=(const FluidSynthMidiOut&) = delete;

    void Send(uint32_t message) override;
    bool SupportsVolume() const override;
    // The louder side sets the synthesizer's gain: 65535 is full level with headroom for six strings.
    bool SetVolume(uint16_t left, uint16_t right) override;
    bool GetVolume(uint16_t* left, uint16_t* right) const override;
    MidiDestination Destination() const override;

    // The audio driver in use ("pulseaudio", "alsa", "file"), empty without one.
    std::string DriverName() const;
    // Frames the live driver buffers, in ms; 0 without a live driver.
    double DriverBufferMs() const;
    double SampleRate() const;
    // Renders the next frames of the synthesizer into two channel buffers; only without an audio driver.
    bool Render(int frames, float* left, float* right);

    static constexpr float kFullGain = 0.3f;
    static constexpr int kPolyphony = 64;

private:
    struct Parts;
    explicit FluidSynthMidiOut(std::unique_ptr<Parts> parts);

    std::unique_ptr<Parts> parts_;
    std::atomic<uint32_t> volume_{kMaxVolume | (kMaxVolume << 16)};
};

}  // namespace platform
