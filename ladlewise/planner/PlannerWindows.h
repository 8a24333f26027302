#pragma once

// What the planner's windows share: they belong to the main window, so they have no taskbar button of
// their own and stay in front of it; they show the book's face; they are fixed-size dialog windows with a
// title and a close box; and closing one unloads it once the close event is over (deleting it during the
// event would pull it away under the event's feet), so the next showing loads it afresh.

#include <QWidget>
#include <functional>

class QAbstractItemView;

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

// Runs `act` on a double-click of the left button on an item of the view, and on Return or Enter while
// the view has the keyboard focus and a current item. A single click never runs it, also where the
// desktop's style opens items with one click: in the planner that would plan or take off a dish, and
// write menu.dat, at a click meant only to choose.
void onDoubleClickOrReturn(QAbstractItemView* view, std::function<void()> act);

// Unloads the window once the event being handled is over, unless it is shown again meanwhile.
void unloadLater(QWidget* form);

}  // namespace PlannerWindows
