/*
 * Keeps the list of loaded windows by type and unloads them; two helpers at the end style Qt
 * widgets as a form's line and report list. A window deleted elsewhere leaves a null QPointer
 * behind, and lookups, additions and unloadAll prune such entries before using the list.
 */
#include "Forms.h"

#include <QFrame>
#include <QPointer>
#include <QTreeView>
#include <algorithm>
#include <utility>
#include <vector>

namespace platform::forms {

namespace {

struct Entry {
    std::type_index type;
    QPointer<QWidget> form;
};

// In load order; a window deleted by other means drops out through its QPointer.
std::vector<Entry>& registry() {
    static std::vector<Entry> entries;
    return entries;
}

void prune() {
    auto& entries = registry();
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [](const Entry& e) { return e.form.isNull(); }),
        entries.end());
}

}  // namespace

QWidget* find(std::type_index type) {
    prune();
    for (const Entry& e : registry()) {
        if (e.type == type) {
            return e.form;
        }
    }
    return nullptr;
}

void add(std::type_index type, QWidget* form) {
    prune();
    // No check for an entry of the same type is made here: the caller looks with find first, which
    // would return the older of two.
    registry().push_back(Entry{type, form});
}

void bringForward(QWidget* form) {
    form->show();
    form->raise();
    form->activateWindow();
}

bool isLoaded(std::type_index type) {
    return find(type) != nullptr;
}

bool unload(std::type_index type) {
    QWidget* form = find(type);
    if (!form) {
        // Nothing loaded counts as success, so false means only that the handler refused.
        return true;
    }
    // QWidget and FormEvents are unrelated bases, so only a run-time cast gets from one to the
    // other; a window without handlers gives null and cannot refuse.
    if (auto* events = dynamic_cast<FormEvents*>(form)) {
        int cancel = 0;
        events->Form_Unload(cancel);
        if (cancel != 0) {
            return false;
        }
    }
    // The entry goes before the window does, so code that runs while it hides or is destroyed no
    // longer finds it.
    auto& entries = registry();
    entries.erase(
        std::remove_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.type == type; }),
        entries.end());
    form->hide();
    delete form;
    return true;
}

void unloadAll() {
    prune();
    // An unload handler may itself load or unload windows, so each round reads the end of the list
    // afresh instead of keeping an iterator.
    while (!registry().empty()) {
        const std::type_index type = registry().back().type;
        if (!unload(type)) {
            // A refused unload at program end still goes: the program is closing.
            auto& entries = registry();
            QPointer<QWidget> form = entries.back().form;
            entries.pop_back();
            delete form.data();
        }
        prune();
    }
}

}  // namespace platform::forms

namespace platform {

QFrame* lineControl(QWidget* parent, const QRect& place, const QColor& colour) {
    auto* frame = new QFrame(parent);
    frame->setGeometry(place);
    // With auto-fill on, Qt paints the whole rectangle in the palette's Window colour, and that
    // fill is the line.
    frame->setAutoFillBackground(true);
    QPalette palette = frame->palette();
    palette.setColor(QPalette::Window, colour);
    frame->setPalette(palette);
    return frame;
}

void reportView(QTreeView* view) {
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    // Lets the view measure one row instead of all of them, which holds only while every row has
    // the same height.
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

}  // namespace platform
