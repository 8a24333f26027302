// The main frame: its layout and settings across starts, the deferred start-up, the Guitars menu and the
// guitar pictures.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "FrameFixture.h"
#include "app/CMessageYNDlg.h"
#include "app/CTwAnimationWnd.h"
#include "app/CTwPlayerView.h"
#include "app/PlayerCommands.h"
#include "app/PlayerSettings.h"
#include "engine/guitars/TwGuitarView.h"
#include "testsupport/WaitUntil.h"

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the global
// namespace, where QSize lives. Moved into the unnamed namespace below, it would not be found, and
// a failed size comparison would no longer read like "150 x 210".
inline void PrintTo(const QSize& size, std::ostream* os) {
    *os << size.width() << " x " << size.height();
}

namespace {

// The window manager keeps a floating bar above the frame only while the bar's window is transient for the
// frame's.
void ExpectBarsAreToolWindowsOfTheFrame(CTwMainFrame* frame) {
    // A failed ASSERT leaves only this helper. The calling test goes on with its own checks.
    ASSERT_NE(frame->windowHandle(), nullptr);
    for (QDockWidget* bar : std::initializer_list<QDockWidget*>{frame->ControlsBar(), frame->PickViewBar(),
                                                                frame->SongInfoBar()}) {
        // A hidden bar may not have a native window yet, so there is nothing to compare for it.
        if (bar->isHidden()) {
            continue;
        }
        ASSERT_NE(bar->windowHandle(), nullptr) << bar->windowTitle().toStdString();
        EXPECT_EQ(bar->windowHandle()->transientParent(), frame->windowHandle())
            << bar->windowTitle().toStdString();
    }
}

// Counts the floating bars already shown when their frame shows: the window manager takes a bar's window
// mapped before the frame's for a window of its own, which the maximised frame then covers.
class BarsShownBeforeFrame : public QObject {
public:
    // Added up over every start the filter sees and never reset, so a zero after the second start
    // covers the first one too.
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // Installed on the application, the filter sees the events of all its objects. The cast
        // yields null for everything but a main frame.
        auto* frame = qobject_cast<CTwMainFrame*>(watched);
        if (e->type() == QEvent::Show && frame) {
            for (QDockWidget* bar : frame->findChildren<QDockWidget*>()) {
                // A docked bar is a plain child of the frame and not a window, so only floating
                // bars count.
                if (bar->isWindow() && bar->isVisible()) {
                    ++count;
                }
            }
        }
        // False lets the event travel on, so watching does not change the start being tested.
        return false;
    }
};

}  // namespace

