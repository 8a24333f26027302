/*
 * Plays tablature frames on a MIDI output, each string on the channel with its own index.
 * PlayFrame sends what sounds at once and starts timers for the rest: note lengths, bends, slides,
 * repeats and one vibrato shared by the strings. OnTimer receives the ticks and picks a handler by
 * the channel's effect. Callers and ticks change the same channel state, so both work under lock_,
 * and the private helpers expect it to be held. The wheel range is set to 12 semitones at
 * construction and to 2 at teardown.
 */
#include "TwMidiPlayer.h"

#include <QSettings>
#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/song/TwFrame.h"
#include "midiout/FluidSynthMidiOut.h"
#include "midiout/MidiOut.h"

Q_LOGGING_CATEGORY(lcMidiNotes, "twplayer.midi.notes", QtWarningMsg)
Q_LOGGING_CATEGORY(lcMidi, "twplayer.midi", QtInfoMsg)

namespace {

// These status bytes leave their low four bits free for the channel, which is added to them: 0x90
// plus channel 2 gives 0x92.
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kController = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kPitchBend = 0xE0;

constexpr int kRpnLsb = 100;
constexpr int kRpnMsb = 101;
constexpr int kDataEntryLsb = 38;
constexpr int kDataEntryMsb = 6;
constexpr int kSustainPedal = 64;
constexpr int kAllSoundOff = 120;
constexpr int kAllNotesOff = 123;

// Offsets from the wheel's centre; SendBend adds 8192 to reach the 14-bit range from 0 to 16383.
constexpr int kBendMin = -8192;
constexpr int kBendMax = 8191;
constexpr int kMsPerBendStep = 16;
constexpr int kNoteTimerLead = 12;  // ms a note-length timer ends ahead of the note's length
constexpr uint32_t kVibratoPeriod = 80;
constexpr uint32_t kVibratoResolution = 2;
constexpr int kSustainHold = 64;
constexpr int kStepModeVelocity = 67;
constexpr uint32_t kStepModeLength = 240;
constexpr uint8_t kFallbackVelocity = 10;

// The velocity a worked-out value stands for: out of 1 to 127 (the 8-bit arithmetic wrapped or reached 0)
// it is played at 10.
uint8_t WorkedVelocity(int velocity) {
    return velocity < 1 || velocity > 127 ? kFallbackVelocity : static_cast<uint8_t>(velocity);
}

bool IsMidiNote(int note) {
    return note >= 0 && note <= 127;
}

}  // namespace

// One of the player's timers, or in manual mode its running state and period only.
class TwMidiPlayer::PlayerTimer {
public:
    PlayerTimer(uint32_t id, bool manual) : manual_(manual) { timer_.SetId(id); }

    void Start(uint32_t periodMs, uint32_t resolutionMs, MultimediaTimer::Client* client) {
        period_ = periodMs;
        if (manual_) {
            running_ = true;
        } else if (!timer_.Start(periodMs, resolutionMs, client)) {
            // A timer that could not start has no period to report.
            period_ = 0;
        }
    }
    void Stop() {
        period_ = 0;
        if (manual_) {
            running_ = false;
        } else {
            timer_.Stop();
        }
    }
    bool IsRunning() const { return manual_ ? running_.load() : timer_.IsRunning(); }
    uint32_t Period() const { return IsRunning() ? period_.load() : 0; }

private:
    MultimediaTimer timer_;
    const bool manual_;
    // Both values are atomic because IsTimerRunning and TimerPeriod read them without taking the
    // state lock.
    std::atomic<bool> running_{false};
    std::atomic<uint32_t> period_{0};
};

MidiDeviceSettings MidiDeviceSettings::FromSettings() {
    // The player's profile, where its section "settings" lies.
    const QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Bellwyn", "Twangscope Player");
    MidiDeviceSettings result;
    result.soundFont =
        settings
            .value("settings/soundfont", QString::fromUtf8(platform::FluidSynthOptions::kDefaultSoundFont))
            .toString();
    result.wavFile = settings.value("settings/midiwav").toString();
    return result;
}

// A device that cannot be opened is not fatal: the reason is logged and the player is built
// without one. PlayFrame, StopAll and the like then return at once, and SoundOutput reports
// NoDevice.
std::unique_ptr<TwMidiPlayer> TwMidiPlayer::CreateWithDefaultDevice(const MidiDeviceSettings& settings) {
    platform::FluidSynthOptions options;
    options.soundFont = settings.soundFont.toStdString();
    options.wavFile = settings.wavFile.toStdString();
    std::string error;
    std::unique_ptr<platform::MidiOut> device = platform::FluidSynthMidiOut::Open(options, &error);
    if (!device) {
        qCWarning(lcMidi, "No MIDI output: %s", error.c_str());
    }
    return std::make_unique<TwMidiPlayer>(std::move(device));
}

