#pragma once

#include "CRoundButton.h"

// A round button that shows a checked state set by its owner (the controls bar's loop and Constellation
// switches), with an extra picture for focused and checked.
class CBitmapCheckBox : public CRoundButton {
    Q_OBJECT
public:
    explicit CBitmapCheckBox(QWidget* parent = nullptr);

    // The round button's pictures and, when they load, the one named after `name` with FD.
    bool LoadBitmaps(const QString& name);

    int m_nChecked = 0;  // 1 checked

    // Sets the checked state and shows it at once.
    void SetCheck(int checked);
    int GetCheck() const { return m_nChecked; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QImage m_focusedDown;
};
