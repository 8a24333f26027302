#include <gtest/gtest.h>

#include "EventChain.h"
#include "ScheduleTestSupport.h"
#include "engine/base/TwErrors.h"

namespace {

// The scheduler's chain of timer, event loop and engine hands out every event of the range in order, and
// starts the range again when looping, none before it is due. How punctual it is, the benchmark measures.
TEST(EventChain, HandsOutEveryEventInOrderAndLoops) {
    ScratchFiles files;
    std::string description = "tempo: 240\nticks-per-beat: 8\nsection A\n";
    for (int i = 0; i < 12; ++i) {
        description += "frame " + std::to_string(i * 2) + "\nstring 1: note 60 velocity 90 duration 2\n";
    }
    auto engine = MakeEngine();
    ASSERT_EQ(LoadFile(*engine, files.Song(description)), twerr::Success);
    ASSERT_EQ(engine->schedule[1].adjustedStart, 62);

    engine->SetRange(9, 12);
    engine->SetLoop(true);
    EventChain chain(*engine);
    const std::vector<EventChain::Fired> fired = chain.Run(7, 10, 20000);
    std::vector<int32_t> order;
    for (const EventChain::Fired& event : fired) {
        order.push_back(event.index);
        // The timer expires ahead; the chain waits for the due instant itself.
        EXPECT_GE(event.lateUs, 0.0) << event.index;
    }
    EXPECT_EQ(order, (std::vector<int32_t>{9, 10, 11, 9, 10, 11, 9}));

    engine->SetLoop(false);
    engine->SetRange(0, 12);
    order.clear();
    for (const EventChain::Fired& event : chain.Run(100, 10, 20000)) {
        order.push_back(event.index);
    }
    EXPECT_EQ(order, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(engine->playing, 0);
}

}  // namespace