TEST_F(FrameTest, FirstStartDocksTheToolbarAndFloatsTheBarsWhereTheyBelongThenAStartRestoresTheUsersLayout) {
    BarsShownBeforeFrame early;
    // Installed before the start, because the frame's first Show event comes during it. Qt drops
    // the filter by itself when the local object is destroyed.
    qApp->installEventFilter(&early);
    ASSERT_TRUE(StartAndSettle());
    CTwMainFrame* frame = Frame();
    QToolBar* toolBar = Commands()->ToolBar();
    EXPECT_EQ(frame->toolBarArea(toolBar), Qt::TopToolBarArea);
    EXPECT_FALSE(toolBar->isHidden());
    QStringList tips;
    for (QAction* action : toolBar->actions()) {
        tips << action->toolTip();
        EXPECT_FALSE(action->icon().isNull());
    }
    // Comparing whole lists checks the order and the number of the buttons as well as their texts.
    EXPECT_EQ(tips, (QStringList{QString::fromLatin1(settings::ProductWebSite), "Buy Songs Online",
                                 "Select a Song", "Purchased Songs", "Buy Gear Online",
                                 "Check for new versions", "Online Guitar Lessons"}));
    EXPECT_EQ(frame->minimumSize(), QSize(150, 210));

    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    // On a 1920 x 1080 screen at the origin the places are (20, 720), (1536, 100) and (960, 80).
    // The divisions are whole-number ones, so multiplying first keeps 1080 * 2 / 3 at 720.
    const struct {
        QDockWidget* bar;
        QPoint place;
    } bars[] = {{frame->ControlsBar(), {desktop.left() + 20, desktop.height() * 2 / 3}},
                {frame->PickViewBar(), {desktop.width() * 4 / 5, desktop.top() + 100}},
                {frame->SongInfoBar(), {desktop.width() / 2, desktop.top() + 80}}};
    for (const auto& b : bars) {
        ASSERT_NE(b.bar, nullptr);
        EXPECT_TRUE(b.bar->isFloating()) << b.bar->windowTitle().toStdString();
        // At its place, or moved in just as far as it takes to be whole on the screen.
        const QSize size = b.bar->frameGeometry().size();
        // QRect::right() is the last column inside, so right() + 1 is the width's end. With a 1920
        // pixel screen and a bar 500 wide, a place at x = 1536 becomes 1420, while one at x = 20
        // stays.
        const QPoint expected(std::min(b.place.x(), desktop.right() + 1 - size.width()),
                              std::min(b.place.y(), desktop.bottom() + 1 - size.height()));
        // The bars placed later keep clear of the earlier ones (checked with the menus below).
        if (b.bar == frame->ControlsBar()) {
            EXPECT_EQ(b.bar->pos(), expected) << b.bar->windowTitle().toStdString();
        }
        EXPECT_TRUE(desktop.contains(b.bar->frameGeometry())) << b.bar->windowTitle().toStdString();
        EXPECT_FALSE(b.bar->isHidden());
    }
    ExpectBarsAreToolWindowsOfTheFrame(frame);
    EXPECT_EQ(early.count, 0) << "floating bars shown before the frame on the first start";
    // Still 0 because no layout has been saved yet. Closing the frame writes it, and the check
    // after the restart finds 1.
    EXPECT_EQ(settings::ReadNumber(settings::StateInfo), 0);

    // The user rearranges and changes the display.
    Commands()->Execute(cmd::ShowPickView);
    // Each change up to the restart leaves a value that differs from a first start, so the later
    // checks cannot pass merely because the defaults came back.
    frame->ControlsBar()->move(123, 456);
    Commands()->Execute(cmd::NumberFingering);
    Commands()->Execute(cmd::Constellation);
    Commands()->Execute(cmd::FullNeck);
    Commands()->Execute(cmd::ViewStatusBar);
    EXPECT_TRUE(frame->PickViewBar()->isHidden());

    CloseAndRestart();
    EXPECT_EQ(settings::ReadNumber(settings::StateInfo), 1);
    // Fetched again, since the pointer from before the restart belongs to the closed frame.
    frame = Frame();
    EXPECT_TRUE(frame->PickViewBar()->isHidden());
    EXPECT_FALSE(frame->SongInfoBar()->isHidden());
    EXPECT_TRUE(frame->ControlsBar()->isFloating());
    EXPECT_EQ(frame->ControlsBar()->pos(), QPoint(123, 456));
    ExpectBarsAreToolWindowsOfTheFrame(frame);
    EXPECT_EQ(early.count, 0) << "floating bars shown before the frame on a start with a saved layout";
    EXPECT_EQ(frame->toolBarArea(Commands()->ToolBar()), Qt::TopToolBarArea);
    EXPECT_TRUE(frame->statusBar()->isHidden());
    EXPECT_FALSE(Commands()->ToolBar()->isHidden());
    EXPECT_EQ(frame->FingeringMode(), 2);
    EXPECT_TRUE(frame->IsConstellationOn());
    EXPECT_EQ(frame->ZoomMode(), 1);
    // The check marks are brought up to date explicitly before they are read, without waiting for
    // a pending refresh.
    Commands()->UpdateCommandStates();
    for (int id :
         {cmd::NumberFingering, cmd::Constellation, cmd::FullNeck, cmd::ShowControls, cmd::ShowSongInfo}) {
        EXPECT_TRUE(Commands()->Action(id)->isChecked()) << id;
    }
    // The counterparts of the commands above. Together the two loops show that number and letter
    // fingering, or full and partial neck, are never both checked.
    for (int id : {cmd::LetterFingering, cmd::PartialNeck, cmd::ShowPickView}) {
        EXPECT_FALSE(Commands()->Action(id)->isChecked()) << id;
    }
}

TEST_F(FrameTest, OutOfRangeDisplaySettingsReadAsTheirDefaults) {
    // Both values are written before the start because the frame takes its modes from the settings
    // then. 7 falls back to fingering 1, and 2, just past zoom mode 1, falls back to 0.
    settings::WriteNumber(settings::Fingering, 7);
    settings::WriteNumber(settings::Zoom, 2);
    ASSERT_TRUE(StartAndSettle());
    EXPECT_EQ(Frame()->FingeringMode(), 1);
    EXPECT_EQ(Frame()->ZoomMode(), 0);
}

