/*
 * Follows documents through the player: by menu, shortcut, drop, command line and recent list, and
 * through the ways in which opening can fail. The dialogs are scripted, so an answer has to be
 * queued before the action that asks for it, and the boxes shown are checked afterwards. A failed
 * open leaves no song loaded, even when one was open before. Other tests cover the document
 * strings, the stored settings, songs that need a newer player and the picture files written for a
 * song.
 */
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include "PlayerFixture.h"
#include "Probes.h"
#include "app/CTwMainFrame.h"
#include "app/CTwPlayerDoc.h"
#include "app/CTwSingleDocTemplate.h"
#include "app/PlayerSettings.h"
#include "app/PlayerStrings.h"
#include "app/RecentFileList.h"
#include "engine/TwEngine.h"
#include "engine/base/PlayerFolders.h"
#include "engine/base/TwErrors.h"

namespace {

// Catches the web pages the player opens.
class UrlCatcher : public QObject {
    Q_OBJECT

public:
    // Qt calls the handler by the slot's name, so Open must stay a slot under exactly that name.
    // Other schemes, such as file, are not caught here.
    UrlCatcher() {
        QDesktopServices::setUrlHandler("http", this, "Open");
        QDesktopServices::setUrlHandler("https", this, "Open");
    }
    // The handlers are registered for the whole process and would otherwise still point to this
    // object after the test.
    ~UrlCatcher() override {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }
    QList<QUrl> opened;

public slots:
    void Open(const QUrl& url) { opened << url; }
};

// Searches depth first: an action's own name is checked before the submenu it may open. Returns
// null when nothing matches, which the recent list tests use to show that an entry is gone.
QAction* FindAction(QMenu* menu, const QString& name) {
    for (QAction* action : menu->actions()) {
        if (action->objectName() == name) {
            return action;
        }
        if (action->menu()) {
            if (QAction* inner = FindAction(action->menu(), name)) {
                return inner;
            }
        }
    }
    return nullptr;
}

// The same song with a version line put in front that is above what the player supports, which
// makes it ask about a newer player.
std::string NewerSong() {
    return std::string("song-version: 103\n") + kThreeNoteSong;
}

}  // namespace

TEST(CTwSingleDocTemplate, DocumentStringsAndFileMatching) {
    const CTwSingleDocTemplate shipped(twstr::Text(twstr::DocumentStrings));
    EXPECT_EQ(shipped.GetDocString(CTwSingleDocTemplate::WindowTitle), "Twangscope Player");
    EXPECT_EQ(shipped.GetDocString(CTwSingleDocTemplate::FilterName), "Twangscope Files (*.tws)");
    EXPECT_EQ(shipped.GetDocString(CTwSingleDocTemplate::FilterExt), ".tws");
    EXPECT_EQ(shipped.GetDocString(CTwSingleDocTemplate::RegFileTypeId), "TwPlayer.Document");
    EXPECT_EQ(shipped.OpenFilter(), "Twangscope Files (*.tws)|*.tws|All Files (*)|*");

    // The string holds its fields separated by line ends, and the second one is empty here. In a
    // list of extensions, those after the first get a star, so that putting one more star in front
    // gives a complete filter: \".tws;.tab\" becomes \".tws;*.tab\" and then \"*.tws;*.tab\".
    const CTwSingleDocTemplate two(
        "Twangscope Player\n\nTwangscope\nSongs\n.tws;.tab\nTwPlayer.Document\nTwPlay");
    EXPECT_EQ(two.GetDocString(CTwSingleDocTemplate::FilterExt), ".tws;*.tab");
    EXPECT_EQ(two.OpenFilter(), "Songs|*.tws;*.tab|All Files (*)|*");

    const struct {
        const CTwSingleDocTemplate* docTemplate;
        const char* path;
        CTwSingleDocTemplate::Confidence confidence;
    } cases[] = {
        {&shipped, "/songs/a.tws", CTwSingleDocTemplate::YesAttemptNative},
        {&shipped, "/songs/A.TWS", CTwSingleDocTemplate::YesAttemptNative},
        {&shipped, "/songs/song.tab", CTwSingleDocTemplate::YesAttemptForeign},
        {&shipped, "/songs/tws", CTwSingleDocTemplate::YesAttemptForeign},
        {&two, "/songs/a.TAB", CTwSingleDocTemplate::YesAttemptNative},
        {&two, "/songs/a.tws", CTwSingleDocTemplate::YesAttemptNative},
        {&two, "/songs/a.txt", CTwSingleDocTemplate::YesAttemptForeign},
    };
    // Letter case does not matter, but the dot does: \"/songs/tws\" has no extension and counts as
    // foreign.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // A non-null start value that is not a real document; it is only compared, and it shows
        // that MatchDocType itself sets the result to null.
        CTwPlayerDoc* match = reinterpret_cast<CTwPlayerDoc*>(1);
        EXPECT_EQ(c.docTemplate->MatchDocType(c.path, &match), c.confidence);
        EXPECT_EQ(match, nullptr);
    }
}

