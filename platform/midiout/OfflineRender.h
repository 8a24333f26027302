#pragma once

#include <string>
#include <vector>

#include "FluidSynthMidiOut.h"
#include "RecordingMidiOut.h"

namespace platform {

// Two channels of rendered sound.
struct RenderedAudio {
    double sampleRate = 44100.0;
    std::vector<float> left;
    std::vector<float> right;

    size_t Frames() const { return left.size(); }
};

// Renders recorded messages through FluidSynth as they were timed, from `start` for `seconds`; each message
// takes effect at the sample of its time. Empty audio when the soundfont does not load.
RenderedAudio RenderRecording(const std::vector<RecordingMidiOut::Entry>& entries,
                              RecordingMidiOut::Clock::time_point start, double seconds,
                              FluidSynthOptions options = FluidSynthOptions());

// 16-bit stereo PCM; false when the file cannot be written.
bool WriteWav(const std::string& path, const RenderedAudio& audio);
// Reads a 16-bit PCM or 32-bit float WAV file (mono or stereo); empty audio when it is none of these.
RenderedAudio ReadWav(const std::string& path);

}  // namespace platform
