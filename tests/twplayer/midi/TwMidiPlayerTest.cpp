/*
 * Checks the player by the exact messages it sends and the state of its timers. Most tests play
 * hand-built frames on a recording device and call OnTimer themselves, so each tick's result can
 * be checked without waiting; one test runs on system timers to exercise playing and stopping
 * while callbacks are active. With six strings, timer s carries the slide, bend or repeat of
 * string s and timer 6 + s ends its note, while one further timer drives vibrato. Unless a test
 * sets the step length, a step counts as 1 ms.
 */
#include <gtest/gtest.h>

#include <QSettings>
#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "MidiTestSupport.h"
#include "midiout/MidiOut.h"

namespace {

// Combined with a technique type to mark a note that is not struck anew.
constexpr uint32_t kNoAttack = technique::NoAttackBit;

// The pitch wheel message expected for an offset from the centre: 340 becomes 8532, sent as 0x54
// and then 0x42. The offset has to lie in -8192 to 8191, since 8192 would need a high half of 128,
// which is no data byte.
uint32_t Bend(int channel, int offset) {
    const int wheel = offset + 8192;
    return TwMidiPlayer::PackMessage(static_cast<uint8_t>(0xE0 + channel), static_cast<uint8_t>(wheel & 0x7F),
                                     static_cast<uint8_t>(wheel >> 7));
}

void ExpectAllValid(const std::vector<uint32_t>& messages) {
    for (uint32_t m : messages) {
        // A failed check does not end the loop, so every bad message is reported, in hex.
        EXPECT_TRUE(platform::ShortMessage::IsValid(m)) << std::hex << m;
    }
}

// Ticks the timer until it stops (at most `limit` ticks); gives the number of ticks.
int TickUntilStopped(TwMidiPlayer& player, uint32_t timer, int limit) {
    int ticks = 0;
    // The limit keeps a timer that never stops from hanging the test. Reaching it is not reported
    // here, so callers compare the count with a bound below the limit or check IsTimerRunning
    // afterwards.
    while (player.IsTimerRunning(timer) && ticks < limit) {
        player.OnTimer(timer);
        ++ticks;
    }
    return ticks;
}

}  // namespace

TEST(TwMidiPlayerTest, MessagesPackStatusAndDataBytes) {
    // The status goes into the low byte: 0x90, 60 and 100 (0x3C and 0x64) pack to 0x643C90. A
    // status with a channel in its low nibble, such as 0xB3, is passed through as it stands.
    const struct {
        uint8_t status, data1, data2;
        uint32_t packed;
    } packs[] = {{0x90, 60, 100, 0x643C90},
                 {0xB3, 123, 0, 0x007BB3},
                 {0xC5, 25, 0, 0x0019C5},
                 {0xE0, 0, 64, 0x4000E0}};
    for (const auto& p : packs) {
        EXPECT_EQ(TwMidiPlayer::PackMessage(p.status, p.data1, p.data2), p.packed);
    }

    // Held bends of the string's amount in units of 340, sent as 8192 + offset in two 7-bit halves and held
    // within the wheel's range.
    const struct {
        // An amount of 24 gives 8160 and still fits, while 25 gives 8500 and is held at 8191,
        // which is 0x7F in both halves. At the other end -30 gives -10200 and is held at -8192,
        // which is zero in both.
        int amount;
        uint8_t data1, data2;
    } bends[] = {{0, 0x00, 0x40},  {1, 0x54, 0x42},  {2, 0x28, 0x45},   {-1, 0x2C, 0x3D},
                 {24, 0x60, 0x7F}, {25, 0x7F, 0x7F}, {255, 0x7F, 0x7F}, {-30, 0x00, 0x00}};
    for (const auto& b : bends) {
        // A new player for each row, so that the wheel position left by one bend cannot affect the
        // next.
        ManualPlayer p;
        SectionFrames song;
        TwFrame& frame = song.Add();
        SetString(frame, 0, 60, 100, 8, technique::BendHeld, 60, 60, 0, b.amount);
        p.player.PlayFrame(frame, false);
        const std::vector<uint32_t> sent = p.Take();
        ASSERT_FALSE(sent.empty());
        // The wheel message has to be the last one the frame sends, even for amount 0, where the
        // wheel is already at its centre.
        EXPECT_EQ(sent.back(), TwMidiPlayer::PackMessage(0xE0, b.data1, b.data2)) << "amount " << b.amount;
        EXPECT_EQ(p.player.Channel(0).sentBend, std::clamp(b.amount * 340, -8192, 8191));
    }
    // Note and velocity are written in hex without a prefix, so 0x40 reads as 40 and 0x64 as 64.
    EXPECT_EQ(TwMidiPlayer::NoteLine(0x40, 1, 0x64), "note=40, channel=1, velocity=64");
}

