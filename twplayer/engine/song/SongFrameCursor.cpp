/*
 * Resumes each search at the section and frame where the last one stopped; a match isn't stepped
 * over, so the same tick finds it again.
 */
#include "SongFrameCursor.h"

#include "TwSong.h"

SongFrameCursor::SongFrameCursor(const TwSong& song) : song_(song) {}

TwFrame* SongFrameCursor::FirstAtOrAfter(uint64_t tick) {
    for (; section_ < song_.sections.size(); ++section_, frame_ = 0) {
        const auto& frames = song_.sections[section_]->frames;
        for (; frame_ < frames.size(); ++frame_) {
            if (frames[frame_]->startTick >= tick) {
                return frames[frame_].get();
            }
        }
    }
    return nullptr;
}
