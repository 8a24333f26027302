/*
 * Puts the KeyDown and KeyPress handlers in front of QLineEdit's own key handling. Both signals
 * pass the code by reference, and the handler's answer is read as soon as the emit returns.
 */
#include "flexgrid/KeyTextBox.h"

#include <QKeyEvent>

#include "flexgrid/KeyCodes.h"

namespace platform {

KeyTextBox::KeyTextBox(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { emit Change(); });
}

void KeyTextBox::keyPressEvent(QKeyEvent* event) {
    const int pressedCode = vbKeyCode(*event);
    int keyCode = pressedCode;
    emit KeyDown(keyCode, vbShiftState(*event));
    const int typed = vbKeyAscii(*event);
    if (typed == 0) {
        // A key without a classic code starts at 0, so pressedCode tells it apart from one whose
        // code a handler cleared.
        if (pressedCode == 0 || keyCode != 0) {  // a handler that cleared the code keeps the box from acting
            QLineEdit::keyPressEvent(event);
        }
        return;
    }
    int keyAscii = typed;
    emit KeyPress(keyAscii);
    if (keyAscii == 0) {
        event->accept();
        return;
    }
    // An 'a' (97) changed to 65 is inserted as 'A' in place of any selection; an unchanged code
    // goes on to QLineEdit with the original event.
    if (keyAscii != typed && keyAscii >= 32) {
        const char32_t replacement = static_cast<char32_t>(keyAscii);
        insert(QString::fromUcs4(&replacement, 1));
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void KeyTextBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (movesFocusWithinWindow(event->reason())) {
        emit GotFocus();
    }
}

void KeyTextBox::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (movesFocusWithinWindow(event->reason())) {
        emit LostFocus();
    }
}

}  // namespace platform
