#include "PlannerWindows.h"

#include <QCoreApplication>
#include <QFont>
#include <QPointer>
#include <QPushButton>
#include <typeindex>

#include "core/mainBookFRM.h"
#include "forms/Forms.h"

namespace PlannerWindows {

QWidget* owner() {
    return platform::forms::loaded<mainBookFRM>();
}

void useBookFont(QWidget* window) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    window->setFont(font);
}

void letEnterPressButtons(QWidget* window) {
    // Outside a dialog a push button ignores Enter unless it is an auto-default button.
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        button->setAutoDefault(true);
    }
}

void unloadLater(QWidget* form) {
    QPointer<QWidget> self(form);
    const std::type_index type(typeid(*form));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, type] {
            if (self && !self->isVisible() && platform::forms::find(type) == self) {
                platform::forms::unload(type);
            }
        },
        Qt::QueuedConnection);
}

}  // namespace PlannerWindows
