/*
 * Translates Qt key events into the classic key code, character code and shift state, and sorts
 * focus changes by their reason. The functions keep no state and read the event independently, so
 * a caller can take the key code first and the character after it. Either may be 0 without the
 * other: a cursor key has a code but types nothing, while a comma types a character but has no
 * code here.
 */
#include "flexgrid/KeyCodes.h"

#include <QKeyEvent>

namespace platform {

namespace {

struct KeyMapping {
    int qtKey;
    int vbCode;
};

// Several Qt keys may share one code: Qt reports Shift+Tab as Backtab, which becomes Tab here, and
// the keypad's Enter becomes Return.
constexpr KeyMapping kNamedKeys[] = {
    {Qt::Key_Backspace, vbKey::Back},  {Qt::Key_Tab, vbKey::Tab},       {Qt::Key_Backtab, vbKey::Tab},
    {Qt::Key_Return, vbKey::Return},   {Qt::Key_Enter, vbKey::Return},  {Qt::Key_Shift, vbKey::Shift},
    {Qt::Key_Control, vbKey::Control}, {Qt::Key_Alt, vbKey::Menu},      {Qt::Key_Escape, vbKey::Escape},
    {Qt::Key_Space, vbKey::Space},     {Qt::Key_PageUp, vbKey::PageUp}, {Qt::Key_PageDown, vbKey::PageDown},
    {Qt::Key_End, vbKey::End},         {Qt::Key_Home, vbKey::Home},     {Qt::Key_Left, vbKey::Left},
    {Qt::Key_Up, vbKey::Up},           {Qt::Key_Right, vbKey::Right},   {Qt::Key_Down, vbKey::Down},
    {Qt::Key_Insert, vbKey::Insert},   {Qt::Key_Delete, vbKey::Delete},
};

}  // namespace

int vbKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return key;  // Qt and the classic codes agree on letters and digits
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        // Both sides number the function keys consecutively, so F5 gives 112 + 4 = 116.
        return vbKey::F1 + (key - Qt::Key_F1);
    }
    for (const KeyMapping& m : kNamedKeys) {
        if (m.qtKey == key) {
            return m.vbCode;
        }
    }
    return 0;
}

int vbKeyAscii(const QKeyEvent& event) {
    // These keys are settled before the modifiers are looked at, so Ctrl+Enter still gives 13 and
    // Shift+Tab still gives 9.
    switch (event.key()) {
        case Qt::Key_Backspace:
            return vbKey::Back;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return vbKey::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return vbKey::Return;
        case Qt::Key_Escape:
            return vbKey::Escape;
        default:
            break;
    }
    const bool ctrl = event.modifiers() & Qt::ControlModifier;
    if (ctrl && event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) {
        return event.key() - Qt::Key_A + 1;  // Ctrl+A is 1 ... Ctrl+Z is 26, whatever the platform sends
    }
    const QString text = event.text();
    if (text.isEmpty() || ctrl || (event.modifiers() & Qt::AltModifier)) {
        return 0;
    }
    // Going through UCS-4 keeps a character stored as a surrogate pair whole; of a longer text
    // only the first character counts.
    return static_cast<int>(text.toUcs4().value(0));
}

int vbShiftState(const QKeyEvent& event) {
    const Qt::KeyboardModifiers m = event.modifiers();
    return ((m & Qt::ShiftModifier) ? vbShift::Shift : 0) | ((m & Qt::ControlModifier) ? vbShift::Ctrl : 0) |
           ((m & Qt::AltModifier) ? vbShift::Alt : 0);
}

bool movesFocusWithinWindow(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace platform