TEST(TwMidiPlayerTest, StartSetsTheBendRangeOnEveryChannelAndShutdownPutsItBack) {
    ManualPlayer p;
    // The number is the bend range expected in the messages: 12 semitones after Start, then 2
    // after Shutdown of the same player. The order matters, as Shutdown is checked on a player
    // that has been started.
    for (int semitones : {12, 2}) {
        if (semitones == 12) {
            p.player.Start();
        } else {
            p.player.Shutdown();
        }
        const std::vector<uint32_t> sent = p.Take();
        // Six messages per channel set the range. Start adds a wheel message and a program change
        // for each channel, 128 in all; Shutdown adds just the wheel message, 112 in all.
        ASSERT_EQ(sent.size(), semitones == 12 ? 16u * 8 : 16u * 7);
        for (int c = 0; c < 16; ++c) {
            // The range messages come first, in one block of six per channel. Controllers 100 and
            // 101 at 0 select the pitch bend range, 38 and 6 set its fine and coarse parts, and
            // 127 in both selectors closes the parameter so that later data entry cannot change
            // it.
            const std::vector<uint32_t> rpn(sent.begin() + c * 6, sent.begin() + c * 6 + 6);
            EXPECT_EQ(rpn, (std::vector<uint32_t>{Controller(c, 100, 0), Controller(c, 101, 0),
                                                  Controller(c, 38, 0), Controller(c, 6, semitones),
                                                  Controller(c, 100, 127), Controller(c, 101, 127)}));
        }
        if (semitones == 12) {
            for (int c = 0; c < 16; ++c) {
                // After the 96 range messages come pairs of wheel and program for each channel:
                // channel 3 has its pair at 102 and 103.
                EXPECT_EQ(sent[96 + c * 2], Bend(c, 0));
                EXPECT_EQ(sent[96 + c * 2 + 1], TwMidiPlayer::PackMessage(0xC0 + c, 25, 0));
            }
            EXPECT_EQ(p.player.Program(), 25);
        } else {
            for (int c = 0; c < 16; ++c) {
                // Shutdown sends no program change, so the wheel messages follow one another
                // without gaps.
                EXPECT_EQ(sent[96 + c], Bend(c, 0));
            }
        }
    }
}

