#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <cstdint>
#include <mutex>

#include "engine/base/IntRect.h"

// The repaint an animation asks of its window, posted from the timer thread: to the owner (message 1024 or
// 1025 as the event type), or, without an owner, to the animation window itself (`RepaintType`). It carries
// its own copy of the area, already clipped to the client size; the window may be gone by the time the
// event is handled, which `Window` then reports as none.
class RegionRepaintEvent : public QEvent {
public:
    // The type of the repaint posted straight to an animation window.
    static QEvent::Type RepaintType();

    RegionRepaintEvent(QEvent::Type type, QObject* window, const QRect& rect, bool erase, bool wholeWindow);

    QObject* Window() const { return window_.data(); }
    const QRect& Rect() const { return rect_; }
    bool Erase() const { return erase_; }
    bool WholeWindow() const { return wholeWindow_; }

private:
    QPointer<QObject> window_;
    QRect rect_;
    bool erase_;
    bool wholeWindow_;
};

// The dirty area of one animation window, collected on the timer thread and flushed at the end of each tick.
// Both threads add to it, so every operation takes the region's own lock, briefly: a flush posts a copy of
// the area and never waits for a paint.
class UpdateRegion {
public:
    UpdateRegion();
    UpdateRegion(const UpdateRegion&) = delete;
    UpdateRegion& operator=(const UpdateRegion&) = delete;

    // Forgets the window (the window calls it before it goes away); the erase flag goes off.
    void Clear();
    // The window to repaint and, unless owner is none, the owner that is posted `message` instead.
    void Attach(QObject* window, QObject* owner, uint32_t message);
    // The window's client size, which flushed areas are clipped to; the window sets it whenever it changes.
    void SetClientSize(int32_t width, int32_t height);

    // Adds the rectangle (x, y, width, height, client coordinates); none makes the whole window dirty.
    void Add(const IntRect* rect);
    void Add(const IntRect& rect) { Add(&rect); }
    void AddWholeWindow() { Add(nullptr); }

    // Posts what is dirty and empties the region. True when there was nothing to post or it was posted;
    // false without a window to post to (the region then stays as it was).
    bool Flush(bool erase);

    bool IsEmpty() const;
    bool IsWholeWindow() const;
    bool WholeAtLastFlush() const;
    bool EraseAtLastFlush() const;
    // The area collected so far, as a rectangle (left, top, right, bottom) in QRect form.
    QRect Area() const;

private:
    mutable std::mutex lock_;
    QPointer<QObject> window_;
    QPointer<QObject> owner_;
    uint32_t message_ = 0;
    int32_t clientWidth_ = 0;
    int32_t clientHeight_ = 0;
    int32_t left_ = 0;
    int32_t top_ = 0;
    int32_t right_ = 0;
    int32_t bottom_ = 0;
    bool wholeAtLastFlush_ = false;
    bool erase_ = false;
    bool empty_ = true;
    bool wholeWindow_ = false;
};
