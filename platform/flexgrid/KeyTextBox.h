#pragma once

// A single-line text box with the classic key events, for editors that float over a grid cell:
// key-down (key code, shift state) first, then for a key that types a character a key-press
// (character code) that the handler may consume by setting it to 0 or replace by another character;
// only then does the box apply the key. Tab reaches these handlers whenever no other control of the
// window is a tab stop. Change follows every change of the text, whether typed, pasted, dropped or set
// by the program.

#include <QLineEdit>

namespace platform {

class KeyTextBox : public QLineEdit {
    Q_OBJECT

public:
    explicit KeyTextBox(QWidget* parent = nullptr);

signals:
    void KeyDown(int& keyCode, int shift);
    void KeyPress(int& keyAscii);
    void Change();
    void GotFocus();
    void LostFocus();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace platform
