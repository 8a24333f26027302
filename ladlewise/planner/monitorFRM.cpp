/*
 * Provides the frameless, read-only text view that stands beside the favourites window. That
 * window fills Text1 and calls standBeside; when this one becomes active or its text gets the
 * focus, handFocusBack returns both to the favourites window and its list, if it is loaded.
 */
#include "monitorFRM.h"

#include <QEvent>
#include <QListWidget>
#include <QTextEdit>

#include "PlannerWindows.h"
#include "menuLists.h"

monitorFRM::monitorFRM() : QWidget(PlannerWindows::owner(), Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("monitorFRM"));
    PlannerWindows::useBookFont(this);
    setFixedSize(platform::twips(3600), platform::twips(4200));
    Text1 = new QTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->installEventFilter(this);
}

void monitorFRM::Form_Load() {
    Text1->setGeometry(0, 0, width(), height());
}

void monitorFRM::standBeside(const QRect& frame) {
    setFixedHeight(frame.height());
    // Uses left plus width because QRect::right() is one pixel less: a frame at 100 that is 300
    // wide puts this window at 400, directly against the edge.
    move(frame.left() + frame.width(), frame.top());
}

// The view covers the window, whatever its height.
void monitorFRM::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Load();
}

void monitorFRM::Form_GotFocus() {
    handFocusBack();
}

void monitorFRM::Text1_GotFocus() {
    handFocusBack();
}

void monitorFRM::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Form_GotFocus();
    }
}

bool monitorFRM::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::FocusIn) {
        Text1_GotFocus();
    }
    return QWidget::eventFilter(watched, event);
}

void monitorFRM::handFocusBack() {
    if (menuLists* favorites = platform::forms::loaded<menuLists>()) {
        favorites->activateWindow();
        favorites->List1->setFocus();
    }
}
