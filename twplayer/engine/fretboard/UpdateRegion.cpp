/*
 * Grows one bounding box from the rectangles added between flushes and turns it into a single
 * posted Qt event. Add widens the edges or switches to whole-window mode, after which further
 * rectangles change nothing until Flush clips the result, resets the collecting state and posts.
 * Attach and SetClientSize have to come first: without a target Flush fails, and with the initial
 * 0 by 0 size the clipped area is empty and is dropped.
 */
#include "UpdateRegion.h"

#include <QCoreApplication>
#include <algorithm>

QEvent::Type RegionRepaintEvent::RepaintType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

RegionRepaintEvent::RegionRepaintEvent(QEvent::Type type, QObject* window, const QRect& rect, bool erase,
                                       bool wholeWindow)
    : QEvent(type), window_(window), rect_(rect), erase_(erase), wholeWindow_(wholeWindow) {}

UpdateRegion::UpdateRegion() = default;

void UpdateRegion::Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    window_.clear();
    owner_.clear();
    erase_ = false;
}

void UpdateRegion::Attach(QObject* window, QObject* owner, uint32_t message) {
    std::lock_guard<std::mutex> guard(lock_);
    window_ = window;
    owner_ = owner;
    message_ = message;
}

void UpdateRegion::SetClientSize(int32_t width, int32_t height) {
    std::lock_guard<std::mutex> guard(lock_);
    clientWidth_ = std::max(width, 0);
    clientHeight_ = std::max(height, 0);
}

void UpdateRegion::Add(const IntRect* rect) {
    std::lock_guard<std::mutex> guard(lock_);
    if (rect == nullptr || wholeWindow_) {
        wholeWindow_ = true;
        return;
    }
    // The sum is made in 64 bits, so a large x plus width cannot overflow before it is narrowed.
    const int32_t right = SaturateToInt(int64_t{rect->x} + rect->width);
    const int32_t bottom = SaturateToInt(int64_t{rect->y} + rect->height);
    // Flush leaves the old edges in place, so the first rectangle must overwrite them, not merge
    // with them.
    if (empty_) {
        left_ = rect->x;
        top_ = rect->y;
        right_ = right;
        bottom_ = bottom;
        empty_ = false;
        return;
    }
    left_ = std::min(left_, rect->x);
    top_ = std::min(top_, rect->y);
    right_ = std::max(right_, right);
    bottom_ = std::max(bottom_, bottom);
}

bool UpdateRegion::Flush(bool erase) {
    std::lock_guard<std::mutex> guard(lock_);
    // A whole-window request leaves empty_ untouched, so both flags have to be tested.
    if (empty_ && !wholeWindow_) {
        return true;
    }
    QObject* target = owner_ ? owner_.data() : window_.data();
    if (target == nullptr) {
        return false;
    }
    erase_ = erase;
    QRect rect;
    if (wholeWindow_) {
        rect = QRect(0, 0, clientWidth_, clientHeight_);
    } else {
        // With a client width of 30, edges -5 to 40 become 0 to 30, while 50 to 60 gives 30 - 50,
        // raised to width 0.
        const int32_t left = std::max(left_, 0);
        const int32_t top = std::max(top_, 0);
        const int32_t right = std::min(right_, clientWidth_);
        const int32_t bottom = std::min(bottom_, clientHeight_);
        rect = QRect(left, top, std::max(right - left, 0), std::max(bottom - top, 0));
    }
    const bool whole = wholeWindow_;
    wholeAtLastFlush_ = whole;
    // Emptied before the size test, so an area wholly outside the window is discarded and not kept
    // for the next tick.
    empty_ = true;
    wholeWindow_ = false;
    if (rect.isEmpty()) {
        return true;
    }
    const QEvent::Type type =
        owner_ ? static_cast<QEvent::Type>(message_) : RegionRepaintEvent::RepaintType();
    // Qt's queue takes ownership of the event and deletes it after delivery.
    QCoreApplication::postEvent(target, new RegionRepaintEvent(type, window_.data(), rect, erase, whole));
    return true;
}

bool UpdateRegion::IsEmpty() const {
    std::lock_guard<std::mutex> guard(lock_);
    return empty_;
}

bool UpdateRegion::IsWholeWindow() const {
    std::lock_guard<std::mutex> guard(lock_);
    return wholeWindow_;
}

bool UpdateRegion::WholeAtLastFlush() const {
    std::lock_guard<std::mutex> guard(lock_);
    return wholeAtLastFlush_;
}

bool UpdateRegion::EraseAtLastFlush() const {
    std::lock_guard<std::mutex> guard(lock_);
    return erase_;
}

QRect UpdateRegion::Area() const {
    std::lock_guard<std::mutex> guard(lock_);
    if (empty_) {
        return QRect();
    }
    // The stored right and bottom edges are exclusive, but this QRect constructor takes an
    // inclusive corner.
    return QRect(QPoint(left_, top_), QPoint(right_ - 1, bottom_ - 1));
}