TEST_F(FrameTest, TheNewVersionQuestionComesAfterAnOldBuildOrNoneAndTheBuildIsStored) {
    // The limit lies between 88, which still brings the question, and 89, which does not. A stored
    // 0 counts like no build at all, and the current build 102 stays quiet.
    const struct {
        const char* what;
        std::optional<uint32_t> stored;
        bool asked;
    } cases[] = {{"build 88", 88u, true},
                 {"build 89", 89u, false},
                 {"no build", std::nullopt, true},
                 {"build 0", 0u, true},
                 {"build 102", 102u, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each start leaves 102 stored, so without this the "no build" case would find the build
        // of the case before it.
        ForgetStoredBuild();
        if (c.stored) {
            CTwFrameCommands::StoreBuild(*c.stored);
        }
        QString question;
        if (c.asked) {
            // The answer has to be in place before the restart, because the question appears while
            // the player starts. The label is read inside the handler, while the dialog still
            // exists.
            dialogs.onModal([&question](QDialog* dialog) {
                question = static_cast<CMessageYNDlg*>(dialog)->MessageLabel()->text();
                return CMessageYNDlg::kNo;
            });
        }
        Restart();
        EXPECT_EQ(ModalNames().count("CMessageYNDlg"), c.asked ? 1 : 0);
        if (c.asked) {
            EXPECT_TRUE(question.contains("version 1.2")) << question.toStdString();
        }
        // The current build is stored whether or not the question came up, so answering No does
        // not bring it back at the next start.
        EXPECT_EQ(CTwFrameCommands::StoredBuild(), 102u);
        dialogs.clear();
    }
}

TEST_F(FrameTest, AnsweringYesToTheNewVersionQuestionOpensThePurchasedSongs) {
    // Set up before the start, because the page is opened during it. The https handler then
    // collects the address, and no browser comes up.
    UrlCatcher web("https");
    ForgetStoredBuild();
    settings::WriteNumber(settings::LinkConnectPrompted, 1);
    dialogs.onModal([](QDialog*) { return CMessageYNDlg::kYes; });
    ASSERT_TRUE(StartAndSettle());
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(web.opened.size(), 1);
    EXPECT_EQ(QUrlQuery(web.opened.front()).queryItemValue("redcode"), "PLRMYSONGS");
}

TEST_F(FrameTest, AViewOfAnotherGuitarIsStoredSelectsThatGuitarAndItsPickGuitar) {
    installation.UseGuitars({"AcousticPickingHand", "CherrySolidBody", "SunburstAcoustic"});
    // A second picking hand, suggested by the Sunburst.
    AddGuitarVariant("AcousticPickingHand", "SecondHand", {{"Acoustic Picking Hand", "Second Hand"}});
    ReplaceInGuitar("SunburstAcoustic", "<![CDATA[Acoustic Picking Hand]]>", "<![CDATA[Second Hand]]>");
    ASSERT_TRUE(StartAndSettle());
    // Four guitars are installed by now, but the two picking hands are not in this list. They are
    // reached through PickGuitar() instead.
    EXPECT_EQ(app->AllGuitars().size(), 2u);
    ASSERT_EQ(app->PickGuitar()->def.descriptiveName, "Acoustic Picking Hand");
    EXPECT_EQ(app->CurrentGuitarIndex(), 0);

    // Guitars > Sunburst Acoustic > Left-handed: the third view of all.
    QAction* item = Commands()->Action(cmd::FirstGuitarView + 2);
    ASSERT_NE(item, nullptr);
    // The ampersand only marks the menu's access key. The setting checked below holds the name
    // without it.
    EXPECT_EQ(item->text(), "&Left-handed");
    item->trigger();
    EXPECT_EQ(settings::ReadText(settings::CurrentView), "Left-handed");
    // The guitar is stored beside the view because view names repeat between guitars: both of
    // these have a "Right-handed" one.
    EXPECT_EQ(settings::ReadText(settings::CurrentGuitar), "Sunburst Acoustic");
    EXPECT_EQ(app->CurrentGuitarIndex(), 1);
    EXPECT_EQ(app->PickGuitar()->def.descriptiveName, "Second Hand");
    const TwGuitarView* shown = Frame()->MainView()->AnimationWnd()->GuitarView();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->descriptiveName, "Left-handed");
    // Choosing a view only requests the refresh. No event loop has run since the trigger, so it
    // must still be outstanding here.
    EXPECT_TRUE(Commands()->IsRefreshPending());

    // The next start shows the stored view.
    CloseAndRestart();
    EXPECT_EQ(Frame()->MainView()->AnimationWnd()->GuitarView()->descriptiveName, "Left-handed");
    EXPECT_EQ(app->CurrentGuitarIndex(), 1);
}

