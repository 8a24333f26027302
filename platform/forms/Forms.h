#pragma once

// Windows of the forms style: each window exists once, is created on its first use (its load handler
// runs then) and is reached by other windows through that single instance. Unloading runs the unload
// handler and deletes the window.

#include <QRect>
#include <QWidget>
#include <functional>
#include <type_traits>
#include <typeindex>

class QColor;
class QFrame;
class QTreeView;

namespace platform {

// Mixed into a window class that has load and unload handlers.
class FormEvents {
public:
    virtual ~FormEvents() = default;
    virtual void Form_Load() {}
    // Set `cancel` to non-zero to refuse the unload.
    virtual void Form_Unload(int& cancel) { (void)cancel; }
};

namespace forms {

QWidget* find(std::type_index type);
void add(std::type_index type, QWidget* form);
// Runs the unload handler and deletes the window; false when the handler refused.
bool unload(std::type_index type);
// Unloads every loaded window, the most recently loaded first.
void unloadAll();
bool isLoaded(std::type_index type);

// The single instance of T, created (and its load handler run) on first use.
template <class T>
T* instance() {
    static_assert(std::is_base_of_v<QWidget, T>, "a form is a widget");
    if (QWidget* existing = find(typeid(T))) {
        return static_cast<T*>(existing);
    }
    T* form = new T();
    add(typeid(T), form);
    if constexpr (std::is_base_of_v<FormEvents, T>) {
        static_cast<FormEvents*>(form)->Form_Load();
    }
    return form;
}

// The instance of T when it is loaded, otherwise nullptr; never creates one.
template <class T>
T* loaded() {
    return static_cast<T*>(find(typeid(T)));
}

// Shows a window modeless and brings it to the front of the desktop.
void bringForward(QWidget* form);

// The single instance of T, shown modeless in front.
template <class T>
T* show() {
    T* form = instance<T>();
    bringForward(form);
    return form;
}

template <class T>
bool unload() {
    return unload(typeid(T));
}

template <class T>
bool isLoaded() {
    return isLoaded(typeid(T));
}

}  // namespace forms

// Layouts are given in twips: 15 twips are one pixel at 96 dpi.
constexpr int twips(int t) {
    return (t >= 0 ? t + 7 : t - 7) / 15;
}
inline QRect twipsRect(int left, int top, int width, int height) {
    return QRect(twips(left), twips(top), twips(width), twips(height));
}

// A form's line control: a straight line of one colour, a frame filling `place`.
QFrame* lineControl(QWidget* parent, const QRect& place, const QColor& colour);

// A list view control in report view: flat rows chosen whole, one at a time, never edited in place.
void reportView(QTreeView* view);

}  // namespace platform
