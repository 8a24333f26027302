#include "PlannerWindows.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <typeindex>
#include <utility>

#include "core/mainBookFRM.h"
#include "forms/Forms.h"

namespace PlannerWindows {

namespace {

// Watches the view and its viewport; lives as long as the view.
class ItemChooser : public QObject {
public:
    ItemChooser(QAbstractItemView* view, std::function<void()> act)
        : QObject(view), view_(view), viewport_(view->viewport()), act_(std::move(act)) {
        view->installEventFilter(this);
        viewport_->installEventFilter(this);
        // The view reports a double-click only on an item, and only when both clicks hit that item.
        connect(view, &QAbstractItemView::doubleClicked, this, [this] {
            if (std::exchange(leftDoubleClick_, false)) {
                act_();
            }
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The viewport is compared by the pointer kept: while the view is taken down, its children still
        // pass events through here after the view has stopped being one.
        if (watched == viewport_ && event->type() == QEvent::MouseButtonDblClick) {
            leftDoubleClick_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        } else if (watched == view_ && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (view_->currentIndex().isValid()) {
                    act_();
                }
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAbstractItemView* view_;
    QObject* viewport_;
    std::function<void()> act_;
    bool leftDoubleClick_ = false;
};

}  // namespace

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

void onDoubleClickOrReturn(QAbstractItemView* view, std::function<void()> act) {
    new ItemChooser(view, std::move(act));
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