TEST_F(FrameTest, EveryViewOfAGuitarWithMoreThanAHundredViewsCanBeChosen) {
    installation.UseGuitars({"AcousticPickingHand", "CherrySolidBody"});
    AddGuitarWithViews("ManyViews", 102);
    ASSERT_TRUE(StartAndSettle());
    ASSERT_EQ(app->AllGuitars().size(), 2u);
    // Cherry Solid Body has one view; the 102 others follow it.
    QAction* last = Commands()->Action(cmd::FirstGuitarView + 102);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->text(), "&View 102");
    last->trigger();
    EXPECT_EQ(settings::ReadText(settings::CurrentView), "View 102");
    EXPECT_EQ(Frame()->MainView()->AnimationWnd()->GuitarView()->descriptiveName, "View 102");
    // The entry for more guitars stays at the end, behind however many views were added.
    EXPECT_EQ(Commands()->GuitarsMenu()->actions().last()->text(), "Other Guitars...");
}

TEST_F(FrameTest, ABrokenGuitarPictureIsNamedAndAnotherViewStandsInWithoutBeingStored) {
    installation.UseGuitars({"AcousticPickingHand", "CherrySolidBody", "SunburstAcoustic"});
    // Broken before the start, since the failure has to occur while the stored or first view is
    // loaded.
    BreakPictures("CherrySolidBody_Right_100");
    ASSERT_TRUE(StartAndSettle());
    ASSERT_TRUE(Frame());
    ASSERT_EQ(app->AllGuitars().size(), 2u);
    const QStringList messages = Messages();
    // Exactly one message, and an ASSERT because the next lines read the first element.
    ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_TRUE(messages.front().contains("\"Right-handed\" of \"Cherry Solid Body\""))
        << messages.front().toStdString();
    EXPECT_TRUE(messages.front().contains("none of its pictures could be read"))
        << messages.front().toStdString();
    const TwGuitarView* shown = Frame()->MainView()->AnimationWnd()->GuitarView();
    ASSERT_NE(shown, nullptr);
    // The view that failed has the same name, so this alone does not show which guitar is on
    // display. The guitar index below tells them apart.
    EXPECT_EQ(shown->descriptiveName, "Right-handed");
    EXPECT_EQ(app->CurrentGuitarIndex(), 1) << "the Sunburst stands in";
    EXPECT_EQ(settings::ReadText(settings::CurrentGuitar), "Cherry Solid Body") << "the choice stays stored";
    EXPECT_TRUE(Frame()->isVisible());
}

TEST_F(FrameTest, WhenNoGuitarPictureLoadsThePlayerSaysSoAndEnds) {
    installation.UseGuitars({"AcousticPickingHand", "CherrySolidBody"});
    BreakPictures("CherrySolidBody_Right_100");
    // Start() without settling, so that the frame can be caught before the deferred loading ends
    // the player.
    ASSERT_TRUE(Start());
    // A QPointer turns null when the frame is deleted, which the last check relies on. A plain
    // pointer would dangle there.
    QPointer<CTwMainFrame> frame = Frame();
    Settle();
    // Deferred deletions wait for control to return to the right event loop, so they are carried
    // out by hand here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Messages().contains(twstr::Text(twstr::GuitarViewOutOfMemory)))
        << Messages().join('\n').toStdString();
    // Both ends are accepted: the frame is already destroyed, or it exists but is no longer on
    // show.
    EXPECT_TRUE(frame.isNull() || !frame->isVisible());
}

namespace {

// Like a real box, lets the player's posted events run while it is open, then answers as the script does.
// Meanwhile the window system does what a window manager does: a floating bar whose window was shown and then
// hidden is reported back at the size it had when it was hidden, whatever size the player gave it since.
class BoxesThatRunTheEventLoop : public platform::ScriptedDialogs {
public:
    BoxesThatRunTheEventLoop() { qApp->installEventFilter(&hiddenSizes_); }
    // Removed here because the body of the destructor runs before the member filter itself is
    // destroyed.
    ~BoxesThatRunTheEventLoop() override { qApp->removeEventFilter(&hiddenSizes_); }

