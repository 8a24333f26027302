#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "MidiTestSupport.h"
#include "engine/song/TwSong.h"
#include "engine/tablature/TwTabReader.h"

namespace {

std::unique_ptr<TwSong> ImportTab(const std::string& text) {
    auto song = std::make_unique<TwSong>(6);
    std::FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    TwTabReader reader;
    EXPECT_TRUE(reader.Read(*song, file));
    std::fclose(file);
    return song;
}

// Plays the frame and lets its effect on the channel run to its end; gives what was sent.
std::vector<uint32_t> PlayToEnd(ManualPlayer& p, const TwFrame& frame, uint32_t channel) {
    p.player.PlayFrame(frame, false);
    for (int ticks = 0; p.player.IsTimerRunning(channel) && ticks < 10000; ++ticks) {
        p.player.OnTimer(channel);
    }
    return p.Take();
}

}  // namespace

TEST(TabBendPlayback, ABendFromTablatureIsStruckOnceAndRisesThenFallsBack) {
    const std::unique_ptr<TwSong> song = ImportTab("e|--7b9r7--|\nB|\nG|\nD|\nA|\nE|\n");
    const TwSection& section = *song->sections.at(0);
    ASSERT_EQ(section.frames.size(), 3u);
    ManualPlayer p;
    // A tick of the imported song's sixteenth notes at its tempo.
    p.player.SetStepLength(60000.0 / (song->ticksPerBeat * song->beatsPerMinute));
    p.Take();

    const TwFrame& bend = *section.frames[0];
    const std::vector<uint32_t> up = PlayToEnd(p, bend, 0);
    const std::vector<Strike> strikes = Strikes(up);
    ASSERT_EQ(strikes.size(), 1u);
    EXPECT_EQ(strikes[0].channel, 0);
    EXPECT_EQ(strikes[0].note, 71 + bend.SectionPitchBase() - 64);
    const std::vector<int> rising = Bends(up, 0);
    ASSERT_GE(rising.size(), 2u);
    EXPECT_TRUE(std::is_sorted(rising.begin(), rising.end()));
    EXPECT_GT(rising.back(), rising.front());
    EXPECT_EQ(rising.back(), 4 * TwMidiPlayer::kBendUnit);  // a whole step

    // The release strikes nothing and brings the wheel back to the middle.
    const std::vector<uint32_t> down = PlayToEnd(p, *section.frames[1], 0);
    EXPECT_TRUE(Strikes(down).empty());
    const std::vector<int> falling = Bends(down, 0);
    ASSERT_FALSE(falling.empty());
    EXPECT_TRUE(std::is_sorted(falling.rbegin(), falling.rend()));
    EXPECT_EQ(falling.back(), 0);
}
