/*
 * Checks how the ingredient grid FG1 and the text box T1, laid over its current cell as an editor,
 * share that cell's text. The helpers make a cell current by mouse or by direct setting; the tests
 * then press keys and read the cell, the editor, the focus and the yellow marking. Rows and
 * columns count from 1 here, while item() counts data cells from 0. Both clickCell and goToCell
 * close the editor first, so that each step begins on the grid itself.
 */
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "RecipeWindowFixture.h"
#include "core/IngredientGrid.h"

namespace {

const QColor kYellow(255, 255, 192);

struct GridEditingTest : RecipeWindowFixture {
    // Gives viewport coordinates, good for a click only while the cell is scrolled into view. Row
    // 3, column 2 is item(2, 1).
    QPoint cellCentre(int row, int col) const {
        return w->FG1->visualItemRect(w->FG1->item(row - 1, col - 1)).center();
    }

    // Makes the cell current with a left click, so the grid has the focus; the editor is closed first.
    void clickCell(int row, int col) {
        w->closeCellEditor();
        w->FG1->scrollToItem(w->FG1->item(row - 1, col - 1));
        QTest::mouseClick(w->FG1->viewport(), Qt::LeftButton, {}, cellCentre(row, col));
        // A failed ASSERT leaves this helper only; the calling test goes on.
        ASSERT_EQ(w->FG1->Row(), row);
        ASSERT_EQ(w->FG1->Col(), col);
    }

    // Gets to far rows such as 149 without a click, so the focus has to be given by hand.
    void goToCell(int row, int col) {
        w->closeCellEditor();
        w->FG1->setRow(row);
        w->FG1->setCol(col);
        w->FG1->setFocus();
    }

    QString cell(int row, int col) const { return w->FG1->TextMatrix(row, col); }

    // Each point holds the column as x and the row as y, the reverse of the row, column order used
    // elsewhere.
    QList<QPoint> yellowCells() const {
        QList<QPoint> cells;
        for (int r = 1; r < w->FG1->Rows(); ++r) {
            for (int c = 1; c < w->FG1->Cols(); ++c) {
                if (w->FG1->item(r - 1, c - 1)->background().color() == kYellow) {
                    cells << QPoint(c, r);
                }
            }
        }
        return cells;
    }

    QString current() const { return QString("%1,%2").arg(w->FG1->Row()).arg(w->FG1->Col()); }
};

}  // namespace

TEST_F(GridEditingTest, KeysOnTheGridOpenTheEditorOnlyForTextF2AndBackspace) {
    // The caret is compared only where editorOpen is true. A typed character replaces the old
    // text, flour to x with the caret at 1, while Backspace cuts the last character, flour to flou
    // with the caret at 4.
    const struct {
        const char* before;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* cellAfter;
        bool editorOpen;
        int caret;
    } cases[] = {
        {"flour", Qt::Key_X, Qt::NoModifier, "x", true, 1},
        {"flour", Qt::Key_F2, Qt::NoModifier, "flour", true, 5},
        {"flour", Qt::Key_Backspace, Qt::NoModifier, "flou", true, 4},
        {"", Qt::Key_Backspace, Qt::NoModifier, "", false, 0},
        {"flour", Qt::Key_Escape, Qt::NoModifier, "flour", false, 0},
        {"flour", Qt::Key_C, Qt::ControlModifier, "flour", false, 0},
        {"flour", Qt::Key_V, Qt::ControlModifier, "flour", false, 0},
        {"flour", Qt::Key_Delete, Qt::NoModifier, "flour", false, 0},
        {"flour", Qt::Key_Percent, Qt::NoModifier, "%", true, 1},
    };
    for (const auto& c : cases) {
        clickCell(3, 2);
        w->FG1->setText(c.before);
        press(c.key, c.modifiers);
        const std::string label = std::string(c.before) + " key " + std::to_string(c.key);
        EXPECT_EQ(cell(3, 2), c.cellAfter) << label;
        EXPECT_EQ(w->T1->isVisible(), c.editorOpen) << label;
        if (c.editorOpen) {
            EXPECT_EQ(w->T1->text(), c.cellAfter) << label;
            EXPECT_EQ(w->T1->cursorPosition(), c.caret) << label;
            EXPECT_FALSE(w->T1->hasSelectedText()) << label;
            EXPECT_TRUE(w->T1->hasFocus()) << label;
            // Cell offsets are relative to the grid, so the grid's own position is added to
            // compare them with T1's.
            EXPECT_EQ(w->T1->geometry().topLeft(),
                      w->FG1->pos() + QPoint(w->FG1->CellLeft(), w->FG1->CellTop()));
            EXPECT_EQ(w->T1->size(), QSize(w->FG1->CellWidth(), w->FG1->CellHeight()));
        } else {
            EXPECT_TRUE(w->FG1->hasFocus()) << label;
        }
    }
}