    // Each round first puts the old sizes back and then runs the events that this and the player
    // have queued. Ten rounds leave room for events that post further ones. The scripted answer
    // comes last, so the player meets all of it while the box is still open.
    platform::MsgResult messageBox(const platform::MessageBoxRequest& request, QWidget* parent) override {
        for (int i = 0; i < 10; ++i) {
            hiddenSizes_.ReportBack();
            QCoreApplication::processEvents();
        }
        return ScriptedDialogs::messageBox(request, parent);
    }

private:
    class HiddenSizes : public QObject {
    public:
        void ReportBack() {
            for (const auto& [bar, size] : sizes_) {
                // Bars that were deleted, are shown again or already have the recorded size are
                // left alone. A bar hidden at 400 x 300 and then set to 500 x 350 by the player
                // goes back to 400 x 300.
                if (bar && bar->isHidden() && bar->size() != size) {
                    bar->resize(size);
                }
            }
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* e) override {
            auto* bar = qobject_cast<QDockWidget*>(watched);
            // Docked bars are left out, as the window system manages no window for them.
            if (e->type() == QEvent::Hide && bar && bar->isWindow()) {
                const auto known = std::find_if(sizes_.begin(), sizes_.end(),
                                                [bar](const auto& entry) { return entry.first == bar; });
                // One entry for each bar, with the latest hiding deciding the size. The entry of a
                // deleted bar holds null, so a new bar at the same address cannot match it.
                if (known != sizes_.end()) {
                    known->second = bar->size();
                } else {
                    sizes_.emplace_back(bar, bar->size());
                }
            }
            return false;
        }