TwMidiPlayer::TwMidiPlayer(std::unique_ptr<platform::MidiOut> device, Timers timers)
    : device_(std::move(device)) {
    // A timer's id is its index in timers_, and OnTimer is given the same number.
    for (uint32_t id = 0; id < timers_.size(); ++id) {
        timers_[id] = std::make_unique<PlayerTimer>(id, timers == Timers::Manual);
    }
    Start();
}

TwMidiPlayer::~TwMidiPlayer() {
    // No callback may reach the device or the state once teardown begins.
    StopTimers();
    Shutdown();
}

TwMidiPlayer::Sound TwMidiPlayer::SoundOutput() const {
    if (!device_) {
        return Sound::NoDevice;
    }
    switch (device_->Destination()) {
        case platform::MidiDestination::Speakers:
            return Sound::Speakers;
        case platform::MidiDestination::WavFile:
            return Sound::WavFile;
        case platform::MidiDestination::Silent:
            return Sound::Silent;
        case platform::MidiDestination::Recorded:
            return Sound::Recorded;
    }
    return Sound::NoDevice;
}

QString TwMidiPlayer::SoundNotice() const {
    switch (SoundOutput()) {
        case Sound::Speakers:
            return QString();
        case Sound::WavFile:
            return QStringLiteral("No audio device was found: the music is written to a sound file instead.");
        case Sound::Silent:
        case Sound::Recorded:
            return QStringLiteral("No audio device was found: the song plays without sound.");
        case Sound::NoDevice:
            break;
    }
    return QStringLiteral("The General MIDI sound set could not be loaded: the song plays without sound.");
}

QString TwMidiPlayer::NoteLine(int note, int channel, int velocity) {
    return QString::asprintf("note=%x, channel=%x, velocity=%x", static_cast<unsigned>(note),
                             static_cast<unsigned>(channel), static_cast<unsigned>(velocity));
}

// The status takes the lowest byte and the data bytes follow above it: a note-on for channel 2,
// note 60, velocity 100 becomes 0x643C92.
uint32_t TwMidiPlayer::PackMessage(uint8_t status, uint8_t data1, uint8_t data2) {
    return static_cast<uint32_t>(status) | (static_cast<uint32_t>(data1) << 8) |
           (static_cast<uint32_t>(data2) << 16);
}

// ---- operations of the application ----

void TwMidiPlayer::Start() {
    if (!device_) {
        return;
    }
    std::lock_guard<TimerStateLock> guard(lock_);
    SetBendRange(12);
    CentreBendsAndChangeProgram(kStartProgram);
}

// Two semitones is the usual General MIDI bend range, so what plays on the device next is not bent
// six times too far.
void TwMidiPlayer::Shutdown() {
    if (!device_) {
        return;
    }
    std::lock_guard<TimerStateLock> guard(lock_);
    SetBendRange(2);
    CentreAllBends();
}

void TwMidiPlayer::SetProgram(int program) {
    if (!device_) {
        return;
    }
    std::lock_guard<TimerStateLock> guard(lock_);
    CentreBendsAndChangeProgram(program);
}

void TwMidiPlayer::CentreBendsAndChangeProgram(int program) {
    for (int c = 0; c < kChannels; ++c) {
        CentreBend(c);
        ChangeProgram(program, c);
    }
}

void TwMidiPlayer::SendProgram(int program, int channel) {
    std::lock_guard<TimerStateLock> guard(lock_);
    ChangeProgram(program, channel);
}

// Programs have the same 0 to 127 range as notes, so IsMidiNote serves as the check. A program or
// channel out of range is dropped and program_ stays as it was.
void TwMidiPlayer::ChangeProgram(int program, int channel) {
    if (!device_ || !IsMidiNote(program) || channel < 0 || channel >= kChannels) {
        return;
    }
    program_ = program;
    SendShort(PackMessage(kProgramChange + channel, static_cast<uint8_t>(program), 0));
}

void TwMidiPlayer::StopAll() {
    if (!device_) {
        return;
    }
    std::lock_guard<TimerStateLock> guard(lock_);
    // The pedal goes up before the notes are released, because a pedal held down keeps them
    // ringing after All Notes Off.
    SetSustain(0);
    for (int c = 0; c < kChannels; ++c) {
        StopTimer(static_cast<uint32_t>(c));
        CentreBend(c);
        channels_[c].vibrato = 0;
        AllNotesOff(c);
    }
    sustainMode_ = 0;
    StopTimer(kVibratoTimer);
    vibratoOffset_ = 0;
    // All Sound Off also cuts the release tails that All Notes Off leaves.
    AllSoundOff();
}

// Returns 1 only when the device refuses the change; a player without volume control returns 0, as
// success does. Both sides get the same level, which lets GetVolume report the left one alone. The
// cut to the maximum comes before the narrowing to 16 bits, so a large value does not wrap to a
// quiet one.
uint32_t TwMidiPlayer::SetVolume(uint32_t volume) {
    if (!device_ || !device_->SupportsVolume()) {
        return 0;
    }
    const auto side = static_cast<uint16_t>(std::min<uint32_t>(volume, platform::MidiOut::kMaxVolume));
    return device_->SetVolume(side, side) ? 0 : 1;
}