TEST_F(PlayerTest, FileOpenOffersSongsFromTheSongsFolderAndOpensTablatureToo) {
    const QString tab = installation.WriteText("song.tab", kThreeNoteTab);
    const QString upper = installation.WriteSong("UPPER.TWS", kThreeNoteSong);
    ASSERT_TRUE(Start());

    // Queued first, because the menu action asks for the file and returns within trigger().
    dialogs.answerFile(tab);
    FindAction(Frame()->FileMenu(), "ID_FILE_OPEN")->trigger();
    ASSERT_EQ(dialogs.records().size(), 1u);
    // For a file dialog the record's text is the filter, so this checks what the user is offered.
    EXPECT_EQ(dialogs.records()[0].text, "Twangscope Files (*.tws)|*.tws|All Files (*)|*");
    EXPECT_EQ(app->ActiveDocument()->Title().toStdString(), "song.tab")
        << Messages().join('\n').toStdString();
    EXPECT_GT(app->Engine()->EventCount(), 0);

    dialogs.answerFile(upper);
    // Shortcuts work only in the active window, so the key press has to wait for the activation.
    Frame()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame()));
    QTest::keyClick(Frame(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(app->ActiveDocument()->Title(), "UPPER.TWS");
    EXPECT_EQ(Frame()->windowTitle(), "UPPER.TWS - Twangscope Player");
    // The newest file comes first, which makes the tablature the second menu entry.
    EXPECT_EQ(app->RecentFiles().Entries(), (QStringList{upper, tab}));
    EXPECT_NE(FindAction(Frame()->FileMenu(), "ID_FILE_MRU_FILE2"), nullptr);
    EXPECT_TRUE(dialogs.allAnswersUsed());
}

TEST_F(PlayerTest, TablatureWithoutNotesSaysSoAndEndsAsAFailedOpen) {
    const QString empty = installation.WriteText("empty.tab", "");
    const QString words = installation.WriteText("words.tab", "Am  G  C\nJust words, and a q\n\x01\x02\xff");
    const QString good = installation.WriteText("song.tab", kThreeNoteTab);
    // Describes the state after a failed open: one information box that names the file without its
    // folder, no path, title or events, and no entry in the recent list.
    const auto expectNothingOpen = [this](const QString& path) {
        ASSERT_EQ(Messages().size(), 1);
        EXPECT_TRUE(Messages().front().startsWith("No tablature was found in " + QFileInfo(path).fileName()));
        EXPECT_EQ(dialogs.messages().front().icon, platform::MsgIcon::Information);
        EXPECT_EQ(app->ActiveDocument()->PathName(), "");
        EXPECT_EQ(app->ActiveDocument()->Title(), "");
        EXPECT_EQ(Frame()->windowTitle(), "Twangscope Player");
        EXPECT_EQ(app->Engine()->EventCount(), 0);
        EXPECT_FALSE(app->RecentFiles().Entries().contains(path));
    };
    {
        SCOPED_TRACE("given on the command line");
        ASSERT_TRUE(Start({words}));
        expectNothingOpen(words);
    }
    for (const QString& path : {empty, words}) {
        SCOPED_TRACE("opened after a song: " + path.toStdString());
        dialogs.clear();
        ASSERT_NE(app->OpenDocumentFile(good), nullptr);
        ASSERT_EQ(Frame()->windowTitle(), "song.tab - Twangscope Player");
        // Clears the records again, so that the single message expected below can only come from
        // the failed open.
        dialogs.clear();
        EXPECT_EQ(app->OpenDocumentFile(path), nullptr);
        expectNothingOpen(path);
    }
}

TEST_F(PlayerTest, TablatureWithBlocksLeftOutOpensAndSaysHowMany) {
    // The file ends two strings into its second block: that block is left out, the first one plays.
    const QString tab = installation.WriteText(
        "cut.tab", "e|-0-|\nB|---|\nG|---|\nD|---|\nA|---|\nE|---|\n\ne|-1-|\nB|-1-|\n");
    ASSERT_TRUE(Start());
    // Leaving out a block is not a failure: the document is returned and keeps its path, and the
    // message only informs.
    EXPECT_NE(app->OpenDocumentFile(tab), nullptr);
    EXPECT_EQ(Messages(), QStringList{"1 block of tablature could not be read and was left out."});
    EXPECT_EQ(app->ActiveDocument()->PathName(), tab);
    EXPECT_GT(app->Engine()->EventCount(), 0);
}

TEST_F(PlayerTest, SongDroppedOnTheWindowOpensAsFileOpenDoes) {
    const QString song = installation.WriteSong("Dropped.tws", kThreeNoteSong);
    ASSERT_TRUE(Start());
    QMimeData data;
    // Both events only point to this data, so it has to outlive them; sendEvent handles each one
    // before it returns.
    data.setUrls({QUrl::fromLocalFile(song)});
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Frame(), &drop);
    EXPECT_EQ(app->ActiveDocument()->PathName(), song);
    EXPECT_EQ(app->RecentFiles().Entries(), QStringList{song});
}

