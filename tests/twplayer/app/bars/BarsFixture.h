#pragma once

#include "testsupport/WaitUntil.h"

#include <QTest>
#include <functional>
#include <sstream>
#include <string>

// A song of `events` notes on the first string, 100 ms apart (600 beats a minute, 8 ticks a beat), the
// notes rising from 50; `frameLines` may add lines to each frame, `songLines` to the song's head.
inline std::string EvenSong(int events, const std::function<std::string(int)>& frameLines = {},
                            const std::string& songLines = {}) {
    std::ostringstream s;
    s << "title: Even\ntempo: 600\nticks-per-beat: 8\n" << songLines << "section A\n";
    for (int i = 0; i < events; ++i) {
        s << "frame " << i * 8 << "\nstring 1: note " << 50 + i << " velocity 100 duration 4\n";
        if (frameLines) {
            s << frameLines(i);
        }
    }
    return s.str();
}
