#pragma once

// What the planner's windows share: they belong to the main window, so they have no taskbar button of
// their own and stay in front of it; they show the book's face; they are fixed-size dialog windows with a
// title and a close box; and closing one unloads it once the close event is over (deleting it during the
// event would pull it away under the event's feet), so the next showing loads it afresh.

#include <QWidget>

namespace PlannerWindows {

// The main window when it is loaded, else none.
QWidget* owner();

// Gives the window the face the book's windows are laid out for: their places and sizes were measured for
// it, and the planner's windows look like the rest of the book.
void useBookFont(QWidget* window);

// Lets Enter press the window's focused push button, as Space does.
void letEnterPressButtons(QWidget* window);

constexpr Qt::WindowFlags dialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// Unloads the window once the event being handled is over, unless it is shown again meanwhile.
void unloadLater(QWidget* form);

}  // namespace PlannerWindows