uint32_t TwMidiPlayer::GetVolume() const {
    uint16_t left = 0;
    uint16_t right = 0;
    if (!device_ || !device_->SupportsVolume() || !device_->GetVolume(&left, &right)) {
        return 0;
    }
    return left;
}

void TwMidiPlayer::SetStepLength(double ms) {
    std::lock_guard<TimerStateLock> guard(lock_);
    // Zero, negative, infinite and NaN lengths become 1 ms, so they do not reach the period
    // arithmetic. Timers already running keep the period they started with.
    stepLength_ = std::isfinite(ms) && ms > 0 ? ms : 1.0;
}

TwMidiPlayer::ChannelState TwMidiPlayer::Channel(int channel) const {
    // at() throws std::out_of_range for a channel outside the array; a negative one becomes a huge
    // index and throws too.
    return Locked(channels_.at(static_cast<size_t>(channel)));
}

int TwMidiPlayer::StringCount() const {
    return Locked(stringCount_);
}

int TwMidiPlayer::Transpose() const {
    return Locked(transpose_);
}

int TwMidiPlayer::SustainMode() const {
    return Locked(sustainMode_);
}

int TwMidiPlayer::Program() const {
    return Locked(program_);
}

bool TwMidiPlayer::IsTimerRunning(uint32_t timerId) const {
    return timerId < timers_.size() && timers_[timerId]->IsRunning();
}

uint32_t TwMidiPlayer::TimerPeriod(uint32_t timerId) const {
    return timerId < timers_.size() ? timers_[timerId]->Period() : 0;
}

// ---- playing an event ----

void TwMidiPlayer::PlayFrame(const TwFrame& frame, bool stepMode) {
    if (!device_) {
        return;
    }
    const TwFrame* previous = frame.PreviousFrame();
    // Silent frames are passed over, so a technique still counts as the previous one across a
    // rest.
    while (previous && previous->IsSilent()) {
        previous = previous->PreviousFrame();
    }
    std::lock_guard<TimerStateLock> guard(lock_);
    // Step mode leaves the pedal and sustainMode_ as they are.
    if (!stepMode) {
        SetSustain(frame.sustainMode);
    }
    // A frame outside any section is played as written.
    transpose_ = frame.section ? frame.SectionPitchBase() - 64 : 0;
    const int count = std::min(frame.StringCount(), kMaxStrings);
    if (count != stringCount_) {
        ChangeStringCount(count);
    }
    for (int s = 0; s < count; ++s) {
        PlayString(frame, previous, s, stepMode);
    }
}

// The note-length timers sit at string count + string, so a new count moves them: every channel timer stops.
void TwMidiPlayer::ChangeStringCount(int count) {
    // Going from 7 strings to 6, id 6 turns from the last string's effect timer into the first
    // string's note timer. Clearing effect keeps OnTimer from taking such a tick for a bend or
    // slide.
    for (int c = 0; c < kChannels; ++c) {
        StopTimer(static_cast<uint32_t>(c));
        channels_[c].effect = 0;
        if (c >= count) {
            channels_[c].vibrato = 0;
        }
    }
    stringCount_ = count;
}

