/*
 * Checks the helpers the player builds on: splitting and joining paths, naming versions, deleting
 * files by pattern, private folders, the log, stored numbers and error texts. Most tests use real
 * files and read the results back from disk. Log files are kept in the player's state folder under
 * fixed names, while the other file tests mostly use temporary folders and the registry test makes
 * keys of its own.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/base/FilePath.h"
#include "engine/base/LogFile.h"
#include "engine/base/PlayerFolders.h"
#include "engine/base/Registry.h"
#include "engine/base/TwErrors.h"
#include "engine/base/VersionName.h"

namespace {

// Binary mode keeps each byte as written. A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The temporary stream is closed at the end of the statement, so the file is complete when the
// function returns.
void Touch(const std::string& path) {
    std::ofstream(path) << "x";
}

}  // namespace

TEST(FilePathTest, SplitsFullPathsIntoFolderNameAndStem) {
    // The stem ends at the first dot, not the last: "Twin.Riffs.tws" gives "Twin", and ".hidden"
    // gives an empty stem. A path ending in a slash is all folder, and one without a slash is all
    // name.
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* stem;
    } cases[] = {
        {"/home/ann/Songs/Demo.tws", "/home/ann/Songs/", "Demo.tws", "Demo"},
        {"/home/ann/Songs/", "/home/ann/Songs/", "", ""},
        {"Demo.tws", "", "Demo.tws", "Demo"},
        {"/x/Twin.Riffs.tws", "/x/", "Twin.Riffs.tws", "Twin"},
        {"/x/README", "/x/", "README", "README"},
        {"/x/.hidden", "/x/", ".hidden", ""},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const FilePath path(c.path);
        EXPECT_EQ(path.folder, c.folder) << c.path;
        EXPECT_EQ(path.name, c.name) << c.path;
        EXPECT_EQ(path.stem, c.stem) << c.path;
    }
    // A stem passed in replaces the one derived from the name.
    EXPECT_EQ(FilePath("/x/Demo.tws", "Chosen").stem, "Chosen");
}

TEST(FilePathTest, JoinsFolderAndNameWithOneSeparatorAndCopiesWithoutFullPath) {
    FilePath path;
    path.Set("/songs", "a.tws");
    EXPECT_EQ(path.Joined(), "/songs/a.tws");
    path.Set("/songs/", "a.tws");
    EXPECT_EQ(path.BuildFullPath(), "/songs/a.tws");
    // An empty folder adds no separator. Otherwise the relative name would turn into "/a.tws", a
    // path at the root.
    path.Set("", "a.tws");
    EXPECT_EQ(path.Joined(), "a.tws");
    EXPECT_EQ(path.stem, "a");

    FilePath copy;
    copy.fullPath = "kept";
    // Assignment copies the parts but leaves the target's fullPath alone, so a copy's full path
    // can belong to another file.
    copy = path;
    EXPECT_EQ(copy.name, "a.tws");
    EXPECT_EQ(copy.fullPath, "kept");
}

TEST(VersionNameTest, MapsBuildRangesToVersionTexts) {
    // Holds both ends of each range, so a limit moved by one build shows up. Above 102 there is no
    // version text.
    const std::pair<int, const char*> cases[] = {{0, "1.0"},   {52, "1.0"},  {53, "1.01"},
                                                 {81, "1.01"}, {82, "1.1"},  {98, "1.1"},
                                                 {99, "1.2"},  {102, "1.2"}, {103, "unknown version"}};
    for (const auto& [build, text] : cases) {
        EXPECT_EQ(VersionName(build), text) << build;
    }
}

TEST(DeleteFilesMatchingTest, DeletesOnlyMatchingFilesAndNeverFollowsLinks) {
    QTemporaryDir dir;
    QTemporaryDir outside;
    const std::string folder = dir.path().toStdString();
    const std::string victim = outside.path().toStdString() + "/keep.bmp";
    Touch(victim);
    // "2.BMP" must go although its case differs from the pattern. "bmp" must stay because it has
    // no dot.
    for (const char* name : {"1.bmp", "2.BMP", "notes.txt", "bmp"}) {
        Touch(folder + "/" + name);
    }
    // The link matches by its own name and is removed, while the file it points to must survive.
    ASSERT_EQ(symlink(victim.c_str(), (folder + "/link.bmp").c_str()), 0);
    // A folder with a matching name is not a file and has to remain.
    QDir(dir.path()).mkdir("sub.bmp");

    DeleteFilesMatching(folder, "*.bmp");

    // QDir::System also lists entries such as broken links, so none of them can be left over
    // unnoticed.
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    left.sort();
    EXPECT_EQ(left, QStringList({"bmp", "notes.txt", "sub.bmp"}));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(victim)));

    // A missing folder is simply passed over.
    DeleteFilesMatching(folder + "/missing", "*.bmp");
}

TEST(PlayerFoldersTest, PictureFolderIsPrivateAndRefusesForeignLinks) {
    const std::string folder = SongPictureFolder();
    ASSERT_FALSE(folder.empty());
    // "/bellwyn" is 8 characters long.
    EXPECT_EQ(folder.substr(folder.size() - 8), "/bellwyn");
    struct stat info;
    // lstat() describes the entry itself and does not follow a link. The mask below drops the file
    // type bits and leaves the permissions, which must be for the owner alone.
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    QTemporaryDir dir;
    const std::string link = dir.path().toStdString() + "/link";
    // The target is an ordinary folder of the same user, so it is the link itself that leads to
    // the refusal.
    ASSERT_EQ(symlink(dir.path().toLocal8Bit().constData(), link.c_str()), 0);
    EXPECT_FALSE(MakePrivateFolder(link));
}

TEST(LogFileTest, FirstEntryOfRunEmptiesFileAndLaterEntriesAppend) {
    {
        // A log object of its own plays the earlier run. Its text must be gone once the second
        // object writes its first entry.
        LogFile earlier("Run.log");
        LogPrintf(&earlier, "from an earlier run");
    }
    LogFile log("Run.log");
    LogPrintf(&log, "first %d", 1);
    LogPrintf(&log, "second %s", "entry");
    // Without a log the entry is dropped, so callers need not check for null.
    LogPrintf(nullptr, "nowhere");

    const std::string text = ReadAll(log.Path());
    const std::string id = "(" + std::to_string(gettid()) + ") ";
    EXPECT_EQ(text, id + "first 1\n" + id + "second entry\n");
    EXPECT_EQ(log.Path(), PlayerStateFolder() + "/Run.log");
}

TEST(LogFileTest, LongEntriesAreCutAt1021CharactersAndThreadsNeverMix) {
    LogFile log("Cut.log");
    LogPrintf(&log, "%s", std::string(3000, 'a').c_str());
    std::string text = ReadAll(log.Path());
    // Skips the thread number and its space. Of the 3000 letters 1021 remain, and the line break
    // is still added after the cut.
    EXPECT_EQ(text.substr(text.find(' ') + 1), std::string(1021, 'a') + "\n");

    LogFile shared("Threads.log");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The letter's number is captured by value because the loop changes it while threads run.
        // The log is shared by reference and outlives them, as all are joined below.
        threads.emplace_back([&shared, t] {
            for (int i = 0; i < 200; ++i) {
                LogPrintf(&shared, "%s", std::string(300, static_cast<char>('a' + t)).c_str());
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    text = ReadAll(shared.Path());
    size_t lines = 0;
    for (size_t start = 0; start < text.size(); ++lines) {
        const size_t end = text.find('\n', start);
        const std::string body = text.substr(text.find(' ', start) + 1, end - text.find(' ', start) - 1);
        // Each thread writes only its own letter, so a line that differs from 300 copies of its
        // first character was mixed or cut.
        ASSERT_EQ(body, std::string(300, body[0]));
        start = end + 1;
    }
    // 4 threads with 200 entries each. The count reveals entries that were lost whole.
    EXPECT_EQ(lines, 800u);
}

TEST(RegistryTest, DwordsRoundTripPerKeyAndMissingValuesReadNothing) {
    // Keys of their own, so that repeated runs in one settings folder start empty.
    const std::string test = "Software\\Bellwyn\\" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
    const std::string other = test + "\\Other";
    std::string otherWithSlashes = other;
    std::replace(otherWithSlashes.begin(), otherWithSlashes.end(), '\\', '/');
    // A value that no read can have produced yet, so the check after the failed read shows that
    // the output was left untouched.
    uint32_t value = 7;
    EXPECT_FALSE(RegReadDword(RegistryRoot::CurrentUser, test, "CurrBuild", value));
    EXPECT_EQ(value, 7u);
    // Opening without permission to create must not make the key. This has to come before the
    // first write, which does create it.
    EXPECT_FALSE(RegOpenOrCreateKey(RegistryRoot::CurrentUser, test, RegistryAccess::Read, false));

    ASSERT_TRUE(RegWriteDword(RegistryRoot::CurrentUser, test, "CurrBuild", 102));
    // The largest 32-bit number, which a detour through a signed type would spoil. The subkey uses
    // the same value name, so the two reads also show that keys are kept apart.
    ASSERT_TRUE(RegWriteDword(RegistryRoot::CurrentUser, other, "CurrBuild", 4294967295u));
    EXPECT_TRUE(RegReadDword(RegistryRoot::CurrentUser, test, "CurrBuild", value));
    EXPECT_EQ(value, 102u);
    // Forward slashes lead to the same key as backslashes.
    EXPECT_TRUE(RegReadDword(RegistryRoot::CurrentUser, otherWithSlashes, "CurrBuild", value));
    EXPECT_EQ(value, 4294967295u);

    auto key = RegOpenOrCreateKey(RegistryRoot::CurrentUser, test, RegistryAccess::Write, false);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->WriteString("Name", "not a number"));
    // The value exists but its text is not a number, so the read fails just as for a missing one.
    EXPECT_FALSE(key->ReadDword("Name", value));
}

TEST(ErrorTextTest, KnownCodesHaveTextsAndErrnoMapsToWindowsCodes) {
    EXPECT_STREQ(twerr::ErrorText(twerr::FileNotFound), "The file cannot be found.");
    EXPECT_STREQ(twerr::ErrorText(twerr::BadFormat), "The file is damaged or is not a song file.");
    // An unknown code gives null and no general text, so callers have to check before printing.
    EXPECT_EQ(twerr::ErrorText(12345), nullptr);
    EXPECT_EQ(twerr::FromErrno(ENOENT), twerr::FileNotFound);
    EXPECT_EQ(twerr::FromErrno(EACCES), twerr::AccessDenied);
    // 0x80004005 read as a signed 32-bit number.
    EXPECT_EQ(twerr::Fail, -2147467259L);
}