TEST_F(PlayerTest, TheOpenSongIsNotLoadedAgain) {
    const QString song = installation.WriteSong("Three.tws", kThreeNoteSong);
    ASSERT_TRUE(Start({song}));
    auto* view = new ProbeView(app->ActiveDocument(), Frame());
    ASSERT_TRUE(view->Create());
    // The file changes on disk; opening the same path, spelled another way, keeps what is loaded.
    QFile::remove(song);
    // The file is deleted by now, so loading it again would fail. Getting the same document, with
    // its 3 events and no call to the view's animation, shows that the path was recognised after
    // removing the detour through \"..\".
    EXPECT_EQ(app->OpenDocumentFile(installation.SongsFolder() + "/../Songs/Three.tws"),
              app->ActiveDocument());
    EXPECT_EQ(app->Engine()->EventCount(), 3);
    EXPECT_TRUE(view->probe->calls.isEmpty());
}

TEST_F(PlayerTest, FailedOpenTellsEveryWindowAndReportsTheReason) {
    const QString good = installation.WriteSong("Three.tws", kThreeNoteSong);
    const QString bad = installation.WriteText("Bad.tws", "this is not a song");
    ASSERT_TRUE(Start({good}));
    auto* view = new ProbeView(app->ActiveDocument(), Frame());
    ASSERT_TRUE(view->Create());

    EXPECT_EQ(app->OpenDocumentFile(bad), nullptr);
    // The view must drop what it shows although no new song arrives, since the old one is already
    // unloaded.
    EXPECT_TRUE(view->probe->calls.contains("Reset"));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(Messages().front(),
              QStringLiteral("Unable to open song file. %1").arg(twerr::ErrorText(twerr::BadFormat)));
    // A damaged song is reported as an error, unlike a tablature without notes, which gets an
    // information box.
    EXPECT_EQ(dialogs.messages().front().icon, platform::MsgIcon::Critical);
    EXPECT_EQ(app->ActiveDocument()->Title(), "");
    EXPECT_EQ(app->ActiveDocument()->PathName(), "");
    EXPECT_EQ(app->Engine()->EventCount(), 0);
    EXPECT_EQ(Frame()->windowTitle(), "Twangscope Player");
    // The failed file is not added, and the song opened before it stays in the list.
    EXPECT_EQ(app->RecentFiles().Entries(), QStringList{good});
}

