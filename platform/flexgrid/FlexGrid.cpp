/*
 * Presents a QTableWidget as a grid whose row and column numbers include an optional fixed row and
 * column. The fixed cells live in Qt's headers, so a table index is the grid index minus
 * fixedRows_ or fixedCols_, and the corner has only a string. applyShape brings the table in line
 * with the wanted size. Moves by the program pass through moveCurrentCell and moves by the user
 * through onCurrentIndexChanged; both emit LeaveCell, update row_ and col_, then emit EnterCell.
 * Key and mouse events become the grid's own signals, and only cursor keys are left to the table.
 */
#include "flexgrid/FlexGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "flexgrid/KeyCodes.h"

namespace platform {

namespace {

// Holds the colour number as it was set. The brush alone could not give it back, since a system
// colour is resolved to a plain one for painting.
constexpr int kBackColorRole = Qt::UserRole + 1;

// The number counts down the three vertical positions within each horizontal one: 4 is 1 * 3 + 1,
// centred both ways, and 7 is 2 * 3 + 1, right and centred vertically. Numbers outside 0 to 8 mean
// general alignment.
Qt::Alignment qtAlignment(int alignment) {
    static const Qt::Alignment table[] = {
        Qt::AlignLeft | Qt::AlignTop,
        Qt::AlignLeft | Qt::AlignVCenter,
        Qt::AlignLeft | Qt::AlignBottom,
        Qt::AlignHCenter | Qt::AlignTop,
        Qt::AlignCenter,
        Qt::AlignHCenter | Qt::AlignBottom,
        Qt::AlignRight | Qt::AlignTop,
        Qt::AlignRight | Qt::AlignVCenter,
        Qt::AlignRight | Qt::AlignBottom,
    };
    if (alignment >= 0 && alignment < static_cast<int>(std::size(table))) {
        return table[alignment];
    }
    return Qt::AlignLeft | Qt::AlignVCenter;  // general: text to the left, centred vertically
}

int mouseButton(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return vbButton::Left;
        case Qt::RightButton:
            return vbButton::Right;
        case Qt::MiddleButton:
            return vbButton::Middle;
        default:
            return 0;
    }
}

// Keys held together are combined into one number.
int mouseShift(Qt::KeyboardModifiers m) {
    return ((m & Qt::ShiftModifier) ? vbShift::Shift : 0) | ((m & Qt::ControlModifier) ? vbShift::Ctrl : 0) |
           ((m & Qt::AltModifier) ? vbShift::Alt : 0);
}

// The keys keyPressEvent may pass on to the table.
bool isNavigationKey(int key) {
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            return false;
    }
}

// Draws the current cell's frame by the grid's highlighting mode instead of only while it has focus.
class CurrentCellDelegate : public QStyledItemDelegate {
public:
    // The grid is also the delegate's parent and deletes it, so the plain pointer stays valid as
    // long as the delegate lives.
    explicit CurrentCellDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt(option);
        // The base class must not draw focus or selection itself, or a frame would appear by Qt's
        // rules beside the one drawn below.
        opt.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
        QStyledItemDelegate::paint(painter, opt, index);
        // Evaluated at each painting, so a change of mode or focus needs only a repaint. Modes
        // other than these two show no frame.
        const bool show = grid_->HighLight() == FlexGrid::HighlightAlways ||
                          (grid_->HighLight() == FlexGrid::HighlightWithFocus && grid_->hasFocus());
        // The index counts table cells, so the fixed counts are added before comparing: with one
        // fixed row, table row 0 is grid row 1.
        if (show && index.row() + grid_->FixedRows() == grid_->Row() &&
            index.column() + grid_->FixedCols() == grid_->Col()) {
            QStyleOptionFocusRect focus;
            // Copies only the common part of the cell's option, such as palette and state, into
            // the differently typed focus option.
            focus.QStyleOption::operator=(opt);
            focus.rect = opt.rect.adjusted(1, 1, -1, -1);
            // Some styles draw a focus frame only when the keyboard flag is set.
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor = opt.palette.color(QPalette::Base);
            grid_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, grid_);
        }
    }

private:
    FlexGrid* grid_;
};

}  // namespace

