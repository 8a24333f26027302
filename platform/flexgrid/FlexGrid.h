#pragma once

// A text grid in the classic flex-grid style: cells addressed by row and column with fixed (header)
// rows and columns counted in, one current cell (Row, Col) that the cell properties refer to, and
// events raised in the classic order:
//   - key-down (key code, shift state), then for a key that types a character a key-press (character
//     code) which the handler may consume by setting the code to 0; only then does the grid apply a
//     cursor key itself. Tab reaches these handlers whenever no other control of the window is a tab
//     stop, so a window can let Tab move between cells.
//   - mouse-down before the grid acts on the press; click after the release; double-click.
//   - leave-cell while Row and Col still name the cell being left, then enter-cell with the new cell,
//     whether the user or the program moved the current cell.
// At most one fixed row and one fixed column are supported; they are shown as the table's headers,
// so they stay in view when the grid scrolls. Positions and sizes are in pixels.

#include <QString>
#include <QTableWidget>
#include <QVector>

namespace platform {

// The classic colour form 0x00BBGGRR, or a system colour 0x800000nn.
using OleColor = unsigned int;
constexpr OleColor kSystemWindowBackground = 0x80000005;
QColor toQColor(OleColor color, const QPalette& palette);

class FlexGrid : public QTableWidget {
    Q_OBJECT

public:
    // Cell alignment values (ColAlignment).
    enum Alignment {
        AlignLeftTop = 0,
        AlignLeftCenter = 1,
        AlignLeftBottom = 2,
        AlignCenterTop = 3,
        AlignCenterCenter = 4,
        AlignCenterBottom = 5,
        AlignRightTop = 6,
        AlignRightCenter = 7,
        AlignRightBottom = 8,
        AlignGeneral = 9,
    };
    // Current-cell highlighting values (HighLight).
    enum HighLightMode { HighlightNever = 0, HighlightAlways = 1, HighlightWithFocus = 2 };

    explicit FlexGrid(QWidget* parent = nullptr);

    int Rows() const { return rows_; }
    void setRows(int rows);
    int Cols() const { return cols_; }
    void setCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int fixedRows);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int fixedCols);

    // The current cell. Fixed cells never become current: a value outside the data cells is ignored.
    int Row() const { return row_; }
    void setRow(int row);
    int Col() const { return col_; }
    void setCol(int col);

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // The current cell's text.
    QString Text() const { return TextMatrix(row_, col_); }
    void setText(const QString& text) { setTextMatrix(row_, col_, text); }

    // The current cell's background.
    OleColor CellBackColor() const;
    void setCellBackColor(OleColor color);

    // The current cell's rectangle inside the grid control.
    int CellLeft() const { return currentCellRect().left(); }
    int CellTop() const { return currentCellRect().top(); }
    int CellWidth() const { return currentCellRect().width(); }
    int CellHeight() const { return currentCellRect().height(); }

    // Column width in pixels; -1 gives the default width. A fixed column of width 0 is hidden.
    int ColWidth(int col) const;
    void setColWidth(int col, int width);
    // col -1 sets every column.
    int ColAlignment(int col) const;
    void setColAlignment(int col, int alignment);

    // First row and column shown below and right of the fixed ones; setting them scrolls.
    int TopRow() const;
    void setTopRow(int row);
    int LeftCol() const;
    void setLeftCol(int col);
    // True when the whole row (column) is in view.
    bool RowIsVisible(int row) const;
    bool ColIsVisible(int col) const;

    // The cell under the mouse pointer at the last mouse event; -1 outside every cell.
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

    int HighLight() const { return highLight_; }
    void setHighLight(int mode);
    // Whether the grid follows the scroll box while it is dragged.
    bool ScrollTrack() const { return scrollTrack_; }
    void setScrollTrack(bool on);
    bool Redraw() const { return updatesEnabled(); }
    void setRedraw(bool on) { setUpdatesEnabled(on); }
    QString Tag() const { return tag_; }
    void setTag(const QString& tag) { tag_ = tag; }

    // Empties the text of every cell, fixed ones included, and resets the cell colours.
    void Clear();

signals:
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void MouseDown(int button, int shift, int x, int y);
    void Click();
    void DblClick();
    void LeaveCell();
    void EnterCell();
    void Scroll();
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyboardSearch(const QString&) override {}

private:
    void applyShape();
    void applyColumnWidths();
    void applyAlignment(QTableWidgetItem* item, int col) const;
    QTableWidgetItem* itemAt(int row, int col) const;
    QTableWidgetItem* ensureItem(int row, int col);
    QRect currentCellRect() const;
    void moveCurrentCell(int row, int col);
    void onCurrentIndexChanged(const QModelIndex& current);
    void updateMouseCell(const QPoint& gridPos);
    void raisePress(int keyAscii);
    bool isDataCell(int row, int col) const;

    int rows_ = 2;
    int cols_ = 2;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int mouseRow_ = -1;
    int mouseCol_ = -1;
    int highLight_ = HighlightAlways;
    bool scrollTrack_ = false;
    bool movingFromCode_ = false;
    bool pressStarted_ = false;
    QString tag_;
    QString cornerText_;
    QVector<int> colWidths_;
    QVector<int> colAlignments_;
};

}  // namespace platform
