#pragma once

// What the planner's windows share: they belong to the main window, so they have no taskbar button of
// their own and stay in front of it; they are fixed-size dialog windows with a title and a close box; and
// closing one unloads it once the close event is over (deleting it during the event would pull it away
// under the event's feet), so the next showing loads it afresh.

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "forms/Forms.h"

namespace PlannerWindows {

// The main window when it is loaded, else none.
QWidget* owner();

constexpr Qt::WindowFlags dialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

template <class Form>
void unloadLater(Form* form) {
    QPointer<Form> self(form);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self] {
            if (self && !self->isVisible() && platform::forms::loaded<Form>() == self) {
                platform::forms::unload<Form>();
            }
        },
        Qt::QueuedConnection);
}

}  // namespace PlannerWindows
