// The player's commands: enabled and checked rules, accelerators from a floating bar, the foot switch, sound
// programs, demo songs, the Constellation notice, web links, help and the timing log.

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include "testsupport/WaitUntil.h"

#include "FrameFixture.h"
#include "app/CConnectPromptDlg.h"
#include "app/CTwControlsView.h"
#include "app/CTwPlayerDoc.h"
#include "app/PlayerCommands.h"
#include "app/PlayerSettings.h"
#include "app/SingleCopyServer.h"
#include "engine/TwEngine.h"

namespace {

// Six notes on the first string, 100 ms apart.
const char* const kSixNotes = R"(title: Six
tempo: 600
ticks-per-beat: 8
section A
frame 0
string 1: note 50 velocity 100 duration 4
frame 8
string 1: note 51 velocity 100 duration 4
frame 16
string 1: note 52 velocity 100 duration 4
frame 24
string 1: note 53 velocity 100 duration 4
frame 32
string 1: note 54 velocity 100 duration 4
frame 40
string 1: note 55 velocity 100 duration 4
)";

// Adds views of the controls bar, the engine's playing flag and the recorded MIDI messages to the
// frame fixture, so that a test can run a command and then check what was heard as well as what is
// shown.
class CommandTest : public FrameTest {
protected:
    // An ASSERT needs a function returning void, and its failure ends this helper but not the test
    // that called it.
    void StartWithSong() { ASSERT_TRUE(StartAndSettle({installation.WriteSong("six.tws", kSixNotes)})); }
    CTwControlsView* Bar() const { return qobject_cast<CTwControlsView*>(Frame()->ControlsBar()); }
    bool Playing() const { return app->Engine()->playing != 0; }
    // Counts over everything the current recorder holds, so tests take a count before an action
    // and compare afterwards. Until the player has opened a MIDI output there is no recorder, and
    // the count is 0.
    int CountMidi(const std::function<bool(uint32_t)>& which) const {
        if (!midi) {
            return 0;
        }
        int count = 0;
        for (uint32_t m : midi->Messages()) {
            count += which(m) ? 1 : 0;
        }
        return count;
    }
    int NotesOn() const {
        // The status is in the lowest byte, the note in the next and the velocity in the third.
        // For 0x00643290 that gives status 0x90, note 50 and velocity 100, which counts. Velocity
        // 0 is left out because MIDI treats such a note-on as a note-off.
        return CountMidi([](uint32_t m) { return (m & 0xF0u) == 0x90u && ((m >> 16) & 0x7Fu) != 0; });
    }
    // The floating controls bar has the keyboard.
    void FocusTheBar() {
        // Key clicks are meant to arrive at an active floating window, and activation is
        // asynchronous, so the helper waits for it before returning.
        Bar()->show();
        QApplication::setActiveWindow(Bar()->window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(Bar()->window()));
    }
};

}  // namespace

