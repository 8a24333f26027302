/*
 * Loads songs and guitar definitions into an engine and checks both what arrives and what is left
 * after a failure. The song tests load fixtures or small scratch files and read the engine's
 * fields back, with ExpectEmpty holding the list of what a failed load has to clear. The guitar
 * tests share a fixture that fills a scratch folder and scripts the dialogs, so a definition the
 * engine complains about shows up as a counted message. The engine is given its definitions folder
 * when it is made, so the folder's path has to be known first.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>

#include "GuitarDefWriter.h"
#include "GuitarStyle.h"
#include "ScheduleTestSupport.h"
#include "engine/base/TwErrors.h"
#include "testsupport/ScriptedDialogs.h"

namespace {

// Text puts a file under the scratch folder, which gives a usable path; the file is then removed
// and a folder made in its place, so opening that path as tablature meets a folder.
std::string FolderNamed(ScratchFiles& files, const std::string& name) {
    const std::string path = files.Text("", name);
    QFile::remove(QString::fromStdString(path));
    QDir().mkdir(QString::fromStdString(path));
    return path;
}

// The stored fields are compared before Step and InitSchedule run, as those calls work on the
// engine's state themselves. `name` tells in a failure message which case was running.
void ExpectEmpty(TwEngine& engine, const std::string& name) {
    EXPECT_EQ(engine.EventCount(), 0) << name;
    EXPECT_EQ(engine.SongLength(), 0u) << name;
    EXPECT_EQ(engine.eventInfo.songLength, 0) << name;
    EXPECT_EQ(engine.song.GetLength(), 0u) << name;
    EXPECT_TRUE(engine.schedule.empty()) << name;
    EXPECT_EQ(engine.eventInfo.currentFrame, nullptr) << name;
    EXPECT_EQ(engine.eventInfo.valid, 0) << name;
    // The engine's own frames point into no song any more.
    EXPECT_EQ(engine.currentFrame.section, nullptr) << name;
    EXPECT_EQ(engine.nextFrame.section, nullptr) << name;
    int32_t first = -1;
    int32_t last = -1;
    engine.GetRange(&first, &last);
    EXPECT_EQ(first, 0) << name;
    EXPECT_EQ(last, 0) << name;
    EXPECT_EQ(engine.Step(0, 1), nullptr) << name;
    int32_t delay = 0;
    engine.InitSchedule(0);
    EXPECT_EQ(engine.NextEvent(0, delay), nullptr) << name;
}

TEST(LoadSong, WriterSongAndTablatureLoad) {
    auto engine = MakeEngine();
    ASSERT_EQ(LoadFixture(*engine, "TenEvents"), twerr::Success);
    EXPECT_EQ(engine->EventCount(), 10);
    EXPECT_EQ(engine->song.title, "Ten Events");

    ScratchFiles files;
    // A name in capitals is tablature as well.
    ASSERT_EQ(LoadFile(*engine, files.Text("q=90\nE-5m^-7--\n\n\n\n\n\n", "RIFF.TAB")), twerr::Success);
    EXPECT_EQ(engine->EventCount(), 3);
    EXPECT_EQ(engine->song.beatsPerMinute, 90u);
    EXPECT_DOUBLE_EQ(engine->tempoFactor, 1.0);
    // A tick lasts 60000 / 90 / 8 = 83.33 ms, so tick 2 falls at 166.67 ms and the expected start
    // drops the fraction.
    EXPECT_EQ(engine->schedule[1].baseStart, 166);  // tick 2 at 8 ticks per beat and 90 beats per minute
}

TEST(LoadSong, EveryFailedLoadLeavesAnEmptyEngine) {
    ScratchFiles files;
    const struct {
        const char* name;
        std::string path;
        long result;
    } cases[] = {
        {"missing song", "/nonexistent/song.tws", twerr::FileNotFound},
        {"not a song", files.Text("plain words", "words.tws"), twerr::BadFormat},
        {"too old", files.Song("file-format: 1006\nsection A\nframe 0\n", "old.tws"), twerr::InvalidData},
        {"missing tablature", "/nonexistent/riff.tab", twerr::FileNotFound},
        {"tablature ending in a block", files.Text("E-5---\nB-----\n", "cut.tab"), twerr::BadFormat},
        {"a folder named like tablature", FolderNamed(files, "dir.tab"), twerr::AccessDenied},
    };
    for (const auto& c : cases) {
        auto engine = MakeEngine();
        // A good song goes in first: on a fresh engine the checks for emptiness would pass even if
        // a failed load cleared nothing.
        ASSERT_EQ(LoadFixture(*engine, "TenEvents"), twerr::Success);
        int32_t delay = 0;
        // Handing out an event and tripling the tempo gives the failing load playback state to
        // undo as well as song data.
        engine->InitSchedule(0);
        engine->NextEvent(0, delay);
        engine->SetTempoFactor(3.0, 0);
        EXPECT_EQ(LoadFile(*engine, c.path), c.result) << c.name;
        ExpectEmpty(*engine, c.name);
        EXPECT_DOUBLE_EQ(engine->tempoFactor, 1.0) << c.name;
    }
}

// A definition with one view and one candidate picture, as the reader accepts it.
std::string GoodDefinition(const std::string& name) {
    // The name goes into the XML as it is, without escaping, so it must not contain characters
    // such as & or <.
    return "<GuitarDef><DescriptiveName>" + name +
           "</DescriptiveName><NumFrets>20</NumFrets><View><ForgBitmaps><Bitmap><fileName>neck.bmp</fileName>"
           "<Point id=\"PegHigh\"><x>1</x><y>2</y></Point></Bitmap></ForgBitmaps></View></GuitarDef>";
}

// GoogleTest builds a new fixture object for each test, so files and recorded dialogs do not carry
// over from one test to the next.
class GuitarFolders : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) { return files.Text(text, name); }
    // Writes an empty file just to learn which folder the scratch files go to. Its .txt ending
    // keeps it out of the *.xml scan, and the result can be joined directly with a file name.
    std::string Folder() { return FilePath(files.Text("", "placeholder.txt")).folder; }

    ScratchFiles files;
    platform::ScriptedDialogs dialogs;
};

// The folder does hold placeholder.txt, so what is tested is a folder without definitions. It
// gives the same result as a folder that does not exist.
TEST_F(GuitarFolders, EmptyFolderGivesNoGuitars) {
    auto engine = MakeEngine(Folder());
    std::vector<std::unique_ptr<GuitarDefEntry>> defs;
    EXPECT_EQ(engine->LoadGuitarDefs(defs), twerr::FileNotFound);
    EXPECT_TRUE(defs.empty());
    auto missing = MakeEngine("/nonexistent/GuitarDefs/");
    EXPECT_EQ(missing->LoadGuitarDefs(defs), twerr::FileNotFound);
}

TEST_F(GuitarFolders, BrokenFilesAreSkippedAndTheRestComeInNameOrder) {
    const std::string folder = Folder();
    // GoodDefinition names neck.bmp as its picture, so the picture is put beside the definitions
    // before they are loaded.
    QImage(8, 8, QImage::Format_RGB32).save(QString::fromStdString(folder + "neck.bmp"));
    Write("b.xml", GoodDefinition("Second"));
    Write("A.XML", GoodDefinition("First"));
    Write("broken.xml", "<GuitarDef><View>");
    Write("notes.txt", GoodDefinition("Not a definition"));
    // This folder matches the mask by name alone; its absence from the scanned names below shows
    // that only files are listed.
    QDir(QString::fromStdString(folder)).mkdir("folder.xml");
    auto engine = MakeEngine(folder);
    std::vector<std::unique_ptr<GuitarDefEntry>> defs;
    EXPECT_EQ(engine->LoadGuitarDefs(defs), twerr::Success);
    ASSERT_EQ(defs.size(), 2u);
    EXPECT_EQ(defs[0]->def.descriptiveName, "First");
    EXPECT_EQ(defs[0]->path.name, "A.XML");
    EXPECT_EQ(defs[0]->path.stem, "A");
    EXPECT_EQ(defs[1]->def.descriptiveName, "Second");
    EXPECT_EQ(dialogs.messages().size(), 1u);  // the broken file was reported

    std::vector<FilePath> scanned;
    FilePath mask;
    mask.Set(folder, "*.xml");
    // The scan goes by name and does not parse, so broken.xml is listed here although
    // LoadGuitarDefs left it out.
    EXPECT_EQ(engine->ScanFolder(mask, scanned), twerr::Success);
    std::vector<std::string> names;
    for (const FilePath& file : scanned) {
        names.push_back(file.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"A.XML", "b.xml", "broken.xml"}));
}

TEST_F(GuitarFolders, GeneratedGuitarsAllLoad) {
    QTemporaryDir folder;
    GuitarDefWriter writer(folder.path().toStdString());
    ASSERT_TRUE(writer.WritePickGuitar(ShippedPickGuitar())) << writer.Error();
    for (const GuitarStyle& style : ShippedGuitars()) {
        ASSERT_TRUE(writer.WriteGuitar(style)) << writer.Error();
    }
    const std::string defsFolder = folder.path().toStdString() + "/";
    auto engine = MakeEngine(defsFolder);
    std::vector<std::unique_ptr<GuitarDefEntry>> defs;
    ASSERT_EQ(engine->LoadGuitarDefs(defs), twerr::Success);
    // The one extra definition is the pick guitar, which is written separately from the styles in
    // ShippedGuitars.
    EXPECT_EQ(defs.size(), ShippedGuitars().size() + 1);
    EXPECT_TRUE(std::is_sorted(defs.begin(), defs.end(),
                               [](const auto& a, const auto& b) { return a->path.name < b->path.name; }));
    for (const auto& entry : defs) {
        EXPECT_FALSE(entry->def.views.empty()) << entry->path.name;
    }
    // A skipped definition would raise a dialog, as the broken file does in the test above, so an
    // empty record means that none was refused.
    EXPECT_TRUE(dialogs.records().empty());
}

}  // namespace