// Velocity, attack and bend target are settled first, from this event, the previous one and the
// mode; then the technique decides what is sent. Order matters inside a branch: the wheel is
// placed before a strike, a timed effect starts after it, and heldNote is written last, because
// NoteOn needs the old value to know whether a note must be released.
void TwMidiPlayer::PlayString(const TwFrame& frame, const TwFrame* previous, int s, bool stepMode) {
    const TwStringEvent& string = frame.String(s);
    const TwTechnique& t = string.technique;
    const TwTechnique before = previous ? previous->String(s).technique : TwTechnique();
    ChannelState& ch = channels_[s];
    const int32_t note = string.note;
    const uint8_t v = string.velocity;
    uint32_t duration = string.duration;

    // A bend beyond the wheel's range ends at its end.
    ch.bendTarget =
        static_cast<int32_t>(std::clamp<int64_t>(int64_t{string.bend} * kBendUnit, kBendMin, kBendMax));
    ch.velocity = v;
    // An event strikes only with a velocity of 2 or more and a technique that allows it. The two
    // blocks below can override this.
    bool attack = !t.NoAttack() && v >= 2;
    // A held bend moves the wheel but strikes nothing, so the event after it is struck with the
    // held bend's velocity1, or with 67 when that is below 2.
    if (before.Type() == technique::BendHeld) {
        ch.velocity = before.velocity1 < 2 ? kStepModeVelocity : before.velocity1;
        attack = true;
    }
    // In step mode the techniques that test attack strike whatever the event says, and a length of
    // 100 is raised to 240.
    if (stepMode) {
        attack = true;
        ch.velocity = kStepModeVelocity;
        duration = std::max(duration, kStepModeLength);
    }
    // The low byte of the vibrato is the depth, cut at 2: 0x103 gives 3 and then 2.
    const int depth = std::min(string.vibrato & 0xFF, 2);

    switch (t.Type()) {
        case technique::Plain:
            if (note != 0) {
                CentreBend(s);
                if (v >= 2) {
                    // A note left to ring gets no length timer and sounds until something else
                    // releases it. In step mode it takes the timed path like other notes.
                    if (string.letRing == 1 && !stepMode) {
                        NoteOn(note, s, ch.velocity);
                    } else {
                        NoteOnRestart(note, s, v, duration);
                    }
                }
            }
            StartVibrato(s, depth);
            // A string that rests in this event keeps the note it still sounds (let ring, a bend), so that
            // its next note releases it.
            if (note != 0) {
                // Puts back the written pitch. With transpose_ at 2, striking note 60 over a held
                // note stores 62 here, and a later release that strikes heldNote through NoteOn
                // would add the 2 again.
                ch.heldNote = note;
            }
            break;
        case technique::HammerOn:
        case technique::PullOff:
            CentreBend(s);
            // The test is on velocity and not on attack, so the note is struck even when the
            // technique says NoAttack.
            if (ch.velocity >= 2) {
                NoteOn(t.firstNote, s, ch.velocity);
            }
            StartVibrato(s, depth);
            ch.heldNote = t.firstNote;
            break;
        case technique::BendUp:
            StopVibrato(s);
            // StartBendUp sets out from sentBend. If that already equals the target there is
            // nothing to climb, so the wheel goes back to the centre first.
            if (ch.sentBend == ch.bendTarget) {
                CentreBend(s);
            }
            if (attack) {
                NoteOn(note, s, ch.velocity);
            }
            StartBendUp(ch.bendTarget, s, t.time);
            // A bend carried on from a sounding note is not struck, but it gets a note timer of
            // the bend's own time so that the note still ends.
            if (!attack && v >= 2) {
                StartNoteTimer(s, t.time);
            }
            ch.heldNote = t.secondNote;
            break;
        case technique::BendRelease:
            StopVibrato(s);
            if (attack) {
                // The event's own note is not used: the string strikes the note it held before,
                // with the wheel still bent, and the bend is let down afterwards.
                NoteOn(ch.heldNote, s, ch.velocity);
            }
            StartBendDown(ch.bendTarget, s, t.time);
            if (!attack && v >= 2) {
                StartNoteTimer(s, t.time);
            }
            ch.heldNote = t.secondNote;
            break;
        case technique::PreBent:
            if (attack) {
                if (stepMode) {
                    // The wheel moves before the strike so that the note starts at its bent pitch.
                    // SendBend does not change sentBend.
                    SendBend(s, ch.bendTarget);
                }
                NoteOn(ch.heldNote, s, ch.velocity);
            } else if (v >= 2) {
                StartNoteTimer(s, std::min(t.time, duration));
            }
            StartVibrato(s, depth);
            break;
        case technique::SlideUp:
        case technique::SlideUpAlt:
        case technique::SlideDown:
        case technique::SlideDownAlt: {
            CentreBend(s);
            if (attack) {
                NoteOn(t.firstNote, s, ch.velocity);
            } else {
                // Without a strike, the notes of the slide go on at the velocity of the string's
                // previous event.
                ch.velocity = ch.previousVelocity;
            }
            const bool up = t.Type() == technique::SlideUp || t.Type() == technique::SlideUpAlt;
            // The Alt types fold into two effects, so OnTimer and SlideTick need to know just
            // SlideUp and SlideDown.
            StartSlide(up ? technique::SlideUp : technique::SlideDown, t.firstNote, t.secondNote, s, t.time);
            ch.heldNote = t.secondNote;
            break;
        }
        case technique::Repeat1:
        case technique::Repeat3:
            CentreBend(s);
            if (attack) {
                // The strike is a fifth softer while ch.velocity keeps the full value for
                // RepeatTick: 100 strikes at 80, and the two ticks then play 80 and 100.
                NoteOn(t.firstNote, s, WorkedVelocity(static_cast<uint8_t>(ch.velocity - ch.velocity / 5)));
            } else {
                // The subtraction is cut to 8 bits and may wrap: a previous 10 and a new 100 give
                // 10 - 20, which becomes 246 and is stored as 10.
                ch.velocity = WorkedVelocity(static_cast<uint8_t>(ch.previousVelocity - ch.velocity / 5));
            }
            StartRepeat(t.Type(), t.firstNote, t.secondNote, s, t.time);
            ch.heldNote = t.secondNote;
            break;
        case technique::Repeat2:
        case technique::Repeat4:
            CentreBend(s);
            if (attack) {
                NoteOn(t.firstNote, s, ch.velocity);
            } else {
                ch.velocity = ch.previousVelocity;
            }
            StartRepeat(t.Type(), t.firstNote, t.secondNote, s, t.time);
            ch.heldNote = t.secondNote;
            break;
        case technique::BendHeld:
            StopVibrato(s);
            SetBend(ch.bendTarget, s);
            ch.heldNote = t.firstNote;
            break;
        case technique::Restrike:
            StopVibrato(s);
            NoteOnRestart(t.firstNote, s, ch.velocity, duration);
            break;
        default:
            break;
    }
    ch.previousVelocity = ch.velocity;
}

