/*
 * Clicks two toolbar buttons of the main window and checks how their windows appear: the
 * calculator modeless and kept as one instance, the about box modal and unloaded once it is
 * dismissed.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <QToolButton>

#include "ProgramFixture.h"
#include "calculator/calculatorFRM.h"
#include "core/frmAbout.h"
#include "core/mainBookFRM.h"
#include "testsupport/ScriptedDialogs.h"

using ToolbarWindows = ProgramFixture;

TEST_F(ToolbarWindows, CalculatorButtonShowsTheOneCalculatorModeless) {
    mainBookFRM* main = platform::forms::instance<mainBookFRM>();
    QTest::mouseClick(main->toolbarButton(8), Qt::LeftButton);
    calculatorFRM* calculator = platform::forms::loaded<calculatorFRM>();
    ASSERT_TRUE(calculator);
    EXPECT_TRUE(calculator->isVisible());
    EXPECT_FALSE(calculator->isModal());

    // Hidden but still loaded, so the second click has to bring back the same object and not build
    // another.
    calculator->hide();
    QTest::mouseClick(main->toolbarButton(8), Qt::LeftButton);
    EXPECT_EQ(platform::forms::loaded<calculatorFRM>(), calculator);
    EXPECT_TRUE(calculator->isVisible());
}

TEST_F(ToolbarWindows, AboutButtonShowsTheAboutBoxModallyAndUnloadsItAfter) {
    mainBookFRM* main = platform::forms::instance<mainBookFRM>();
    platform::ScriptedDialogs dialogs;
    bool shown = false;
    // Registered before the click, because the click does not return until the box is closed.
    // Escape ends it from inside, after its visibility was noted.
    dialogs.onModal([&](QDialog* dialog) {
        shown = dialog == platform::forms::loaded<frmAbout>() && dialog->isVisible();
        QTest::keyClick(dialog, Qt::Key_Escape);
        return dialog->result();
    });
    QTest::mouseClick(main->toolbarButton(11), Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialogs.allAnswersUsed());
    EXPECT_FALSE(platform::forms::isLoaded<frmAbout>());
}
