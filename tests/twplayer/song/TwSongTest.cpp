/*
 * Loads song files into TwSong and checks the fields, the pictures written to disk, the log lines
 * and the error codes that come out. Input is either a ready fixture or a short description turned
 * into song bytes, written to a temporary folder and passed to Load by path. Load also empties and
 * refills one shared picture folder, so a test looks there right after the load it is about.
 * Several tests reuse one TwSong, so a load must replace what the one before it left.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>

#include <algorithm>

#include "SongTestSupport.h"
#include "engine/base/LogFile.h"
#include "engine/base/PlayerFolders.h"
#include "engine/base/TwErrors.h"
#include "engine/song/TwSong.h"

namespace {

const char* const kOneFrame = R"(
title: T
section S
frame 0
string 1: note 64 velocity 80 duration 4
)";

}  // namespace

TEST(TwSongTest, LoadsEveryFieldAsWritten) {
    TwSong song(6);
    ASSERT_EQ(song.Load(SongFixture("TwoSections")), twerr::Success);

    EXPECT_EQ(song.title, "Two Sections");
    EXPECT_EQ(song.songVersion, 60);
    EXPECT_EQ(song.fileFormatVersion, 1008);
    EXPECT_EQ(song.beatsPerMinute, 96u);
    EXPECT_EQ(song.ticksPerBeat, 4u);
    EXPECT_EQ(song.headerByteA, 9);
    EXPECT_EQ(song.headerByteB, 3);
    EXPECT_EQ(song.pictureCount, 3);
    ASSERT_EQ(song.sections.size(), 2u);
    EXPECT_EQ(song.lastSection, song.sections[1].get());

    const TwSection& intro = *song.sections[0];
    EXPECT_EQ(intro.name, "Intro");
    EXPECT_EQ(intro.defaultLengthBase, 32);
    EXPECT_EQ(intro.valueC, 5);
    EXPECT_EQ(intro.valueD, 6);
    // The upper 16 bits hold the first meter number and the lower 16 the second, so 3/4 is
    // 0x00030004.
    EXPECT_EQ(intro.meter, (3u << 16) | 4u);
    EXPECT_EQ(intro.tuning, TwSection::kStandardTuning);
    EXPECT_EQ(intro.pitch, 66);
    EXPECT_EQ(intro.stringCount, 6);
    EXPECT_EQ(intro.headerByteA, 9);
    ASSERT_EQ(intro.frames.size(), 3u);

    const TwFrame& first = *intro.frames[0];
    EXPECT_EQ(first.startTick, 0u);
    EXPECT_EQ(first.barNumber, 1);
    EXPECT_EQ(first.pictureNumber, 1);
    EXPECT_EQ(first.picture, song.GetBitmap(1));
    EXPECT_EQ(first.sustainMode, 2);
    EXPECT_EQ(first.headerValue3, 77);
    EXPECT_EQ(first.headerByte, 30);
    EXPECT_STREQ(first.text.data(), "first chord");
    EXPECT_EQ(first.rest, 0);
    EXPECT_EQ(first.fileFormatVersion, 1008);
    EXPECT_EQ(first.section, &intro);

    const TwStringEvent& open = first.String(0);
    EXPECT_EQ(open.note, 64);
    EXPECT_EQ(open.velocity, 100);
    EXPECT_EQ(open.duration, 8u);
    EXPECT_EQ(open.letRing, 1);
    const TwStringEvent& hammer = first.String(1);
    EXPECT_EQ(hammer.technique.Type(), technique::HammerOn);
    EXPECT_EQ(hammer.technique.firstNote, 58);
    EXPECT_EQ(hammer.technique.secondNote, 60);
    EXPECT_EQ(hammer.technique.time, 2u);
    EXPECT_EQ(hammer.finger, 2);
    EXPECT_EQ(first.String(2).technique.Type(), technique::BendUp);
    EXPECT_EQ(first.String(2).bend, 2);
    // A string without a note still keeps its other values, so the loader cannot drop the rest of
    // an event when the note is 0.
    const TwStringEvent& unplayed = first.String(3);
    EXPECT_EQ(unplayed.note, 0);
    EXPECT_EQ(unplayed.finger, 1);
    EXPECT_EQ(unplayed.attribute6, 9);
    const TwStringEvent& fifth = first.String(4);
    EXPECT_EQ(fifth.vibrato, 2);
    EXPECT_EQ(fifth.attribute6, 10);
    EXPECT_EQ(fifth.attribute7, 1);
    EXPECT_EQ(fifth.technique.byte14, 5);
    EXPECT_EQ(fifth.technique.byte15, 6);
    EXPECT_EQ(fifth.technique.velocity1, 127);
    EXPECT_EQ(fifth.technique.velocity2, 127);

    EXPECT_EQ(intro.frames[1]->rest, 1);
    EXPECT_EQ(intro.frames[1]->picture, song.GetBitmap(2));
    const TwFrame& slide = *intro.frames[2];
    EXPECT_EQ(slide.pictureNumber, 130);
    // Number 130 is kept though no bitmap goes with it, so code that uses the picture must test
    // the pointer, not pictureNumber.
    EXPECT_EQ(slide.picture, nullptr);
    EXPECT_EQ(slide.String(5).technique.Type(), technique::SlideDown);
    // Type() gives the bare technique even when the no-attack mark is set, so the two can be
    // tested apart.
    EXPECT_TRUE(slide.String(5).technique.NoAttack());
    EXPECT_EQ(slide.String(5).velocity, 1);

    const TwSection& dropD = *song.sections[1];
    EXPECT_EQ(dropD.name, "Drop D");
    EXPECT_EQ(dropD.tuning[5], 38);
    EXPECT_EQ(dropD.meter, (4u << 16) | 32u);
    ASSERT_EQ(dropD.frames.size(), 1u);
    EXPECT_EQ(dropD.frames[0]->rest, 0);
    EXPECT_EQ(dropD.frames[0]->String(5).technique.Type(), technique::Restrike);
    EXPECT_EQ(dropD.frames[0]->String(3).technique.Type(), technique::BendHeld);
    EXPECT_EQ(dropD.frames[0]->String(3).bend, 4);

    EXPECT_EQ(song.GetLength(), 50u);
    EXPECT_EQ(song.FindFrame(0), &first);
    EXPECT_EQ(song.FindFrame(17), dropD.frames[0].get());
    // The search goes on past the first section, as 17 lands in the second one. 41 finds nothing
    // although it is below the length of 50, so callers have to allow for null.
    EXPECT_EQ(song.FindFrame(41), nullptr);
    EXPECT_EQ(intro.frames[1]->PreviousFrame(), &first);
    EXPECT_EQ(first.PreviousFrame(), nullptr);
}

TEST(TwSongTest, PicturesAreWrittenToThePrivateFolderAndKeptByNumber) {
    TwSong song(6);
    // A leftover picture is planted before the load. It must be gone from the listing below, which
    // shows that Load clears the folder first.
    const std::string stale = SongPictureFolder() + "/99.bmp";
    std::ofstream(stale) << "old";
    ASSERT_EQ(song.Load(SongFixture("TwoSections")), twerr::Success);

    EXPECT_EQ(song.pictureFolder, SongPictureFolder() + "/");
    QStringList files = QDir(QString::fromStdString(song.pictureFolder)).entryList(QDir::Files);
    files.sort();
    // The names sort as text, so 130.bmp comes before 2.bmp. It is written to disk although
    // GetBitmap already gives null for 128.
    EXPECT_EQ(files, QStringList({"1.bmp", "130.bmp", "2.bmp"}));
    ASSERT_NE(song.GetBitmap(1), nullptr);
    EXPECT_EQ(song.GetBitmap(1)->Width(), 160);
    EXPECT_EQ(song.GetBitmap(1)->Height(), 150);
    EXPECT_EQ(song.GetBitmap(1)->path.Joined(), song.pictureFolder + "1.bmp");
    EXPECT_EQ(song.GetBitmap(0), nullptr);
    EXPECT_EQ(song.GetBitmap(128), nullptr);
    EXPECT_EQ(song.GetBitmap(-1), nullptr);

    ASSERT_EQ(song.Load(SongFixture("NoSections")), twerr::Success);
    EXPECT_TRUE(QDir(QString::fromStdString(song.pictureFolder)).entryList(QDir::Files).isEmpty());
}

TEST(TwSongTest, PictureNamesNeverLeaveTheFolder) {
    SongFiles files;
    QTemporaryDir outside;
    const std::string victim = outside.filePath("victim.bmp").toStdString();
    std::ofstream(victim) << "keep";
    const std::string path = files.Write(SongBytes(R"(
picture ../escape: block 2x2 00ff00
picture /tmp/abs: block 2x2 00ff00
picture 4.bmp: block 3x3 00ff00
picture 5: block 2x2 00ff00
picture 5: block 7x7 0000ff
picture -1: block 2x2 00ff00
picture 1x: block 2x2 00ff00
)"));
    // The link must stand in the folder before Load runs: clearing has to remove the link itself,
    // and victim.bmp behind it must keep its text.
    const std::string folder = SongPictureFolder();
    ASSERT_EQ(symlink(victim.c_str(), (folder + "/6.bmp").c_str()), 0);

    TwSong song(6);
    ASSERT_EQ(song.Load(path), twerr::Success);
    QStringList written =
        QDir(QString::fromStdString(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    written.sort();
    // Of the names above, only 4.bmp and 5 come down to a plain picture number. The ending in
    // 4.bmp is not doubled, and of the two pictures numbered 5 the later one, 7 wide, wins.
    EXPECT_EQ(written, QStringList({"4.bmp", "5.bmp"}));
    ASSERT_NE(song.GetBitmap(4), nullptr);
    ASSERT_NE(song.GetBitmap(5), nullptr);
    EXPECT_EQ(song.GetBitmap(5)->Width(), 7);
    EXPECT_FALSE(QFile::exists(QDir(QString::fromStdString(folder)).filePath("../escape")));
    std::ifstream in(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

TEST(TwSongTest, LogsTheLinesOfGoodAndBadLoads) {
    LogFile log("Song.log");
    TwSong song(6);
    song.SetLogger(&log);
    SongFiles files;
    const QByteArray good = SongBytes(kOneFrame);
    const std::string goodPath = files.Write(good, "good.tws");
    ASSERT_EQ(song.Load(goodPath), twerr::Success);
    // The suffix gives a path beside an existing file but with nothing there, so the logged code
    // is 2, which is ENOENT.
    const std::string missing = files.Write(QByteArray(), "x.tws") + ".missing";
    EXPECT_EQ(song.Load(missing), twerr::FileNotFound);
    const std::string old = files.Write(SongBytes("file-format: 1006\n"), "old.tws");
    EXPECT_EQ(song.Load(old), twerr::InvalidData);

    // The size logged is that of the file less its 28 header bytes. The old file is refused at its
    // version, so no title line follows for it.
    const std::vector<std::string> expected = {
        "Loading song file " + goodPath,
        "header length = 28",
        "filesize: " + std::to_string(good.size() - 28) + ", m_type = 0",
        "loadHeader()",
        "Title length: 1",
        "Returning 0",
        "numSections = 1",
        "Loading song file " + missing,
        "fopen() GetLastError: 2",
        "Loading song file " + old,
        "header length = 28",
        "filesize: " + std::to_string(SongBytes("file-format: 1006\n").size() - 28) + ", m_type = 0",
        "loadHeader()",
        "Incompatible file version",
        "loadHeader() error 13",
    };
    // The log is still open here, so its lines have to be in the file by now without waiting for
    // it to be closed.
    EXPECT_EQ(LogLines(log.Path()), expected);
}

TEST(TwSongTest, VersionsAndEmptySongs) {
    TwSong song(6);
    EXPECT_EQ(song.Load(SongFixture("Format1007")), twerr::Success);
    EXPECT_EQ(song.fileFormatVersion, 1007);
    // The frame carries the version of its file. 1007 is still accepted, while 1006 is refused in
    // the test above.
    EXPECT_EQ(song.sections[0]->frames[0]->fileFormatVersion, 1007);
    EXPECT_EQ(song.GetLength(), 4u);

    ASSERT_EQ(song.Load(SongFixture("NoSections")), twerr::Success);
    EXPECT_EQ(song.title, "Empty");
    EXPECT_EQ(song.GetLength(), 0u);
    EXPECT_EQ(song.FindFrame(0), nullptr);

    SongFiles files;
    ASSERT_EQ(song.Load(files.Write(SongBytes("title-length: 0\n"))), twerr::Success);
    // The title was Empty after the load before, so a zero length has to clear it rather than
    // leave it.
    EXPECT_EQ(song.title, "");
}

TEST(TwSongTest, DamagedFilesAreRefusedWithoutKeepingAnything) {
    // Counts and lengths are checked before anything is read by them: 3000000 frames are refused
    // by the count, while 2 pass that check and fail only when the second frame is missing.
    // 0x80000010 is logged unsigned, as 2147483664. A title length of 4 for abc takes in one byte
    // of the next field.
    struct Case {
        const char* description;
        long result;
        const char* logLine;  // nullptr where the damage shows only later in the file
    } cases[] = {
        {"header-length: 20", twerr::BadFormat, "header length 20 inaccurate"},
        {"header-length: 24", twerr::BadFormat, "header length 24 inaccurate"},
        {"header-length: 0x80000010", twerr::BadFormat, "header length 2147483664 inaccurate"},
        {"header-length: 5000000", twerr::BadFormat, "header length 5000000 inaccurate"},
        {"container-type: 1", twerr::BadFormat, "unknown content type 1"},
        {"content-size: 0", twerr::BadFormat, "file ID mismatch"},
        {"magic: TwSh", twerr::BadFormat, "file ID mismatch"},
        {"file-format: 1006", twerr::InvalidData, "loadHeader() error 13"},
        {"file-format: 0", twerr::InvalidData, "loadHeader() error 13"},
        {"title: abc\ntitle-length: 4000000000", twerr::BadFormat, "Error 11 loading song title"},
        {"title: abc\ntitle-length: 4", twerr::BadFormat, nullptr},
        {"picture-count: 4000000000", twerr::BadFormat, "picture count 4000000000 inaccurate"},
        {"picture 1: block 2x2 ffffff size 4000000000", twerr::BadFormat,
         "picture size 4000000000 inaccurate"},
        {"picture 1: block 2x2 ffffff size 20", twerr::BadFormat, nullptr},
        {"section-count: 4000000000", twerr::BadFormat, "section count 4000000000 inaccurate"},
        {"section-count: 2\nsection A\nframe 0", twerr::BadFormat, "section 1 could not be read"},
        {"section A\nname-length: 4000000000", twerr::BadFormat, "section name length 4000000000 inaccurate"},
        {"section A\ntuning: 1 2 3 4 5 6 7", twerr::BadFormat, "section string count 7 not supported"},
        {"section A\nframe-count: 3000000\nframe 0", twerr::BadFormat, "frame count 3000000 inaccurate"},
        {"section A\nframe-count: 2\nframe 0", twerr::BadFormat, "section 0 could not be read"},
        {"content-size: 60\nsection A\nframe 0", twerr::BadFormat, "loadHeader() error 11"},
    };
    SongFiles files;
    for (const Case& c : cases) {
        LogFile log("Damaged.log");
        TwSong song(6);
        song.SetLogger(&log);
        const std::string path = files.Write(SongBytes(c.description));
        EXPECT_EQ(song.Load(path), c.result) << c.description;
        const std::vector<std::string> lines = LogLines(log.Path());
        if (c.logLine) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.logLine), lines.end()) << c.description;
        }
    }
}

TEST(TwSongTest, EveryCutOfAGoodFileIsRefused) {
    const QByteArray whole = QByteArray::fromStdString([] {
        std::ifstream in(SongFixture("TwoSections"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    // Past 1000 bytes the loop also reaches its wider steps. A fixture that failed to open would
    // give 0 bytes and no cuts at all.
    ASSERT_GT(whole.size(), 1000);
    SongFiles files;
    TwSong song(6);
    // Cuts below 400 go byte by byte, and later ones are 37 apart, which keeps the number of loads
    // down. Cut 0 is an empty file, which counts as damaged, not as missing.
    for (qsizetype cut = 0; cut < whole.size(); cut += cut < 400 ? 1 : 37) {
        EXPECT_EQ(song.Load(files.Write(whole.left(cut))), twerr::BadFormat) << cut;
    }
}

TEST(TwSongTest, OutOfRangeNotesAndVelocitiesAreClamped) {
    SongFiles files;
    TwSong song(6);
    ASSERT_EQ(song.Load(files.Write(SongBytes(R"(
section A
tuning: 200 59 55
frame 0
string 1: note 200 velocity 255 from 130 to 255 duration 1
)"))),
              twerr::Success);
    const TwFrame& frame = *song.sections[0]->frames[0];
    EXPECT_EQ(frame.StringCount(), 3);
    EXPECT_EQ(frame.String(0).note, 127);
    EXPECT_EQ(frame.String(0).velocity, 127);
    EXPECT_EQ(frame.String(0).technique.firstNote, 127);
    EXPECT_EQ(frame.String(0).technique.secondNote, 127);
    EXPECT_EQ(frame.String(0).technique.velocity1, 127);
    EXPECT_EQ(song.sections[0]->tuning[0], 127);
    // The tuning in the file has three strings, which also sets the string count; the fourth entry
    // keeps the standard value of 50.
    EXPECT_EQ(song.sections[0]->tuning[3], 50);
}

TEST(TwSongTest, FilesThatAreNotRegularAreNotOpened) {
    TwSong song(6);
    QTemporaryDir dir;
    EXPECT_EQ(song.Load(dir.path().toStdString()), twerr::FileNotFound);
    const std::string fifo = dir.filePath("pipe.tws").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a pipe for reading waits for a writer, and none comes, so a plain fopen would hang
    // here. /dev/zero would never come to an end.
    EXPECT_EQ(song.Load(fifo), twerr::FileNotFound);
    EXPECT_EQ(song.Load("/dev/zero"), twerr::FileNotFound);
}