// ---- notes, sustain and the message helpers (state lock held) ----

void TwMidiPlayer::NoteOn(int32_t note, int channel, int velocity) {
    const int32_t sounding = note + transpose_;
    qCDebug(lcMidiNotes, "%s", qPrintable(NoteLine(sounding, channel, velocity)));
    ChannelState& ch = channels_[channel];
    // A heldNote of 0 means there is nothing to release. Otherwise the channel is silenced first,
    // which keeps a string to one note, and heldNote takes the transposed pitch.
    if (ch.heldNote != 0) {
        AllNotesOff(channel);
        ch.heldNote = sounding;
    }
    // A note the transpose moves off the keyboard is not struck.
    if (IsMidiNote(sounding)) {
        SendShort(PackMessage(kNoteOn + channel, static_cast<uint8_t>(sounding),
                              static_cast<uint8_t>(std::clamp(velocity, 0, 127))));
    }
}

void TwMidiPlayer::NoteOnRestart(int32_t note, int channel, int velocity, uint32_t length) {
    const int32_t sounding = note + transpose_;
    qCDebug(lcMidiNotes, "%s", qPrintable(NoteLine(sounding, channel, velocity)));
    ChannelState& ch = channels_[channel];
    if (ch.heldNote != 0) {
        if (!timers_[static_cast<size_t>(stringCount_ + channel)]->IsRunning()) {
            AllNotesOff(channel);
        }
        ch.heldNote = sounding;
    }
    // Centred before the strike, so a bend left by an earlier event does not detune the new note.
    CentreBend(channel);
    ch.runningBend = 0;
    StartNoteTimer(channel, length);
    if (IsMidiNote(sounding)) {
        SendShort(PackMessage(kNoteOn + channel, static_cast<uint8_t>(sounding),
                              static_cast<uint8_t>(std::clamp(velocity, 0, 127))));
    }
    ch.noteToRelease = sounding;
}

bool TwMidiPlayer::StartNoteTimer(int string, uint32_t length) {
    if (string >= stringCount_) {
        return false;
    }
    // With six strings, string 2 uses timer 8. The effect cleared is that of entry 8 and not of
    // the string, because OnTimer looks up the effect by timer id and takes 0 for a note length.
    const auto id = static_cast<uint32_t>(stringCount_ + string);
    channels_[id].effect = 0;
    // A timer still running from the string's last note starts afresh: the new note gets its whole length.
    StopTimer(id);
    // A length of 240 at 0.5 ms per unit is 120 ms, and the timer gets 108. Lengths of 12 ms or
    // less come out at 0 or below, and PeriodMs raises them to the shortest period.
    StartTimer(id, static_cast<double>(length) * stepLength_ - kNoteTimerLead, 1);
    return true;
}

void TwMidiPlayer::SetSustain(int mode) {
    // When the mode rises, old notes are released and the pedal lifted first; otherwise the pedal
    // pressed next would catch them and hold them on.
    if (mode > sustainMode_) {
        for (int s = 0; s < stringCount_; ++s) {
            AllNotesOff(s);
            SendController(s, kSustainPedal, 0);
        }
    }
    if (mode != sustainMode_) {
        for (int s = 0; s < stringCount_; ++s) {
            SendController(s, kSustainPedal, mode > 0 ? 127 : 0);
        }
    }
    // The pedal is already up at this point, so these messages end the notes at once.
    if (sustainMode_ == 1 && mode == 0) {
        for (int s = 0; s < stringCount_; ++s) {
            AllNotesOff(s);
        }
    }
    sustainMode_ = mode;
}

void TwMidiPlayer::SetBendRange(int semitones) {
    for (int c = 0; c < kChannels; ++c) {
        // Registered parameter 0,0 is the bend range. It is selected, given its semitones and no
        // cents, and then deselected with 127,127, so that a later data entry does not change it.
        SendRpn(0, 0, c);
        SendDataEntry(0, semitones, c);
        SendRpn(127, 127, c);
    }
}

void TwMidiPlayer::CentreAllBends() {
    for (int c = 0; c < kChannels; ++c) {
        CentreBend(c);
    }
}

void TwMidiPlayer::CentreBend(int channel) {
    SendBend(channel, 0);
    // Only sentBend follows the wheel here; SetBend updates runningBend as well.
    channels_[channel].sentBend = 0;
}

void TwMidiPlayer::SetBend(int32_t value, int channel) {
    SendBend(channel, value);
    channels_[channel].sentBend = value;
    channels_[channel].runningBend = value;
}

