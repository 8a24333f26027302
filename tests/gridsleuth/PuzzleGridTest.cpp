/*
 * Checks that a grid takes rows of its own width until it is full, gives them back from the end,
 * and stores letters in upper case without changing their number.
 */
#include <gtest/gtest.h>

#include "PuzzleGrid.h"

using RowResult = PuzzleGrid::RowResult;

TEST(PuzzleGrid, RowsMustMatchTheColumnsAndAreUpperCased) {
    PuzzleGrid grid(2, 4);
    const struct {
        const char* row;
        RowResult expected;
    } cases[] = {
        {"abc", RowResult::TooShort},  {"abcde", RowResult::TooLong}, {"", RowResult::TooShort},
        {"wxyz", RowResult::Accepted}, {"Ab1ö", RowResult::Accepted}, {"ABCD", RowResult::GridFull},
    };
    // The cases share one grid of 2 rows, so their order matters: refused rows take no space, the
    // two accepted ones fill it, and "ABCD" then fails although its length is right.
    for (const auto& c : cases) {
        EXPECT_EQ(grid.appendRow(QString::fromUtf8(c.row)), c.expected) << c.row;
    }
    EXPECT_TRUE(grid.isComplete());
    EXPECT_EQ(grid.rowText(0), "WXYZ");
    EXPECT_EQ(grid.rowText(1), QString::fromUtf8("AB1Ö"));
}

TEST(PuzzleGrid, EraseTakesBackOneRowAtATimeAndStopsAtNone) {
    PuzzleGrid grid(3, 3);
    grid.appendRow("AAA");
    grid.appendRow("BBB");
    grid.eraseLastRow();
    ASSERT_EQ(grid.rowsEntered(), 1);
    grid.appendRow("CCC");
    EXPECT_EQ(grid.rowText(1), "CCC");
    grid.eraseLastRow();
    grid.eraseLastRow();
    // Two rows are held before these three erasures, so the last one meets an empty grid and must
    // leave the count at 0.
    grid.eraseLastRow();
    EXPECT_EQ(grid.rowsEntered(), 0);
    EXPECT_EQ(grid.appendRow("DDD"), RowResult::Accepted);
    EXPECT_EQ(grid.rowText(0), "DDD");
}

TEST(PuzzleGrid, UpperCasingKeepsTheLength) {
    // Letters whose full upper case is longer still take one cell each.
    const QString word = QString::fromUtf8("straße");
    // The full upper case of "ß" is "SS", which would turn these 6 letters into 7 and shift the
    // cells after it.
    EXPECT_EQ(toPuzzleCase(word).size(), word.size());
    EXPECT_EQ(toPuzzleCase("ca"), "CA");
}
