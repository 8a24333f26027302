/*
 * Tests how a second start of the player passes its song over a local socket to the copy already
 * running. The message parser and the server are tested alone first, then a player inside the test
 * process, and last real player processes. The socket tests all use
 * SingleCopyServer::SocketPath(), so a copy left over from one would answer in the next. Waits are
 * needed throughout because a hand-over returns before the receiving side has opened the song.
 */
#include <gtest/gtest.h>
#include "testsupport/WaitUntil.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "PlayerFixture.h"
#include "RealPlayerProcess.h"
#include "SongDescription.h"
#include "SongFileWriter.h"
#include "app/CTwPlayerDoc.h"
#include "app/HandOverMessage.h"
#include "app/PlayerSettings.h"
#include "app/SingleCopyServer.h"
#include "engine/base/TwErrors.h"

#include <utility>

// The nul byte row passes its length of 9, since a QByteArray made from the literal alone would
// end after "/a". The last row has kMaxBytes letters plus the slash and the line end, two bytes
// over the limit.
TEST(HandOverMessage, OnlyOneAbsolutePathPerMessageIsTaken) {
    const struct {
        const char* name;
        QByteArray message;
        bool taken;
        QString path;
    } cases[] = {
        {"absolute path", "/songs/a b.tws\n", true, "/songs/a b.tws"},
        {"nothing: only come to the front", "\n", true, ""},
        {"relative path", "songs/a.tws\n", false, ""},
        {"Qt resource path", ":/a.tws\n", false, ""},
        {"no line end", "/songs/a.tws", false, ""},
        {"two lines", "/a.tws\n/b.tws\n", false, ""},
        {"nul byte", QByteArray("/a\0b.tws\n", 9), false, ""},
        {"not UTF-8", "/a\xff.tws\n", false, ""},
        {"too long", "/" + QByteArray(handover::kMaxBytes, 'a') + "\n", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Tells a path that was set to empty from one that was not touched: the row with only a
        // line end must turn this into an empty string.
        QString path = "unchanged";
        EXPECT_EQ(handover::Parse(c.message, path), c.taken);
        // For a refused message the test makes no demand on what path holds.
        if (c.taken) {
            EXPECT_EQ(path, c.path);
        }
    }
}

TEST(SingleCopyServer, SecondStartHandsOverAndSilentOrEndlessPeersAreDropped) {
    SingleCopyServer server;
    ASSERT_TRUE(server.Listen());
    EXPECT_TRUE(QFileInfo(SingleCopyServer::SocketPath()).isAbsolute());
    QSignalSpy requests(&server, &SingleCopyServer::OpenRequested);

    // A peer that never finishes its line is cut off after the time limit, and sends nothing on.
    QLocalSocket silent;
    // Connects before the good peer does, so the hand-over below also shows that a stalled
    // connection does not hold up others.
    silent.connectToServer(SingleCopyServer::SocketPath());
    ASSERT_TRUE(silent.waitForConnected(1000));
    silent.write("/never/ends");
    silent.flush();

    EXPECT_TRUE(SingleCopyServer::HandOver("/songs/a.tws"));
    ASSERT_TRUE(requests.wait(2000));
    // Taking the signal out empties the spy, so the check at the end sees only requests that came
    // later.
    EXPECT_EQ(requests.takeFirst().at(0).toString(), "/songs/a.tws");

    // Two seconds of slack on top of the server's own limit keep a slow machine from failing the
    // test.
    WAIT_UNTIL(silent.state() == QLocalSocket::UnconnectedState, SingleCopyServer::kReadTimeoutMs + 2000);
    EXPECT_TRUE(requests.isEmpty());
}

TEST(SingleCopyServer, SocketOfACopyThatWentAwayIsTakenOver) {
    {
        SingleCopyServer first;
        ASSERT_TRUE(first.Listen());
    }
    // A killed copy leaves its socket file behind.
    QFile stale(SingleCopyServer::SocketPath());
    // An ordinary file at the socket's path stands in for the leftover: the path exists, but
    // nobody listens there.
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();
    // A failed hand-over is how a start learns that no copy is running; it may then listen itself.
    EXPECT_FALSE(SingleCopyServer::HandOver(QString()));
    SingleCopyServer second;
    EXPECT_TRUE(second.Listen());
    // A copy started at the same moment finds the socket taken by a live copy and leaves it.
    SingleCopyServer third;
    EXPECT_FALSE(third.Listen());
    // Shows that the third server's attempt did not remove or replace the socket of the second,
    // which can still be reached.
    EXPECT_TRUE(SingleCopyServer::HandOver(QString()));
}

TEST_F(PlayerTest, SongHandedOverByASecondStartOpensInTheRunningWindow) {
    const QString song = installation.WriteSong("Second.tws", kThreeNoteSong);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(SingleCopyServer::HandOver(song));
    WAIT_UNTIL(app->ActiveDocument()->PathName() == song, 3000);

    // A second player object in the same process is enough, as it meets the first one's socket.
    // InitInstance gives false here although nothing went wrong; HandedOver tells this case from a
    // failed start.
    CTwPlayerApp second;
    EXPECT_FALSE(second.InitInstance({"twplayer", song}));
    EXPECT_TRUE(second.HandedOver());
}

namespace {

// The real program with private folders; "AppPath" is not set, so it finds its installation beside itself.
class PlayerProcess {
public:
    // Starting does not wait for the program to be ready, so tests follow it with SocketAnswers or
    // waitForFinished. The program's error output goes straight to that of the test.
    PlayerProcess(const QString& workingFolder, const QStringList& arguments) {
        process.setProcessEnvironment(RealPlayerEnvironment());
        process.setWorkingDirectory(workingFolder);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(TWPLAYER_BINARY), arguments);
    }
    // Runs also when an ASSERT leaves the test early, so no copy stays behind to hold the socket.
    // The wait makes sure it is gone before the next test starts.
    ~PlayerProcess() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    QProcess process;
};

}  // namespace

