/*
 * Runs one TwEngine through a row of tablature and song files and checks the result and the number
 * of blocks left out after each load. Fixture reads a stored file as bytes, and SongFiles puts
 * each input under its own path. The count belongs to the last load alone, so the order matters: a
 * file read whole must give 0 even right after one that gave 1.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "SongTestSupport.h"
#include "engine/TwEngine.h"
#include "engine/base/FilePath.h"
#include "engine/base/TwErrors.h"
#include "engine/tablature/TwTabReader.h"

namespace {

QByteArray Fixture(const char* name) {
    std::ifstream in(std::string(TAB_FIXTURE_DIR) + "/" + name, std::ios::binary);
    return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
}

TEST(TabEngineLoad, TheEngineTellsHowManyBlocksTheLastLoadLeftOut) {
    SongFiles files;
    // The files are all written before the first load and share one folder, so a repeated name
    // would overwrite an earlier case.
    const struct {
        const char* what;
        std::string path;
        long result;
        // A block left out does not make the load fail; the refused files in the list give 0.
        int skipped;
    } loads[] = {
        {"a block cut short at the end", files.Write(Fixture("cut-at-end.tab"), "cut-short.tab"),
         twerr::Success, 1},
        {"a song file",
         files.Write(SongBytes("section A\nframe 0\nstring 1: note 64 velocity 100 duration 4\n"),
                     "song.tws"),
         twerr::Success, 0},
        {"a legend at the end", files.Write(Fixture("legend-at-end.tab"), "legend.tab"), twerr::Success, 0},
        {"tablature read whole", files.Write(Fixture("bare-later-blocks.tab"), "whole.tab"), twerr::Success,
         0},
        {"four-character columns cut short", files.Write("q\nE-5------\n\n\n\n\n\nE-7--\nB---\n", "cut4.tab"),
         twerr::Success, 1},
        {"a failed load", files.Write("E-5---\nB-----\n", "cut.tab"), twerr::BadFormat, 0},
        {"a file longer than any tablature",
         files.Write(QByteArray(TwTabReader::kMaxFileBytes + 1, '\n'), "huge.tab"), twerr::FileTooLarge, 0},
    };
    TwEngine engine("/songs/", "*.twf", "", "*.xml", "", "*.*");
    for (const auto& load : loads) {
        EXPECT_EQ(engine.LoadSong(FilePath(load.path)), load.result) << load.what;
        EXPECT_EQ(engine.SkippedTabBlocks(), load.skipped) << load.what;
    }
    EXPECT_NE(twerr::ErrorText(twerr::FileTooLarge), nullptr) << "the user is told why in words";
}

}  // namespace
