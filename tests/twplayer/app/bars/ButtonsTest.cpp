// The controls bar's round buttons and check boxes: their pictures, their elliptic hit area and the
// picture each state shows.

#include <gtest/gtest.h>

#include "BarsFixture.h"

#include <QSignalSpy>
#include <QTest>

#include "CBitmapCheckBox.h"
#include "CRoundButton.h"
#include "TwButtonPictures.h"

namespace {

// Records the presses that reach the window beneath a button.
class PressRecorder : public QWidget {
public:
    // Stays at 0 as long as the button keeps the presses for itself.
    int presses = 0;

protected:
    // Qt passes a press that a child widget ignores on to its parent, so the count rises when the
    // button has declined the press.
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

}  // namespace

// A picture's name is the button's name followed by the state, as in PLAYBUTTONU. The U and D
// pictures must also differ, or the two states would look alike.
TEST(ButtonPictures, EveryButtonHasItsStatesAndCheckBoxesTheirFocusedChecked) {
    for (const char* name : {"PLAYBUTTON", "PAUSEBUTTON", "STOPBUTTON", "LOOPCHECK", "PREVNOTE", "REPEATNOTE",
                             "NEXTNOTE", "CONSTELLATION"}) {
        for (const char* state : {"U", "D", "F", "X", "FD"}) {
            const QImage picture = TwButtonPictures::Load(QLatin1String(name) + QLatin1String(state));
            EXPECT_FALSE(picture.isNull()) << name << state;
        }
        EXPECT_NE(TwButtonPictures::Load(QLatin1String(name) + "U"),
                  TwButtonPictures::Load(QLatin1String(name) + "D"))
            << name;
    }
    // A name without a state, an unknown state and an unknown button each give a null image.
    EXPECT_TRUE(TwButtonPictures::Load("PLAYBUTTON").isNull());
    EXPECT_TRUE(TwButtonPictures::Load("PLAYBUTTONQ").isNull());
    EXPECT_TRUE(TwButtonPictures::Load("NOSUCHBUTTONU").isNull());
}

TEST(CRoundButton, AClickInACornerPassesThroughAndOneInTheMiddlePresses) {
    PressRecorder window;
    window.resize(100, 100);
    auto* button = new CRoundButton(&window);
    ASSERT_TRUE(button->AutoLoad("PLAYBUTTON"));
    EXPECT_FALSE(button->AutoLoad("NOSUCHBUTTON"));
    button->move(10, 10);
    window.show();
    // The failed second load must leave the size as it was, because the click points below are
    // chosen for a 30 by 30 button.
    ASSERT_EQ(button->size(), QSize(30, 30));
    QSignalSpy clicked(button, &QAbstractButton::clicked);

    // This point is 14 pixels from the centre both ways, and twice (14/15) squared is about 1.74,
    // above 1, so it lies outside the ellipse.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(window.presses, 1);

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(15, 15));
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(window.presses, 1);

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(15, 1));  // on the ellipse's top edge
    EXPECT_EQ(clicked.count(), 2);
}

TEST(CBitmapCheckBox, ShowsThePictureOfItsState) {
    QWidget window;
    auto* box = new CBitmapCheckBox(&window);
    auto* other = new CRoundButton(&window);
    ASSERT_TRUE(box->LoadBitmaps("LOOPCHECK"));
    other->AutoLoad("PLAYBUTTON");
    other->move(50, 0);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Both pictures are converted to RGB32 so that a different pixel format alone cannot make
    // equal pictures compare unequal.
    const auto shows = [box](const char* state) {
        return box->grab().toImage().convertToFormat(QImage::Format_RGB32) ==
               TwButtonPictures::Load(QLatin1String("LOOPCHECK") + state)
                   .convertToFormat(QImage::Format_RGB32);
    };
    // The focus is parked on the other button so that the box starts without it.
    other->setFocus();
    EXPECT_TRUE(shows("U"));
    box->SetCheck(1);
    EXPECT_TRUE(shows("D"));
    box->setFocus();
    WAIT_UNTIL(box->hasFocus(), 5000);
    EXPECT_TRUE(shows("FD"));
    box->SetCheck(0);
    EXPECT_TRUE(shows("F"));
    // The box is unticked and focused up to here, so X has to take the place of F.
    box->setEnabled(false);
    EXPECT_TRUE(shows("X"));
}