// With the top bit set, the low byte selects a palette entry, and unlisted ones give the Base
// colour. Otherwise the lowest byte is red, the next green and the third blue: 0x00FF8000 gives
// red 0, green 128 and blue 255.
QColor toQColor(OleColor color, const QPalette& palette) {
    if (color & 0x80000000u) {
        switch (color & 0xFFu) {
            case 0x08:
                return palette.color(QPalette::Text);
            case 0x0D:
                return palette.color(QPalette::Highlight);
            case 0x0E:
                return palette.color(QPalette::HighlightedText);
            case 0x0F:
                return palette.color(QPalette::Button);
            case 0x12:
                return palette.color(QPalette::ButtonText);
            default:
                return palette.color(QPalette::Base);
        }
    }
    return QColor(color & 0xFFu, (color >> 8) & 0xFFu, (color >> 16) & 0xFFu);
}

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
    // Editing, selecting and moving by Tab are switched off in the view, so that keys and clicks
    // reach the program through the grid's signals alone.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    // A move made by the program leaves the scroll position alone; onCurrentIndexChanged scrolls
    // explicitly for the user's moves.
    setAutoScroll(false);
    setWordWrap(false);
    setItemDelegate(new CurrentCellDelegate(this));
    setAttribute(Qt::WA_InputMethodEnabled);
    const int rowHeight = fontMetrics().height() + 4;
    verticalHeader()->setDefaultSectionSize(rowHeight);
    // The minimum is set as well, since a larger minimum taken from the style would override the
    // row height.
    verticalHeader()->setMinimumSectionSize(rowHeight);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(rowHeight);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionsClickable(false);
    // Mouse events of a header arrive at its viewport, so the filter has to sit there and not on
    // the header itself.
    horizontalHeader()->viewport()->installEventFilter(this);
    verticalHeader()->viewport()->installEventFilter(this);
    verticalScrollBar()->setTracking(scrollTrack_);
    horizontalScrollBar()->setTracking(scrollTrack_);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { onCurrentIndexChanged(current); });
    // Comes last because it fills the table for the initial size and chooses the first current
    // cell, using the settings made above.
    applyShape();
}

// A count that would cut into the fixed rows is ignored, and so is the present count, which saves
// walking all cells again.
void FlexGrid::setRows(int rows) {
    if (rows < fixedRows_ || rows == rows_) {
        return;
    }
    rows_ = rows;
    applyShape();
}

void FlexGrid::setCols(int cols) {
    if (cols < fixedCols_ || cols == cols_) {
        return;
    }
    cols_ = cols;
    applyShape();
}

// At most one row can be fixed, because it is shown by the table's single horizontal header.
void FlexGrid::setFixedRows(int fixedRows) {
    if (fixedRows < 0 || fixedRows > 1 || fixedRows > rows_) {
        return;
    }
    fixedRows_ = fixedRows;
    applyShape();
}

void FlexGrid::setFixedCols(int fixedCols) {
    if (fixedCols < 0 || fixedCols > 1 || fixedCols > cols_) {
        return;
    }
    fixedCols_ = fixedCols;
    applyShape();
}

// Brings the table, its items, its column widths and the current cell in line with the four
// counts. Each setter that changes a count must call it, as the index arithmetic elsewhere relies
// on the table having exactly the data rows and columns.
void FlexGrid::applyShape() {
    // A new column starts with the default width, marked by -1, and general alignment. Columns cut
    // off lose their settings and start afresh if they return.
    colWidths_.resize(cols_, -1);
    colAlignments_.resize(cols_, AlignGeneral);
    // Removing rows or columns can make Qt move its current index. With signals blocked until the
    // end of the method, that is not mistaken for a move by the user and no LeaveCell or EnterCell
    // goes out.
    const QSignalBlocker blocker(selectionModel());
    setRowCount(rows_ - fixedRows_);
    setColumnCount(cols_ - fixedCols_);
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            // Qt leaves new cells without an item. Giving each one an item here lets text, colour
            // and alignment be set on it later.
            ensureItem(r, c);
        }
    }
    horizontalHeader()->setVisible(fixedRows_ > 0);
    applyColumnWidths();
    // The current cell stays where it was when it still exists, otherwise it goes to the first data cell.
    if (!isDataCell(row_, col_)) {
        // Losing either coordinate resets both. With five rows, one of them fixed, and the current
        // cell in row 4, setRows(3) moves it to row 1 and the first data column. -1 means there is
        // no data row or column to stand on.
        row_ = fixedRows_ < rows_ ? fixedRows_ : -1;
        col_ = fixedCols_ < cols_ ? fixedCols_ : -1;
    }
    if (row_ >= 0 && col_ >= 0) {
        // NoUpdate moves the current index without selecting anything.
        selectionModel()->setCurrentIndex(model()->index(row_ - fixedRows_, col_ - fixedCols_),
                                          QItemSelectionModel::NoUpdate);
    }
}

