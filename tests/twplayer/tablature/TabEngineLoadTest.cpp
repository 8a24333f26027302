#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "SongTestSupport.h"
#include "engine/FilePath.h"
#include "engine/TwEngine.h"
#include "engine/TwErrors.h"

namespace {

QByteArray Fixture(const char* name) {
    std::ifstream in(std::string(TAB_FIXTURE_DIR) + "/" + name, std::ios::binary);
    return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
}

TEST(TabEngineLoad, TheEngineTellsHowManyBlocksTheLastLoadLeftOut) {
    SongFiles files;
    const struct {
        const char* what;
        std::string path;
        long result;
        int skipped;
    } loads[] = {
        {"a block of two lines between good ones", files.Write(Fixture("unreadable-block.tab"), "lost.tab"),
         twerr::Success, 1},
        {"a song file",
         files.Write(SongBytes("section A\nframe 0\nstring 1: note 64 velocity 100 duration 4\n"),
                     "song.tws"),
         twerr::Success, 0},
        {"a legend at the end", files.Write(Fixture("legend-at-end.tab"), "legend.tab"), twerr::Success, 0},
        {"tablature read whole", files.Write(Fixture("bare-later-blocks.tab"), "whole.tab"), twerr::Success,
         0},
        {"three blocks left out",
         files.Write(
             "e|-0-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\n\ne|-5-|\n\ne|-7-|\nB|-7-|\n\n|-9-|\n|-9-|\n"
             "|---|\n",
             "three.tab"),
         twerr::Success, 3},
        {"a failed load", files.Write("E-5---\nB-----\n", "cut.tab"), twerr::BadFormat, 0},
    };
    TwEngine engine("/songs/", "*.twf", "", "*.xml", "", "*.*");
    for (const auto& load : loads) {
        EXPECT_EQ(engine.LoadSong(FilePath(load.path)), load.result) << load.what;
        EXPECT_EQ(engine.SkippedTabBlocks(), load.skipped) << load.what;
    }
}

}  // namespace
