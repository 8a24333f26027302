/*
 * Turns timed MIDI messages into sample buffers and moves such buffers to and from WAV files.
 * Rendering alternates between pulling frames up to a message's time and sending that message, on
 * a synthesizer opened for that one call. The WAV functions hold the whole file in memory and
 * share a pair of little-endian helpers. A soundfont or WAV file that does not load gives audio
 * with no frames rather than an error.
 */
#include "OfflineRender.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

RenderedAudio RenderRecording(const std::vector<RecordingMidiOut::Entry>& entries,
                              RecordingMidiOut::Clock::time_point start, double seconds,
                              FluidSynthOptions options) {
    // Render works only without an audio driver, so the live device and the WAV file are both
    // turned off whatever the caller chose.
    options.useAudioDevice = false;
    options.wavFile.clear();
    RenderedAudio audio;
    std::unique_ptr<FluidSynthMidiOut> synth = FluidSynthMidiOut::Open(options);
    if (!synth) {
        return audio;
    }
    audio.sampleRate = synth->SampleRate();
    // A negative duration counts as zero and a part of a frame is cut off. The buffers get their
    // full length now because Render writes into them through raw pointers.
    const auto total = static_cast<size_t>(std::max(0.0, seconds) * audio.sampleRate);
    audio.left.assign(total, 0.0f);
    audio.right.assign(total, 0.0f);
    size_t rendered = 0;
    // Advances to an absolute frame, never past the end: from 0 to 10000 it renders 4096, 4096 and
    // 1808 frames. A target already passed renders nothing, so an entry out of time order takes
    // effect at the current position.
    auto renderUpTo = [&](size_t frame) {
        frame = std::min(frame, total);
        while (rendered < frame) {
            const int chunk = static_cast<int>(std::min<size_t>(frame - rendered, 4096));
            synth->Render(chunk, audio.left.data() + rendered, audio.right.data() + rendered);
            rendered += static_cast<size_t>(chunk);
        }
    };
    for (const RecordingMidiOut::Entry& entry : entries) {
        const double at = std::chrono::duration<double>(entry.time - start).count();
        // Messages from before the start are sent ahead of the first frame, so the state they set
        // still applies. One at 0.25 s and 44100 Hz waits for frame 11025.
        renderUpTo(at <= 0 ? 0 : static_cast<size_t>(at * audio.sampleRate));
        synth->Send(entry.message);
    }
    renderUpTo(total);
    return audio;
}

namespace {

void PutLe(QByteArray& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

uint32_t GetLe(const QByteArray& in, qsizetype at, int bytes) {
    uint32_t value = 0;
    // Starts at the highest byte so that each shift makes room for the next lower one. The cast
    // keeps a negative char from spreading its sign bits. The caller makes sure the bytes exist.
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<uint8_t>(in[at + i]);
    }
    return value;
}

}  // namespace

bool WriteWav(const std::string& path, const RenderedAudio& audio) {
    const auto frames = static_cast<uint32_t>(audio.Frames());
    const auto rate = static_cast<uint32_t>(audio.sampleRate);
    QByteArray out;
    out.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header plus 4 per stereo frame,
    // so 100 frames give 436.
    PutLe(out, 36 + frames * 4, 4);
    out.append("WAVEfmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, 2, 2);
    PutLe(out, rate, 4);
    PutLe(out, rate * 4, 4);
    PutLe(out, 4, 2);
    PutLe(out, 16, 2);
    out.append("data");
    PutLe(out, frames * 4, 4);
    for (uint32_t i = 0; i < frames; ++i) {
        for (float sample : {audio.left[i], audio.right[i]}) {
            // Clamping comes first because a louder sample would not fit 16 bits. Full level
            // becomes 32767 or -32767.
            const auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
            PutLe(out, static_cast<uint16_t>(value), 2);
        }
    }
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(out) == out.size();
}

RenderedAudio ReadWav(const std::string& path) {
    RenderedAudio audio;
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return audio;
    }
    const QByteArray in = file.readAll();
    if (in.size() < 12 || !in.startsWith("RIFF") || in.mid(8, 4) != "WAVE") {
        return audio;
    }
    int format = 0;
    int channels = 0;
    int bits = 0;
    // Walks the chunks, each an id and a size before its body. The format chunk has to come before
    // the data, since channels is still 0 until then and the data would be passed over.
    for (qsizetype at = 12; at + 8 <= in.size();) {
        const QByteArray id = in.mid(at, 4);
        const qsizetype size = GetLe(in, at + 4, 4);
        const qsizetype body = at + 8;
        const qsizetype available = std::min<qsizetype>(size, in.size() - body);
        if (id == "fmt " && available >= 16) {
            format = static_cast<int>(GetLe(in, body, 2));
            channels = static_cast<int>(GetLe(in, body + 2, 2));
            audio.sampleRate = GetLe(in, body + 4, 4);
            bits = static_cast<int>(GetLe(in, body + 14, 2));
        } else if (id == "data" && (channels == 1 || channels == 2)) {
            const bool pcm16 = format == 1 && bits == 16;
            const bool float32 = format == 3 && bits == 32;
            if (!pcm16 && !float32) {
                return RenderedAudio();
            }
            const int width = bits / 8;
            // Counts only whole frames: 10 bytes of 16-bit stereo give 2, and the last 2 bytes are
            // ignored.
            const qsizetype frames = available / (width * channels);
            for (qsizetype f = 0; f < frames; ++f) {
                float samples[2] = {0.0f, 0.0f};
                for (int c = 0; c < channels; ++c) {
                    const uint32_t raw = GetLe(in, body + (f * channels + c) * width, width);
                    if (pcm16) {
                        samples[c] = static_cast<int16_t>(raw) / 32768.0f;
                    } else {
                        std::memcpy(&samples[c], &raw, sizeof(float));
                    }
                }
                audio.left.push_back(samples[0]);
                audio.right.push_back(channels == 2 ? samples[1] : samples[0]);
            }
            return audio;
        }
        // Chunks start at even offsets and the size leaves out the padding byte, so a body of 5
        // bytes moves on by 14 in all.
        at = body + size + (size & 1);
    }
    // A fresh object, so that a sample rate already read does not come back without sound.
    return RenderedAudio();
}

}  // namespace platform
