/*
 * Checks how the engine turns a song into a timed schedule and plays from it. Most tests load the
 * ten-event fixture, start the clock with InitSchedule and then call NextEvent with made-up clock
 * times, so lateness, looping and tempo changes can be checked to the millisecond without waiting.
 * The delay that comes back counts from the time passed in, and the engine's songStart is the
 * clock time at which the song's time 0 falls, so an event is due at songStart plus its
 * adjustedStart. Lookups by time count in steps instead of milliseconds. The remaining tests build
 * short songs for limits in the step arithmetic, the timing records and an engine without a song.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "ScheduleTestSupport.h"
#include "engine/base/TwErrors.h"

namespace {

// The engine's fixture of ten events 250 ms apart (events 2 and 3 silent, 5 to 7 rests), 37 steps long.
class TenEvents : public ::testing::Test {
protected:
    // The engine is made by its member initializer before SetUp runs, so each test gets its own
    // engine with the song freshly loaded.
    void SetUp() override { ASSERT_EQ(LoadFixture(*engine, "TenEvents"), twerr::Success); }

    // Hands out the next event at the clock time; gives its index and the delay, or -1 at the end.
    int32_t Next(int32_t now, int32_t& delay) {
        // The call moves the engine on to the following event whether or not the clock has reached
        // this one, so the order of calls matters in these tests.
        const EventInfo* info = engine->NextEvent(now, delay);
        return info ? info->eventIndex : -1;
    }

    std::unique_ptr<TwEngine> engine = MakeEngine();
};

TEST_F(TenEvents, EventTablesAndSchedule) {
    ASSERT_EQ(engine->EventCount(), 10);
    // The last event starts at step 9 * 4 = 36 and has a gap of 1, which gives 37.
    EXPECT_EQ(engine->SongLength(), 37u);
    EXPECT_EQ(engine->eventInfo.songLength, 37);
    EXPECT_EQ(engine->StepSize(), 1u);
    // Four steps take 250 ms, so a step really lasts 62.5 ms; the step length is cut to whole ms.
    // The starts below do not add up cut steps, or event 1 would start at 248.
    EXPECT_DOUBLE_EQ(engine->GetStepLength(), 62.0);
    EXPECT_EQ(engine->SmallestGap(), 4u);
    // A silent event or rest carries the number of the last sounding event before it: events 0, 1,
    // 4, 8 and 9 sound and get 0 to 4.
    const int32_t sounding[] = {0, 1, 1, 1, 2, 2, 2, 2, 3, 4};
    const int32_t beats[] = {0, 0, 1, 1, 0, 0, 1, 1, 0, 0};
    ASSERT_EQ(engine->schedule.size(), 10u);
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_EQ(engine->SoundingNumber(i), sounding[i]) << i;
        EXPECT_EQ(engine->schedule[i].beat, beats[i]) << i;
        EXPECT_EQ(engine->schedule[i].baseStart, 250 * i) << i;
        EXPECT_EQ(engine->schedule[i].adjustedStart, 250 * i) << i;
        EXPECT_EQ(engine->EventGap(i), i < 9 ? 4u : 1u) << i;
    }
    int32_t first = -1;
    int32_t last = -1;
    engine->GetRange(&first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 10);  // the range's end reads back as the event count
}

TEST_F(TenEvents, RangeAndLookups) {
    struct Range {
        int32_t setFirst, setLast, first, last;
    };
    // setFirst and setLast go into SetRange, first and last are what GetRange has to read back.
    const Range ranges[] = {
        {5, 0, 1, 1},     // last 0 becomes 1, the first the smaller of the two
        {3, 10, 3, 10},   // to the event count: the song's end
        {3, 99, 3, 10},   // beyond the count: the count
        {12, 10, 9, 10},  // a first event beyond the events: the last event
        {2, 6, 2, 6},
    };
    for (const Range& r : ranges) {
        engine->SetRange(r.setFirst, r.setLast);
        int32_t first = -1;
        int32_t last = -1;
        engine->GetRange(&first, &last);
        EXPECT_EQ(first, r.first) << r.setFirst << "," << r.setLast;
        EXPECT_EQ(last, r.last) << r.setFirst << "," << r.setLast;
    }
    engine->SetRange(2, 10);
    int32_t first = -1;
    int32_t last = -1;
    engine->GetRangeEx(&first, &last, true);
    // With true, the range is given in sounding numbers: event 2 is silent and carries number 1,
    // and the last sounding number is 4, so the end is 5.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 5);  // one past the last sounding number
    // Either half can be asked for alone here: a null pointer is accepted for the first event.
    engine->GetRangeEx(nullptr, &last, false);
    EXPECT_EQ(last, 10);

    struct Lookup {
        uint32_t time;
        int32_t atTime, soundingAtTime, nextAtTime;
    };
    // Time 13 lies between event 3 at 12 and event 4 at 16, so it belongs to 3, its sounding
    // number is 1 and the next is 4. From event 9 on there is no next event, and the lookup stays
    // at 9.
    const Lookup lookups[] = {
        {0, 0, 0, 1},     {3, 0, 0, 1},  {4, 1, 1, 2},
        {13, 3, 1, 4},    {36, 9, 4, 9},  // inside the last event's span
        {37, 10, 5, 9},                   // the song's end
        {1000, 10, 5, 9},
    };
    for (const Lookup& l : lookups) {
        EXPECT_EQ(engine->EventAtTime(l.time), l.atTime) << l.time;
        EXPECT_EQ(engine->EventAtTimeEx(l.time, true), l.soundingAtTime) << l.time;
        EXPECT_EQ(engine->NextEventAtTime(l.time), l.nextAtTime) << l.time;
    }
    struct Time {
        int32_t number;
        uint32_t time, soundingTime;
    };
    // With sounding numbers, 2 means event 4 and so time 16, and 4 means event 9 and time 36.
    // Numbers past the end give the song length of 37, and negative ones give 0.
    const Time times[] = {
        {0, 0, 0}, {1, 4, 4}, {2, 8, 16}, {4, 16, 36}, {5, 20, 37}, {9, 36, 37}, {10, 37, 37}, {-1, 0, 0},
    };
    for (const Time& t : times) {
        EXPECT_EQ(engine->EventTime(t.number), t.time) << t.number;
        EXPECT_EQ(engine->EventTimeEx(t.number, true), t.soundingTime) << t.number;
    }

    EXPECT_EQ(engine->BarCount(), 3);
    // Bar 0 holds four events on beats 0 and 1, yet 4 is expected: the figures add up to the ten
    // events, 4 + 4 + 2. Bar 3 lies past the end and gives 0.
    const int32_t beatsInBar[] = {4, 4, 2, 0};
    for (int32_t bar = 0; bar < 4; ++bar) {
        EXPECT_EQ(engine->BeatsInBar(bar), beatsInBar[bar]) << bar;
    }
}

TEST_F(TenEvents, CollectFramesOfARange) {
    const struct {
        uint32_t from, to;
        std::vector<uint32_t> starts;
    } cases[] = {
        {0, 0, {0, 4, 8, 12, 16, 20, 24, 28, 32, 36}},
        {5, 16, {8, 12, 16}},
        {33, 0, {36}},
        {37, 0, {}},
    };
    for (const auto& c : cases) {
        std::vector<TwFrame*> frames;
        engine->CollectFrames(frames, c.from, c.to);
        std::vector<uint32_t> starts;
        for (const TwFrame* frame : frames) {
            starts.push_back(frame->startTick);
        }
        EXPECT_EQ(starts, c.starts) << c.from << "-" << c.to;
    }
}

TEST_F(TenEvents, LateEventsReBaseTheClock) {
    int32_t delay = 0;
    engine->InitSchedule(1000);
    EXPECT_EQ(Next(1000, delay), 0);
    EXPECT_EQ(delay, 0);
    EXPECT_EQ(Next(1400, delay), 1);  // 150 ms late once: tolerated
    // A tolerated late event comes with a negative delay, 1250 - 1400, so a caller has to treat
    // anything below 1 as due now.
    EXPECT_EQ(delay, -150);
    EXPECT_EQ(engine->songStart, 1000);
    EXPECT_EQ(Next(1620, delay), 2);  // 120 ms late right after: the clock moves
    EXPECT_EQ(delay, 0);
    // Event 2 starts at 500 and is played at 1620, so the song's start moves to 1620 - 500 = 1120.
    // Event 3 is then due at 1120 + 750 = 1870, which is 250 after the call.
    EXPECT_EQ(engine->songStart, 1120);
    EXPECT_STREQ(engine->TimingTrace().back().label, timinglabel::NewSongStart);
    EXPECT_EQ(Next(1620, delay), 3);
    EXPECT_EQ(delay, 250);

    engine->InitSchedule(1000);
    EXPECT_EQ(Next(1000, delay), 0);
    EXPECT_EQ(Next(1451, delay), 1);  // 201 ms late: at once
    EXPECT_EQ(delay, 0);
    // Event 1 was due at 1250. The new start is 1451 - 250 = 1201, this time without an earlier
    // late event.
    EXPECT_EQ(engine->songStart, 1201);
    EXPECT_EQ(Next(1451, delay), 2);
    EXPECT_EQ(delay, 250);
}

TEST_F(TenEvents, RangeEndsOrLoops) {
    int32_t delay = 0;
    engine->SetRange(2, 10);
    engine->InitSchedule(5000);
    EXPECT_EQ(engine->songStart, 4500);  // event 2 is due at once
    std::vector<int32_t> order;
    for (int32_t i = 2; i <= 10; ++i) {
        // Each call comes exactly when its event is due. The last one, for i = 10, finds the range
        // used up and gets -1.
        order.push_back(Next(4500 + 250 * i, delay));
    }
    EXPECT_EQ(order, (std::vector<int32_t>{2, 3, 4, 5, 6, 7, 8, 9, -1}));
    EXPECT_EQ(engine->playing, 0);

    engine->SetLoop(true);
    engine->InitSchedule(5000);
    for (int32_t i = 2; i <= 9; ++i) {
        Next(5000 + 250 * (i - 2), delay);
    }
    // Event 9 was due at 6750. The second counts from this call, so event 2 is due at 8000 and
    // event 3 at 8250.
    EXPECT_EQ(Next(7000, delay), 2);
    EXPECT_EQ(delay, 1000);  // the range starts again a second later
    EXPECT_EQ(engine->playing, 1);
    EXPECT_EQ(Next(8000, delay), 3);
    EXPECT_EQ(delay, 250);
}

TEST_F(TenEvents, SkipRestsPassesOverRestsAndWaitsASecond) {
    int32_t delay = 0;
    engine->SetSkipRests(true);
    engine->InitSchedule(0);
    // Events 2 and 3 make no sound but are not rests, so they are still handed out with rests
    // skipped.
    for (int32_t i = 0; i <= 4; ++i) {
        EXPECT_EQ(Next(250 * i, delay), i);
    }
    EXPECT_EQ(Next(1250, delay), 8);
    EXPECT_EQ(delay, 1000);
    // Event 8 is now due at 1250 + 1000 = 2250 and starts at 2000 in the schedule, which puts the
    // song's start at 250.
    EXPECT_EQ(engine->songStart, 2250 - 2000);
}

TEST_F(TenEvents, TempoFactorStretchesTheRestOfTheSong) {
    int32_t delay = 0;
    engine->InitSchedule(0);
    for (int32_t i = 0; i <= 2; ++i) {
        Next(250 * i, delay);
    }
    // The change adds one record for the tempo and then one for each event, so event i is found at
    // traced + 1 + i. This indexing holds only while the trace is below its limit, as a full trace
    // drops its oldest records.
    const size_t traced = engine->TimingTrace().size();
    engine->SetTempoFactor(2.0, 600);
    for (size_t i = 0; i < engine->schedule.size(); ++i) {
        EXPECT_EQ(engine->schedule[i].adjustedStart, 500 * static_cast<int32_t>(i));
        const TimingRecord& record = engine->TimingTrace()[traced + 1 + i];
        EXPECT_STREQ(record.label, timinglabel::AdjustingEvent);
        EXPECT_EQ(record.value3, 250 * static_cast<int32_t>(i));  // the value before the change
    }
    // Event 2 sounded at 500: event 3 follows it at the new distance, 1000, after the change at 600.
    EXPECT_EQ(engine->songStart, 1000 - 1500);
    EXPECT_EQ(Next(1000, delay), 3);
    EXPECT_EQ(delay, 0);
    EXPECT_EQ(Next(1000, delay), 4);
    EXPECT_EQ(delay, 500);
    // The trace holds whole numbers, so the factor of 2.0 is recorded in thousandths.
    EXPECT_EQ(engine->TimingTrace()[traced].value1, 2000);
}

TEST_F(TenEvents, TempoChangesNeverRushOrReorderTheWaitingEvent) {
    const struct {
        const char* why;
        double factor;
        int32_t changeAt;
        int32_t nextDue;
    } cases[] = {
        // Event 3 waits for 750 when the change comes at 600.
        {"slower: event 4 follows event 3 at the new distance", 4.0, 600, 750 + 1000},
        {"faster: event 4 comes no earlier than event 3", 0.2, 600, 750 + 50},
        {"faster, the change itself later than that: event 4 at the change", 0.2, 900, 900},
    };
    for (const auto& c : cases) {
        int32_t delay = 0;
        // The cases share one engine, so the factor left by the case before has to be set back
        // before the clock starts.
        engine->SetTempoFactor(1.0, 0);
        engine->InitSchedule(0);
        for (int32_t i = 0; i <= 2; ++i) {
            Next(250 * i, delay);
        }
        // Event 3 is handed out at 500 but is due at 750, so it is still waiting when the tempo
        // changes.
        ASSERT_EQ(Next(500, delay), 3) << c.why;
        ASSERT_EQ(delay, 250) << c.why;
        engine->SetTempoFactor(c.factor, c.changeAt);
        // In the last case this clock time lies before the change at 900, so the delay is 150;
        // adding 750 gives back the absolute time.
        EXPECT_EQ(Next(750, delay), 4) << c.why;
        EXPECT_EQ(750 + delay, c.nextDue) << c.why;
    }
    // With nothing handed out (a resumed song), the next event is due at the change, as before.
    int32_t delay = 0;
    engine->SetTempoFactor(1.0, 0);
    engine->InitSchedule(0);
    Next(0, delay);
    engine->Resume(100);
    // Had event 0 still counted as handed out, event 1 would follow it at the new distance of 500.
    // After Resume it is due at 300, the time of the change.
    engine->SetTempoFactor(2.0, 300);
    EXPECT_EQ(Next(300, delay), 1);
    EXPECT_EQ(delay, 0);
}

TEST_F(TenEvents, OffsetStepAndSeekAtBothEnds) {
    const struct {
        int32_t from, count;
        bool skipRests;
        int32_t event;
    } offsets[] = {
        {0, -1, false, 9}, {9, 1, false, 0}, {10, 0, false, 9}, {10, 1, false, 0}, {-4, 0, false, 0},
        {4, 1, true, 8},   {8, -1, true, 4}, {3, 25, false, 8}, {0, -2, false, 8},
    };
    for (const auto& o : offsets) {
        EXPECT_EQ(engine->OffsetEvent(o.from, o.count, o.skipRests), o.event) << o.from << " " << o.count;
    }

    EXPECT_EQ(engine->Seek(100), 10);  // past the range's end: nothing left to play
    EXPECT_EQ(engine->GetCurrentEvent(), 10);
    int32_t delay = 0;
    // The seek past the end also ends playback by NextEvent until a later seek or start puts the
    // position back on an event.
    EXPECT_EQ(engine->NextEvent(0, delay), nullptr);
    EXPECT_EQ(engine->Seek(-3), 0);

    EXPECT_EQ(engine->Seek(9), 9);
    // The first argument chooses the event to show and the second where the position goes
    // afterwards.
    const EventInfo* shown = engine->Step(0, 1);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->eventIndex, 9);
    EXPECT_EQ(shown->nextFrame, nullptr);  // the last event has none after it
    EXPECT_EQ(shown->position, 36);
    EXPECT_EQ(engine->GetCurrentEvent(), 0);  // wrapped to the range's first
    // Both offsets count from the position before the call, which is 0: two back is 8, the event
    // shown, and one back is 9, the new position. Counted from the event shown, the position would
    // be 7.
    shown = engine->Step(-2, -1);
    EXPECT_EQ(shown->eventIndex, 8);
    EXPECT_EQ(engine->GetCurrentEvent(), 9);
    ASSERT_NE(shown->nextFrame, nullptr);
    EXPECT_EQ(shown->gap, 4);

    engine->stepMode = 1;
    engine->SetRange(2, 6);
    engine->Seek(0);
    shown = engine->Step(-1, 0);
    // Stepping back from the front of the range 2 to 6 shows event 6, so the end given to SetRange
    // can itself be shown when it lies inside the song.
    EXPECT_EQ(shown->eventIndex, 6);
    EXPECT_EQ(shown->stepMode, 1);
}

// Each case describes a small song whose step, length or start times meet a limit: rounding,
// division by zero or overflow.
TEST(Schedule, StepSizeAndStepLength) {
    const struct {
        const char* name;
        std::string description;
        uint32_t stepSize;
        double stepLength;
        uint32_t songLength;
        int32_t lastBaseStart;
    } cases[] = {
        {"8 ticks per beat at 120, gaps of 2",
         "tempo: 120\nticks-per-beat: 8\nsection A\nframe 0\nframe 2\nframe 4\nstring 1: note 60 velocity 90 "
         "duration 2\n",
         1, 62.0, 6, 250},
        {"480 ticks per beat, gaps of a beat",
         "tempo: 120\nticks-per-beat: 480\nsection A\nframe 0\nframe 480\nframe 960\n"
         "string 1: note 60 velocity 90 duration 480\n",
         60, 62.0, 24, 1000},
        {"whole ms of 0 keep the exact length",
         "tempo: 300\nticks-per-beat: 960\nsection A\nmeter: 4/32\nframe 0\nframe 2\nframe 4\n"
         "string 1: note 60 velocity 90 duration 2\n",
         24, 0.625, 1, 0},
        {"0 ticks per beat counts as 1",
         "tempo: 120\nticks-per-beat: 0\nsection A\nframe 0\nframe 4\nstring 1: note 60 velocity 90 duration "
         "4\n",
         1, 500.0, 8, 2000},
        {"0 beats per minute counts as 1",
         "tempo: 0\nticks-per-beat: 1\nsection A\nframe 0\nframe 1\nstring 1: note 60 velocity 90 duration "
         "1\n",
         1, 60000.0, 2, 60000},
        {"ticks near 2^32 at the slowest tempo",
         "tempo: 1\nticks-per-beat: 1\nsection A\nframe 0\nframe 4294967000\n"
         "string 1: note 60 velocity 90 duration 200\n",
         536870875, 32212252500000.0, 9, 2147483647},
    };
    // For the ticks near 2^32, the last frame is exactly 8 steps of 536870875 ticks and its 200
    // ticks of duration open a ninth, so song lengths round up. Its start in ms would be far above
    // 2147483647, the largest int32_t, and stays at that value.
    for (const auto& c : cases) {
        ScratchFiles files;
        auto engine = MakeEngine();
        ASSERT_EQ(LoadFile(*engine, files.Song(c.description)), twerr::Success) << c.name;
        EXPECT_EQ(engine->StepSize(), c.stepSize) << c.name;
        EXPECT_DOUBLE_EQ(engine->GetStepLength(), c.stepLength) << c.name;
        EXPECT_EQ(engine->SongLength(), c.songLength) << c.name;
        EXPECT_EQ(engine->schedule.back().baseStart, c.lastBaseStart) << c.name;
        const int32_t last = engine->EventCount() - 1;
        // Going from an event to its time and back has to give the same event. In the 960-tick
        // case three events share step 0, and the lookup must choose the last of them.
        EXPECT_EQ(engine->EventAtTime(engine->EventTime(last)), last) << c.name;
    }
}

// The last event has no following event to measure its gap by, so the gap comes from its duration
// or, without one, from a substitute. The tablature has gaps of 2 and 2, so its closing event at 4
// gets 2 and the song is 6 long.
TEST(Schedule, LastEventsWithoutDuration) {
    ScratchFiles files;
    const struct {
        const char* name;
        std::string path;
        int32_t events;
        uint32_t lastGap;
        uint32_t songLength;
    } cases[] = {
        {"one event without duration", SongFixture("OneEvent"), 1, 4, 4},
        {"one event lasting 10 ticks",
         files.Song("section A\nframe 0\nstring 1: note 60 velocity 90 duration 10\n"), 1, 10, 10},
        {"empty tablature", files.Text("", "empty.tab"), 1, 4, 4},
        {"tablature: its closing event gets the average gap",
         files.Text("q=90\nE-5m^-7--\n\n\n\n\n\n", "riff.tab"), 3, 2, 6},
    };
    for (const auto& c : cases) {
        auto engine = MakeEngine();
        ASSERT_EQ(LoadFile(*engine, c.path), twerr::Success) << c.name;
        ASSERT_EQ(engine->EventCount(), c.events) << c.name;
        EXPECT_EQ(engine->EventGap(c.events - 1), c.lastGap) << c.name;
        EXPECT_EQ(engine->SongLength(), c.songLength) << c.name;
        // The last step before the song's end still belongs to the last event, so its gap is
        // really covered by the lookup.
        EXPECT_EQ(engine->EventAtTime(c.songLength - 1), c.events - 1) << c.name;
        int32_t delay = -1;
        engine->InitSchedule(0);
        for (int32_t i = 0; i < c.events; ++i) {
            // The clock stays at 0: later events are handed out ahead of time, and the end depends
            // on the number of calls alone.
            ASSERT_NE(engine->NextEvent(0, delay), nullptr) << c.name;
        }
        EXPECT_EQ(engine->NextEvent(0, delay), nullptr) << c.name;
    }
}

TEST(Schedule, TimingLogOfThreeEvents) {
    auto engine = MakeEngine();
    ASSERT_EQ(LoadFixture(*engine, "ThreeEvents"), twerr::Success);
    engine->InitSchedule(1000);
    int32_t delay = 0;
    for (int32_t now : {1000, 1260, 1500}) {
        const EventInfo* info = engine->NextEvent(now, delay);
        ASSERT_NE(info, nullptr);
        // The test plays the scheduler's part here and records the firing itself. The record has
        // to follow its NextEvent call directly, because the log joins the two on one line.
        TimingRecord fired;
        fired.label = timinglabel::FiredEvent;
        fired.value1 = info->eventIndex;
        fired.value2 = now + delay;
        engine->AddTimingEntry(fired);
    }
    QTemporaryDir dir;
    const std::string path = dir.filePath("TwTimingLog.log").toStdString();
    ASSERT_TRUE(engine->WriteTimingLog(path));
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The number in the first half of a line is the event after the one handed out: "2, 1260, -10"
    // belongs to event 1, due at 1250 and asked for 10 ms late. The second half is the test's own
    // record, with now + delay as the time.
    EXPECT_EQ(file.readAll().toStdString(),
              "init songStart, offset song start, tempo: 1000, 1000, 1\n"
              "init event #, base start, adjusted start: 0, 0, 0\n"
              "init event #, base start, adjusted start: 1, 250, 250\n"
              "init event #, base start, adjusted start: 2, 500, 500\n"
              "next tick event #, currtime, eta: 1, 1000, 0 >>> event #, at time #, +/-: 0, 1000, 0\n"
              "next tick event #, currtime, eta: 2, 1260, -10 >>> event #, at time #, +/-: 1, 1250, 0\n"
              "next tick event #, currtime, eta: 3, 1500, 0 >>> event #, at time #, +/-: 2, 1500, 0\n");
    // A folder that does not exist is not created; writing the log reports failure.
    EXPECT_FALSE(engine->WriteTimingLog(dir.filePath("missing/TwTimingLog.log").toStdString()));
}

TEST(Schedule, TraceKeepsTheNewestRecords) {
    auto engine = MakeEngine();
    TimingRecord record;
    // The values count up from 0, so after five records too many the oldest kept is number 5.
    for (size_t i = 0; i < TwEngine::kMaxTimingRecords + 5; ++i) {
        record.value1 = static_cast<int32_t>(i);
        engine->AddTimingEntry(record);
    }
    EXPECT_EQ(engine->TimingTrace().size(), TwEngine::kMaxTimingRecords);
    EXPECT_EQ(engine->TimingTrace().front().value1, 5);
}

TEST(Schedule, WithoutASongNothingPlays) {
    auto engine = MakeEngine();
    // Starting from 7 shows that the delay is left untouched when there is no event, so a caller
    // must look at the returned pointer before using it.
    int32_t delay = 7;
    engine->InitSchedule(0);
    EXPECT_EQ(engine->NextEvent(0, delay), nullptr);
    EXPECT_EQ(delay, 7);
    EXPECT_EQ(engine->playing, 0);
    EXPECT_EQ(engine->Step(0, 1), nullptr);
    // With nothing to resume, the clock time comes back as it was given.
    EXPECT_EQ(engine->Resume(42), 42);
    EXPECT_EQ(engine->OffsetEvent(3, -1, true), 0);
    EXPECT_EQ(engine->Seek(5), 0);
    // Without events there is nothing to limit the range to; the call just has to return and leave
    // the lookups after it at 0.
    engine->SetRange(3, 4);
    EXPECT_EQ(engine->EventTime(0), 0u);
    EXPECT_EQ(engine->BarCount(), 0);
}

}  // namespace