TEST_F(CommandTest, EnabledAndCheckedStatesFollowTheSongAndPlaying) {
    ASSERT_TRUE(StartAndSettle());
    CTwFrameCommands* commands = Commands();
    commands->UpdateCommandStates();
    // These commands need a song. The next list holds commands that must stay available without
    // one.
    for (int id : {cmd::Play, cmd::Pause, cmd::Stop, cmd::PrevEvent, cmd::CurrentEvent, cmd::NextEvent,
                   cmd::Loop, cmd::SongVersion}) {
        EXPECT_FALSE(commands->Action(id)->isEnabled()) << "no song: " << id;
    }
    for (int id : {cmd::ShowPickView, cmd::ShowControls, cmd::PlayDemo1, cmd::Techniques, cmd::WebSite}) {
        EXPECT_TRUE(commands->Action(id)->isEnabled()) << id;
    }
    EXPECT_TRUE(commands->Action(cmd::SoundNylon)->isChecked()) << "program 24 by default";
    EXPECT_TRUE(commands->Action(cmd::FootswitchPlayPause)->isChecked());
    EXPECT_FALSE(commands->Action(cmd::FootswitchNextNote)->isChecked());
    EXPECT_FALSE(commands->Execute(cmd::Play)) << "a disabled command does nothing";

    // Restart builds a new application, so the commands pointer taken from the old frame must be
    // fetched again before use.
    Restart({installation.WriteSong("six.tws", kSixNotes)});
    commands = Commands();
    commands->UpdateCommandStates();
    // Keeps the order of the ids passed in, so the expected lists below must follow that order
    // too. The pointer is captured by value, which ties the lambda to the present frame.
    const auto enabled = [commands](std::initializer_list<int> ids) {
        QList<int> on;
        for (int id : ids) {
            if (commands->Action(id)->isEnabled()) {
                on << id;
            }
        }
        return on;
    };
    const auto playback = {cmd::Play,      cmd::Pause,     cmd::Stop,
                           cmd::PrevEvent, cmd::NextEvent, cmd::SongVersion};
    EXPECT_EQ(enabled(playback), (QList<int>{cmd::Play, cmd::PrevEvent, cmd::NextEvent, cmd::SongVersion}));
    // From here on the states are read with no further call to UpdateCommandStates, so they must
    // be up to date by the time Execute returns. Playing swaps Play for Pause and Stop; stepping
    // and Song Version stay enabled throughout.
    ASSERT_TRUE(commands->Execute(cmd::Play));
    EXPECT_TRUE(Playing());
    EXPECT_EQ(enabled(playback),
              (QList<int>{cmd::Pause, cmd::Stop, cmd::PrevEvent, cmd::NextEvent, cmd::SongVersion}));
    ASSERT_TRUE(commands->Execute(cmd::Stop));
    EXPECT_FALSE(Playing());
    EXPECT_EQ(enabled(playback), (QList<int>{cmd::Play, cmd::PrevEvent, cmd::NextEvent, cmd::SongVersion}));

    ASSERT_TRUE(commands->Execute(cmd::Loop));
    EXPECT_TRUE(commands->Action(cmd::Loop)->isChecked());
    // The two foot switch modes exclude each other: checking one must uncheck the other.
    ASSERT_TRUE(commands->Execute(cmd::FootswitchNextNote));
    EXPECT_TRUE(commands->Action(cmd::FootswitchNextNote)->isChecked());
    EXPECT_FALSE(commands->Action(cmd::FootswitchPlayPause)->isChecked());
    // The song information bar is shown at the start, so the first run of this command hides it
    // and clears the check mark.
    ASSERT_TRUE(commands->Execute(cmd::ShowSongInfo));
    EXPECT_FALSE(commands->Action(cmd::ShowSongInfo)->isChecked());
    EXPECT_TRUE(Frame()->SongInfoBar()->isHidden());

    ASSERT_TRUE(commands->Execute(cmd::SongVersion));
    EXPECT_EQ(dialogs.messages().back().title, "Song Version");
}