TEST_F(GridEditingTest, EscInTheEditorGoesBackToTheTextTheCellHadWhenEntered) {
    clickCell(2, 3);
    w->FG1->setText("flour");
    // The text Esc restores is recorded on entering a cell. The setText above came after that, so
    // the test leaves and returns to have flour recorded.
    clickCell(2, 2);
    clickCell(2, 3);  // entering the cell records its text
    press(Qt::Key_F2);
    press(Qt::Key_A, Qt::ControlModifier);
    type("rye");
    EXPECT_EQ(cell(2, 3), "rye");
    press(Qt::Key_Escape);
    EXPECT_EQ(w->T1->text(), "flour");
    EXPECT_EQ(cell(2, 3), "flour");
    EXPECT_EQ(w->T1->cursorPosition(), 5);
    EXPECT_TRUE(w->T1->isVisible());
}

TEST_F(GridEditingTest, TheCellShowsTheEditorsTextAfterEveryKeyAndPaste) {
    clickCell(4, 3);
    w->FG1->setText("flour");
    press(Qt::Key_F2);
    press(Qt::Key_Home);
    press(Qt::Key_Right);
    // The characters % & ' ( have the codes 37 to 40, which are also the Windows key codes of the
    // arrow keys; here they must be entered as text. The caret stands after the f, so flour grows
    // to f%&'(ülour, and Backspace then takes the ü.
    for (const QChar ch : QStringLiteral("%&'(ü")) {
        type(QString(ch));
        EXPECT_EQ(cell(4, 3), w->T1->text());
    }
    EXPECT_EQ(cell(4, 3), "f%&'(ülour");
    press(Qt::Key_Backspace);
    EXPECT_EQ(cell(4, 3), "f%&'(lour");
    QApplication::clipboard()->setText("1 1/2 cups ");
    press(Qt::Key_Home);
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(cell(4, 3), "1 1/2 cups f%&'(lour");
    // Leaving by a click elsewhere keeps the edit.
    QTest::mouseClick(w->FG1->viewport(), Qt::LeftButton, {}, cellCentre(1, 1));
    EXPECT_FALSE(w->T1->isVisible());
    EXPECT_EQ(cell(4, 3), "1 1/2 cups f%&'(lour");
}

TEST_F(GridEditingTest, EnterAndTabStoreTheTextAndGoToTheNextCell) {
    // Enter and Tab go along a row and on to the next, 5,3 to 6,1. Row 149 is the last, so 149,3
    // stays put.
    const struct {
        int row, col;
        Qt::Key key;
        const char* next;
    } cases[] = {
        {5, 3, Qt::Key_Return, "6,1"}, {5, 3, Qt::Key_Tab, "6,1"},        {2, 1, Qt::Key_Tab, "2,2"},
        {2, 2, Qt::Key_Enter, "2,3"},  {149, 3, Qt::Key_Return, "149,3"}, {149, 3, Qt::Key_Tab, "149,3"},
    };
    for (const auto& c : cases) {
        goToCell(c.row, c.col);
        press(Qt::Key_S);
        type("alt");
        press(c.key);
        EXPECT_EQ(cell(c.row, c.col), "salt") << c.row << "," << c.col;
        EXPECT_FALSE(w->T1->isVisible());
        EXPECT_EQ(current(), c.next);
        EXPECT_TRUE(w->FG1->hasFocus());
        EXPECT_TRUE(w->FG1->RowIsVisible(w->FG1->Row()));
        EXPECT_EQ(yellowCells(), QList<QPoint>{QPoint(w->FG1->Col(), w->FG1->Row())});
        w->FG1->setText(QString());
    }
}

TEST_F(GridEditingTest, CursorKeysInTheEditorLeaveTheCellOnlyAtTheEdgesOfItsText) {
    // Right leaves the cell only with the caret at the end of the text, Left only with it at the
    // start; Up and Down leave wherever it stands. At the grid's edges, such as 1,1 for Left and
    // 149,3 for Right, there is nowhere to go, so the editor stays open.
    const struct {
        int row, col;
        Qt::Key caretKey;  // where the caret is put first: End or Home
        Qt::Key key;
        const char* expected;
        bool editorOpen;
    } cases[] = {
        {2, 2, Qt::Key_End, Qt::Key_Right, "2,3", false},
        {2, 2, Qt::Key_Home, Qt::Key_Right, "2,2", true},  // the caret moves inside the text
        {2, 3, Qt::Key_End, Qt::Key_Right, "3,1", false},
        {149, 3, Qt::Key_End, Qt::Key_Right, "149,3", true},
        {2, 2, Qt::Key_Home, Qt::Key_Left, "2,1", false},
        {2, 2, Qt::Key_End, Qt::Key_Left, "2,2", true},
        {2, 1, Qt::Key_Home, Qt::Key_Left, "1,3", false},
        {1, 1, Qt::Key_Home, Qt::Key_Left, "1,1", true},
        {1, 2, Qt::Key_End, Qt::Key_Up, "1,2", true},
        {5, 2, Qt::Key_End, Qt::Key_Up, "4,2", false},
        {149, 2, Qt::Key_End, Qt::Key_Down, "149,2", true},
        {5, 2, Qt::Key_Home, Qt::Key_Down, "6,2", false},
    };
    for (const auto& c : cases) {
        goToCell(c.row, c.col);
        w->FG1->setText("abc");
        // F2 sets the caret at the end of abc, so the z makes abcz before the caret is moved.
        press(Qt::Key_F2);
        press(Qt::Key_Z);  // an edit that must stay in the cell
        press(c.caretKey);
        press(c.key);
        const std::string label =
            std::to_string(c.row) + "," + std::to_string(c.col) + " key " + std::to_string(c.key);
        EXPECT_EQ(current(), c.expected) << label;
        EXPECT_EQ(w->T1->isVisible(), c.editorOpen) << label;
        EXPECT_EQ(cell(c.row, c.col), "abcz") << label;
        EXPECT_TRUE(w->FG1->RowIsVisible(w->FG1->Row())) << label;
        // Names the cell by row and column, because the current cell may have moved.
        w->FG1->setTextMatrix(c.row, c.col, QString());
    }
}

