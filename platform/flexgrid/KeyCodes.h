#pragma once

// Key events in the classic form: a key-down carries a virtual key code and a shift state, and a key
// that yields a character is followed by a key-press carrying that character's code.

#include <Qt>

class QKeyEvent;

namespace platform {

namespace vbKey {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int F1 = 112;
constexpr int F2 = 113;
}  // namespace vbKey

// Shift state bits of a key or mouse event.
namespace vbShift {
constexpr int Shift = 1;
constexpr int Ctrl = 2;
constexpr int Alt = 4;
}  // namespace vbShift

// Mouse buttons of a mouse event.
namespace vbButton {
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Middle = 4;
}  // namespace vbButton

// The virtual key code of the key (letters as upper case, digits, function and cursor keys); 0 when
// the key has none.
int vbKeyCode(const QKeyEvent& event);

// The code of the character the key types (control characters included: Enter 13, Tab 9, Esc 27,
// Backspace 8, Ctrl+C 3), or 0 when the key types nothing.
int vbKeyAscii(const QKeyEvent& event);

int vbShiftState(const QKeyEvent& event);

// Whether a focus change is one between the controls of a window. Switching to another window or
// opening a context menu takes the keyboard away for a while, but the control keeps its focus within
// its window, so no got-focus or lost-focus event is raised for it.
bool movesFocusWithinWindow(Qt::FocusReason reason);

}  // namespace platform