// A positive width is in pixels and a negative one means the default. For the fixed column, 0
// hides the header and a negative width shows it at the width it already has.
void FlexGrid::applyColumnWidths() {
    for (int c = 0; c < cols_; ++c) {
        const int width = colWidths_[c];
        if (c < fixedCols_) {
            verticalHeader()->setVisible(width != 0);
            if (width > 0) {
                verticalHeader()->setFixedWidth(width);
            }
        } else {
            setColumnWidth(c - fixedCols_, width >= 0 ? width : horizontalHeader()->defaultSectionSize());
        }
    }
    // Without a fixed column the loop never touches the row header, so it is hidden here.
    if (fixedCols_ == 0) {
        verticalHeader()->setVisible(false);
    }
}

// The fixed counts are never negative, so a current row or column of -1 always fails this test.
bool FlexGrid::isDataCell(int row, int col) const {
    return row >= fixedRows_ && row < rows_ && col >= fixedCols_ && col < cols_;
}

// Translates grid numbers to the column header, the row header or the table body. The result is
// null outside the grid, at the corner and where no item has been created, so callers must check
// it.
QTableWidgetItem* FlexGrid::itemAt(int row, int col) const {
    if (row < 0 || row >= rows_ || col < 0 || col >= cols_) {
        return nullptr;
    }
    if (row < fixedRows_ && col < fixedCols_) {
        return nullptr;  // the corner cell has no item of its own
    }
    if (row < fixedRows_) {
        return horizontalHeaderItem(col - fixedCols_);
    }
    if (col < fixedCols_) {
        return verticalHeaderItem(row - fixedRows_);
    }
    return item(row - fixedRows_, col - fixedCols_);
}

// Expects numbers inside the grid, as the loops in applyShape guarantee. The table takes ownership
// of a created item.
QTableWidgetItem* FlexGrid::ensureItem(int row, int col) {
    if (row < fixedRows_ && col < fixedCols_) {
        return nullptr;
    }
    if (QTableWidgetItem* existing = itemAt(row, col)) {
        return existing;
    }
    auto* created = new QTableWidgetItem(QString());
    // Enabled but neither selectable nor editable: the cursor can still stand on the cell.
    created->setFlags(Qt::ItemIsEnabled);
    applyAlignment(created, col);
    if (row < fixedRows_) {
        setHorizontalHeaderItem(col - fixedCols_, created);
    } else if (col < fixedCols_) {
        setVerticalHeaderItem(row - fixedRows_, created);
    } else {
        setItem(row - fixedRows_, col - fixedCols_, created);
    }
    return created;
}

void FlexGrid::applyAlignment(QTableWidgetItem* item, int col) const {
    item->setTextAlignment(qtAlignment(colAlignments_.value(col, AlignGeneral)));
}

QString FlexGrid::TextMatrix(int row, int col) const {
    // The lower bounds matter, because -1 is also below the fixed counts and would otherwise be
    // taken for the corner.
    if (row < fixedRows_ && col < fixedCols_ && row >= 0 && col >= 0) {
        return cornerText_;
    }
    const QTableWidgetItem* cell = itemAt(row, col);
    return cell ? cell->text() : QString();
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text) {
    if (row < fixedRows_ && col < fixedCols_ && row >= 0 && col >= 0) {
        cornerText_ = text;
        return;
    }
    // Text for a cell outside the grid is dropped silently, just as reading one gives an empty
    // string.
    if (QTableWidgetItem* cell = itemAt(row, col)) {
        cell->setText(text);
    }
}