TEST_F(PlayerTest, RecentSongThatCannotBeOpenedLeavesTheList) {
    const QString song = installation.WriteSong("Three.tws", kThreeNoteSong);
    const QString other = installation.WriteSong("Other.tws", kThreeNoteSong);
    ASSERT_TRUE(Start({song}));
    app->OpenDocumentFile(other);
    QFile::remove(song);
    // Opening the other song moved the first one to second place, so this entry leads to the file
    // just deleted.
    FindAction(Frame()->FileMenu(), "ID_FILE_MRU_FILE2")->trigger();
    EXPECT_EQ(Messages().size(), 1);
    EXPECT_EQ(app->RecentFiles().Entries(), QStringList{other});
    // With one song left, the rebuilt menu has no second entry.
    EXPECT_EQ(FindAction(Frame()->FileMenu(), "ID_FILE_MRU_FILE2"), nullptr);
}

TEST_F(PlayerTest, RecentSongsBeyondTheSixteenthAreInASubmenu) {
    ASSERT_TRUE(Start());
    // The list takes paths without looking for the files. It keeps the newest 30 of the 35, from
    // 35 down to 6.
    for (int i = 1; i <= 35; ++i) {
        app->RecentFiles().Add(QStringLiteral("/songs/%1.tws").arg(i));
    }
    EXPECT_EQ(app->RecentFiles().Entries().size(), 30);
    EXPECT_EQ(app->RecentFiles().Entries().front(), "/songs/35.tws");
    // Rebuilding twice shows that the old entries are replaced and not added to.
    for (int pass = 0; pass < 2; ++pass) {
        Frame()->RebuildRecentFilesMenu();
        QMenu* more = nullptr;
        int inMenu = 0;
        for (QAction* action : Frame()->FileMenu()->actions()) {
            inMenu += action->objectName().startsWith("ID_FILE_MRU_FILE") ? 1 : 0;
            more = action->menu() ? action->menu() : more;
        }
        EXPECT_EQ(inMenu, 16);
        ASSERT_NE(more, nullptr);
        EXPECT_EQ(more->actions().size(), 14);
        // The menu itself holds songs 35 to 20, the submenu the other 14, from 19 to 6.
        EXPECT_EQ(more->actions().back()->statusTip(), "/songs/6.tws");
    }
    app->RecentFiles().Save();
    // A separate list reads the saved entries back, so the comparison covers both storing and
    // loading, including the order.
    RecentFileList stored;
    stored.Load();
    EXPECT_EQ(stored.Entries(), app->RecentFiles().Entries());
}

TEST_F(PlayerTest, NewerSongAnsweredNoTwiceStaysOpen) {
    const QString song = installation.WriteSong("Newer.tws", NewerSong());
    ASSERT_TRUE(Start());
    UrlCatcher urls;
    // One No for the question and one for the request to confirm it; the song stays open only
    // after both.
    dialogs.answerMessage(platform::MsgResult::No);
    dialogs.answerMessage(platform::MsgResult::No);
    ASSERT_NE(app->OpenDocumentFile(song), nullptr);
    EXPECT_EQ(Messages(), (QStringList{twstr::Text(twstr::SongNeedsNewerPlayer),
                                       twstr::Text(twstr::SongNeedsNewerPlayerSure)}));
    EXPECT_EQ(app->Engine()->EventCount(), 3);
    // Runs what may have been posted, so that a page opened late would be caught before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(urls.opened.isEmpty());
    ASSERT_NE(Frame(), nullptr);
    EXPECT_EQ(app->Play(true), 0);
}

