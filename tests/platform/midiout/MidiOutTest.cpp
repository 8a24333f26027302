/*
 * Exercises the MIDI outputs: message packing, the recording output, and the synthesizer rendered
 * on request, into a WAV file or not at all. Tests that call Render successfully pull consecutive
 * blocks of one stream, so what they measure depends on the frames rendered before and not on the
 * clock. The WAV file tests run in real time instead, and destroy the synthesizer before they read
 * the file.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <thread>

#include "AudioMeasure.h"
#include "midiout/FluidSynthMidiOut.h"
#include "midiout/OfflineRender.h"
#include "midiout/RecordingMidiOut.h"

using namespace platform;

namespace {

// Puts the status in the low byte and the data bytes above it: Message(0x90, 60, 100) is 0x643C90.
// Nothing is masked, so the validity test can build out-of-range messages too.
constexpr uint32_t Message(int status, int data1, int data2) {
    return static_cast<uint32_t>(status) | (static_cast<uint32_t>(data1) << 8) |
           (static_cast<uint32_t>(data2) << 16);
}

FluidSynthOptions Offline() {
    FluidSynthOptions options;
    options.useAudioDevice = false;
    options.effects = false;
    return options;
}

// Renders `frames` frames and gives the left channel.
std::vector<float> RenderLeft(FluidSynthMidiOut& synth, size_t frames) {
    std::vector<float> left(frames);
    // The right channel is rendered but dropped. Each call moves the synthesizer on by `frames`
    // frames, which tests also use to let time pass.
    std::vector<float> right(frames);
    EXPECT_TRUE(synth.Render(static_cast<int>(frames), left.data(), right.data()));
    return left;
}

// Controllers 100 and 101 select registered parameter 0, the pitch bend range, so they must
// precede the data: 38 for the cents and 6 for the semitones. Selecting 127/127 last deselects it,
// so later data entry on the channel cannot alter the range.
void SetBendRange(MidiOut& out, int channel, int semitones) {
    for (uint32_t m : {Message(0xB0 + channel, 100, 0), Message(0xB0 + channel, 101, 0),
                       Message(0xB0 + channel, 38, 0), Message(0xB0 + channel, 6, semitones),
                       Message(0xB0 + channel, 100, 127), Message(0xB0 + channel, 101, 127)}) {
        out.Send(m);
    }
}

}  // namespace

TEST(MidiOutTest, ShortMessagesAreValidOnlyWithStatusAndSevenBitData) {
    // The invalid cases are a note and a velocity above 127, a first byte without the status bit,
    // and a bit set in the fourth byte.
    const struct {
        uint32_t message;
        bool valid;
    } cases[] = {
        {Message(0x90, 60, 100), true},
        {Message(0xE5, 0, 64), true},
        {Message(0xB0, 123, 0), true},
        {Message(0x90, 183, 100), false},
        {Message(0x90, 60, 128), false},
        {Message(0x10, 60, 100), false},
        {Message(0x90, 60, 100) | 0x01000000u, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortMessage::IsValid(c.message), c.valid) << std::hex << c.message;
    }
    // The status 0xE3 splits into the kind 0xE0 in its upper half and channel 3 in its lower half.
    const ShortMessage m = ShortMessage::Unpack(Message(0xE3, 0x12, 0x40));
    EXPECT_EQ(m.Kind(), 0xE0);
    EXPECT_EQ(m.Channel(), 3);
    EXPECT_EQ(m.data1, 0x12);
    EXPECT_EQ(m.data2, 0x40);
}

TEST(MidiOutTest, RecordingKeepsEveryMessageInOrderWithItsTime) {
    RecordingMidiOut out;
    const auto before = RecordingMidiOut::Clock::now();
    for (int note = 60; note < 70; ++note) {
        out.Send(Message(0x90, note, 100));
    }
    // Entries leaves the recording in place, so Take below still finds ten messages; Take then
    // empties it.
    const std::vector<RecordingMidiOut::Entry> entries = out.Entries();
    ASSERT_EQ(entries.size(), 10u);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].message, Message(0x90, 60 + static_cast<int>(i), 100));
        // Equal times are accepted, since quick sends can fall within one clock tick.
        EXPECT_GE(entries[i].time, i == 0 ? before : entries[i - 1].time);
    }
    EXPECT_EQ(out.Take().size(), 10u);
    EXPECT_TRUE(out.Messages().empty());
    EXPECT_EQ(out.Destination(), MidiDestination::Recorded);
    EXPECT_FALSE(IsAudible(out.Destination()));

    uint16_t left = 0;
    uint16_t right = 0;
    EXPECT_TRUE(out.GetVolume(&left, &right));
    EXPECT_EQ(left, MidiOut::kMaxVolume);
    EXPECT_TRUE(out.SetVolume(100, 200));
    EXPECT_TRUE(out.GetVolume(&left, &right));
    EXPECT_EQ(left, 100);
    EXPECT_EQ(right, 200);

    RecordingMidiOut noVolume(false);
    EXPECT_FALSE(noVolume.SupportsVolume());
    EXPECT_FALSE(noVolume.SetVolume(1, 1));
    EXPECT_FALSE(noVolume.GetVolume(&left, &right));
}

TEST(MidiOutTest, MissingSoundFontOpensNothingAndSaysWhy) {
    FluidSynthOptions options = Offline();
    options.soundFont = "/nonexistent/NoSuch.sf2";
    std::string error;
    EXPECT_EQ(FluidSynthMidiOut::Open(options, &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/NoSuch.sf2"), std::string::npos);
}

TEST(MidiOutTest, SynthWithoutAudioDeviceRunsSilentAtFullVolume) {
    std::unique_ptr<FluidSynthMidiOut> synth = FluidSynthMidiOut::Open(Offline());
    ASSERT_NE(synth, nullptr);
    EXPECT_EQ(synth->Destination(), MidiDestination::Silent);
    EXPECT_TRUE(synth->DriverName().empty());
    EXPECT_EQ(synth->DriverBufferMs(), 0.0);
    uint16_t left = 0;
    uint16_t right = 0;
    ASSERT_TRUE(synth->GetVolume(&left, &right));
    EXPECT_EQ(left, MidiOut::kMaxVolume);
    EXPECT_EQ(right, MidiOut::kMaxVolume);
    // Unequal values show that the two sides are kept apart and read back exactly.
    ASSERT_TRUE(synth->SetVolume(12345, 40000));
    ASSERT_TRUE(synth->GetVolume(&left, &right));
    EXPECT_EQ(left, 12345);
    EXPECT_EQ(right, 40000);
}

TEST(MidiOutTest, NoteSoundsInTheFirstBlockAfterItAndVolumeScalesIt) {
    std::unique_ptr<FluidSynthMidiOut> synth = FluidSynthMidiOut::Open(Offline());
    ASSERT_NE(synth, nullptr);
    synth->Send(Message(0xC0, 25, 0));
    // Exact silence before the note proves that the level in the next block comes from the note
    // itself.
    EXPECT_EQ(audiomeasure::Peak(RenderLeft(*synth, 256), 0, 256), 0.0);
    synth->Send(Message(0x90, 64, 100));
    EXPECT_GT(audiomeasure::Peak(RenderLeft(*synth, 64), 0, 64), 0.0);
    const double full = audiomeasure::Rms(RenderLeft(*synth, 4410), 0, 4410);

    synth->SetVolume(MidiOut::kMaxVolume / 4, MidiOut::kMaxVolume / 4);
    const double quarter = audiomeasure::Rms(RenderLeft(*synth, 4410), 0, 4410);
    // A bound of 2.5 for a quarter of the volume leaves room for the gain's glide at the start of
    // the block; the note's own decay lowers the level further.
    EXPECT_LT(quarter, full / 2.5);
    // The synthesizer glides to a new gain within a few milliseconds.
    synth->SetVolume(0, 0);
    // This block is discarded to let the gain reach zero, so that the next one can be tested for
    // exact silence.
    RenderLeft(*synth, 4410);
    EXPECT_EQ(audiomeasure::Peak(RenderLeft(*synth, 4410), 0, 4410), 0.0);
}

TEST(MidiOutTest, SixStringChordAtFullVolumeDoesNotClip) {
    FluidSynthOptions options = Offline();
    options.effects = true;
    std::unique_ptr<FluidSynthMidiOut> synth = FluidSynthMidiOut::Open(options);
    ASSERT_NE(synth, nullptr);
    // These are the open strings of a guitar in standard tuning, each on its own channel at the
    // highest velocity.
    const int chord[] = {40, 45, 50, 55, 59, 64};
    for (int c = 0; c < 6; ++c) {
        synth->Send(Message(0xC0 + c, 25, 0));
        synth->Send(Message(0x90 + c, chord[c], 127));
    }
    const std::vector<float> left = RenderLeft(*synth, 44100);
    const double peak = audiomeasure::Peak(left, 0, left.size());
    // The lower bound is needed because silence would also pass the clipping check.
    EXPECT_GT(peak, 0.1);
    EXPECT_LT(peak, 1.0);
}

TEST(MidiOutTest, BendRangeByRpnMakesTheGuitarBendAWholeSemitone) {
    RecordingMidiOut recording;
    const auto start = RecordingMidiOut::Clock::now();
    SetBendRange(recording, 0, 12);
    recording.Send(Message(0xC0, 25, 0));
    recording.Send(Message(0x90, 57, 110));
    std::vector<RecordingMidiOut::Entry> entries = recording.Take();
    // 680 above the centre: a semitone at a range of 12 semitones.
    const uint32_t wheel = 8192 + 680;
    // The wheel value travels as two 7-bit halves, low half first: 8872 becomes 40 and 69, as 69 *
    // 128 + 40 = 8872. The time is set by hand, so the bend comes at 400 ms without any waiting.
    entries.push_back({start + std::chrono::milliseconds(400), Message(0xE0, wheel & 0x7F, wheel >> 7)});
    for (auto& e : entries) {
        // Messages sent within the first millisecond are moved to the start itself, so small
        // delays between the sends do not shift the note; the bend at 400 ms is left alone.
        if (e.time < start + std::chrono::milliseconds(1)) {
            e.time = start;
        }
    }
    const RenderedAudio audio = RenderRecording(entries, start, 0.8, Offline());
    ASSERT_EQ(audio.Frames(), static_cast<size_t>(0.8 * audio.sampleRate));
    const auto at = [&](double seconds) { return static_cast<size_t>(seconds * audio.sampleRate); };
    // The windows cover 0.1 to 0.3 s and 0.5 to 0.7 s, so each lies wholly on one side of the bend
    // at 0.4 s.
    const double before = audiomeasure::PitchHz(audio.left, at(0.1), at(0.2), audio.sampleRate);
    const double after = audiomeasure::PitchHz(audio.left, at(0.5), at(0.2), audio.sampleRate);
    ASSERT_GT(before, 0.0);
    // Note 57 is the A at 220 Hz, and a semitone is 100 cents; both checks allow a fifth of a
    // semitone.
    EXPECT_NEAR(audiomeasure::Cents(220.0, before), 0.0, 20.0);
    EXPECT_NEAR(audiomeasure::Cents(before, after), 100.0, 20.0);
}

TEST(MidiOutTest, WithoutAudioDeviceANamedWavFileGetsTheSoundInRealTime) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.wav").toStdString();
    FluidSynthOptions options = Offline();
    options.wavFile = path;
    {
        std::unique_ptr<FluidSynthMidiOut> synth = FluidSynthMidiOut::Open(options);
        ASSERT_NE(synth, nullptr);
        EXPECT_EQ(synth->Destination(), MidiDestination::WavFile);
        EXPECT_EQ(synth->DriverName(), "file");
        // With a WAV file as its destination the synthesizer must refuse to be rendered by the
        // caller as well.
        EXPECT_FALSE(synth->Render(64, nullptr, nullptr));
        synth->Send(Message(0xC0, 25, 0));
        synth->Send(Message(0x90, 64, 110));
        // The sound is written as time passes, so the test has to wait; leaving the scope then
        // destroys the synthesizer before ReadWav opens the file.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    const RenderedAudio audio = ReadWav(path);
    ASSERT_GT(audio.Frames(), 0u);
    const double seconds = static_cast<double>(audio.Frames()) / audio.sampleRate;
    // The sleep was 0.4 s. The wide bounds tolerate a slow start or a busy machine, yet fail if
    // the file runs far ahead of real time.
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 2.0);
    EXPECT_GT(audiomeasure::Peak(audio.left, 0, audio.Frames()), 0.05);
}

// The first frame from `from` on that is louder than `level` after at least `quiet` frames below it.
size_t OnsetAfterQuiet(const std::vector<float>& x, size_t from, size_t quiet, float level) {
    // Counts the frames at or below the level since the last loud one. A sounding tone also dips
    // below it around zero crossings, so `quiet` must be much longer than those dips to find a new
    // note. With `quiet` at 0 the first loud frame is returned, and x.size() means none was found.
    size_t run = 0;
    for (size_t i = from; i < x.size(); ++i) {
        if (std::fabs(x[i]) > level) {
            if (run >= quiet) {
                return i;
            }
            run = 0;
        } else {
            ++run;
        }
    }
    return x.size();
}

TEST(MidiOutTest, TheWavFileKeepsRealTime) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("timed.wav").toStdString();
    FluidSynthOptions options = Offline();
    options.wavFile = path;
    double realSeconds = 0.0;
    {
        std::unique_ptr<FluidSynthMidiOut> synth = FluidSynthMidiOut::Open(options);
        ASSERT_NE(synth, nullptr);
        ASSERT_EQ(synth->Destination(), MidiDestination::WavFile);
        synth->Send(Message(0xC0, 0, 0));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto first = std::chrono::steady_clock::now();
        synth->Send(Message(0x90, 69, 120));
        // Deadlines are counted from `first`, so a late wake-up does not push back the later ones.
        std::this_thread::sleep_until(first + std::chrono::milliseconds(300));
        synth->Send(Message(0xB0, 120, 0));  // all sound off: silence before the second note
        std::this_thread::sleep_until(first + std::chrono::milliseconds(2000));
        const auto second = std::chrono::steady_clock::now();
        synth->Send(Message(0x90, 69, 120));
        // The gap is measured rather than taken as 2 s, because a sleep can overrun.
        realSeconds = std::chrono::duration<double>(second - first).count();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    const RenderedAudio audio = ReadWav(path);
    ASSERT_GT(audio.Frames(), 0u);
    const size_t start = OnsetAfterQuiet(audio.left, 0, 0, 0.01f);
    ASSERT_LT(start, audio.Frames());
    // The first note is cut after about 0.3 s and some 1.7 s of silence follow, so half a second
    // of quiet singles out the second note.
    const size_t next = OnsetAfterQuiet(audio.left, start, static_cast<size_t>(audio.sampleRate / 2), 0.01f);
    ASSERT_LT(next, audio.Frames());
    const double fileSeconds = static_cast<double>(next - start) / audio.sampleRate;
    // One percent of a 2 s gap allows the file to be off by 20 ms.
    EXPECT_NEAR(fileSeconds / realSeconds, 1.0, 0.01)
        << fileSeconds << " s in the file for " << realSeconds << " s of real time";
}

TEST(MidiOutTest, WavFilesWrittenAreReadBack) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("tone.wav").toStdString();
    RenderedAudio audio;
    audio.sampleRate = 22050;
    // A ramp on the left and a constant on the right would expose swapped or merged channels;
    // frame 57 of the ramp is 0.57.
    for (int i = 0; i < 1000; ++i) {
        audio.left.push_back(static_cast<float>(i % 100) / 100.0f);
        audio.right.push_back(-0.5f);
    }
    ASSERT_TRUE(WriteWav(path, audio));
    const RenderedAudio back = ReadWav(path);
    ASSERT_EQ(back.Frames(), 1000u);
    EXPECT_EQ(back.sampleRate, 22050);
    EXPECT_NEAR(back.left[57], 0.57f, 1e-3);
    EXPECT_NEAR(back.right[999], -0.5f, 1e-3);
    // A missing file gives audio with no frames, so checking Frames() is enough to detect it.
    EXPECT_EQ(ReadWav(dir.filePath("missing.wav").toStdString()).Frames(), 0u);
}

TEST(MidiOutTest, WithoutAnyAudioDeviceMessagesAreDroppedUnrendered) {
    // These are not the Offline options: the synthesizer may look for an audio device here, and
    // the test is skipped unless it ends up silent.
    FluidSynthOptions options;
    options.effects = false;
    std::unique_ptr<FluidSynthMidiOut> synth = FluidSynthMidiOut::Open(options);
    ASSERT_NE(synth, nullptr);
    if (synth->Destination() != MidiDestination::Silent) {
        GTEST_SKIP() << "an audio device is present";
    }
    for (int i = 0; i < 1000; ++i) {
        synth->Send(Message(0x90, 40 + i % 40, 100));
    }
    // Had any of the notes been kept for later, this first render would sound.
    EXPECT_EQ(audiomeasure::Peak(RenderLeft(*synth, 4410), 0, 4410), 0.0);
}