OleColor FlexGrid::CellBackColor() const {
    const QTableWidgetItem* cell = itemAt(row_, col_);
    if (!cell) {
        return kSystemWindowBackground;
    }
    const QVariant stored = cell->data(kBackColorRole);
    // Nothing is stored until a colour has been set, nor after Clear; both read as the window
    // background.
    return stored.isValid() ? stored.toUInt() : kSystemWindowBackground;
}

// Works on the current cell and does nothing when there is none.
void FlexGrid::setCellBackColor(OleColor color) {
    QTableWidgetItem* cell = itemAt(row_, col_);
    if (!cell) {
        return;
    }
    cell->setData(kBackColorRole, color);
    // The window background follows the palette; only other colours are painted over it.
    cell->setBackground(color == kSystemWindowBackground ? QBrush() : QBrush(toQColor(color, palette())));
}

// The result is in the grid's own coordinates, headers included, whereas visualRect counts from
// the viewport. It is empty when there is no current cell.
QRect FlexGrid::currentCellRect() const {
    const QModelIndex index = model()->index(row_ - fixedRows_, col_ - fixedCols_);
    if (!index.isValid()) {
        return QRect();
    }
    const QRect inViewport = visualRect(index);
    return QRect(viewport()->mapTo(this, inViewport.topLeft()), inViewport.size());
}

int FlexGrid::ColWidth(int col) const {
    if (col < 0 || col >= cols_) {
        return 0;
    }
    if (col < fixedCols_) {
        // A hidden header counts as width 0, whatever size it would have when shown.
        return verticalHeader()->isVisible() ? verticalHeader()->width() : 0;
    }
    return columnWidth(col - fixedCols_);
}

void FlexGrid::setColWidth(int col, int width) {
    if (col < 0 || col >= cols_) {
        return;
    }
    // The wanted width is remembered, so applyShape can apply it again after the table has changed
    // its size.
    colWidths_[col] = width;
    applyColumnWidths();
}

int FlexGrid::ColAlignment(int col) const {
    return colAlignments_.value(col, AlignGeneral);
}

// -1 sets all columns; any other number outside the grid matches none. The setting is stored as
// well as applied, so cells created by a later setRows take it over.
void FlexGrid::setColAlignment(int col, int alignment) {
    for (int c = 0; c < cols_; ++c) {
        if (col != -1 && c != col) {
            continue;
        }
        colAlignments_[c] = alignment;
        for (int r = 0; r < rows_; ++r) {
            if (QTableWidgetItem* cell = itemAt(r, c)) {
                applyAlignment(cell, c);
            }
        }
    }
}

// Relies on scrolling by whole rows, where the scroll bar's value is the number of the first data
// row shown. The fixed row does not scroll and is added.
int FlexGrid::TopRow() const {
    return verticalScrollBar()->value() + fixedRows_;
}

void FlexGrid::setTopRow(int row) {
    if (row >= fixedRows_ && row < rows_) {
        // The scroll bar limits the value to its range, so a row near the end may not reach the
        // top and TopRow then returns a smaller number.
        verticalScrollBar()->setValue(row - fixedRows_);
    }
}

int FlexGrid::LeftCol() const {
    return horizontalScrollBar()->value() + fixedCols_;
}

void FlexGrid::setLeftCol(int col) {
    if (col >= fixedCols_ && col < cols_) {
        horizontalScrollBar()->setValue(col - fixedCols_);
    }
}

bool FlexGrid::RowIsVisible(int row) const {
    if (row < fixedRows_) {
        // A fixed row does not scroll away, so any valid one counts as visible.
        return row >= 0;
    }
    if (row >= rows_) {
        return false;
    }
    const int top = rowViewportPosition(row - fixedRows_);
    // The row has to fit completely: in a viewport 100 pixels high, a row of 20 starting at 90
    // would end at 110 and is not visible. One scrolled off above has a negative position.
    return top >= 0 && top + rowHeight(row - fixedRows_) <= viewport()->height();
}

bool FlexGrid::ColIsVisible(int col) const {
    if (col < fixedCols_) {
        return col >= 0;
    }
    if (col >= cols_) {
        return false;
    }
    const int left = columnViewportPosition(col - fixedCols_);
    return left >= 0 && left + columnWidth(col - fixedCols_) <= viewport()->width();
}

void FlexGrid::setHighLight(int mode) {
    highLight_ = mode;
    // The mode is read only while painting, so the cells have to be drawn again.
    viewport()->update();
}

