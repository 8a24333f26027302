/*
 * Tests the player's start and exit inside the test process: which guitar and song it comes up
 * with, how it names its window, what it reports when something is missing, and what it stores
 * when it goes. Two probes catch conditions that are over by the time InitInstance returns: one
 * looks at the document when the frame is first shown, the other at the screen when a box opens.
 * Songs, settings and definitions have to be in place before the start, which reads them.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QSplashScreen>
#include <QTest>

#include "PlayerFixture.h"
#include "app/CTwAnimationWnd.h"
#include "app/CTwMainFrame.h"
#include "app/CTwPlayerDoc.h"
#include "app/CTwPlayerView.h"
#include "app/PlayerSettings.h"
#include "app/PlayerStrings.h"
#include "dialogs/Dialogs.h"
#include "engine/TwEngine.h"

namespace {

// Records the song's title when the main frame is first shown.
class FirstShowProbe : public QObject {
public:
    // Installed on the application object, so it sees the events of its widgets. Only the first
    // show of a main frame is recorded, and false lets the event go on to its receiver.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !seen && qobject_cast<CTwMainFrame*>(watched)) {
            seen = true;
            auto* app = CTwPlayerApp::Instance();
            // A frame shown before any document exists gives an empty title instead of a crash.
            titleAtFirstShow = app->ActiveDocument() ? app->ActiveDocument()->Title() : QString();
            eventsAtFirstShow = app->Engine()->EventCount();
        }
        return false;
    }
    bool seen = false;
    QString titleAtFirstShow;
    int32_t eventsAtFirstShow = 0;
};

// Stands in front of the test's scripted boxes and notes, for every message box, whether the splash screen or
// the wait cursor was still up.
class SplashAtBoxProbe : public platform::DialogProvider {
public:
    // Puts itself in as the provider and keeps the previous one to forward to. The destructor puts
    // that one back, so probes must go in the reverse order of their making.
    SplashAtBoxProbe() : next_(platform::Dialogs::setProvider(this)) {}
    ~SplashAtBoxProbe() override { platform::Dialogs::setProvider(next_); }
    // A copy would put the old provider back when destroyed, while the original is still in use.
    SplashAtBoxProbe(const SplashAtBoxProbe&) = delete;
    SplashAtBoxProbe& operator=(const SplashAtBoxProbe&) = delete;

    platform::MsgResult messageBox(const platform::MessageBoxRequest& request, QWidget* parent) override {
        ++boxes;
        // The check runs before the box is forwarded, while the windows are as the user would see
        // them behind it.
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<QSplashScreen*>(window) && window->isVisible()) {
                ++behindSplash;
            }
        }
        // Qt gives null here when no override cursor is set.
        if (QGuiApplication::overrideCursor()) {
            ++underWaitCursor;
        }
        // The scripted provider still answers and records the box, so Messages() works as it does
        // without the probe.
        return next_->messageBox(request, parent);
    }
    std::optional<QString> inputBox(const platform::InputBoxRequest& request, QWidget* parent) override {
        return next_->inputBox(request, parent);
    }
    platform::FileDialogResult fileDialog(const platform::FileDialogRequest& request,
                                          QWidget* parent) override {
        return next_->fileDialog(request, parent);
    }
    int execModal(QDialog* dialog) override { return next_->execModal(dialog); }

    int boxes = 0;
    int behindSplash = 0;
    int underWaitCursor = 0;

private:
    platform::DialogProvider* next_;
};

// Gives null when the frame, its view or the animation window is missing, so a test can check the
// result with one ASSERT.
const TwGuitarDef* ShownGuitar(const CTwMainFrame* frame) {
    return frame && frame->MainView() && frame->MainView()->AnimationWnd()
               ? frame->MainView()->AnimationWnd()->GuitarDef()
               : nullptr;
}

}  // namespace

TEST_F(PlayerTest, StartsWithTheStoredGuitarAndOpensTheCommandLineSongBeforeTheFirstShow) {
    const QString song = installation.WriteSong("Three.tws", kThreeNoteSong);
    // The setting holds the guitar's descriptive name with its spaces, not the file stem
    // "CherrySolidBody".
    settings::WriteText(settings::CurrentGuitar, "Cherry Solid Body");
    FirstShowProbe probe;
    qApp->installEventFilter(&probe);
    ASSERT_TRUE(Start({song}));
    qApp->removeEventFilter(&probe);

    EXPECT_TRUE(probe.seen);
    EXPECT_EQ(probe.titleAtFirstShow, "Three.tws");
    // One event for each of the three notes, so the song was already loaded into the engine and
    // not merely named in the title.
    EXPECT_EQ(probe.eventsAtFirstShow, 3);
    ASSERT_NE(ShownGuitar(Frame()), nullptr);
    EXPECT_EQ(ShownGuitar(Frame())->descriptiveName, "Cherry Solid Body");
    EXPECT_EQ(Frame()->windowTitle(), "Three.tws - Twangscope Player");
    EXPECT_EQ(Frame()->objectName(), CTwMainFrame::kWindowClass);
    // The pick guitar is held apart from the guitar shown on the fretboard, so both are there at
    // once.
    ASSERT_NE(app->PickGuitar(), nullptr);
    EXPECT_TRUE(app->PickGuitar()->def.pickGuitar);
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('\n').toStdString();
    EXPECT_EQ(app->RecentFiles().Entries(), QStringList{song});
}

TEST_F(PlayerTest, BrandingFileNamesTheWindow) {
    QFile branding(installation.Folder() + "/TwBrandingFile.txt");
    ASSERT_TRUE(branding.open(QIODevice::WriteOnly));
    // The second line becomes the brand code, and the third replaces "Twangscope Player" in the
    // window title. The carriage returns must not end up in either.
    branding.write("TwBrandingFile\r\nSHOP42\r\nCorner Shop Player\r\n");
    branding.close();
    const QString song = installation.WriteSong("Three.tws", kThreeNoteSong);
    ASSERT_TRUE(Start({song}));
    EXPECT_EQ(app->BrandCode(), "SHOP42");
    EXPECT_EQ(Frame()->windowTitle(), "Three.tws - Corner Shop Player");
}

TEST_F(PlayerTest, RelativeSongPathIsTakenFromTheFolderThePlayerWasStartedIn) {
    installation.WriteSong("Relative.tws", kThreeNoteSong);
    const QString before = QDir::currentPath();
    QDir::setCurrent(installation.SongsFolder());
    const bool started = Start({"Relative.tws"});
    // Put back before the ASSERT, so that a failed start does not leave later tests in a temporary
    // folder that is about to be deleted.
    QDir::setCurrent(before);
    ASSERT_TRUE(started);
    EXPECT_EQ(app->ActiveDocument()->PathName(), installation.SongsFolder() + "/Relative.tws");
    EXPECT_EQ(QDir::currentPath(), before);
}

// Only the missing pick guitar lets the player start, with a message. The other rows end in the
// same message and no frame, including the one with pick guitars alone, since none of those can
// serve as the main guitar.
TEST_F(PlayerTest, StartUpFailures) {
    struct Case {
        const char* name;
        std::function<void(FixtureInstallation&)> arrange;
        bool starts;
        QStringList messages;
    };
    const QString cantInit = twstr::Text(twstr::CantInitEngine);
    const QString noPick = twstr::Text(twstr::NoPickViewDefinition);
    const Case cases[] = {
        {"no installation", [](FixtureInstallation& i) { i.Unregister(); }, false, {cantInit}},
        {"no definitions", [](FixtureInstallation& i) { i.UseGuitars({}); }, false, {cantInit}},
        {"no pick guitar", [](FixtureInstallation& i) { i.UseGuitars({"CherrySolidBody"}); }, true, {noPick}},
        {"only pick guitars",
         [](FixtureInstallation& i) { i.UseGuitars({"AcousticPickingHand"}); },
         false,
         {cantInit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, and every row needs a new player, so the old
        // one goes before the surroundings change.
        TearDown();
        // Registers its own folder in a registry of its own, which takes the place of the
        // installation member for this row.
        FixtureInstallation fixture;
        c.arrange(fixture);
        // Drops the messages of the row before, as dialogs lives through the whole test.
        dialogs.clear();
        SetUp();
        SplashAtBoxProbe probe;
        EXPECT_EQ(app->InitInstance({"twplayer"}), c.starts);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(probe.boxes, c.messages.size());
        EXPECT_EQ(probe.behindSplash, 0);
        EXPECT_EQ(probe.underWaitCursor, 0);
        // A failed start must not leave a frame behind.
        EXPECT_EQ(Frame() != nullptr, c.starts);
        // False for the failed rows too: HandedOver is reserved for a start that passed its song
        // to another copy.
        EXPECT_FALSE(app->HandedOver());
    }
}

TEST_F(PlayerTest, CommandLineSongThatCannotBeOpenedIsReportedAndThePlayerStartsWithoutIt) {
    const QString bad = installation.WriteText("Broken.tws", "not a song at all");
    SplashAtBoxProbe probe;
    ASSERT_TRUE(Start({bad}));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_EQ(probe.boxes, 1);
    EXPECT_EQ(probe.behindSplash, 0) << "the splash screen is closed before the box";
    EXPECT_EQ(probe.underWaitCursor, 0);
    EXPECT_TRUE(Messages().front().startsWith("Unable to open song file. "))
        << Messages().front().toStdString();
    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_EQ(app->ActiveDocument()->Title(), "");
    EXPECT_EQ(app->Engine()->EventCount(), 0);
    // A song that failed to open must not be offered again in the recent-file list.
    EXPECT_TRUE(app->RecentFiles().Entries().isEmpty());
}

TEST_F(PlayerTest, ExitWhilePlayingDeletesTheFrameWithItsViewsAndStoresTheDisplaySettings) {
    const QString song = installation.WriteSong("Three.tws", kThreeNoteSong);
    // Neither number is taken over as it stands: 7 comes out as fingering mode 1 and 2 as zoom
    // mode 0. At exit the frame's own modes are stored, so the checks at the end find 1 and 0 in
    // place of 7 and 2.
    settings::WriteNumber(settings::Fingering, 7);
    settings::WriteNumber(settings::Zoom, 2);
    ASSERT_TRUE(Start({song}));
    EXPECT_EQ(Frame()->FingeringMode(), 1);
    EXPECT_EQ(Frame()->ZoomMode(), 0);
    ASSERT_EQ(app->Play(true), 0);
    // The fretboard ticks on the timer thread while the frame goes.
    QTest::qWait(150);
    // Becomes null by itself when the frame is deleted, so it can be tested afterwards where a
    // plain pointer would dangle.
    QPointer<CTwMainFrame> frame = Frame();
    QAction* exit = frame->FileMenu()->findChild<QAction*>("ID_APP_EXIT");
    ASSERT_NE(exit, nullptr);
    exit->trigger();
    // Carries out deletions asked for with deleteLater at once, without waiting for an event loop
    // to get to them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(app->MainFrame(), nullptr);
    EXPECT_EQ(settings::ReadNumber(settings::Fingering), 1);
    EXPECT_EQ(settings::ReadNumber(settings::Zoom), 0);
    // A hint sent after the frame has gone must find no receiver that was deleted with it.
    EXPECT_EQ(app->Notify(nullptr, hint::SongChanged), 0);
    // Gives the timer thread time to run on without the frame, so a tick that still reached a
    // deleted view would show up within this test.
    QTest::qWait(100);
}
