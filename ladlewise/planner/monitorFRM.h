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
    void Form_GotFocus();
    void Text1_GotFocus();

    QTextEdit* Text1 = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void handFocusBack();
};
