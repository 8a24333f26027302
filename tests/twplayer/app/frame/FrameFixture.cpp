/*
 * Starts and restarts the player for the frame tests, reads back which dialogs were shown, and
 * alters the files of the fixture's installation. Restarting replaces the application object while
 * the installation and the dialog records stay, which lets a test compare one run with the next.
 * The file helpers work on disk alone and do not notify a running player. Their ASSERTs end the
 * helper, not the calling test.
 */
#include "FrameFixture.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

void FrameTest::Settle() {
    // Handling one message can post another, so a single pass might leave work behind.
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
    }
}

bool FrameTest::StartAndSettle(const QStringList& arguments) {
    const bool started = Start(arguments);
    Settle();
    return started;
}

void FrameTest::Restart(const QStringList& arguments) {
    // The old application must be gone before the new one is made. Objects waiting in deleteLater
    // are then deleted by hand, because processEvents alone may leave them. The recorder was owned
    // by the old application, so the pointer to it is cleared as well.
    app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    midi = nullptr;
    app = std::make_unique<CTwPlayerApp>();
    app->SetMidiOutFactory([this] {
        auto out = std::make_unique<platform::RecordingMidiOut>();
        // Keeps a plain pointer for the tests while the player takes ownership; it is valid as
        // long as the player keeps this output.
        midi = out.get();
        return out;
    });
    ASSERT_TRUE(StartAndSettle(arguments));
}

void FrameTest::CloseAndRestart() {
    ASSERT_TRUE(Frame());
    Frame()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Restart();
}

QStringList FrameTest::ModalNames() const {
    QStringList names;
    for (const auto& record : dialogs.records()) {
        if (record.kind == platform::ScriptedDialogs::Kind::Modal) {
            // Repeated dialogs stay in the list, so counting a name tells how often it was shown.
            names << record.text;
        }
    }
    return names;
}

void FrameTest::ForgetStoredBuild() {
    QSettings registry(QSettings::IniFormat, QSettings::UserScope, "Bellwyn", "Registry");
    // Removes everything in this settings file, not just the build number.
    registry.clear();
}

void FrameTest::CopyData(const QString& relative) const {
    const QString target = installation.Folder() + '/' + relative;
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy does not overwrite, so an existing target is removed first.
    QFile::remove(target);
    ASSERT_TRUE(QFile::copy(QStringLiteral(TWPLAYER_DATA_DIR) + '/' + relative, target))
        << relative.toStdString();
}

void FrameTest::AddGuitarVariant(const QString& stem, const QString& newStem,
                                 const std::map<QString, QString>& replacements) const {
    QFile source(GuitarDefsFolder() + '/' + stem + ".xml");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(source.readAll());
    // Replacements run in the key order of the map, each on the result of the one before. A text
    // that is not found changes nothing and raises no failure.
    for (const auto& [from, to] : replacements) {
        text.replace(from, to);
    }
    QFile target(GuitarDefsFolder() + '/' + newStem + ".xml");
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(text.toUtf8());
}

void FrameTest::ReplaceInGuitar(const QString& stem, const QString& from, const QString& to) const {
    QFile file(GuitarDefsFolder() + '/' + stem + ".xml");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    // Stops a test from going on with an unchanged definition; where the text occurs several
    // times, each occurrence is replaced.
    ASSERT_TRUE(text.contains(from));
    text.replace(from, to);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

void FrameTest::AddGuitarWithViews(const QString& stem, int views) const {
    QFile source(GuitarDefsFolder() + "/CherrySolidBody.xml");
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(source.readAll());
    // Takes the block from the first opening View tag to the end of the last closing one and
    // repeats it under new names. With views = 3 the file gets "View 1", "View 2" and "View 3"
    // between its unchanged head and tail.
    const qsizetype begin = text.indexOf("<View ");
    const qsizetype end = text.lastIndexOf("</View>") + int(strlen("</View>"));
    ASSERT_GT(begin, 0);
    const QString view = text.mid(begin, end - begin);
    QString all;
    for (int i = 1; i <= views; ++i) {
        all += QString(view).replace("Right-handed", QStringLiteral("View %1").arg(i));
    }
    QString guitar = text.left(begin) + all + text.mid(end);
    guitar.replace("<![CDATA[Cherry Solid Body]]>", "<![CDATA[Many Views]]>");
    QFile target(GuitarDefsFolder() + '/' + stem + ".xml");
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write(guitar.toUtf8());
}

void FrameTest::BreakPictures(const QString& prefix) const {
    const QDir defs(GuitarDefsFolder());
    const QStringList pictures = defs.entryList({prefix + "*.bmp"}, QDir::Files);
    // A prefix that matches no picture fails here. The matching files stay in place with text
    // inside, so loading fails on the content and not on a missing file.
    ASSERT_FALSE(pictures.isEmpty());
    for (const QString& name : pictures) {
        QFile file(defs.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("not a picture");
    }
}
