// The Song Info bar: the song picture of the event played, kept until another picture or a new song.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTest>

#include "BarsFixture.h"
#include "CTwAnimationWnd.h"
#include "CTwChordBar.h"
#include "CTwMainFrame.h"
#include "CTwWinChordAnimator.h"
#include "PlayerFixture.h"
#include "engine/TwEngine.h"
#include "engine/base/CTwWin32Platform.h"

namespace {

class ChordBar : public PlayerTest {
protected:
    // A song whose event 0 shows a red 40 x 30 block and event 2 a blue one; events 1 and 3 have none.
    void StartWithPictures() {
        // EvenSong writes the head lines before the section and each picture line under its
        // frame's note, so pictures 3 and 4 are defined before a frame names them.
        const std::string song = EvenSong(
            4, [](int i) { return i == 0   ? "picture: 3\n"
                                  : i == 2 ? "picture: 4\n"
                                           : ""; },
            "picture 3: block 40x30 FF0000\npicture 4: block 40x30 0000FF\n");
        ASSERT_TRUE(Start({installation.WriteSong("pictures.tws", song)}));
        bar = new CTwChordBar(Frame());
        ASSERT_TRUE(bar->Create());
        Frame()->SetSongInfoBar(bar);
    }

    // Sounds and shows the event as the scheduler does.
    void Play(int index) {
        // The event is loaded before it is announced, because OnEvent is handed the address of the
        // engine's own eventInfo.
        app->Engine()->LoadEvent(index);
        app->OnEvent(&app->Engine()->eventInfo);
    }

    QImage Paint(int width, int height) const {
        QImage image(width, height, QImage::Format_RGB32);
        // Gray is neither the white ground nor a block's colour, so a spot that Paint leaves
        // untouched fails the checks.
        image.fill(Qt::gray);
        QPainter painter(&image);
        CTwWin32Platform context;
        context.width = width;
        context.height = height;
        context.deviceContext = &painter;
        EXPECT_EQ(Animator()->Paint(&context), 0);
        return image;
    }

    // Gives null when the bar's animation is of another type.
    CTwWinChordAnimator* Animator() const {
        return dynamic_cast<CTwWinChordAnimator*>(bar->AnimationWnd()->Animation());
    }

    CTwChordBar* bar = nullptr;
};

// Drops the alpha byte, so that an opaque red, 0xFFFF0000, equals 0xFF0000.
QRgb At(const QImage& image, int x, int y) {
    return image.pixel(x, y) & 0xFFFFFF;
}

}  // namespace

TEST_F(ChordBar, KeepsAPictureUntilAnotherComesAndANewSongClearsIt) {
    StartWithPictures();
    ASSERT_NE(Animator(), nullptr);
    // In a 50 x 50 bar the 40 x 30 block covers x 5 to 44 and y 10 to 39, so this point lies
    // inside it.
    EXPECT_EQ(At(Paint(50, 50), 25, 25), 0xFFFFFFu) << "no picture before the first event";
    Play(0);
    // The bar keeps the address, not a copy. Play passes the same struct for each event, so the
    // pointer shows that an event came but not which one.
    EXPECT_EQ(bar->LastEvent(), &app->Engine()->eventInfo);
    EXPECT_EQ(At(Paint(50, 50), 25, 25), 0xFF0000u);
    Play(1);
    EXPECT_EQ(At(Paint(50, 50), 25, 25), 0xFF0000u) << "an event without a picture keeps the last one";
    Play(2);
    EXPECT_EQ(At(Paint(50, 50), 25, 25), 0x0000FFu);
    app->Stop();
    EXPECT_EQ(At(Paint(50, 50), 25, 25), 0x0000FFu) << "kept after Stop";

    ASSERT_NE(app->OpenDocumentFile(installation.WriteSong("plain.tws", EvenSong(3))), nullptr);
    EXPECT_EQ(Animator()->Picture(), nullptr);
    EXPECT_EQ(At(Paint(50, 50), 25, 25), 0xFFFFFFu);
}

TEST_F(ChordBar, CentresThePictureAndCutsItWhenTheBarIsSmaller) {
    StartWithPictures();
    Play(0);
    const QImage large = Paint(100, 100);
    struct Case {
        int x, y;
        QRgb colour;
    } cases[] = {{30, 35, 0xFF0000}, {69, 64, 0xFF0000}, {29, 50, 0xFFFFFF}, {70, 50, 0xFFFFFF},
                 {50, 34, 0xFFFFFF}, {50, 65, 0xFFFFFF}, {0, 0, 0xFFFFFF},   {99, 99, 0xFFFFFF}};
    // The block starts at (100 - 40) / 2 = 30 and (100 - 30) / 2 = 35 and so ends at 69 and 64.
    // The points lie on these edges, one pixel beyond them and in two far corners.
    for (const Case& c : cases) {
        EXPECT_EQ(At(large, c.x, c.y), c.colour) << c.x << "," << c.y;
    }
    // Centring now gives an offset of -10 both ways, so the block covers the whole bar and no
    // white may show.
    const QImage small = Paint(20, 10);
    for (int y = 0; y < small.height(); ++y) {
        for (int x = 0; x < small.width(); ++x) {
            ASSERT_EQ(At(small, x, y), 0xFF0000u) << x << "," << y;
        }
    }
    // A context without a painter gives 13 instead of the 0 of a finished paint, and so does a
    // null context.
    CTwWin32Platform noPainter;
    EXPECT_EQ(Animator()->Paint(&noPainter), 13);
    EXPECT_EQ(Animator()->Paint(nullptr), 13);
}

TEST_F(ChordBar, FloatsAt185By175) {
    StartWithPictures();
    EXPECT_EQ(bar->windowTitle(), "Song Info");
    EXPECT_EQ(bar->CalcDynamicLayout(), QSize(185, 175));
    bar->setFloating(true);
    bar->show();
    WAIT_UNTIL(bar->widget()->size() == QSize(185, 175), 5000);
}