void FlexGrid::setScrollTrack(bool on) {
    scrollTrack_ = on;
    verticalScrollBar()->setTracking(on);
    horizontalScrollBar()->setTracking(on);
}

// Empties texts and colours only; the size, the column widths, the alignments and the current cell
// stay.
void FlexGrid::Clear() {
    cornerText_.clear();
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < cols_; ++c) {
            if (QTableWidgetItem* cell = itemAt(r, c)) {
                cell->setText(QString());
                // An invalid value removes the stored colour, so CellBackColor reports the window
                // background again.
                cell->setData(kBackColorRole, QVariant());
                cell->setBackground(QBrush());
            }
        }
    }
}

void FlexGrid::setRow(int row) {
    moveCurrentCell(row, col_);
}

void FlexGrid::setCol(int col) {
    moveCurrentCell(row_, col);
}

// Targets outside the data cells and the present cell itself are ignored without signals.
void FlexGrid::moveCurrentCell(int row, int col) {
    if (!isDataCell(row, col) || (row == row_ && col == col_)) {
        return;
    }
    // Sent while row_ and col_ still name the old cell, so a handler that reads or colours the
    // current cell works on the one being left.
    emit LeaveCell();
    row_ = row;
    col_ = col;
    // Marks the index change below as the program's own, so onCurrentIndexChanged neither
    // announces it again nor scrolls.
    movingFromCode_ = true;
    selectionModel()->setCurrentIndex(model()->index(row - fixedRows_, col - fixedCols_),
                                      QItemSelectionModel::NoUpdate);
    movingFromCode_ = false;
    // Wipes the frame from the old cell and draws it at the new one.
    viewport()->update();
    emit EnterCell();
}

// The user moved the current cell (cursor keys, a click): the cell left and the cell entered are
// announced like a move made by the program, and the new cell is scrolled into view.
void FlexGrid::onCurrentIndexChanged(const QModelIndex& current) {
    if (movingFromCode_ || !current.isValid()) {
        return;
    }
    const int row = current.row() + fixedRows_;
    const int col = current.column() + fixedCols_;
    if (row == row_ && col == col_) {
        return;
    }
    // Qt's index has already moved, but row_ and col_ have not, so handlers still see the old cell
    // here.
    emit LeaveCell();
    row_ = row;
    col_ = col;
    scrollTo(current);
    viewport()->update();
    emit EnterCell();
}

void FlexGrid::raisePress(int keyAscii) {
    if (keyAscii != 0) {  // the handler may consume it; the grid types nothing itself either way
        emit KeyPress(keyAscii);
    }
}

// KeyDown goes out first, then KeyPress, and only then may the table move, so both handlers run
// with the old cell still current. A key code of 0 after KeyDown stops the movement.
void FlexGrid::keyPressEvent(QKeyEvent* event) {
    int keyCode = vbKeyCode(*event);
    emit KeyDown(keyCode, vbShiftState(*event));
    const int keyAscii = vbKeyAscii(*event);
    raisePress(keyAscii);
    // Only cursor keys have a meaning of the grid's own; everything else is the handlers' business
    // (no typing search, no copying, no focus moves).
    if (keyCode != 0 && keyAscii == 0 && isNavigationKey(event->key()) && isEnabled()) {
        // The table moves its current index, and the change comes back through
        // onCurrentIndexChanged.
        QTableWidget::keyPressEvent(event);
        return;
    }
    // Accepting the event keeps Qt from offering the key to the parent widget.
    event->accept();
}

void FlexGrid::inputMethodEvent(QInputMethodEvent* event) {
    // Text composed by an input method (dead keys, compose sequences) arrives as typed characters.
    for (char32_t ch : event->commitString().toUcs4()) {
        // Whole code points are used, so a character that takes two UTF-16 units raises one
        // KeyPress, not two.
        raisePress(static_cast<int>(ch));
    }
    event->accept();
}

// Takes a position in grid coordinates and records the cell under it, or -1 where there is none.
// With one fixed row, table row 2 is recorded as 3.
void FlexGrid::updateMouseCell(const QPoint& gridPos) {
    const QPoint inViewport = viewport()->mapFrom(this, gridPos);
    const int r = rowAt(inViewport.y());
    const int c = columnAt(inViewport.x());
    mouseRow_ = r >= 0 ? r + fixedRows_ : -1;
    mouseCol_ = c >= 0 ? c + fixedCols_ : -1;
}

