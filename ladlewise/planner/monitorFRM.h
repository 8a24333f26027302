#pragma once

// The side window of the favourites window: no caption, a read-only rich-text view of the favourite
// chosen there, standing against the favourites window's right edge. It never keeps the focus: whatever
// gives it the focus finds the favourites window active again.

#include <QWidget>

#include "forms/Forms.h"

class QTextEdit;

class monitorFRM : public QWidget, public platform::FormEvents {
    Q_OBJECT

public:
    monitorFRM();

    void Form_Load() override;
    // Stands against the right edge of a window whose frame is `frame`, as tall as it.
    void standBeside(const QRect& frame);
    void Form_GotFocus();
    void Text1_GotFocus();

    QTextEdit* Text1 = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handFocusBack();
};
