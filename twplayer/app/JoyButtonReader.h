#pragma once

#include <cstddef>
#include <cstdint>

// Turns the byte stream of a Linux joystick device (struct js_event records) into foot-switch presses.
// Records may arrive split across reads; start-up records that only report the initial state are skipped.
// Buttons 0 to 3 of the device are the switch's buttons 1 to 4. The button-downs of one read act once,
// and further downs within 250 ms of the one that acted are ignored: a foot on two buttons is one press.
class JoyButtonReader {
public:
    static constexpr uint32_t kPeriodMs = 250;
    static constexpr size_t kRecordSize = 8;

    // Takes the bytes of one read; the button (1 to 4) whose command is to be sent, or 0.
    int Feed(const uint8_t* data, size_t size);

    // Forgets a partial record, the held buttons and the period (a device was opened anew).
    void Reset();

    // Bits 0 to 3: buttons 1 to 4 held down.
    unsigned Held() const { return m_held; }

    // The button whose command acts for the held buttons: button 1 or 2 (1 first), else 3 or 4 (3 first).
    static int ChooseButton(unsigned held);

private:
    uint8_t m_partial[kRecordSize] = {};
    size_t m_partialSize = 0;
    unsigned m_held = 0;
    bool m_periodOpen = false;
    uint32_t m_periodStart = 0;
};
