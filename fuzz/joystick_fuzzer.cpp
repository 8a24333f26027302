// Joystick device bytes to the foot switch's record reader: the input is cut into reads of the sizes its
// bytes give, as a device or a FIFO may hand them over, and the reader's answers are checked.
// fuzz-source: twplayer/app/JoyButtonReader.cpp

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/JoyButtonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JoyButtonReader reader;
    size_t at = 0;
    while (at < size) {
        const size_t chunk = 1 + data[at] % 40;
        ++at;
        const size_t take = chunk < size - at ? chunk : size - at;
        const int button = reader.Feed(data + at, take);
        if (button < 0 || button > 4 || reader.Held() > 0xfu) {
            abort();
        }
        at += take;
    }
    return 0;
}