void TwMidiPlayer::SendBend(int channel, int32_t offset) {
    // Offset 0 gives 8192, sent as 0 in the low seven bits and 64 in the high seven; 8191 gives
    // 127 and 127. sentBend is not touched, so vibrato and bend ticks can move the wheel without
    // losing the bend the string was given.
    const int32_t wheel = std::clamp(offset, kBendMin, kBendMax) + 8192;
    SendShort(PackMessage(kPitchBend + channel, static_cast<uint8_t>(wheel & 0x7F),
                          static_cast<uint8_t>(wheel >> 7)));
}

void TwMidiPlayer::AllNotesOff(int channel) {
    SendController(channel, kAllNotesOff, 0);
}

void TwMidiPlayer::AllSoundOff() {
    for (int c = 0; c < kChannels; ++c) {
        SendController(c, kAllSoundOff, 0);
    }
}

void TwMidiPlayer::SendRpn(int first, int second, int channel) {
    SendController(channel, kRpnLsb, first);
    SendController(channel, kRpnMsb, second);
}

void TwMidiPlayer::SendDataEntry(int first, int second, int channel) {
    SendController(channel, kDataEntryLsb, first);
    SendController(channel, kDataEntryMsb, second);
}

void TwMidiPlayer::SendController(int channel, int controller, int value) {
    SendShort(PackMessage(static_cast<uint8_t>(kController + channel), static_cast<uint8_t>(controller),
                          static_cast<uint8_t>(value)));
}

void TwMidiPlayer::SendShort(uint32_t message) {
    if (device_) {
        device_->Send(message);
    }
}

// ---- effects (state lock held) ----

int TwMidiPlayer::StepCount(uint32_t time) const {
    // The cap keeps the conversion to int in range. 200 ms gives 200 / 16 = 12 steps, and less
    // than 16 ms still gives one, so callers can divide by the result.
    const double ms = std::min(static_cast<double>(time) * stepLength_, 1e9);
    return std::max(1, static_cast<int>(ms) / kMsPerBendStep);
}

void TwMidiPlayer::StartBendUp(int32_t target, int s, uint32_t time) {
    StopTimer(static_cast<uint32_t>(s));
    ChannelState& ch = channels_[s];
    ch.effect = technique::BendUp;
    ch.bendUp = 1;
    ch.runningBend = ch.sentBend;
    const int n = StepCount(time);
    // From 0 to 2000 in 12 steps the step is 166: the twelfth tick reaches 1992, and the
    // thirteenth passes the target and is set back to it. A target below sentBend is passed on the
    // first tick, so the wheel goes there at once.
    const int32_t step = target > ch.sentBend ? (target - ch.sentBend) / n : target / n;
    // A step of 0 would never get there.
    ch.bendStep = std::max(step, 1);
    // sentBend takes the target ahead of the wheel, so vibrato and later bends set out from where
    // this one will end. runningBend tracks the way there.
    ch.sentBend = target;
    StartEffectTimer(s, time, n);
}

void TwMidiPlayer::StartBendDown(int32_t target, int s, uint32_t time) {
    StopTimer(static_cast<uint32_t>(s));
    ChannelState& ch = channels_[s];
    ch.effect = technique::BendRelease;
    ch.bendUp = 0;
    if (ch.sentBend <= target) {
        // Nothing to release: the bend stands at its target at once.
        SetBend(target, s);
        return;
    }
    ch.runningBend = ch.sentBend;
    const int n = StepCount(time);
    ch.bendStep = std::max((ch.sentBend - target) / n, 1);
    ch.sentBend = target;
    // One interval more than steps, because the step is rounded down: from 2000 to 0 in 12 steps
    // of 166 the wheel stands at 8, and a thirteenth tick finishes. Dividing by 13 fits that tick
    // into the bend's time.
    StartEffectTimer(s, time, n + 1);
}

void TwMidiPlayer::StartEffectTimer(int s, uint32_t time, int divisor) {
    StartTimer(static_cast<uint32_t>(s), static_cast<double>(time) * stepLength_ / divisor, 1);
}

void TwMidiPlayer::StartSlide(uint32_t effect, int32_t first, int32_t second, int s, uint32_t time) {
    StopTimer(static_cast<uint32_t>(s));
    StopVibrato(s);
    ChannelState& ch = channels_[s];
    ch.effect = effect;
    ch.startNote = first;
    ch.targetNote = second;
    // The semitones still to play in the slide's direction: 4 from 60 up to 64. Equal notes, or a
    // second note on the wrong side, give 0 or less, and no timer starts.
    ch.remaining = effect == technique::SlideUp ? second - first : first - second;
    if (ch.remaining > 0) {
        StartStepTimer(s, ch.remaining, time);
    }
}

