#pragma once

// Drives the puzzle windows as a user would, and reads back what the grid display shows.

#include <QColor>
#include <QString>
#include <QStringList>
#include <set>
#include <utility>
#include <vector>

#include "testsupport/ScriptedDialogs.h"

class CPuzzleDlg;
class QDialog;
class QPushButton;

namespace driver {

// A modal handler for the dimensions window: types both boxes and presses OK.
platform::ScriptedDialogs::ModalHandler answerDimensions(const QString& rows, const QString& columns);

// Answers the start-up question with No and the dimensions, runs the start-up and shows the window.
void startTyped(platform::ScriptedDialogs& script, CPuzzleDlg& dialog, int rows, int columns);

// Types `text` into the entry box and clicks the Enter/Find button.
void submit(CPuzzleDlg& dialog, const QString& text);
void eraseRow(CPuzzleDlg& dialog);
QPushButton* button(QDialog& dialog, const char* name);

struct DisplayCell {
    QChar letter;
    QColor color;
    bool bold = false;
};
// The display's text, row by row, with the colour and weight each letter is drawn in.
std::vector<std::vector<DisplayCell>> displayCells(CPuzzleDlg& dialog);
QString displayText(CPuzzleDlg& dialog);
// The cells not drawn in black, and fails the test when any of them is not in `color`.
std::set<std::pair<int, int>> highlightedCells(CPuzzleDlg& dialog, const QColor& color);

}  // namespace driver
