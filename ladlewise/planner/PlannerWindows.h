#pragma once

// What the planner's windows share: closing a window unloads it once the close event is over (deleting it
// during the event would pull it away under the event's feet), so the next showing loads it afresh.

#include <QCoreApplication>
#include <QPointer>

#include "forms/Forms.h"

namespace PlannerWindows {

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
