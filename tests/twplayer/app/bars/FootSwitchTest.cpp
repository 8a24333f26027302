// The joystick foot switch: the record reader on byte streams, and the switch itself fed through a FIFO
// standing in for the joystick device, appearing and vanishing while the switch runs.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <linux/joystick.h>
#include <sys/stat.h>
#include <unistd.h>
#include "BarsFixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cstring>
#include <vector>

#include "CJoyButtons.h"
#include "CJoyWnd.h"
#include "JoyButtonReader.h"

namespace {

// Given to all four buttons in some tests, so the command received there does not tell which
// button acted.
constexpr int kFootSwitch = 32793;

// Packs the events back to back as a read from a joystick device delivers them. A js_event takes 8
// bytes, so two events give 16.
std::vector<uint8_t> Records(std::initializer_list<js_event> events) {
    std::vector<uint8_t> bytes(events.size() * sizeof(js_event));
    size_t at = 0;
    for (const js_event& e : events) {
        std::memcpy(bytes.data() + at, &e, sizeof e);
        at += sizeof e;
    }
    return bytes;
}

// Fields go in the order time in milliseconds, value, type, number. Numbers count from 0 while the
// reader's answers count from 1, so Down(2, 10) is reported as button 3.
js_event Down(uint8_t number, uint32_t time) {
    return {time, 1, JS_EVENT_BUTTON, number};
}
js_event Up(uint8_t number, uint32_t time) {
    return {time, 0, JS_EVENT_BUTTON, number};
}

// Passes the events as one read and returns the button that acted, 1 to 4, or 0 for none.
int Feed(JoyButtonReader& reader, std::initializer_list<js_event> events) {
    const std::vector<uint8_t> bytes = Records(events);
    return reader.Feed(bytes.data(), bytes.size());
}

}  // namespace