void FlexGrid::mousePressEvent(QMouseEvent* event) {
    // The event counts from the viewport, while MouseDown reports positions from the grid's own
    // corner, headers included.
    const QPoint inGrid = viewport()->mapTo(this, event->position().toPoint());
    updateMouseCell(inGrid);
    // Sent before the current cell moves: a handler sees the cell under the pointer already
    // recorded, but the old current cell.
    emit MouseDown(mouseButton(event->button()), mouseShift(event->modifiers()), inGrid.x(), inGrid.y());
    pressStarted_ = event->button() == Qt::LeftButton;
    if (pressStarted_) {
        // A left press makes the cell under the pointer current; other buttons leave it alone.
        setFocus(Qt::MouseFocusReason);
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid()) {
            // Not marked as a move by code, so onCurrentIndexChanged announces it like any move by
            // the user.
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        }
    }
    event->accept();
}

// The table's own handler is not called, so dragging neither selects nor moves the current cell.
void FlexGrid::mouseMoveEvent(QMouseEvent* event) {
    updateMouseCell(viewport()->mapTo(this, event->position().toPoint()));
    event->accept();
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event) {
    updateMouseCell(viewport()->mapTo(this, event->position().toPoint()));
    // A click needs a left press that began on the cells and a release inside the viewport, though
    // not over the same cell.
    if (pressStarted_ && event->button() == Qt::LeftButton &&
        viewport()->rect().contains(event->position().toPoint())) {
        emit Click();
    }
    pressStarted_ = false;
    event->accept();
}

// Qt sends this in place of the second press, so pressStarted_ stays false and the second release
// adds no Click. A double click gives MouseDown, Click and DblClick, in that order.
void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    updateMouseCell(viewport()->mapTo(this, event->position().toPoint()));
    if (event->button() == Qt::LeftButton) {
        emit DblClick();
    }
    event->accept();
}

// Handles the mouse on the two headers, which stand for the fixed cells; events of other objects
// and other kinds go on to the table.
bool FlexGrid::eventFilter(QObject* watched, QEvent* event) {
    const bool onColumnHeader = watched == horizontalHeader()->viewport();
    const bool onRowHeader = watched == verticalHeader()->viewport();
    if (!onColumnHeader && !onRowHeader) {
        return QTableWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove: {
            // The fixed cells: the pointer position is reported, the current cell never moves there.
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint pos = mouse->position().toPoint();
            if (onColumnHeader) {
                const int c = horizontalHeader()->logicalIndexAt(pos.x());
                // The column header is grid row 0. Past the last column there is no section, and
                // mouseCol_ becomes -1.
                mouseRow_ = 0;
                mouseCol_ = c >= 0 ? c + fixedCols_ : -1;
            } else {
                const int r = verticalHeader()->logicalIndexAt(pos.y());
                mouseRow_ = r >= 0 ? r + fixedRows_ : -1;
                mouseCol_ = 0;
            }
            // Only a plain press is announced. Moves, releases and double clicks on a header just
            // update the recorded cell.
            if (event->type() == QEvent::MouseButtonPress) {
                const QPoint inGrid = static_cast<QWidget*>(watched)->mapTo(this, pos);
                emit MouseDown(mouseButton(mouse->button()), mouseShift(mouse->modifiers()), inGrid.x(),
                               inGrid.y());
            }
            // Stops the header from seeing the event, so the user cannot resize columns by
            // dragging their borders.
            return true;
        }
        default:
            return QTableWidget::eventFilter(watched, event);
    }
}

void FlexGrid::focusInEvent(QFocusEvent* event) {
    // The view handles every focus change, which also repaints the frame that depends on focus;
    // only the signal is limited by the reason.
    QTableWidget::focusInEvent(event);
    if (movesFocusWithinWindow(event->reason())) {
        emit GotFocus();
    }
}

void FlexGrid::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    // The same test as in focusInEvent, so a given reason is either announced in both directions
    // or in neither.
    if (movesFocusWithinWindow(event->reason())) {
        emit LostFocus();
    }
}

}  // namespace platform
