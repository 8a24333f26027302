#pragma once

#include <QWidget>

class QToolButton;

// An up/down arrow pair with a position and a range, as the controls bar's range edits carry. An arrow
// only asks for a new position; the owner decides whether to take it (SetPos).
class CTwSpinButton : public QWidget {
    Q_OBJECT
public:
    explicit CTwSpinButton(QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum);
    void SetPos(int position);
    int Pos() const { return m_position; }
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }

    QToolButton* UpArrow() const { return m_up; }
    QToolButton* DownArrow() const { return m_down; }

signals:
    // An arrow was pressed: the position it would lead to.
    void StepRequested(int newPosition);

private:
    QToolButton* m_up;
    QToolButton* m_down;
    int m_position = 0;
    int m_minimum = 0;
    int m_maximum = 0;
};
