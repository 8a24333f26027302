#pragma once

#include <cstddef>
#include <cstdint>

class TwFrame;
class TwSong;

// Finds a song's frames by start tick, walking its sections forward only. The first frame at or after a
// later tick never lies before the first frame at or after an earlier one, so asking for rising ticks walks
// the song once, however many frames are asked for.
class SongFrameCursor {
public:
    explicit SongFrameCursor(const TwSong& song);

    // The first frame, over all sections in order, starting at or after the tick; nullptr when none does.
    // Ticks asked must not fall from one call to the next.
    TwFrame* FirstAtOrAfter(uint64_t tick);

private:
    const TwSong& song_;
    size_t section_ = 0;
    size_t frame_ = 0;
};