TEST_F(PlayerTest, NewerSongAnsweredYesOpensTheDownloadPageAndClosesThePlayerNormally) {
    const QString song = installation.WriteSong("Newer.tws", NewerSong());
    ASSERT_TRUE(Start());
    // Differs from the default of 1, so finding 2 at the end shows that closing stored it.
    Frame()->SetFingeringMode(2);
    UrlCatcher urls;
    const struct {
        const char* name;
        QString page;
        bool opened;
    } cases[] = {
        {"not a web page", "file:///etc/passwd", false},
        {"empty", "", false},
        {"the stored page", "https://example.org/newer.htm", true},
    };
    // The case that closes the player has to be last, because the earlier ones need the frame and
    // the document again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings::WriteText(settings::DownloadPlayerUrl, c.page);
        // One answer is enough: after Yes the player does not ask a second time.
        dialogs.answerMessage(platform::MsgResult::Yes);
        ASSERT_NE(app->OpenDocumentFile(song), nullptr);
        // Empties the document, since a song that is already open would not be loaded again and
        // the next case would get no question. In the last case this has to come before the events
        // run, as they close the player.
        app->ActiveDocument()->OnNewDocument();
        QCoreApplication::processEvents();
        // The frame is deleted later, not at once, so the deferred delete is carried out here;
        // only then does Frame() give null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(urls.opened.size(), c.opened ? 1 : 0);
        // The frame goes only when a page was opened: an address that is refused leaves the player
        // running.
        EXPECT_EQ(Frame() == nullptr, c.opened);
    }
    EXPECT_EQ(urls.opened.front(), QUrl("https://example.org/newer.htm"));
    // Closed as Exit closes it: the display settings were stored.
    EXPECT_EQ(settings::ReadNumber(settings::Fingering), 2);
}

TEST(PlayerSettings, DefaultsOfTheProfile) {
    // This test has no fixture to start it from a fresh profile, so it removes values that earlier
    // tests may have stored.
    settings::Profile()->clear();
    EXPECT_EQ(settings::ReadNumber(settings::Fingering), 1);
    EXPECT_EQ(settings::ReadNumber(settings::Program), 24);
    EXPECT_EQ(settings::ReadNumber(settings::Volume), -1);
    // The -1 above is only a default and was not written; IsStored tells the two apart.
    EXPECT_FALSE(settings::IsStored(settings::Volume));
    EXPECT_EQ(settings::ReadText(settings::CurrentGuitar), "");
    EXPECT_TRUE(
        settings::ReadText(settings::DownloadPlayerUrl).endsWith("/playerredirects/versionredirect.htm"));
    settings::WriteNumber(settings::Zoom, 1);
    EXPECT_EQ(settings::ReadNumber(settings::Zoom), 1);
    EXPECT_TRUE(settings::Profile()->contains("settings/Zoom"));
}

#include "DocumentTest.moc"

