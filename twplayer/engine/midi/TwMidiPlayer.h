#pragma once

#include <QLoggingCategory>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/timing/MultimediaTimer.h"
#include "engine/timing/TimerStateLock.h"

class TwFrame;

namespace platform {
class MidiOut;
}

// One line per struck note; off unless the category is switched on (QT_LOGGING_RULES).
Q_DECLARE_LOGGING_CATEGORY(lcMidiNotes)

// Where the default device finds its soundfont, and where its sound goes without an audio device. Read from
// the player's settings ("settings/soundfont", "settings/midiwav").
struct MidiDeviceSettings {
    QString soundFont;
    QString wavFile;  // empty: no audio device means silence

    static MidiDeviceSettings FromSettings();
};

// Sounds song events as General MIDI, one channel per string, with the timed parts of an event (note
// lengths, bends, slides, repeated notes, vibrato) on 17 timers whose callbacks send on the timer thread.
// Without a device every operation does nothing.
class TwMidiPlayer : public MultimediaTimer::Client {
public:
    static constexpr int kChannels = 16;
    static constexpr int kMaxStrings = 8;  // the note-length timers of eight strings still fit the 16
    static constexpr uint32_t kVibratoTimer = 16;
    static constexpr int kBendUnit = 340;  // a quarter tone at a bend range of 12 semitones
    static constexpr int kStartProgram = 25;

    // System: effects run on real timers. Manual: the timers only note their period and running state, and
    // the caller drives OnTimer (for tests that check a sequence).
    enum class Timers { System, Manual };

    // What the player's sound reaches, for telling the user once.
    enum class Sound { Speakers, WavFile, Silent, Recorded, NoDevice };

    // A player on the default device: FluidSynth with the soundfont of the settings.
    static std::unique_ptr<TwMidiPlayer> CreateWithDefaultDevice(
        const MidiDeviceSettings& settings = MidiDeviceSettings::FromSettings());

    // Takes the device (none: a player without sound); with a device the player starts at once.
    explicit TwMidiPlayer(std::unique_ptr<platform::MidiOut> device, Timers timers = Timers::System);
    ~TwMidiPlayer() override;
    TwMidiPlayer(const TwMidiPlayer&) = delete;
    TwMidiPlayer& operator=(const TwMidiPlayer&) = delete;

    bool HasDevice() const { return device_ != nullptr; }
    Sound SoundOutput() const;
    // A sentence for the user when nothing is heard; empty when an audio device plays the sound.
    QString SoundNotice() const;
    // The note-on line of the debugger output, without its line end.
    static QString NoteLine(int note, int channel, int velocity);

    // Bend range of 12 semitones, bends centred and the start program on all channels.
    void Start();
    // Bend range of 2 semitones, bends centred.
    void Shutdown();
    void SetProgram(int program);
    void SendProgram(int program, int channel);
    void PlayFrame(const TwFrame& frame, bool stepMode);
    void StopAll();
    // 0 on success and without volume support, else an error code.
    uint32_t SetVolume(uint32_t volume);
    // The left side's volume, 0 without support.
    uint32_t GetVolume() const;

    // Milliseconds per step: the engine's step length times its tempo factor.
    void SetStepLength(double ms);

    void OnTimer(uint32_t timerId) override;

    static uint32_t PackMessage(uint8_t status, uint8_t data1, uint8_t data2);

    // A view of one channel's state, for tests and displays.
    struct ChannelState {
        int32_t noteToRelease = 0;
        int32_t heldNote = 0;
        int32_t runningBend = 0;
        int32_t remaining = 0;
        int32_t startNote = 0;
        int32_t targetNote = 0;
        uint8_t bendUp = 0;
        uint8_t velocity = 127;
        uint8_t previousVelocity = 127;
        int32_t stepCount = 0;
        int32_t bendStep = 0;
        uint32_t effect = 0;  // of the channel's timer: the technique, 0 for a note-length timer
        int32_t bendTarget = 0;
        int32_t sentBend = 0;
        uint8_t vibrato = 0;
    };
    ChannelState Channel(int channel) const;
    int StringCount() const;
    int Transpose() const;
    int SustainMode() const;
    int Program() const;
    bool IsTimerRunning(uint32_t timerId) const;
    // The period the timer was last started with, 0 when stopped.
    uint32_t TimerPeriod(uint32_t timerId) const;

private:
    class PlayerTimer;

    template <typename T>
    T Locked(const T& field) const {
        std::lock_guard<TimerStateLock> guard(lock_);
        return field;
    }

    void PlayString(const TwFrame& frame, const TwFrame* previous, int s, bool stepMode);
    void ChangeStringCount(int count);

    void ChangeProgram(int program, int channel);
    // Every channel: bend back to the centre, then the program (the caller holds the lock).
    void CentreBendsAndChangeProgram(int program);
    void NoteOn(int32_t note, int channel, int velocity);
    void NoteOnRestart(int32_t note, int channel, int velocity, uint32_t length);
    bool StartNoteTimer(int string, uint32_t length);
    void SetSustain(int mode);
    void SetBendRange(int semitones);
    void CentreAllBends();
    void CentreBend(int channel);
    void SetBend(int32_t value, int channel);
    void SendBend(int channel, int32_t offset);
    void AllNotesOff(int channel);
    void AllSoundOff();
    void SendRpn(int first, int second, int channel);
    void SendDataEntry(int first, int second, int channel);
    void SendController(int channel, int controller, int value);
    void SendShort(uint32_t message);

    void StartBendUp(int32_t target, int s, uint32_t time);
    void StartBendDown(int32_t target, int s, uint32_t time);
    void StartEffectTimer(int s, uint32_t time, int divisor);
    int StepCount(uint32_t time) const;
    void StartSlide(uint32_t effect, int32_t first, int32_t second, int s, uint32_t time);
    void StartRepeat(uint32_t effect, int32_t first, int32_t second, int s, uint32_t time);
    void StartStepTimer(int s, int32_t steps, uint32_t time);
    void StartVibrato(int s, int depth);
    void RunVibratoTimer(int s, int depth);
    void StopVibrato(int s);

    void NoteLengthTick(uint32_t timerId);
    void BendTick(int s);
    void SlideTick(int s);
    void RepeatTick(int s);
    void VibratoTick();

    // Timer changes under the state lock, giving way to a waiting callback of the same timer.
    void StartTimer(uint32_t timerId, double periodMs, uint32_t resolutionMs);
    void StopTimer(uint32_t timerId);
    uint32_t PeriodMs(double ms) const;

    std::unique_ptr<platform::MidiOut> device_;
    std::array<std::unique_ptr<PlayerTimer>, kVibratoTimer + 1> timers_;
    mutable TimerStateLock lock_;

    double stepLength_ = 1.0;
    int stringCount_ = 6;
    std::array<ChannelState, kChannels> channels_{};
    int program_ = 24;
    int sustainMode_ = 0;
    int32_t vibratoOffset_ = 0;
    int32_t vibratoStep_ = 0;
    bool vibratoUp_ = true;
    int transpose_ = 0;
};