    private:
        // Guarded pointers, because a restart can destroy bars while their entries remain.
        std::vector<std::pair<QPointer<QDockWidget>, QSize>> sizes_;
    };
    HiddenSizes hiddenSizes_;
};

std::vector<QDockWidget*> FloatingBars(CTwMainFrame* frame) {
    return {frame->ControlsBar(), frame->PickViewBar(), frame->SongInfoBar()};
}

// A child widget's own position is relative to its parent. Screen coordinates make the result
// comparable with the frameGeometry() of a floating bar.
QRect OnScreen(const QWidget* widget) {
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

}  // namespace

TEST_F(FrameTest, ASongThatFailsAtAFirstStartLeavesTheBarsShownAtTheirSizesAndTheSavedLayoutAsItWas) {
    // The bars' sizes on a first start without a song.
    ASSERT_TRUE(StartAndSettle());
    // Keyed by title, not by pointer, because each restart brings new bar objects.
    std::map<QString, QSize> firstStartSizes;
    for (QDockWidget* bar : FloatingBars(Frame())) {
        firstStartSizes[bar->windowTitle()] = bar->size();
    }
    // Looks up Frame() at each call and so measures the bars of the current start. A title that
    // was not recorded gives an invalid QSize, -1 x -1, and fails the comparison.
    const auto expectFirstStartSizes = [this, &firstStartSizes](const char* when) {
        for (QDockWidget* bar : FloatingBars(Frame())) {
            EXPECT_EQ(bar->size(), firstStartSizes[bar->windowTitle()])
                << when << ": " << bar->windowTitle().toStdString();
        }
    };

    const struct {
        const char* what;
        QString name;
        QString text;
    } cases[] = {
        {"an empty song file", "empty.tws", ""},
        {"a tablature file without tablature", "words.tab", "Just some words about a song.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // With the settings gone, the next start counts as a first one again.
        settings::Profile()->clear();
        // Storing the current build keeps the new-version question away, so the only box expected
        // below is the one about the song.
        CTwFrameCommands::StoreBuild(CTwPlayerApp::kBuildNumber);
        const QString song = installation.WriteText(c.name, c.text);
        // Must exist before the restart, so that its filter sees the bars being hidden and its
        // boxes answer the failed load.
        BoxesThatRunTheEventLoop boxes;
        Restart({song});
        EXPECT_EQ(boxes.messages().size(), 1);
        Settle();
        for (QDockWidget* bar : FloatingBars(Frame())) {
            EXPECT_TRUE(bar->isVisible()) << bar->windowTitle().toStdString();
        }
        expectFirstStartSizes("the failed start");
        // Started again without the song. This close saves the layout the failed start left
        // behind, so a wrong size or a hidden bar would come back here.
        CloseAndRestart();
        EXPECT_EQ(settings::ReadNumber(settings::StateInfo), 1);
        for (QDockWidget* bar : FloatingBars(Frame())) {
            EXPECT_FALSE(bar->isHidden()) << "after a later start: " << bar->windowTitle().toStdString();
        }
        expectFirstStartSizes("a later start");
    }
}

TEST_F(FrameTest, APickViewSizeTooSmallForEveryPictureIsNotRestored) {
    ASSERT_TRUE(StartAndSettle());
    QDockWidget* pickView = Frame()->PickViewBar();
    const QSize firstStart = pickView->size();
    // The Pick View's size for an animation window of a given size.
    const QSize around = pickView->size() - Frame()->PickViewBar()->AnimationWnd()->size();
    // The pick guitar's pictures are 720 x 360, 480 x 240 and 360 x 180.
    const struct {
        const char* what;
        QSize saved;
        bool restored;
    } cases[] = {
        {"a sliver of a picture", QSize(200, 121), false},
        {"one pixel too narrow for the smallest picture", around + QSize(359, 180), false},
        {"one pixel too low for the smallest picture", around + QSize(360, 179), false},
        {"the smallest picture whole", around + QSize(360, 180), true},
        {"larger than on a first start", firstStart + QSize(60, 40), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The pointer from the previous case belongs to the frame that its restart closed.
        pickView = Frame()->PickViewBar();
        // Sized as a user drags the floating bar's edge.
        const auto sized = [&] {
            if (pickView->size() != c.saved) {
                pickView->resize(c.saved);
            }
            return pickView->size() == c.saved;
        };
        WAIT_UNTIL(sized(), 2000);
        CloseAndRestart();
        // A refused size gives way to the first start's size as a whole, and is not just enlarged
        // to the smallest picture.
        EXPECT_EQ(Frame()->PickViewBar()->size(), c.restored ? c.saved : firstStart);
        EXPECT_FALSE(Frame()->PickViewBar()->isHidden());
    }
}

TEST_F(FrameTest, TheBarsDefaultPlacesCoverNeitherEachOtherNorTheMenusAndARestoredBarLeavesTheMenuBar) {
    ASSERT_TRUE(StartAndSettle());
    const QRect desktop = QGuiApplication::primaryScreen()->geometry();
    const auto expectClear = [this, &desktop](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<QDockWidget*> bars = FloatingBars(Frame());
        const QRect menu = OnScreen(Frame()->menuBar());
        const QRect toolBar = OnScreen(Commands()->ToolBar());
        for (size_t i = 0; i < bars.size(); ++i) {
            const std::string name = bars[i]->windowTitle().toStdString();
            // Taken with title and borders, since these cover other windows as much as the
            // contents do.
            const QRect place = bars[i]->frameGeometry();
            EXPECT_TRUE(desktop.contains(place)) << name;
            EXPECT_FALSE(place.intersects(menu)) << name << " covers the menu bar";
            EXPECT_FALSE(place.intersects(toolBar)) << name << " covers the toolbar";
            // Starting at i + 1 compares each pair once: 0 with 1, 0 with 2 and 1 with 2.
            for (size_t j = i + 1; j < bars.size(); ++j) {
                EXPECT_FALSE(place.intersects(bars[j]->frameGeometry()))
                    << name << " covers " << bars[j]->windowTitle().toStdString();
            }
        }
    };
    expectClear("first start");
    // Restart() and not CloseAndRestart(), so no layout is saved in between and the default places
    // are worked out anew.
    Restart();
    expectClear("a second first start");

    // A layout saved with the controls bar over the menu bar brings it back below the menus.
    Frame()->ControlsBar()->move(Frame()->menuBar()->mapToGlobal(QPoint(0, 0)));
    // Closing stores the covering position, so the correction has to happen while the layout is
    // restored.
    CloseAndRestart();
    const QRect controls = Frame()->ControlsBar()->frameGeometry();
    EXPECT_FALSE(controls.intersects(OnScreen(Frame()->menuBar())));
    EXPECT_FALSE(controls.intersects(OnScreen(Commands()->ToolBar())));
    // The left edge keeps the saved x, which shows that the bar was not sent back to its default
    // place.
    EXPECT_EQ(controls.left(), Frame()->menuBar()->mapToGlobal(QPoint(0, 0)).x()) << "moved down only";
}