TEST_F(GridEditingTest, RightButtonOnAFixedCellGoesToTheNearestDataCellOnADataCellOnlyClosesTheEditor) {
    goToCell(6, 3);
    press(Qt::Key_Q);
    QHeaderView* header = w->FG1->horizontalHeader();
    // Header sections count from 0, so section 1 is the second data column and the nearest data
    // cell is 1,2.
    const QPoint column2(header->sectionViewportPosition(1) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::RightButton, {}, column2);
    EXPECT_EQ(current(), "1,2");
    EXPECT_FALSE(w->T1->isVisible());
    EXPECT_EQ(cell(6, 3), "q");

    // Opens the editor on 1,2; the right click on 4,3 closes it and keeps the w without moving
    // there.
    press(Qt::Key_W);
    QTest::mouseClick(w->FG1->viewport(), Qt::RightButton, {}, cellCentre(4, 3));
    EXPECT_EQ(current(), "1,2");
    EXPECT_FALSE(w->T1->isVisible());
    EXPECT_EQ(cell(1, 2), "w");
    EXPECT_TRUE(w->FG1->hasFocus());
}

TEST_F(GridEditingTest, TabMovesBetweenCellsUntilAnotherControlTakesTheFocus) {
    w->makeEmAllEnabled();
    clickCell(1, 1);
    // From 1,1 the four Tabs reach 1,2, then 1,3, 2,1 and 2,2.
    for (int i = 0; i < 4; ++i) {
        press(Qt::Key_Tab);
    }
    EXPECT_EQ(current(), "2,2");
    EXPECT_TRUE(w->FG1->hasFocus());
    press(Qt::Key_F2);
    press(Qt::Key_Tab);
    EXPECT_EQ(current(), "2,3");
    EXPECT_TRUE(w->FG1->hasFocus());

    // Any control that takes the focus brings the window's tab order back: one with a focus handler of
    // its own in the classic design (the title) and one without (the category box).
    const struct {
        QWidget* clicked;
        QWidget* next;
    } controls[] = {{w->Text1, w->Text3}, {w->Text5, w->Text6}};
    for (const auto& c : controls) {
        // Gives the focus and the Tab key back to the grid, so that each control has to take them
        // away again.
        clickCell(3, 1);
        QTest::mouseClick(c.clicked, Qt::LeftButton);
        ASSERT_TRUE(c.clicked->hasFocus());
        press(Qt::Key_Tab);
        EXPECT_TRUE(c.next->hasFocus()) << c.clicked->objectName().toStdString();
    }
    // Walking the whole window by Tab never lands in the cell editor.
    for (int i = 0; i < 20; ++i) {
        press(Qt::Key_Tab);
        EXPECT_NE(QApplication::focusWidget(), w->T1);
    }
}

TEST_F(GridEditingTest, ExactlyOneCellIsYellowTheCurrentOne) {
    EXPECT_EQ(yellowCells(), QList<QPoint>{QPoint(1, 1)});
    clickCell(7, 2);
    // The keys go from 7,2 to 8,2, 8,3 and 9,1; Up in the editor then ends at 8,1.
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    press(Qt::Key_F2);
    press(Qt::Key_Up);
    EXPECT_EQ(current(), "8,1");
    EXPECT_EQ(yellowCells(), QList<QPoint>{QPoint(1, 8)});
    EXPECT_EQ(w->T1->palette().color(QPalette::Base), kYellow);
}

TEST_F(GridEditingTest, TheEditorOpensInViewWhenTheGridWasScrolledAway) {
    clickCell(2, 2);
    // Scrolls the current cell out of view without changing it, so the key must bring row 2 back
    // before T1 can lie over it.
    w->FG1->setTopRow(120);
    press(Qt::Key_X);
    ASSERT_TRUE(w->T1->isVisible());
    EXPECT_TRUE(w->FG1->geometry().contains(w->T1->geometry())) << "the editor lies over the grid";
    EXPECT_EQ(cell(2, 2), "x");
}