TEST_F(CommandTest, AltF10AndTheOtherKeysWorkWhileTheFloatingControlsBarHasTheFocus) {
    ASSERT_TRUE(StartAndSettle());
    FocusTheBar();
    QTest::keyClick(Bar(), Qt::Key_F10, Qt::AltModifier);
    EXPECT_FALSE(Playing()) << "no song: the foot switch does nothing";
    EXPECT_EQ(NotesOn(), 0);

    // The restart replaces the frame together with its bar, so the new bar has to be given the
    // focus again.
    Restart({installation.WriteSong("six.tws", kSixNotes)});
    FocusTheBar();
    QTest::keyClick(Bar(), Qt::Key_F10, Qt::AltModifier);
    EXPECT_TRUE(Playing()) << "Footswitch 0: play";
    QTest::keyClick(Bar(), Qt::Key_F10, Qt::AltModifier);
    EXPECT_FALSE(Playing()) << "then pause";
    // The engine's playing flag is 0 both when paused and when stopped; the bar's own state tells
    // the two apart.
    EXPECT_TRUE(Bar()->IsPaused());
    QTest::keyClick(Bar(), Qt::Key_F10, Qt::AltModifier);
    EXPECT_TRUE(Playing()) << "and play again";
    QTest::keyClick(Bar(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Playing()) << "Ctrl+S stops";

    // Changes what Alt+F10 does: it now steps to the next event. The step sounds notes while the
    // playing flag stays off, so the test looks for a higher note count, not for an exact one.
    Commands()->Execute(cmd::FootswitchNextNote);
    const int before = NotesOn();
    QTest::keyClick(Bar(), Qt::Key_F10, Qt::AltModifier);
    EXPECT_FALSE(Playing()) << "Footswitch 1: the next event, not play";
    EXPECT_GT(NotesOn(), before);
    const int afterStep = NotesOn();
    QTest::keyClick(Bar(), Qt::Key_Period);
    EXPECT_GT(NotesOn(), afterStep) << "'.' steps on";
    QTest::keyClick(Bar(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(Playing()) << "Ctrl+P plays";
    Commands()->Execute(cmd::Stop);
}

TEST_F(CommandTest, ChoosingTheCheckedSoundProgramAgainStoresAndSendsItAgain) {
    StartWithSong();
    // A program change has status 0xC0 and carries the program in the second byte, so 0x000019C0
    // selects 0x19, which is 25. The channel bits are masked out, and messages on different
    // channels count alike.
    const auto programChanges = [this](int program) {
        return CountMidi([program](uint32_t m) {
            return (m & 0xF0u) == 0xC0u && static_cast<int>((m >> 8) & 0x7Fu) == program;
        });
    };
    // Makes sure there is an output before the first count, so that messages sent by opening it do
    // not get mixed into the difference.
    ASSERT_TRUE(app->EnsureMidiPlayer());
    const int before = programChanges(25);
    ASSERT_TRUE(Commands()->Execute(cmd::SoundSteel));
    // The number of messages for one choice is measured, not assumed. If the first choice sends n,
    // choosing the same program again must bring the total to 2n, which shows that the command is
    // not skipped for being checked already.
    const int once = programChanges(25) - before;
    EXPECT_GT(once, 0);
    EXPECT_EQ(settings::ReadNumber(settings::Program), 25);
    EXPECT_TRUE(Commands()->Action(cmd::SoundSteel)->isChecked());
    EXPECT_FALSE(Commands()->Action(cmd::SoundNylon)->isChecked());
    ASSERT_TRUE(Commands()->Execute(cmd::SoundSteel));
    EXPECT_EQ(programChanges(25) - before, 2 * once);
    ASSERT_TRUE(Commands()->Execute(cmd::SoundDistortion));
    EXPECT_EQ(settings::ReadNumber(settings::Program), 30);
    EXPECT_EQ(cmd::SoundProgramOfCommand(cmd::SoundNylon), 24);
    // A command that is not a sound choice falls back to 24, the same program as the nylon sound.
    EXPECT_EQ(cmd::SoundProgramOfCommand(cmd::Play), 24);
}

TEST_F(CommandTest, PlayDemoOpensTheDemoSongAndPlaysItWhileOpenWithoutLoadingItAgain) {
    // The demo commands open songs from the installation folder, so the songs have to be copied
    // there first.
    CopyData("Songs/Demo.tws");
    CopyData("Songs/TwinRiffsDemo.tws");
    ASSERT_TRUE(StartAndSettle());
    ASSERT_TRUE(Commands()->Execute(cmd::PlayDemo1));
    EXPECT_TRUE(app->ActiveDocument()->PathName().endsWith("/Songs/Demo.tws"));
    EXPECT_TRUE(Playing());
    Commands()->Execute(cmd::Stop);
    // The range 2 to 4 serves as a marker on the open song. Finding 2 as its start after the
    // second Play Demo shows that the document was kept.
    app->SetRange(nullptr, 2, 4);
    ASSERT_TRUE(Commands()->Execute(cmd::PlayDemo1));
    EXPECT_TRUE(Playing());
    int32_t first = 0;
    int32_t last = 0;
    app->Engine()->GetRange(&first, &last);
    EXPECT_EQ(first, 2) << "the open song was not loaded again";
    Commands()->Execute(cmd::Stop);

    ASSERT_TRUE(Commands()->Execute(cmd::PlayDemo2));
    EXPECT_TRUE(app->ActiveDocument()->PathName().endsWith("/Songs/TwinRiffsDemo.tws"));
    EXPECT_TRUE(Playing());
    Commands()->Execute(cmd::Stop);
}

TEST_F(CommandTest, TheConstellationNoticeIsShownOnceAcrossRuns) {
    ASSERT_TRUE(StartAndSettle());
    const QString notice = cmdstr::Text(cmdstr::ConstellationNotice);
    // The command toggles. The four runs before the restart go on, off, on, off, so the player
    // closes with the view off and the notice shown once.
    ASSERT_TRUE(Commands()->Execute(cmd::Constellation));
    EXPECT_TRUE(Frame()->IsConstellationOn());
    EXPECT_EQ(Messages().count(notice), 1);
    Commands()->Execute(cmd::Constellation);
    EXPECT_FALSE(Frame()->IsConstellationOn());
    Commands()->Execute(cmd::Constellation);
    EXPECT_EQ(Messages().count(notice), 1);
    Commands()->Execute(cmd::Constellation);

    // The dialog records belong to the fixture and outlive the application, so the count of 1
    // below covers both runs.
    CloseAndRestart();
    EXPECT_FALSE(Frame()->IsConstellationOn());
    Commands()->Execute(cmd::Constellation);
    EXPECT_TRUE(Frame()->IsConstellationOn());
    EXPECT_EQ(Messages().count(notice), 1) << "not again in a later run";
}

TEST_F(CommandTest, WebLinksGoThroughTheRedirectPageWithTheBrandCodeOnlyWhenThereIsOne) {
    // Stored before the player starts so that the reminder about being online does not come
    // between a command and its link.
    settings::WriteNumber(settings::LinkConnectPrompted, 1);
    UrlCatcher web("https");
    const QUrl site(QString::fromLatin1(settings::ProductWebSite));
    const struct {
        int id;
        const char* code;
    } links[] = {
        {cmd::WebSite, "PLRHOME"}, {cmd::BuySongs, "PLRSONGS"},    {cmd::PurchasedSongs, "PLRMYSONGS"},
        {cmd::BuyGear, "PLRMF"},   {cmd::CheckVersions, "PLRUPD"}, {cmd::GuitarLessons, "PLRGTRSCHL"},
        {cmd::WhatsNew, "PLRNEW"}};
    // The second brand contains characters with a meaning of their own in a query, such as &, =
    // and +, and one outside ASCII. They must reach the page as part of the value and not split it
    // into further items.
    for (const char* brand : {"", "A&B=C 1+2/é"}) {
        SCOPED_TRACE(brand);
        if (*brand) {
            QFile branding(installation.Folder() + "/TwBrandingFile.txt");
            ASSERT_TRUE(branding.open(QIODevice::WriteOnly));
            // The brand code is the second line of the file. The file object is closed at the end
            // of this block, which puts the text on disk before the restart below.
            branding.write(QByteArray("TwBrandingFile\n") + brand + "\nMy Player\n");
        }
        Restart();
        web.opened.clear();
        for (const auto& link : links) {
            // Goes through the action's trigger, as a menu does, and not through Execute, so the
            // connection between the two is tested as well.
            Commands()->Action(link.id)->trigger();
        }
        // The loop below uses one index for both lists, so their lengths must be equal before it
        // starts; clearing the opened links for each brand keeps them in step.
        ASSERT_EQ(web.opened.size(), static_cast<int>(std::size(links)));
        for (int i = 0; i < web.opened.size(); ++i) {
            const QUrl& url = web.opened[i];
            const QUrlQuery query(url);
            EXPECT_EQ(url.scheme(), "https");
            EXPECT_EQ(url.host(), site.host());
            EXPECT_EQ(url.path(), "/redirect/redirect.aspx");
            EXPECT_EQ(query.queryItemValue("redcode"), links[i].code);
            EXPECT_EQ(query.queryItemValue("V"), "1.2");
            EXPECT_EQ(query.queryItemValue("B"), "102");
            EXPECT_EQ(query.hasQueryItem("A"), *brand != 0);
            // The default decoding may leave escapes such as %26 in the value, so full decoding is
            // requested. Without a brand the item is absent and its value comes back empty.
            EXPECT_EQ(query.queryItemValue("A", QUrl::FullyDecoded), QString::fromUtf8(brand));
        }
    }
}

TEST_F(CommandTest, TheInternetReminderComesFirstAndCanBeSwitchedOff) {
    UrlCatcher web("https");
    ASSERT_TRUE(StartAndSettle());
    // Rejecting the reminder must cancel the link. The handler set further down ticks the box and
    // accepts, after which the third command opens its link with no dialog: two reminders, two
    // links.
    dialogs.onModal([](QDialog*) { return int(QDialog::Rejected); });
    Commands()->Execute(cmd::BuySongs);
    EXPECT_TRUE(web.opened.isEmpty()) << "not opened when the user is not online";
    dialogs.onModal([](QDialog* dialog) {
        // The cast is unchecked and relies on the reminder being the modal dialog shown here; the
        // ModalNames check below counts it by name.
        static_cast<CConnectPromptDlg*>(dialog)->DontShowAgainBox()->setChecked(true);
        dialog->accept();
        return int(QDialog::Accepted);
    });
    Commands()->Execute(cmd::BuySongs);
    EXPECT_EQ(web.opened.size(), 1);
    Commands()->Execute(cmd::BuyGear);
    EXPECT_EQ(web.opened.size(), 2) << "no reminder once switched off";
    EXPECT_EQ(ModalNames().count("CConnectPromptDlg"), 2);

    // Other Guitars asks first.
    dialogs.answerMessage(platform::MsgResult::No);
    Commands()->Execute(cmd::OtherGuitars);
    EXPECT_EQ(web.opened.size(), 2);
    dialogs.answerMessage(platform::MsgResult::Yes);
    Commands()->Execute(cmd::OtherGuitars);
    ASSERT_EQ(web.opened.size(), 3);
    EXPECT_EQ(QUrlQuery(web.opened.last()).queryItemValue("redcode"), "PLRGUITARS");
}

TEST_F(CommandTest, HelpAndTheTechniquesLegendOpenFromTheInstallationOrSayWhatIsMissing) {
    UrlCatcher files("file");
    ASSERT_TRUE(StartAndSettle());
    Commands()->Execute(cmd::Techniques);
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages().front().startsWith("Unable to find Techniques help file"));
    EXPECT_TRUE(Messages().front().contains(installation.Folder() + "/GtrLegend.pdf"));
    Commands()->Execute(cmd::HelpContents);
    EXPECT_TRUE(Messages().last().contains(installation.Folder() + "/help/index.html"));
    EXPECT_TRUE(files.opened.isEmpty());

    // The files arrive while the player is running, so the commands must look for them when they
    // are used and not just at start-up.
    CopyData("GtrLegend.pdf");
    CopyData("help/index.html");
    CopyData("help/fretboard.html");
    // Forgets the two earlier messages, so that the empty list below speaks for the second half
    // alone.
    dialogs.clear();
    Commands()->Execute(cmd::Techniques);
    Commands()->Action(cmd::FretboardGuide)->trigger();
    // F1 from the floating bar.
    Bar()->show();
    QApplication::setActiveWindow(Bar()->window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Bar()->window()));
    QTest::keyClick(Bar(), Qt::Key_F1);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
    ASSERT_EQ(files.opened.size(), 3);
    EXPECT_EQ(files.opened[0].toLocalFile(), installation.Folder() + "/GtrLegend.pdf");
    EXPECT_EQ(files.opened[1].toLocalFile(), installation.Folder() + "/help/fretboard.html");
    EXPECT_EQ(files.opened[2].toLocalFile(), installation.Folder() + "/help/index.html");
}

TEST_F(CommandTest, TheTimingLogIsWrittenToTheUsersStateFolderAndAFailureIsTold) {
    StartWithSong();
    const QString folder = qEnvironmentVariable("XDG_STATE_HOME") + "/twplayer";
    QDir(folder).removeRecursively();
    {
        // A plain file where the log folder belongs makes creating the folder fail. Any earlier
        // folder is removed first, since a file can't be opened at the path of a directory.
        QFile blocker(folder);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    Commands()->Execute(cmd::TimingLog);
    EXPECT_EQ(Messages().last(), "Unable to create or write the log");
    QFile::remove(folder);

    Commands()->Execute(cmd::Play);
    // At tempo 600 a beat lasts 100 ms and has 8 ticks, so the last note, at frame 40, starts
    // after 500 ms. The limit of 5 seconds leaves ample room for playing to end by itself.
    WAIT_UNTIL(!Playing(), 5000);
    Commands()->Execute(cmd::TimingLog);
    EXPECT_EQ(Messages().last(), "Timing log successfully written");
    QFile log(folder + "/TwTimingLog.log");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_GT(log.size(), 0);

    Commands()->Execute(cmd::BuildBox);
    EXPECT_EQ(Messages().last(), "Build 102");
    EXPECT_EQ(dialogs.messages().back().icon, platform::MsgIcon::Information);
}
