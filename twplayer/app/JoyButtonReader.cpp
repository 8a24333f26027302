/*
 * Reassembles joystick records from raw bytes, tracks which buttons are down and reduces each read
 * to at most one button number.
 */
#include "JoyButtonReader.h"

#include <linux/joystick.h>

#include <algorithm>
#include <cstring>

static_assert(sizeof(js_event) == JoyButtonReader::kRecordSize, "joystick record size");

int JoyButtonReader::ChooseButton(unsigned held) {
    // Held buttons 2 and 3 (bits 0x6) give 2, as the first pair goes before the second.
    if (held & 0x3u) {
        return (held & 0x1u) ? 1 : 2;
    }
    if (held & 0xcu) {
        return (held & 0x4u) ? 3 : 4;
    }
    return 0;
}

void JoyButtonReader::Reset() {
    m_partialSize = 0;
    m_held = 0;
    m_periodOpen = false;
}

int JoyButtonReader::Feed(const uint8_t* data, size_t size) {
    unsigned pressed = 0;
    uint32_t firstPressTime = 0;
    while (size > 0) {
        const size_t take = std::min(size, kRecordSize - m_partialSize);
        std::memcpy(m_partial + m_partialSize, data, take);
        m_partialSize += take;
        data += take;
        size -= take;
        if (m_partialSize < kRecordSize) {
            // The incomplete record stays in m_partial for the next call.
            break;
        }
        m_partialSize = 0;
        js_event record;
        std::memcpy(&record, m_partial, sizeof record);
        if ((record.type & JS_EVENT_INIT) || (record.type & ~JS_EVENT_INIT) != JS_EVENT_BUTTON ||
            record.number > 3) {
            continue;
        }
        const unsigned bit = 1u << record.number;
        if (record.value != 0) {
            if (!(m_held & bit) && pressed == 0) {
                firstPressTime = record.time;
            }
            // A down for a button already held is no new press.
            if (!(m_held & bit)) {
                pressed |= bit;
            }
            m_held |= bit;
        } else {
            m_held &= ~bit;
        }
    }
    if (pressed == 0) {
        return 0;
    }
    // Unsigned subtraction stays right when the device's clock wraps. Ignored presses do not
    // extend the period.
    if (m_periodOpen && firstPressTime - m_periodStart < kPeriodMs) {
        return 0;
    }
    m_periodOpen = true;
    m_periodStart = firstPressTime;
    // A button pressed and released within one read is gone from m_held, so the new presses are
    // added.
    return ChooseButton(m_held | pressed);
}