TEST(JoyButtonReader, ChoosesOneButtonPerPressByTheSwitchRule) {
    // An inner list of reads is one call of Feed, and acted holds its expected answer at the same
    // index. After a press at 10, one at 200 is 190 ms later and ignored, while one at 260 is 250
    // ms later and acts. In the wrapping case the first press comes 16 ms before the 32-bit clock
    // returns to 0, so the press at 300 is 316 ms later and acts.
    struct Case {
        const char* what;
        std::vector<std::vector<js_event>> reads;
        std::vector<int> acted;  // per read
    } cases[] = {
        {"single press", {{Down(0, 10)}}, {1}},
        {"button 2", {{Down(1, 10)}}, {2}},
        {"buttons 1 and 3 together", {{Down(2, 10), Down(0, 11)}}, {1}},
        {"buttons 3 and 4 together", {{Down(3, 10), Down(2, 11)}}, {3}},
        {"second button within the period", {{Down(2, 10)}, {Down(0, 40)}}, {3, 0}},
        {"press, release, press within the period", {{Down(0, 10)}, {Up(0, 60)}, {Down(0, 200)}}, {1, 0, 0}},
        {"press again after the period", {{Down(0, 10)}, {Up(0, 60)}, {Down(0, 260)}}, {1, 0, 1}},
        {"start-up records are skipped",
         {{{0, 1, JS_EVENT_BUTTON | JS_EVENT_INIT, 0}, {0, 0, JS_EVENT_AXIS | JS_EVENT_INIT, 0}}},
         {0}},
        {"axes and buttons above 4 do nothing",
         {{{10, 300, JS_EVENT_AXIS, 0}, Down(4, 11), Down(9, 12)}},
         {0}},
        {"a held button counts with a new press", {{Down(2, 10)}, {Down(0, 400)}}, {3, 1}},
        {"clock wrapping round", {{Down(0, 0xfffffff0u)}, {Up(0, 0xfffffff8u)}, {Down(0, 300)}}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        // A fresh reader per case, because held buttons and the running period carry over between
        // calls of Feed.
        JoyButtonReader reader;
        ASSERT_EQ(c.reads.size(), c.acted.size());
        for (size_t i = 0; i < c.reads.size(); ++i) {
            std::vector<uint8_t> bytes;
            // Joins the events of one read into one buffer, as the grouping decides the answer:
            // buttons 3 and 1 in one read give 1, but in two reads 30 ms apart they give 3 and
            // then 0.
            for (const js_event& e : c.reads[i]) {
                const auto* p = reinterpret_cast<const uint8_t*>(&e);
                bytes.insert(bytes.end(), p, p + sizeof e);
            }
            EXPECT_EQ(reader.Feed(bytes.data(), bytes.size()), c.acted[i]) << c.what << ", read " << i;
        }
    }
}

TEST(JoyButtonReader, RecordsSplitAcrossReadsAreJoined) {
    JoyButtonReader reader;
    const std::vector<uint8_t> bytes = Records({Down(2, 5), Down(0, 6)});
    // The 16 bytes are cut into 3, 8 and 5. Three bytes hold no whole record, so the reader must
    // keep them and answer 0.
    EXPECT_EQ(reader.Feed(bytes.data(), 3), 0);
    EXPECT_EQ(reader.Feed(bytes.data() + 3, 8), 3);  // the first record completes; the second is half there
    // Held has one bit per button number: number 2 is 0x4, and number 0 adds 0x1 to make 0x5.
    EXPECT_EQ(reader.Held(), 0x4u);
    EXPECT_EQ(reader.Feed(bytes.data() + 11, 5), 0);  // within the period of the press that acted
    EXPECT_EQ(reader.Held(), 0x5u);
    // Releases clear their bits but do not act.
    EXPECT_EQ(Feed(reader, {Up(0, 7), Up(2, 8)}), 0);
    EXPECT_EQ(reader.Held(), 0u);
}

namespace {

// A FIFO standing in for the joystick device, with a writer end the test feeds.
class FootSwitch : public ::testing::Test {
protected:
    // Only chooses the path. The FIFO is made by Plug, so a test can start with no device present.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        path = folder.filePath("js0");
    }
    void TearDown() override { Unplug(); }

    void Plug() {
        // Opening for both reading and writing succeeds on Linux before the switch has opened its
        // end; a non-blocking open for writing only would fail without a reader.
        ASSERT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
        writer = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NONBLOCK);
        ASSERT_GE(writer, 0);
    }
    // Removes the name, so the path can no longer be opened, and closes the writer, so the switch
    // sees the stream end. Resetting writer to -1 lets TearDown call this again after a test has
    // unplugged.
    void Unplug() {
        if (writer >= 0) {
            ::unlink(path.toLocal8Bit().constData());
            ::close(writer);
            writer = -1;
        }
    }
    // Writes the events with a single call, so that presses meant to be together can reach the
    // switch in one read.
    void Send(std::initializer_list<js_event> events) {
        const std::vector<uint8_t> bytes = Records(events);
        ASSERT_EQ(::write(writer, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    QTemporaryDir folder;
    QString path;
    int writer = -1;
};

}  // namespace

TEST_F(FootSwitch, APressSendsTheCommandOnceAndSoDoTwoButtonsTogether) {
    Plug();
    QWidget frame;
    CJoyButtons joy(&frame, kFootSwitch, kFootSwitch, kFootSwitch, kFootSwitch, path);
    ASSERT_NE(joy.Wnd(), nullptr);
    EXPECT_TRUE(joy.Wnd()->IsDeviceOpen());
    EXPECT_FALSE(joy.Wnd()->isVisible());
    QSignalSpy commands(joy.Wnd(), &CJoyWnd::CommandIssued);

    // The start-up record must not count as a press, and the real press must act even if its
    // release arrives in the same read.
    Send({{0, 1, JS_EVENT_BUTTON | JS_EVENT_INIT, 0}, Down(0, 1000), Up(0, 1080)});
    WAIT_UNTIL(commands.count() == 1, 5000);
    EXPECT_EQ(commands.at(0).at(0).toInt(), kFootSwitch);

    // 1000 ms after the first press, so the earlier period is over and only the pairing of the two
    // buttons is tested.
    Send({Down(0, 2000), Down(2, 2001)});
    WAIT_UNTIL(commands.count() == 2, 5000);
    // Leaves time for a wrong extra command to arrive before the count is checked again.
    QTest::qWait(50);
    EXPECT_EQ(commands.count(), 2);
}

TEST_F(FootSwitch, ButtonsSendTheirOwnCommands) {
    Plug();
    QWidget frame;
    CJoyButtons joy(&frame, 11, 12, 13, 14, path);
    QSignalSpy commands(joy.Wnd(), &CJoyWnd::CommandIssued);
    Send({Down(1, 100)});
    WAIT_UNTIL(commands.count() == 1, 5000);
    // Button 2 is released first so that it takes no part in the next choice. Of buttons 4 and 3
    // pressed together 3 acts, hence command 13.
    Send({Up(1, 150), Down(3, 500), Down(2, 501)});
    WAIT_UNTIL(commands.count() == 2, 5000);
    EXPECT_EQ(commands.at(0).at(0).toInt(), 12);
    EXPECT_EQ(commands.at(1).at(0).toInt(), 13);
}

TEST_F(FootSwitch, ADeviceAppearingAfterStartIsTakenAndOneVanishingIsWaitedFor) {
    QWidget frame;
    EXPECT_EQ(CJoyButtons::ProbeJoystick(path), CJoyButtons::kUnplugged);
    CJoyButtons joy(&frame, kFootSwitch, kFootSwitch, kFootSwitch, kFootSwitch, path);
    ASSERT_NE(joy.Wnd(), nullptr);
    // The window exists without a device and finds it later by itself; the test only waits.
    EXPECT_FALSE(joy.Wnd()->IsDeviceOpen());
    QSignalSpy commands(joy.Wnd(), &CJoyWnd::CommandIssued);

    Plug();
    WAIT_UNTIL(joy.Wnd()->IsDeviceOpen(), 3000);
    EXPECT_EQ(CJoyButtons::ProbeJoystick(path), 0);
    Send({Down(0, 10)});
    WAIT_UNTIL(commands.count() == 1, 5000);

    Unplug();
    // The loss must be noticed before the next Plug. Otherwise IsDeviceOpen could still be true
    // for the old FIFO and the wait after Plug would prove nothing.
    WAIT_UNTIL(!joy.Wnd()->IsDeviceOpen(), 3000);

    Plug();
    WAIT_UNTIL(joy.Wnd()->IsDeviceOpen(), 3000);
    Send({Down(0, 20)});  // a new device starts a new record stream and a new period
    WAIT_UNTIL(commands.count() == 2, 5000);
}

TEST(CJoyButtons, WithoutAWindowNothingIsMadeAndErrorsMapOntoTheSwitchCodes) {
    // With no parent window no switch window is made, so Wnd must be checked before use.
    CJoyButtons joy(nullptr, 1, 2, 3, 4, "/nonexistent/js0");
    EXPECT_EQ(joy.Wnd(), nullptr);
    EXPECT_EQ(CJoyButtons::ErrorForErrno(ENOENT), CJoyButtons::kUnplugged);
    EXPECT_EQ(CJoyButtons::ErrorForErrno(ENODEV), CJoyButtons::kUnplugged);
    EXPECT_EQ(CJoyButtons::ErrorForErrno(EACCES), CJoyButtons::kBadDevice);
    EXPECT_EQ(CJoyButtons::ErrorForErrno(ENOTTY), CJoyButtons::kNoDriver);
    EXPECT_EQ(CJoyButtons::ErrorForErrno(EINVAL), CJoyButtons::kInvalidParameter);
}
