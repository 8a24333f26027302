/*
 * Checks how the player registers itself with a Linux desktop, from the text of one Exec line up
 * to what the system's own tools report. The first tests compare generated text with expected text
 * and with the shipped data files. The later ones call Register on a temporary data folder and
 * look at its return value and the files it wrote. The last test then hands that folder to outside
 * processes as XDG_DATA_HOME, so registration has to come before those queries.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "DesktopFiles.h"
#include "DesktopIntegration.h"

namespace {

// The exit code stays -1 and the output empty when a tool can't be started or hasn't finished
// within 30 seconds.
struct ToolResult {
    int exitCode = -1;
    QString output;
};

ToolResult RunTool(const QString& program, const QStringList& arguments,
                   const QString& dataHome = QString()) {
    QProcess process;
    // Without a data home the tool inherits the test's environment. With one, XDG_CURRENT_DESKTOP
    // is removed too, because xdg-mime uses it to choose how it answers and the result would vary
    // with the session running the tests.
    if (!dataHome.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_DATA_HOME", dataHome);
        environment.remove("XDG_CURRENT_DESKTOP");
        process.setProcessEnvironment(environment);
    }
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        return {};
    }
    // Standard output comes first, then the error output. Trimming drops the newline the probe
    // prints, so callers can compare the output with a bare MIME type.
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError()).trimmed()};
}

bool Installed(const char* tool) {
    return !QStandardPaths::findExecutable(tool).isEmpty();
}

// Gives the text after the first "Exec=" at the start of a line, so "TryExec=" would not match;
// without such a line the result is empty.
QString ExecLine(const QByteArray& entry) {
    for (const QByteArray& line : entry.split('\n')) {
        if (line.startsWith("Exec=")) {
            return QString::fromUtf8(line.mid(5));
        }
    }
    return QString();
}

TEST(DesktopFilesTest, ExecLineQuotesTheProgramAsTheDesktopRulesRequire) {
    // Two layers of escaping add up in these cases. Quoting puts a backslash before $, a double
    // quote or a backslash, and the entry's string format then doubles each backslash: $ ends up
    // behind two, and a single backslash becomes four. A percent sign is doubled because it
    // otherwise starts a field code such as %f.
    const struct {
        const char* program;
        const char* exec;
    } cases[] = {
        {"twplayer", "twplayer %f"},
        {"/usr/bin/twplayer", "/usr/bin/twplayer %f"},
        {"/home/ann/My Programs/twplayer", "\"/home/ann/My Programs/twplayer\" %f"},
        {"/opt/$HOME/tw\"player", "\"/opt/\\\\$HOME/tw\\\\\"player\" %f"},
        {"/opt/100%/twplayer", "\"/opt/100%%/twplayer\" %f"},
        {"/opt/back\\slash/twplayer", "\"/opt/back\\\\\\\\slash/twplayer\" %f"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExecLine(desktopfiles::DesktopEntry(QString::fromUtf8(c.program))),
                  QString::fromUtf8(c.exec))
            << c.program;
    }
}

TEST(DesktopFilesTest, InstalledDesktopEntryAndTypeAreValid) {
    // Installed by scripts/install-deps.sh: a missing tool fails the test rather than hiding it.
    ASSERT_TRUE(Installed("desktop-file-validate")) << "desktop-file-utils is not installed";
    const ToolResult result = RunTool(QStandardPaths::findExecutable("desktop-file-validate"),
                                      {TWPLAYER_DATA_DIR "/desktop/twplayer.desktop"});
    EXPECT_EQ(result.exitCode, 0) << result.output.toStdString();
    EXPECT_FALSE(result.output.contains("error")) << result.output.toStdString();
    QFile mime(TWPLAYER_DATA_DIR "/desktop/twplayer-mime.xml");
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    // The shipped XML must match the generated one byte for byte, so a change to either needs the
    // same change in the other.
    EXPECT_EQ(mime.readAll(), desktopfiles::SongMimeTypeXml());
}

class DesktopIntegrationTest : public ::testing::Test {
protected:
    QTemporaryDir home;
    QString dataHome() const { return home.path() + "/data"; }
    // An executable whose path needs quoting, as in a user's own build folder.
    QString program() const { return home.path() + "/My Player/twplayer"; }
};

TEST_F(DesktopIntegrationTest, WritesEveryFileOnceAndOnlyAgainWhenTheProgramMoves) {
    DesktopIntegration integration(dataHome());
    // Register returns how many files it wrote: 4 in an empty data folder, 0 when nothing changed,
    // and 1 after a move, when the desktop entry gets the new path.
    EXPECT_EQ(integration.Register(program()), 4);
    EXPECT_TRUE(QFileInfo::exists(dataHome() + "/icons/hicolor/256x256/apps/twplayer.png"));
    EXPECT_TRUE(
        QFileInfo::exists(dataHome() + "/icons/hicolor/256x256/mimetypes/application-x-twangscope-song.png"));
    const QDateTime written = QFileInfo(integration.DesktopEntryPath()).lastModified();

    EXPECT_EQ(integration.Register(program()), 0);
    EXPECT_EQ(QFileInfo(integration.DesktopEntryPath()).lastModified(), written);

    EXPECT_EQ(integration.Register(home.path() + "/elsewhere/twplayer"), 1);
    QFile entry(integration.DesktopEntryPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // This path has no space, so the line is expected without quotes; that holds only while the
    // temporary folder's own path needs none.
    EXPECT_EQ(ExecLine(entry.readAll()), home.path() + "/elsewhere/twplayer %f");
}

TEST_F(DesktopIntegrationTest, AFolderThatCannotBeWrittenIsReported) {
    QFile blocker(dataHome());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the data folder should be
    blocker.close();
    EXPECT_EQ(DesktopIntegration(dataHome()).Register(program()), -1);
}

TEST_F(DesktopIntegrationTest, TheDesktopFindsTheSongTypeAndThePlayerForIt) {
    for (const char* tool :
         {"update-mime-database", "update-desktop-database", "xdg-mime", "desktop-file-validate"}) {
        ASSERT_TRUE(Installed(tool)) << tool
                                     << " is not installed (shared-mime-info, desktop-file-utils, xdg-utils)";
    }
    DesktopIntegration integration(dataHome());
    ASSERT_EQ(integration.Register(program()), 4);

    const ToolResult valid =
        RunTool(QStandardPaths::findExecutable("desktop-file-validate"), {integration.DesktopEntryPath()});
    EXPECT_EQ(valid.exitCode, 0) << valid.output.toStdString();

    const QString byName = home.path() + "/lesson.tws";
    QFile named(byName);
    ASSERT_TRUE(named.open(QIODevice::WriteOnly));
    named.write("not a song at all");
    named.close();
    const QString byContent = home.path() + "/renamed.bin";
    // The two files separate the two ways of detection: lesson.tws has the right ending but wrong
    // content, while renamed.bin has the expected leading bytes under an unrelated ending.
    QFile content(byContent);
    ASSERT_TRUE(content.open(QIODevice::WriteOnly));
    content.write(QByteArray::fromHex("4894d2816019cd5e7b25b60ff3a73cea0000001c"));
    content.write(QByteArray(64, '\0'));
    content.close();

    EXPECT_EQ(RunTool(MIME_PROBE, {"name", byName}, dataHome()).output, desktopfiles::kSongMimeType);
    EXPECT_EQ(RunTool(MIME_PROBE, {"content", byContent}, dataHome()).output, desktopfiles::kSongMimeType);
    EXPECT_EQ(RunTool(QStandardPaths::findExecutable("xdg-mime"),
                      {"query", "default", desktopfiles::kSongMimeType}, dataHome())
                  .output,
              desktopfiles::kDesktopFileName);
}

}  // namespace