// Runs small independent scenarios from a table. Each gets its own player and section, and its
// name is put into any failure message, so a new case needs no setup or cleanup of its own.
TEST(TwMidiPlayerTest, EdgeCasesOfPlayingEvents) {
    struct Case {
        const char* name;
        std::function<void(ManualPlayer&, SectionFrames&)> run;
    };
    const Case cases[] = {
        {"plain note of velocity 1 strikes nothing but centres and holds",
         [](ManualPlayer& p, SectionFrames& song) {
             TwFrame& f = song.Add();
             // Velocity 1 counts as no strike, yet the string is still handled: its wheel is
             // centred and its note is remembered as held. Since nothing sounds, no note timer is
             // started.
             SetString(f, 0, 64, 1, 8);
             p.player.PlayFrame(f, false);
             const std::vector<uint32_t> sent = p.Take();
             EXPECT_TRUE(Strikes(sent).empty());
             EXPECT_EQ(Bends(sent, 0), std::vector<int>{0});
             EXPECT_EQ(p.player.Channel(0).heldNote, 64);
             EXPECT_FALSE(p.player.IsTimerRunning(6));
         }},
        {"step mode strikes with the note's own velocity for at least 240 steps",
         [](ManualPlayer& p, SectionFrames& song) {
             p.player.SetStepLength(2.0);
             TwFrame& f = song.Add();
             SetString(f, 0, 64, 90, 10);
             // Let ring would otherwise leave the note without a length timer; step mode gives it
             // one all the same.
             f.SetLetRing(0, 1);
             p.player.PlayFrame(f, true);
             EXPECT_EQ(Strikes(p.Take()), (std::vector<Strike>{{0, 64, 90}}));
             // The written 10 steps are raised to 240, which at 2 ms a step is 480 ms, and the
             // timer fires 12 ms ahead of that, at 468 ms.
             EXPECT_EQ(p.player.TimerPeriod(6), 240u * 2 - 12);
         }},
        {"slide from 60 to 64 over 100 steps of 10 ms",
         [](ManualPlayer& p, SectionFrames& song) {
             p.player.SetStepLength(10.0);
             TwFrame& f = song.Add();
             SetString(f, 0, 64, 100, 100, technique::SlideUp, 60, 64, 100);
             p.player.PlayFrame(f, false);
             EXPECT_EQ(Strikes(p.Take()), (std::vector<Strike>{{0, 60, 100}}));
             // 100 steps of 10 ms are 1000 ms, shared by the four semitones from 60 to 64: 250 ms
             // for each.
             EXPECT_EQ(p.player.TimerPeriod(0), 250u);
             std::vector<Strike> ticks;
             for (int i = 0; i < 4; ++i) {
                 // Checked before each tick, so a slide that stops a note too early fails here;
                 // the fourth tick strikes 64 and stops the timer.
                 EXPECT_TRUE(p.player.IsTimerRunning(0));
                 p.player.OnTimer(0);
                 for (const Strike& s : Strikes(p.Take())) {
                     ticks.push_back(s);
                 }
             }
             EXPECT_EQ(ticks, (std::vector<Strike>{{0, 61, 100}, {0, 62, 100}, {0, 63, 100}, {0, 64, 100}}));
             EXPECT_FALSE(p.player.IsTimerRunning(0));
             EXPECT_EQ(p.player.Channel(0).heldNote, 64);
         }},
        {"bend of 680 over 64 steps of 1 ms",
         [](ManualPlayer& p, SectionFrames& song) {
             TwFrame& f = song.Add();
             SetString(f, 0, 60, 100, 64, technique::BendUp, 60, 62, 64, 2);
             p.player.PlayFrame(f, false);
             p.Take();
             // The target is 2 * 340 = 680. 64 ms in ticks of 16 ms make four ticks, so each moves
             // the wheel by 680 / 4 = 170.
             EXPECT_EQ(p.player.TimerPeriod(0), 16u);
             EXPECT_EQ(p.player.Channel(0).bendStep, 170);
             std::vector<int> bends;
             // Four ticks reach the target, but the timer is still running then. The fifth sends
             // 680 once more and stops it.
             for (int i = 0; i < 5; ++i) {
                 EXPECT_TRUE(p.player.IsTimerRunning(0)) << "tick " << i;
                 p.player.OnTimer(0);
                 bends.push_back(Bends(p.Take(), 0).at(0));
             }
             EXPECT_EQ(bends, (std::vector<int>{170, 340, 510, 680, 680}));
             EXPECT_FALSE(p.player.IsTimerRunning(0));
         }},
        {"sustain 64 keeps notes until the mode drops",
         [](ManualPlayer& p, SectionFrames& song) {
             p.player.SetStepLength(10.0);
             TwFrame& held = song.Add();
             held.sustainMode = 64;
             SetString(held, 0, 64, 100, 10);
             p.player.PlayFrame(held, false);
             EXPECT_EQ(Count(p.Take(), Controller(0, 64, 127)), 1);
             for (int i = 0; i < 3; ++i) {
                 // While the mode is 64, the note's timer may tick any number of times without
                 // releasing the note, and it keeps running so that a later tick can.
                 p.player.OnTimer(6);
                 EXPECT_EQ(Count(p.Take(), Controller(0, 123, 0)), 0);
                 EXPECT_TRUE(p.player.IsTimerRunning(6));
             }
             // An empty frame with the default mode lifts the pedal. The note itself is released
             // by the next tick of its timer, which sends all notes off and stops.
             TwFrame& free = song.Add();
             p.player.PlayFrame(free, false);
             EXPECT_EQ(Count(p.Take(), Controller(0, 64, 0)), 1);
             p.player.OnTimer(6);
             EXPECT_EQ(p.Take(), std::vector<uint32_t>{Controller(0, 123, 0)});
             EXPECT_FALSE(p.player.IsTimerRunning(6));
         }},
        {"repeated notes of type 1024 from 60 to 62 at velocity 100",
         [](ManualPlayer& p, SectionFrames& song) {
             TwFrame& f = song.Add();
             SetString(f, 0, 60, 100, 64, technique::Repeat1, 60, 62, 64);
             p.player.PlayFrame(f, false);
             // The repeats before the last are struck a fifth softer, 100 - 20 = 80; the last one,
             // on note 62, has the full 100.
             EXPECT_EQ(Strikes(p.Take()), (std::vector<Strike>{{0, 60, 80}}));
             p.player.OnTimer(0);
             p.player.OnTimer(0);
             EXPECT_EQ(Strikes(p.Take()), (std::vector<Strike>{{0, 61, 80}, {0, 62, 100}}));
             EXPECT_FALSE(p.player.IsTimerRunning(0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ManualPlayer p;
        SectionFrames song;
        c.run(p, song);
    }
}

TEST(TwMidiPlayerTest, WithoutDeviceNothingIsSentAndTheUserIsTold) {
    TwMidiPlayer player(nullptr, TwMidiPlayer::Timers::Manual);
    EXPECT_FALSE(player.HasDevice());
    EXPECT_EQ(player.SoundOutput(), TwMidiPlayer::Sound::NoDevice);
    EXPECT_FALSE(player.SoundNotice().isEmpty());
    EXPECT_EQ(player.GetVolume(), 0u);
    // The return value is 0 here and also for the recording device below, where the volume does
    // change. It is GetVolume that tells the two cases apart.
    EXPECT_EQ(player.SetVolume(1000), 0u);
    SectionFrames song;
    TwFrame& f = song.Add();
    SetString(f, 0, 60, 100, 64, technique::SlideUp, 60, 64, 64);
    // A slide would start effect and note timers if there were a device. Neither playing nor
    // stopping may fail without one, and no timer may be left running.
    player.PlayFrame(f, false);
    player.StopAll();
    for (uint32_t id = 0; id <= TwMidiPlayer::kVibratoTimer; ++id) {
        EXPECT_FALSE(player.IsTimerRunning(id));
    }

    ManualPlayer recorded;
    // A recording device counts as a device, but the user hears nothing from it, so there is a
    // notice here as well.
    EXPECT_EQ(recorded.player.SoundOutput(), TwMidiPlayer::Sound::Recorded);
    EXPECT_FALSE(recorded.player.SoundNotice().isEmpty());
    EXPECT_EQ(recorded.player.GetVolume(), 65535u);
    EXPECT_EQ(recorded.player.SetVolume(30000), 0u);
    EXPECT_EQ(recorded.player.GetVolume(), 30000u);
}

TEST(TwMidiPlayerTest, StopAllSilencesEveryChannelAndStopsEveryTimer) {
    ManualPlayer p;
    SectionFrames song;
    TwFrame& f = song.Add();
    f.sustainMode = 1;
    // The frame is built to have each kind of timer running: a slide on timer 0, a bend on timer
    // 1, the length of the third string's note on timer 8 (6 + 2) and vibrato.
    SetString(f, 0, 60, 100, 64, technique::SlideUp, 60, 64, 64);
    SetString(f, 1, 60, 100, 64, technique::BendUp, 60, 62, 64, 2);
    SetString(f, 2, 55, 100, 64);
    f.SetVibrato(2, 1);
    p.player.PlayFrame(f, false);
    EXPECT_TRUE(p.player.IsTimerRunning(0));
    EXPECT_TRUE(p.player.IsTimerRunning(1));
    EXPECT_TRUE(p.player.IsTimerRunning(8));
    EXPECT_TRUE(p.player.IsTimerRunning(TwMidiPlayer::kVibratoTimer));
    // Discards the messages of the frame, so that the counts below cover StopAll alone.
    p.Take();

    p.player.StopAll();
    const std::vector<uint32_t> sent = p.Take();
    for (int c = 0; c < 16; ++c) {
        // All notes off may be sent more than once to a channel, while all sound off (120) and the
        // centred wheel are expected exactly once. This holds for all 16 channels, including those
        // no string has used.
        EXPECT_GE(Count(sent, Controller(c, 123, 0)), 1) << c;
        EXPECT_EQ(Count(sent, Controller(c, 120, 0)), 1) << c;
        EXPECT_EQ(Count(sent, Bend(c, 0)), 1) << c;
        EXPECT_EQ(p.player.Channel(c).sentBend, 0);
        EXPECT_EQ(p.player.Channel(c).vibrato, 0);
    }
    // The frame's sustain mode had put the pedal down on channel 0; StopAll has to lift it and
    // forget the mode, or the next notes would ring on.
    EXPECT_EQ(Count(sent, Controller(0, 64, 0)), 1);
    EXPECT_EQ(p.player.SustainMode(), 0);
    for (uint32_t id = 0; id <= TwMidiPlayer::kVibratoTimer; ++id) {
        EXPECT_FALSE(p.player.IsTimerRunning(id)) << id;
    }
}

TEST(TwMidiPlayerTest, EveryMessageIsValidMidi) {
    ManualPlayer p;
    // A section pitched up by 63 semitones: note 120 would become 183.
    SectionFrames high(6, 127);
    TwFrame& f = high.Add();
    SetString(f, 0, 120, 100, 8);
    SetString(f, 1, 60, 100, 8);
    SetString(f, 2, 60, 100, 64, technique::BendHeld, 60, 60, 0, 255);
    f.SetVibrato(2, 2);
    // With the transposition the slide runs from 123 towards 190, so it leaves the MIDI range
    // while it is under way.
    SetString(f, 3, 60, 100, 64, technique::SlideUp, 60, 127, 64);
    p.player.PlayFrame(f, false);
    // The section's pitch is measured from 64: 127 - 64 = 63.
    EXPECT_EQ(p.player.Transpose(), 63);
    // The slide covers 67 semitones, so 80 rounds are enough to take it to its end. Timers are
    // ticked whether they run or not, which also checks that idle ones send nothing invalid.
    for (int i = 0; i < 80; ++i) {
        for (uint32_t id = 0; id <= TwMidiPlayer::kVibratoTimer; ++id) {
            p.player.OnTimer(id);
        }
    }
    const std::vector<uint32_t> sent = p.Take();
    ExpectAllValid(sent);
    const std::vector<Strike> strikes = Strikes(sent);
    // Note 183 is left out altogether, neither wrapped nor lowered to 127. The second string's 60
    // becomes 123 and is struck once.
    EXPECT_EQ(std::count_if(strikes.begin(), strikes.end(), [](const Strike& s) { return s.channel == 0; }),
              0);
    EXPECT_EQ(std::count(strikes.begin(), strikes.end(), Strike{1, 123, 100}), 1);
    // An amount of 255 would be 86700; the first wheel message is already held at the upper end,
    // before vibrato moves it.
    EXPECT_EQ(Bends(sent, 2).front(), 8191);

    // Repeated notes without attack after a soft note: 10 minus a fifth of 100 wraps in 8 bits.
    ManualPlayer q;
    SectionFrames song;
    TwFrame& soft = song.Add();
    SetString(soft, 0, 60, 10, 8);
    q.player.PlayFrame(soft, false);
    TwFrame& repeat = song.Add();
    SetString(repeat, 0, 60, 100, 64, technique::Repeat1 | kNoAttack, 60, 62, 64);
    q.player.PlayFrame(repeat, false);
    // Without an attack the channel keeps the velocity of the note that is sounding, not the 100
    // of the new frame.
    EXPECT_EQ(q.player.Channel(0).velocity, 10);
    q.Take();
    q.player.OnTimer(0);
    q.player.OnTimer(0);
    const std::vector<uint32_t> ticks = q.Take();
    ExpectAllValid(ticks);
    // The ticks build on the kept velocity: 8 is 10 less a fifth of 10, and the last repeat has
    // the full 10.
    EXPECT_EQ(Strikes(ticks), (std::vector<Strike>{{0, 61, 8}, {0, 62, 10}}));
}

TEST(TwMidiPlayerTest, BendsEndAtTheirTarget) {
    {
        SCOPED_TRACE("a bend slower than 16 ms per wheel step still arrives");
        ManualPlayer p;
        SectionFrames song;
        TwFrame& f = song.Add();
        SetString(f, 0, 60, 100, 64, technique::BendUp, 60, 62, 100000, 2);
        p.player.PlayFrame(f, false);
        // 100000 ms in ticks of 16 ms are 6250 ticks, and 680 / 6250 is 0 in whole numbers. The
        // step is raised to 1, as a step of 0 would never reach the target.
        EXPECT_EQ(p.player.Channel(0).bendStep, 1);
        // 680 ticks of one unit each, and one more that finds the target reached and stops.
        EXPECT_LE(TickUntilStopped(p.player, 0, 1000), 681);
        EXPECT_FALSE(p.player.IsTimerRunning(0));
        EXPECT_EQ(Bends(p.Take(), 0).back(), 680);
    }
    {
        SCOPED_TRACE("a partial release stops at its target");
        ManualPlayer p;
        SectionFrames song;
        TwFrame& bent = song.Add();
        SetString(bent, 0, 60, 100, 64, technique::BendHeld, 60, 60, 0, 2);
        p.player.PlayFrame(bent, false);
        TwFrame& release = song.Add();
        // The string is held at 680 and released to 340, not to the centre, so the bend has to
        // stop at the amount of the frame.
        SetString(release, 0, 60, 100, 64, technique::BendRelease, 62, 61, 64, 1);
        p.player.PlayFrame(release, false);
        p.Take();
        // At 16 ms a tick, 64 ms give four steps of 85 from 680 down to 340. The bound leaves room
        // for the tick that stops the timer.
        EXPECT_LE(TickUntilStopped(p.player, 0, 100), 6);
        EXPECT_EQ(Bends(p.Take(), 0).back(), 340);
        EXPECT_EQ(p.player.Channel(0).runningBend, 340);
    }
    {
        SCOPED_TRACE("a release from below its target ends there at once");
        ManualPlayer p;
        SectionFrames song;
        TwFrame& plain = song.Add();
        SetString(plain, 0, 60, 100, 64);
        p.player.PlayFrame(plain, false);
        TwFrame& release = song.Add();
        SetString(release, 0, 60, 100, 64, technique::BendRelease, 60, 60, 64, 1);
        p.player.PlayFrame(release, false);
        // The wheel is at 0 and the target is 340, so a falling bend would move away from it and
        // never arrive. PlayFrame sends the target itself and starts no effect timer, hence no
        // ticks here.
        EXPECT_EQ(Bends(p.Take(), 0).back(), 340);
        EXPECT_FALSE(p.player.IsTimerRunning(0));
    }
}

TEST(TwMidiPlayerTest, TimerPeriodsStayWithinOneMillisecondAndTheLargest) {
    ManualPlayer p;
    SectionFrames song;
    TwFrame& f = song.Add();
    SetString(f, 0, 60, 100, 10);                                   // 10 ms - 12 ms
    SetString(f, 1, 60, 100, 8, technique::SlideUp, 60, 64, 2);     // 2 ms over 4 notes
    SetString(f, 2, 60, 100, 0xFFFFFFFFu);                          // beyond the largest period
    SetString(f, 3, 60, 100, 64, technique::BendUp, 60, 62, 0, 2);  // a bend of no time
    p.player.PlayFrame(f, false);
    // 10 - 12 would be -2 and 2 ms over four notes would be 0; both are raised to 1, the shortest
    // period a timer takes.
    EXPECT_EQ(p.player.TimerPeriod(6), 1u);
    EXPECT_EQ(p.player.TimerPeriod(1), 1u);
    EXPECT_EQ(p.player.TimerPeriod(8), MultimediaTimer::kMaxPeriodMs);
    EXPECT_EQ(p.player.TimerPeriod(3), 1u);
    p.Take();
    // A period that was raised to 1 still belongs to a working timer: its tick releases the note.
    p.player.OnTimer(6);
    EXPECT_EQ(p.Take(), std::vector<uint32_t>{Controller(0, 123, 0)});
    // The shortened slide skips no semitone: four ticks still take it from 60 to 64.
    EXPECT_EQ(TickUntilStopped(p.player, 1, 10), 4);
    EXPECT_EQ(p.player.Channel(1).heldNote, 64);
}

TEST(TwMidiPlayerTest, ANewStringCountStopsTheNoteTimersItMoves) {
    ManualPlayer p;
    SectionFrames six;
    TwFrame& chord = six.Add();
    for (int s = 0; s < 6; ++s) {
        SetString(chord, s, 60 + s, 100, 64);
    }
    p.player.PlayFrame(chord, false);
    // One note timer for each of the six strings, with ids 6 to 11.
    for (uint32_t id = 6; id < 12; ++id) {
        EXPECT_TRUE(p.player.IsTimerRunning(id));
    }
    // With four strings the note timers begin at id 4, so ids 6 to 11 would now stand for other
    // strings or for none. They have to be stopped before the new numbering is used.
    SectionFrames four(4);
    TwFrame& ringing = four.Add();
    SetString(ringing, 0, 60, 100, 64);
    // Let ring keeps the new note from starting a length timer of its own, so a timer found
    // running below must be left over from the chord.
    ringing.SetLetRing(0, 1);
    p.player.PlayFrame(ringing, false);
    EXPECT_EQ(p.player.StringCount(), 4);
    for (uint32_t id = 0; id < 16; ++id) {
        EXPECT_FALSE(p.player.IsTimerRunning(id)) << id;
    }
    p.Take();
    // Timer 2 is an effect timer now: a stray tick addresses no string.
    p.player.OnTimer(2);
    EXPECT_TRUE(p.Take().empty());
}

// Lets timer callbacks overlap with PlayFrame and StopAll on this thread, where a deadlock would
// show as a hang. The frame has a slide, a bend, vibrato, repeats, short notes and a held bend at
// once, with effects ticking about every millisecond.
TEST(TwMidiPlayerTest, StopAndReplayWhileEffectsRunNeverHangs) {
    ManualPlayer p(TwMidiPlayer::Timers::System);
    SectionFrames song;
    TwFrame& f = song.Add();
    SetString(f, 0, 60, 100, 12, technique::SlideUp, 60, 72, 12);
    SetString(f, 1, 60, 100, 20, technique::BendUp, 60, 62, 20, 2);
    SetString(f, 2, 55, 100, 15);
    f.SetVibrato(2, 2);
    SetString(f, 3, 50, 100, 20, technique::Repeat2, 50, 52, 6);
    SetString(f, 4, 45, 100, 3);
    SetString(f, 5, 40, 100, 30, technique::BendHeld, 40, 40, 0, 1);
    TwFrame& release = song.Add();
    SetString(release, 5, 40, 100, 30, technique::BendRelease, 40, 40, 8, 0);
    for (int i = 0; i < 300; ++i) {
        p.player.PlayFrame(f, i % 7 == 0);
        // Pauses of 0 to 1.2 ms move the next call to different points of the running effects. As
        // the cycles of 7, 5 and 3 rounds do not line up, the combinations of mode and pauses keep
        // changing.
        std::this_thread::sleep_for(std::chrono::microseconds(300 * (i % 5)));
        p.player.PlayFrame(release, false);
        // In every third round StopAll follows the release frame at once, with no time for its
        // first tick.
        if (i % 3 != 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        p.player.StopAll();
    }
    for (uint32_t id = 0; id <= TwMidiPlayer::kVibratoTimer; ++id) {
        EXPECT_FALSE(p.player.IsTimerRunning(id)) << id;
    }
    const std::vector<uint32_t> sent = p.Take();
    ExpectAllValid(sent);
    // Each round strikes several strings, so 300 is a low floor; it shows that the rounds did play
    // and were not all cut off in silence.
    EXPECT_GT(Strikes(sent).size(), 300u);
    // Nothing may be sent once StopAll has returned. The last round is not in step mode (299 % 7
    // is 5), so its longest note lasts 30 ms, and a timer that kept going would show within 50 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(p.Take().empty());
}

TEST(TwMidiPlayerTest, DefaultDeviceFollowsTheSoundFontSetting) {
    QSettings profile(QSettings::IniFormat, QSettings::UserScope, "Bellwyn", "Twangscope Player");
    profile.setValue("settings/soundfont", "/nonexistent/None.sf2");
    profile.setValue("settings/midiwav", "/tmp/none.wav");
    // Writes the values out, so that FromSettings finds them through a settings object of its own.
    profile.sync();
    const MidiDeviceSettings settings = MidiDeviceSettings::FromSettings();
    EXPECT_EQ(settings.soundFont, "/nonexistent/None.sf2");
    EXPECT_EQ(settings.wavFile, "/tmp/none.wav");
    const std::unique_ptr<TwMidiPlayer> without = TwMidiPlayer::CreateWithDefaultDevice(settings);
    // A soundfont that cannot be opened leaves the player without a device, though a WAV file is
    // set as well; creating the player still succeeds.
    EXPECT_EQ(without->SoundOutput(), TwMidiPlayer::Sound::NoDevice);

    // Clears both keys, so the second player is made from the defaults.
    profile.remove("settings");
    profile.sync();
    const std::unique_ptr<TwMidiPlayer> player = TwMidiPlayer::CreateWithDefaultDevice();
    EXPECT_TRUE(player->HasDevice());
    EXPECT_EQ(player->GetVolume(), 65535u);
    // The notice is empty exactly when sound goes to the speakers. Comparing the two lets the test
    // pass on a machine with an audio output and on one without.
    EXPECT_EQ(player->SoundNotice().isEmpty(), player->SoundOutput() == TwMidiPlayer::Sound::Speakers);
}

// A note left to ring has no timer to end it, so the next note on its string must do so, even when
// a frame in between leaves that string out and the player has to remember it.
TEST(TwMidiPlayerTest, ARingingNoteIsReleasedByItsStringsNextNoteAfterEventsWithoutIt) {
    ManualPlayer p;
    SectionFrames song;
    TwFrame& ringing = song.Add();
    SetString(ringing, 0, 60, 100, 64);
    ringing.SetLetRing(0, 1);
    TwFrame& otherString = song.Add();
    SetString(otherString, 1, 55, 100, 16);
    TwFrame& next = song.Add();
    SetString(next, 0, 62, 100, 16);
    p.player.PlayFrame(ringing, false);
    p.player.PlayFrame(otherString, false);
    // Empties the recording before the last frame, so that the release must come from that frame
    // and not from the one before.
    p.Take();
    p.player.PlayFrame(next, false);
    const std::vector<uint32_t> sent = p.Take();
    const uint32_t allNotesOff = TwMidiPlayer::PackMessage(0xB0, 123, 0);
    const auto off = std::find(sent.begin(), sent.end(), allNotesOff);
    const auto on = std::find(sent.begin(), sent.end(), TwMidiPlayer::PackMessage(0x90, 62, 100));
    ASSERT_NE(off, sent.end()) << "the ringing note was never released";
    // All notes off has to come before the strike on the same channel; in the other order it would
    // cut off the new note.
    EXPECT_LT(off - sent.begin(), on - sent.begin());
}