void TwMidiPlayer::StartRepeat(uint32_t effect, int32_t first, int32_t second, int s, uint32_t time) {
    StopTimer(static_cast<uint32_t>(s));
    StopVibrato(s);
    ChannelState& ch = channels_[s];
    ch.effect = effect;
    ch.startNote = first;
    ch.targetNote = second;
    // PlayString has dealt with the first note, so two ticks are left, each after half the time.
    ch.remaining = 2;
    if (effect == technique::Repeat4) {
        ch.bendUp = 0;
    }
    StartStepTimer(s, 2, time);
}

void TwMidiPlayer::StartStepTimer(int s, int32_t steps, uint32_t time) {
    if (steps <= 0) {
        return;
    }
    channels_[s].stepCount = steps;
    StartTimer(static_cast<uint32_t>(s), static_cast<double>(time) * stepLength_ / steps, 1);
}

void TwMidiPlayer::StartVibrato(int s, int depth) {
    if (depth <= 0) {
        StopVibrato(s);
        return;
    }
    channels_[s].vibrato = 1;
    // A timer already running keeps its depth and phase: a string that joins with depth 2 while
    // depth 1 is running swings at depth 1.
    if (!timers_[kVibratoTimer]->IsRunning()) {
        RunVibratoTimer(s, depth);
    }
}

void TwMidiPlayer::RunVibratoTimer(int s, int depth) {
    StopTimer(kVibratoTimer);
    vibratoOffset_ = 0;
    vibratoStep_ = depth * kBendUnit;
    // A string at or below the centre swings on the first tick. One bent upward stays at its bend
    // for that tick and dips on the second.
    vibratoUp_ = channels_[s].sentBend <= 0;
    StartTimer(kVibratoTimer, kVibratoPeriod, kVibratoResolution);
}

void TwMidiPlayer::StopVibrato(int s) {
    ChannelState& ch = channels_[s];
    const bool wasVibrating = ch.vibrato != 0;
    ch.vibrato = 0;
    // The string leaves its vibrato at the bend it was given.
    if (wasVibrating) {
        SendBend(s, ch.sentBend);
    }
    // The timer serves all strings, so it may stop only when none of them vibrates. This string's
    // flag must be cleared before the search.
    for (int string = 0; string < stringCount_; ++string) {
        if (channels_[string].vibrato) {
            return;
        }
    }
    StopTimer(kVibratoTimer);
    vibratoOffset_ = 0;
}

// ---- timer ticks (timer thread, or the caller in manual mode) ----

void TwMidiPlayer::OnTimer(uint32_t timerId) {
    // A tick that does not get the lock is dropped. When LockForCallback succeeds the lock is
    // already taken, so the guard below adopts it instead of locking again.
    if (timerId > kVibratoTimer || !lock_.LockForCallback(timerId)) {
        return;
    }
    std::lock_guard<TimerStateLock> guard(lock_, std::adopt_lock);
    if (!device_) {
        return;
    }
    if (timerId == kVibratoTimer) {
        VibratoTick();
        return;
    }
    const int s = static_cast<int>(timerId);
    // The timer id is used as the index: effect timers have their string's own entry, and note
    // timers have the entry at string count + string, whose effect is 0.
    switch (channels_[s].effect) {
        case 0:
            NoteLengthTick(timerId);
            break;
        case technique::BendUp:
        case technique::BendRelease:
            BendTick(s);
            break;
        case technique::SlideUp:
        case technique::SlideDown:
            SlideTick(s);
            break;
        case technique::Repeat1:
        case technique::Repeat2:
        case technique::Repeat3:
        case technique::Repeat4:
            RepeatTick(s);
            break;
        default:
            break;
    }
}

void TwMidiPlayer::NoteLengthTick(uint32_t timerId) {
    const int string = static_cast<int>(timerId) - stringCount_;
    // While the sustain mode is 64 or more the tick returns without stopping the timer, so a later
    // tick releases the note once the mode has dropped. A negative string means an effect timer's
    // id whose effect is 0.
    if (string < 0 || !timers_[timerId]->IsRunning() || sustainMode_ >= kSustainHold) {
        return;
    }
    AllNotesOff(string);
    StopTimer(timerId);
}

void TwMidiPlayer::BendTick(int s) {
    ChannelState& ch = channels_[s];
    // The timer stops when the target is passed, not when it is met, and the value is then set
    // back so that the wheel ends exactly on it. Landing right on the target costs one more tick.
    if (ch.bendUp) {
        ch.runningBend += ch.bendStep;
        if (ch.runningBend > ch.bendTarget) {
            StopTimer(static_cast<uint32_t>(s));
            ch.runningBend = ch.bendTarget;
        }
    } else {
        ch.runningBend -= ch.bendStep;
        if (ch.runningBend < ch.bendTarget) {
            StopTimer(static_cast<uint32_t>(s));
            ch.runningBend = ch.bendTarget;
        }
    }
    SendBend(s, ch.runningBend);
}