TEST_F(PlayerTest, EveryReasonASongCannotBeOpenedSpeaksOfTheFile) {
    const QString song = installation.WriteSong("Three.tws", kThreeNoteSong);
    // A file with the song's header but a format too old for the player: the format number follows the
    // container's header and the song version.
    QFile sample(song);
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    // Taken from a valid song, so that its first 20 bytes make a file that starts correctly and
    // then ends too soon.
    const QByteArray songBytes = sample.readAll();
    ASSERT_TRUE(Start());
    const QString folder = installation.SongsFolder();
    // A folder with a tablature's extension: the path exists but cannot be read as a file.
    ASSERT_TRUE(QDir(folder).mkdir("Folder.tab"));
    const struct {
        const char* what;
        QString path;
        long code;
    } cases[] = {
        {"a song that is not there", folder + "/Missing.tws", twerr::FileNotFound},
        {"a tablature that is not there", folder + "/Missing.tab", twerr::FileNotFound},
        {"a tablature below a file", song + "/Below.tab", twerr::PathNotFound},
        {"a folder named as a tablature", folder + "/Folder.tab", twerr::AccessDenied},
        {"a name too long for the file system", folder + '/' + QString(300, 'n') + ".tab",
         twerr::InvalidName},
        {"a text file named as a song", installation.WriteText("Text.tws", "this is not a song"),
         twerr::BadFormat},
        {"a song cut short", installation.WriteText("Short.tws", QString::fromLatin1(songBytes.left(20))),
         twerr::BadFormat},
    };
    // The cases tell similar failures apart: a missing name in an existing folder is FileNotFound,
    // but a path that runs through a file is PathNotFound. A name of 304 characters is over the
    // 255 bytes that common Linux file systems allow.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        EXPECT_EQ(app->OpenDocumentFile(c.path), nullptr);
        const char* reason = twerr::ErrorText(c.code);
        // Stops the test at a code that has no text, before the text goes into the expected
        // message.
        ASSERT_NE(reason, nullptr);
        ASSERT_EQ(Messages().size(), 1);
        EXPECT_EQ(Messages().front(), QStringLiteral("Unable to open song file. %1").arg(reason));
    }
    // What each code a load can return says to the user.
    const struct {
        long code;
        const char* text;
    } texts[] = {
        {twerr::FileNotFound, "The file cannot be found."},
        {twerr::PathNotFound, "The folder of the file cannot be found."},
        {twerr::TooManyOpenFiles, "Too many files are open at the moment; the file cannot be opened."},
        {twerr::AccessDenied,
         "The file cannot be read: access is denied, or it is a folder or a device rather than a file."},
        {twerr::NotEnoughMemory, "There is not enough memory to read the file."},
        {twerr::BadFormat, "The file is damaged or is not a song file."},
        {twerr::InvalidData, "The file is of a format this player cannot read."},
        {twerr::InvalidName, "The name of the file or of its folder is not valid, or is too long."},
        {twerr::Fail, "The file could not be read or written."},
    };
    // Fixes the wording the user sees, including codes that the cases above do not produce.
    // EXPECT_STREQ compares the characters, not the addresses.
    for (const auto& t : texts) {
        EXPECT_STREQ(twerr::ErrorText(t.code), t.text) << t.code;
    }
}

TEST_F(PlayerTest, TheSongPicturesWrittenForTheChordBarAreGoneWhenThePlayerEnds) {
    const QString song = installation.WriteSong("Pictures.tws", R"(title: Pictures
picture 3: block 40x30 FF0000
picture 4: block 40x30 0000FF
section A
frame 0
string 1: note 64 velocity 100 duration 8
picture: 3
frame 8
string 2: note 60 velocity 100 duration 8
picture: 4
)");
    ASSERT_TRUE(Start({song}));
    // Only the path is kept, so the folder can still be looked at after the application is gone.
    const QDir pictures(QString::fromStdString(SongPictureFolder()));
    // Both pictures must be there while the song is open, or the checks for their absence below
    // would prove nothing.
    EXPECT_EQ(pictures.entryList({"*.bmp"}, QDir::Files).size(), 2);
    Frame()->close();
    // Destroys the application, as at the end of the program; the files are looked for only after
    // that. They are checked by name and then by pattern, so a picture left under another name is
    // found too.
    app.reset();
    EXPECT_FALSE(QFileInfo::exists(pictures.filePath("3.bmp")));
    EXPECT_FALSE(QFileInfo::exists(pictures.filePath("4.bmp")));
    EXPECT_TRUE(pictures.entryList({"*.bmp"}, QDir::Files).isEmpty());
}
