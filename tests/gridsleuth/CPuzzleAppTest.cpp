/*
 * Runs the whole application object against scripted dialogs, once through to the puzzle window
 * and once cancelled at the dimensions. Answers are queued before InitInstance, which uses them up
 * in order: the file question, the dimensions, then the puzzle window.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>

#include "CPuzzleApp.h"
#include "CPuzzleDlg.h"
#include "PuzzleDlgDriver.h"

using platform::MsgResult;
using platform::ScriptedDialogs;

TEST(CPuzzleApp, RunsThePuzzleWindowAndEndsWithIt) {
    ScriptedDialogs script;
    script.answerMessage(MsgResult::No);
    script.onModal(driver::answerDimensions("3", "3"));
    script.onModal([](QDialog* window) {
        auto* puzzle = qobject_cast<CPuzzleDlg*>(window);
        EXPECT_NE(puzzle, nullptr);
        if (puzzle) {
            // Three rows fill the 3 by 3 grid, so the fourth entry, TOT, is a search; it lies on
            // the diagonal from top right to bottom left.
            for (const char* row : {"CAT", "XOX", "TAC", "TOT"}) {
                driver::submit(*puzzle, row);
            }
            EXPECT_EQ(driver::highlightedCells(*puzzle, QColor(192, 0, 0)),
                      (std::set<std::pair<int, int>>{{0, 2}, {1, 1}, {2, 0}}));
        }
        window->findChild<QAction*>("actionExit")->trigger();
        return window->result();
    });
    CPuzzleApp app;
    // False is expected after a full run as well as after a cancel.
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(script.allAnswersUsed());
}

TEST(CPuzzleApp, EndsWithoutTheWindowWhenTheDimensionsAreCancelled) {
    ScriptedDialogs script;
    script.answerMessage(MsgResult::No);
    script.onModal([](QDialog*) { return int(QDialog::Rejected); });
    CPuzzleApp app;
    EXPECT_FALSE(app.InitInstance());
    EXPECT_TRUE(script.allAnswersUsed());
    // The puzzle window itself never opens.
    EXPECT_EQ(script.records().back().text, "CDimensionsDlg");
}