void TwMidiPlayer::SlideTick(int s) {
    ChannelState& ch = channels_[s];
    if (ch.remaining <= 0) {
        StopTimer(static_cast<uint32_t>(s));
        return;
    }
    ch.remaining -= 1;
    // Sliding from 60 up to 64, remaining falls from 4 to 3 on the first tick, which plays 64 - 3
    // = 61; 62, 63 and 64 follow. Sliding down from 64 to 60 plays 60 + 3 = 63 first.
    const int32_t note =
        ch.effect == technique::SlideUp ? ch.targetNote - ch.remaining : ch.targetNote + ch.remaining;
    NoteOn(note, s, ch.velocity);
    ch.heldNote = note;
    if (ch.remaining == 0) {
        StopTimer(static_cast<uint32_t>(s));
    }
}

void TwMidiPlayer::RepeatTick(int s) {
    ChannelState& ch = channels_[s];
    if (ch.remaining <= 0) {
        StopTimer(static_cast<uint32_t>(s));
        return;
    }
    ch.remaining -= 1;
    const int32_t r = ch.remaining;
    // r counts the ticks left and k those played, this one included: 1 and 1, then 0 and 2. Taking
    // off r fifths grows louder and taking off k fifths grows softer. Velocity 100 gives 80 and
    // 100 one way, 80 and 60 the other.
    const int32_t k = ch.stepCount - r;
    const uint8_t v = ch.velocity;
    const uint8_t fifth = v / 5;
    int32_t note = 0;
    uint8_t velocity = 0;
    // Repeat1 and Repeat2 climb to the target, so 64 is reached through 63. The other two fall
    // from the start note, so a start of 64 gives 63 and 62.
    switch (ch.effect) {
        case technique::Repeat1:
            note = ch.targetNote - r;
            velocity = static_cast<uint8_t>(v - r * fifth);
            break;
        case technique::Repeat2:
            note = ch.targetNote - r;
            velocity = static_cast<uint8_t>(v - k * fifth);
            break;
        case technique::Repeat3:
            note = ch.startNote - k;
            velocity = static_cast<uint8_t>(v - r * fifth);
            break;
        default:
            note = ch.startNote - k;
            velocity = static_cast<uint8_t>(v - k * fifth);
            break;
    }
    AllNotesOff(s);
    // WorkedVelocity matters for a stored velocity of 0 or above 127, which would otherwise go out
    // as a silent or cut value.
    NoteOn(note, s, WorkedVelocity(velocity));
    ch.heldNote = note;
    if (r == 0) {
        StopTimer(static_cast<uint32_t>(s));
    }
}

void TwMidiPlayer::VibratoTick() {
    // The offset flips between 0 and vibratoStep_ at each tick, so a full swing takes two ticks,
    // or 160 ms at a period of 80.
    if (vibratoUp_) {
        vibratoOffset_ += vibratoStep_;
        if (vibratoOffset_ >= vibratoStep_) {
            vibratoUp_ = false;
            vibratoOffset_ = vibratoStep_;
        }
    } else {
        vibratoOffset_ -= vibratoStep_;
        if (vibratoOffset_ <= 0) {
            vibratoUp_ = true;
            vibratoOffset_ = 0;
        }
    }
    bool anyVibrato = false;
    for (int s = 0; s < stringCount_; ++s) {
        const ChannelState& ch = channels_[s];
        if (ch.vibrato) {
            anyVibrato = true;
            // A string bent upward swings down from its bend, and the others swing up from the
            // centre.
            SendBend(s, ch.sentBend > 0 ? ch.sentBend - vibratoOffset_ : vibratoOffset_);
        }
    }
    // ChangeStringCount can clear the last vibrato flag without stopping this timer, so the tick
    // ends it itself.
    if (!anyVibrato) {
        StopTimer(kVibratoTimer);
        vibratoOffset_ = 0;
    }
}

// ---- timers ----

uint32_t TwMidiPlayer::PeriodMs(double ms) const {
    // The negated comparison also catches NaN, which fails every comparison, and gives it the
    // shortest period like zero and negative values. The upper limit is applied before the cast,
    // which drops the fraction.
    if (!(ms >= MultimediaTimer::kMinPeriodMs)) {
        return MultimediaTimer::kMinPeriodMs;
    }
    return static_cast<uint32_t>(std::min(ms, static_cast<double>(MultimediaTimer::kMaxPeriodMs)));
}

void TwMidiPlayer::StartTimer(uint32_t timerId, double periodMs, uint32_t resolutionMs) {
    // The start is announced to lock_ under the same id that LockForCallback is asked about when a
    // tick arrives. StopTimer does likewise, so new code should go through this pair and not call
    // the timers directly.
    lock_.BeginTimerChange(timerId);
    timers_[timerId]->Start(PeriodMs(periodMs), resolutionMs, this);
    lock_.EndTimerChange(timerId);
}

void TwMidiPlayer::StopTimer(uint32_t timerId) {
    lock_.BeginTimerChange(timerId);
    timers_[timerId]->Stop();
    lock_.EndTimerChange(timerId);
}
