/*
 * Drives a grid in a small window by calls, keys and mouse, and compares the log of its events
 * with the expected order. Rows and columns are counted with the fixed ones included, so the first
 * data cell is 1,1, while the underlying Qt items and header sections start at 0 after the fixed
 * row and column. Most of the checks rest on the order of events: the key or mouse report comes
 * first, then leaving the old cell, then entering the new one.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "flexgrid/FlexGrid.h"
#include "flexgrid/KeyCodes.h"

using namespace platform;

// Lets failed checks print a QString as readable text. It must stay in the global namespace, where
// QString is declared, or the test library won't find it.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

// A window with the grid laid out the way the recipe window uses it, and a log of the grid's events.
struct GridWindow {
    // Declared first because the grid and the line edit are created as its children; it also
    // deletes them.
    QWidget window;
    FlexGrid* grid = new FlexGrid(&window);
    QLineEdit* other = new QLineEdit(&window);
    QStringList log;
    // The default of -1 equals no character code, so nothing is consumed unless a test asks for
    // it.
    int consumePress = -1;  // a key-press code the handler consumes

    GridWindow() {
        grid->setGeometry(10, 10, 225, 273);
        other->setGeometry(240, 10, 100, 20);
        grid->setCols(4);
        grid->setFixedCols(1);
        grid->setRows(150);
        const QStringList headers{"Cnt", "Amt.", "Msmt.", "Ingredient"};
        for (int c = 0; c < 4; ++c) {
            grid->setTextMatrix(0, c, headers[c]);
        }
        // A column of width 0 is out of sight but still part of the grid: it holds text and counts
        // in every column number.
        grid->setColWidth(0, 0);
        grid->setColWidth(1, 37);
        grid->setColWidth(2, 43);
        grid->setColWidth(3, 123);
        // Column -1 applies the alignment to all columns.
        grid->setColAlignment(-1, FlexGrid::AlignLeftCenter);
        QObject::connect(grid, &FlexGrid::KeyDown,
                         [this](int& code, int shift) { log << QString("down %1/%2").arg(code).arg(shift); });
        QObject::connect(grid, &FlexGrid::KeyPress, [this](int& ascii) {
            log << QString("press %1").arg(ascii);
            // The code arrives by reference, and setting it to 0 tells the grid that the character
            // has been dealt with.
            if (ascii == consumePress) {
                ascii = 0;
            }
        });
        // The log reads the current cell while the signal is being handled, so these lines show
        // whether the grid has already moved at that moment.
        QObject::connect(grid, &FlexGrid::LeaveCell, [this] { log << cell("leave"); });
        QObject::connect(grid, &FlexGrid::EnterCell, [this] { log << cell("enter"); });
        QObject::connect(grid, &FlexGrid::MouseDown, [this](int button, int, int, int) {
            log << QString("mouse %1 over %2,%3").arg(button).arg(grid->MouseRow()).arg(grid->MouseCol());
        });
        QObject::connect(grid, &FlexGrid::Click, [this] { log << "click"; });
        QObject::connect(grid, &FlexGrid::DblClick, [this] { log << "dblclick"; });
        // Some tests compare the log without clearing it first, so showing the window and giving
        // the grid the focus must log nothing.
        window.resize(360, 300);
        window.show();
        QApplication::setActiveWindow(&window);
        grid->setFocus();
    }

    QString cell(const char* what) const {
        return QString("%1 %2,%3").arg(what).arg(grid->Row()).arg(grid->Col());
    }

    // Gives the centre of a cell in the grid's coordinates, not the viewport's. Position and size
    // can be asked only of the current cell, so it goes there and back. A fixed or outside row or
    // column is ignored by the setters, which would give the centre of a different cell. It
    // doesn't scroll, so the cell should already be in view.
    QPoint centreOf(int row, int col) {
        const int oldRow = grid->Row(), oldCol = grid->Col();
        // Keeps the moves there and back out of the log.
        const QSignalBlocker quiet(grid);
        grid->setRow(row);
        grid->setCol(col);
        const QPoint p(grid->CellLeft() + grid->CellWidth() / 2, grid->CellTop() + grid->CellHeight() / 2);
        grid->setRow(oldRow);
        grid->setCol(oldCol);
        return p;
    }
};

}  // namespace

TEST(FlexGrid, FixedAndDataCellsAreAddressedTogether) {
    GridWindow w;
    EXPECT_EQ(w.grid->Rows(), 150);
    EXPECT_EQ(w.grid->Cols(), 4);
    EXPECT_EQ(w.grid->Row(), 1);
    EXPECT_EQ(w.grid->Col(), 1);
    w.grid->setTextMatrix(149, 3, "salt");
    w.grid->setTextMatrix(7, 0, "hidden count");
    // Writes to the current cell, which is still 1,1.
    w.grid->setText("flour");
    EXPECT_EQ(w.grid->TextMatrix(0, 2), "Msmt.");
    EXPECT_EQ(w.grid->TextMatrix(149, 3), "salt");
    EXPECT_EQ(w.grid->TextMatrix(7, 0), "hidden count");
    EXPECT_EQ(w.grid->TextMatrix(1, 1), "flour");
    EXPECT_EQ(w.grid->TextMatrix(150, 1), "");  // outside the grid: nothing, no crash
    EXPECT_EQ(w.grid->ColWidth(0), 0);
    EXPECT_EQ(w.grid->ColWidth(3), 123);
    EXPECT_EQ(w.grid->ColAlignment(2), FlexGrid::AlignLeftCenter);
    // The header row shows the fixed texts.
    EXPECT_EQ(w.grid->horizontalHeaderItem(1)->text(), "Msmt.");
    // Clearing empties the fixed header texts as well as the data.
    w.grid->Clear();
    EXPECT_EQ(w.grid->TextMatrix(149, 3), "");
    EXPECT_EQ(w.grid->TextMatrix(0, 2), "");
}

TEST(FlexGrid, ProgramMovesRaiseLeaveWithTheOldCellThenEnterWithTheNew) {
    GridWindow w;
    enum Setter { Row, Col };
    // The cases share one grid and each starts where the last one ended, so their order matters:
    // the second leaves row 149 current, which is why the third raises nothing.
    const struct {
        Setter setter;
        int value;
        QStringList expected;
    } cases[] = {
        {Col, 2, {"leave 1,1", "enter 1,2"}},
        {Row, 149, {"leave 1,2", "enter 149,2"}},
        {Row, 149, {}},  // the same cell: no events
        {Row, 0, {}},    // a fixed row never becomes current
        {Col, 0, {}},    // nor a fixed column
        {Row, 150, {}},
        {Row, -1, {}},
        {Col, 4, {}},
    };
    for (const auto& c : cases) {
        w.log.clear();
        if (c.setter == Row) {
            w.grid->setRow(c.value);
        } else {
            w.grid->setCol(c.value);
        }
        EXPECT_EQ(w.log, c.expected) << c.setter << " " << c.value;
    }
    EXPECT_EQ(w.grid->Row(), 149);
    EXPECT_EQ(w.grid->Col(), 2);
}

TEST(FlexGrid, KeyDownComesFirstThenTheCharacterThenTheGridsOwnMove) {
    // The key code names the key and the press gives the character: X is 88, but types 120, a
    // small x. Ctrl reports itself as key 17 before C arrives, and Ctrl+C types character 3. F2,
    // Delete and the cursor keys give no character at all.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList expected;
    } cases[] = {
        {Qt::Key_X, Qt::NoModifier, {"down 88/0", "press 120"}},
        {Qt::Key_C, Qt::ControlModifier, {"down 17/2", "down 67/2", "press 3"}},
        {Qt::Key_F2, Qt::NoModifier, {"down 113/0"}},
        {Qt::Key_Backspace, Qt::NoModifier, {"down 8/0", "press 8"}},
        {Qt::Key_Return, Qt::NoModifier, {"down 13/0", "press 13"}},
        {Qt::Key_Escape, Qt::NoModifier, {"down 27/0", "press 27"}},
        {Qt::Key_Tab, Qt::NoModifier, {"down 9/0", "press 9"}},
        {Qt::Key_Right, Qt::NoModifier, {"down 39/0", "leave 5,2", "enter 5,3"}},
        {Qt::Key_Down, Qt::NoModifier, {"down 40/0", "leave 5,2", "enter 6,2"}},
        {Qt::Key_Delete, Qt::NoModifier, {"down 46/0"}},
    };
    for (const auto& c : cases) {
        GridWindow w;
        w.other->setFocusPolicy(Qt::ClickFocus);  // no other tab stop: Tab belongs to the grid
        w.grid->setRow(5);
        w.grid->setCol(2);
        w.grid->setTextMatrix(5, 2, "cup");
        // Drops the leave and enter events of the two moves above.
        w.log.clear();
        QTest::keyClick(w.grid, c.key, c.modifiers);
        EXPECT_EQ(w.log, c.expected) << "key " << c.key;
        EXPECT_EQ(w.grid->TextMatrix(5, 2), "cup") << "the grid never types into a cell itself";
        EXPECT_TRUE(w.grid->hasFocus());
    }
}

TEST(FlexGrid, CursorKeysStopAtTheEdgesOfTheDataCells) {
    // Left from 1,1 stays put although column 0 exists, because that column is fixed. Down from
    // row 148 still moves, as 149 is the last of 150 rows.
    const struct {
        int row, col;
        Qt::Key key;
        int expectedRow, expectedCol;
    } cases[] = {
        {1, 1, Qt::Key_Left, 1, 1},     {1, 1, Qt::Key_Up, 1, 1},   {149, 3, Qt::Key_Right, 149, 3},
        {149, 3, Qt::Key_Down, 149, 3}, {1, 3, Qt::Key_Left, 1, 2}, {148, 1, Qt::Key_Down, 149, 1},
    };
    for (const auto& c : cases) {
        GridWindow w;
        w.grid->setRow(c.row);
        w.grid->setCol(c.col);
        QTest::keyClick(w.grid, c.key);
        EXPECT_EQ(w.grid->Row(), c.expectedRow);
        EXPECT_EQ(w.grid->Col(), c.expectedCol);
    }
}

TEST(FlexGrid, ConsumedKeyPressKeepsTheCursorKeyFromNothingElse) {
    GridWindow w;
    // Only the character x is consumed; the Down key that follows must still report and move.
    w.consumePress = 'x';
    QTest::keyClick(w.grid, Qt::Key_X);
    QTest::keyClick(w.grid, Qt::Key_Down);
    EXPECT_EQ(w.log, (QStringList{"down 88/0", "press 120", "down 40/0", "leave 1,1", "enter 2,1"}));
}

TEST(FlexGrid, TabGoesToTheHandlersOnlyWhenNoOtherControlIsATabStop) {
    GridWindow w;
    // The line edit still has its default focus policy, which makes it a tab stop.
    QTest::keyClick(w.grid, Qt::Key_Tab);
    EXPECT_TRUE(w.other->hasFocus()) << "another tab stop takes the focus";
    EXPECT_FALSE(w.log.contains("press 9"));

    // With click focus only, the line edit no longer takes part in tabbing, so the grid keeps the
    // key.
    w.other->setFocusPolicy(Qt::ClickFocus);
    w.grid->setFocus();
    w.log.clear();
    QTest::keyClick(w.grid, Qt::Key_Tab);
    // Shift reports itself as key 16 first. Shift+Tab types the same character 9 as Tab, so a
    // handler can tell them apart only by the shift value in KeyDown.
    QTest::keyClick(w.grid, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(w.grid->hasFocus());
    EXPECT_EQ(w.log, (QStringList{"down 9/0", "press 9", "down 16/1", "down 9/1", "press 9"}));
}

TEST(FlexGrid, LeftPressMovesTheCurrentCellAfterMouseDownOtherButtonsOnlyReport) {
    GridWindow w;
    // Mouse events go to the viewport, which has its own origin, so the point must be converted
    // from the grid's coordinates.
    const QPoint cell42 = w.grid->viewport()->mapFrom(w.grid, w.centreOf(4, 2));
    QTest::mouseClick(w.grid->viewport(), Qt::RightButton, {}, cell42);
    EXPECT_EQ(w.log, QStringList{"mouse 2 over 4,2"});
    EXPECT_EQ(w.grid->Row(), 1);

    w.log.clear();
    // Takes the focus away so that the check below shows the left press bringing it back.
    w.other->setFocus();
    QTest::mouseClick(w.grid->viewport(), Qt::LeftButton, {}, cell42);
    // MouseDown comes before the move: its handler sees the new cell in MouseRow and MouseCol
    // while Row and Col still give the old one.
    EXPECT_EQ(w.log, (QStringList{"mouse 1 over 4,2", "leave 1,1", "enter 4,2", "click"}));
    EXPECT_TRUE(w.grid->hasFocus());

    w.log.clear();
    QTest::mouseDClick(w.grid->viewport(), Qt::LeftButton, {}, cell42);
    EXPECT_TRUE(w.log.contains("dblclick"));
    EXPECT_EQ(w.grid->Row(), 4);
}

TEST(FlexGrid, PressOnTheHeaderRowReportsRowZeroAndMovesNothing) {
    GridWindow w;
    QHeaderView* header = w.grid->horizontalHeader();
    // Section 1 of Qt's header is column 2 here, since the fixed column has no section.
    const int x = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;  // column 2
    for (Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        w.log.clear();
        QTest::mouseClick(header->viewport(), button, {}, QPoint(x, header->height() / 2));
        // The left button is reported as 1 and the right one as 2. Neither gives a click event on
        // the header.
        EXPECT_EQ(w.log, QStringList{QString("mouse %1 over 0,2").arg(button == Qt::LeftButton ? 1 : 2)});
        EXPECT_EQ(w.grid->Row(), 1);
        EXPECT_EQ(w.grid->Col(), 1);
    }
}

TEST(FlexGrid, CellRectangleCoversTheCurrentCellAndColoursStayWithTheirCell) {
    GridWindow w;
    w.grid->setRow(3);
    w.grid->setCol(3);
    // The colour has red in its lowest byte: 0xC0FFFF is blue 192, green 255 and red 255.
    w.grid->setCellBackColor(0xC0FFFF);
    EXPECT_EQ(w.grid->CellBackColor(), 0xC0FFFFu);
    EXPECT_EQ(w.grid->item(2, 2)->background().color(), QColor(255, 255, 192));
    const QPoint inside(w.grid->CellLeft() + w.grid->CellWidth() / 2,
                        w.grid->CellTop() + w.grid->CellHeight() / 2);
    // Checks the rectangle from the other side, by asking Qt which cell lies at its centre. Qt
    // counts from 0 without the fixed cells, hence the added 1.
    const QModelIndex hit = w.grid->indexAt(w.grid->viewport()->mapFrom(w.grid, inside));
    EXPECT_EQ(hit.row() + 1, 3);
    EXPECT_EQ(hit.column() + 1, 3);
    EXPECT_NEAR(w.grid->CellWidth(), 123, 1);

    // The system colour takes the cell's own brush away, leaving no brush at all, so the cell
    // reads the same as row 4, which was never coloured.
    w.grid->setCellBackColor(kSystemWindowBackground);
    w.grid->setRow(4);
    EXPECT_EQ(w.grid->CellBackColor(), kSystemWindowBackground);
    w.grid->setRow(3);
    EXPECT_EQ(w.grid->CellBackColor(), kSystemWindowBackground);
    EXPECT_EQ(w.grid->item(2, 2)->background().style(), Qt::NoBrush);
}

TEST(FlexGrid, TopRowScrollsAndVisibilityFollows) {
    GridWindow w;
    EXPECT_EQ(w.grid->TopRow(), 1);
    EXPECT_TRUE(w.grid->RowIsVisible(1));
    EXPECT_FALSE(w.grid->RowIsVisible(149));
    int scrolls = 0;
    QObject::connect(w.grid, &FlexGrid::Scroll, [&] { ++scrolls; });
    w.grid->setTopRow(100);
    EXPECT_EQ(w.grid->TopRow(), 100);
    EXPECT_TRUE(w.grid->RowIsVisible(100));
    // Row 99 lies just above the new top row, so it is the nearest one that must be out of view.
    EXPECT_FALSE(w.grid->RowIsVisible(99));
    EXPECT_TRUE(w.grid->RowIsVisible(0)) << "the fixed row stays in view";
    EXPECT_GT(scrolls, 0);
    // A move made by the program leaves scrolling to the program.
    w.grid->setRow(2);
    EXPECT_EQ(w.grid->TopRow(), 100);
    // The user's own moves bring the new cell into view.
    QTest::keyClick(w.grid, Qt::Key_Up);
    // Up goes from row 2 to row 1, far above the top row of 100, so the grid has to scroll back by
    // itself.
    EXPECT_TRUE(w.grid->RowIsVisible(1));
}

TEST(FlexGrid, OleColoursConvert) {
    const QPalette palette;
    // Red is the lowest byte, so 0x0000FF is pure red and not blue. The system constant is no
    // mixed colour; it is looked up in the palette passed in.
    EXPECT_EQ(toQColor(0xC0FFFF, palette), QColor(255, 255, 192));
    EXPECT_EQ(toQColor(0x0000FF, palette), QColor(255, 0, 0));
    EXPECT_EQ(toQColor(kSystemWindowBackground, palette), palette.color(QPalette::Base));
}