TEST(PlayerProgram, SecondStartHandsItsRelativeSongToTheRunningCopyAndAKilledCopyDoesNotBlock) {
    // Without this a recent file from an earlier run could be taken for the song handed over
    // below.
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Bellwyn", "Twangscope Player").clear();
    QTemporaryDir work;
    QFile song(work.filePath("Handed.tws"));
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.write(songwriter::WriteSongFile(songwriter::ParseDescription(kThreeNoteSong)));
    // Closing writes out the buffered bytes before another process reads the file.
    song.close();

    PlayerProcess first(work.path(), {});
    // The second copy may start only once the first one listens; otherwise it would find nobody
    // and become the running copy itself.
    WAIT_UNTIL(SocketAnswers(), 30000);

    PlayerProcess second(work.path(), {"Handed.tws"});
    ASSERT_TRUE(second.process.waitForFinished(30000));
    EXPECT_EQ(second.process.exitCode(), 0);
    // A relative path is refused in a message, so the second start has to make it absolute before
    // sending. The second copy may exit before the song is open, hence the polling.
    WAIT_UNTIL(FirstRecentFile() == QDir(work.path()).absoluteFilePath("Handed.tws"), 30000);

    // A killed process cannot clean up, so its socket file stays. The check below confirms that
    // leftover before the third copy has to deal with it.
    first.process.kill();
    ASSERT_TRUE(first.process.waitForFinished(5000));
    EXPECT_TRUE(QFileInfo::exists(SingleCopyServer::SocketPath()));

    PlayerProcess third(work.path(), {});
    // The first copy is dead and the second has ended, so an answer can only come from the third.
    WAIT_UNTIL(SocketAnswers(), 30000);
    EXPECT_EQ(third.process.state(), QProcess::Running);
}

namespace {

// Answers as the fixture's script does, but like a real box lets the player's events run while it is open,
// and at the first box a second start hands a song over.
class BoxDuringWhichASongIsHandedOver : public platform::ScriptedDialogs {
public:
    explicit BoxDuringWhichASongIsHandedOver(QString song) : song_(std::move(song)) {}

    platform::MsgResult messageBox(const platform::MessageBoxRequest& request, QWidget* parent) override {
        if (!song_.isEmpty()) {
            // The exchange empties song_ before the hand-over is made, so later boxes, even one
            // opened while this one is up, do not send the song again.
            EXPECT_TRUE(SingleCopyServer::HandOver(std::exchange(song_, QString())));
        }
        // Several short rounds, because connecting, reading the line and acting on it take more
        // than one turn of the event loop.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return ScriptedDialogs::messageBox(request, parent);
    }

private:
    QString song_;
};

}  // namespace

TEST_F(PlayerTest, ABadSongHandedOverWhileThePlayerStartsIsReportedInItsWindow) {
    // No pick guitar: the start-up says so in a box before the window exists.
    installation.UseGuitars({"CherrySolidBody"});
    const QString bad = installation.WriteText("Bad.tws", "this is not a song");
    // Its messages are read from this object, not through Messages(), which looks at the fixture's
    // own dialogs.
    BoxDuringWhichASongIsHandedOver boxes(bad);
    ASSERT_TRUE(Start());
    WAIT_UNTIL(boxes.messages().size() == 2, 3000);
    // The first message is the one about the missing pick guitar and the second the one about the
    // song, so the song's report waits until the start-up box is done.
    ASSERT_EQ(boxes.messages().size(), 2);
    EXPECT_EQ(boxes.messages()[1].text,
              QStringLiteral("Unable to open song file. %1").arg(twerr::ErrorText(twerr::BadFormat)));
    EXPECT_EQ(app->ActiveDocument()->PathName(), "");
    EXPECT_TRUE(Frame()->isVisible());
}

TEST(PlayerProgram, ABadSongHandedToTheRunningCopyIsReportedInItsWindow) {
    QSettings(QSettings::IniFormat, QSettings::UserScope, "Bellwyn", "Twangscope Player").clear();
    QTemporaryDir work;
    QFile bad(work.filePath("Bad.tws"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("TWSG but not a song at all");
    bad.close();

    // Without a screen the running copy writes its boxes to its error output.
    QProcess first;
    // A plain QProcess, because PlayerProcess forwards the error output and would leave nothing
    // here to read.
    first.setProcessEnvironment(RealPlayerEnvironment());
    first.setWorkingDirectory(work.path());
    first.start(QStringLiteral(TWPLAYER_BINARY), QStringList());
    WAIT_UNTIL(SocketAnswers(), 30000);

    PlayerProcess second(work.path(), {"Bad.tws"});
    ASSERT_TRUE(second.process.waitForFinished(30000));
    EXPECT_EQ(second.process.exitCode(), 0);
    QByteArray boxes;
    const QByteArray report =
        "Unable to open song file. " + QByteArray(twerr::ErrorText(twerr::BadFormat)) + "\n";
    const bool reported = QTest::qWaitFor(
        [&] {
            // The report can arrive in pieces, so the output is collected and the whole of it
            // searched each time.
            boxes += first.readAllStandardError();
            return boxes.contains(report);
        },
        30000);
    // The outcome is kept in reported so that the program is stopped before the check; on failure,
    // everything it wrote is shown.
    first.kill();
    first.waitForFinished(5000);
    EXPECT_TRUE(reported) << boxes.toStdString();
}
