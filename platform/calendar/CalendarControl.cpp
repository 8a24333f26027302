#include "CalendarControl.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace platform {

CalendarControl::CalendarControl(QWidget* parent) : QCalendarWidget(parent) {
    setDateRange(firstDate(), lastDate());
    setGridVisible(true);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Typing digits would open an editor whose accepted date raises no pick of its own.
    setDateEditEnabled(false);
    if (auto* grid = findChild<QAbstractItemView*>()) {
        days_ = grid;
        grid->installEventFilter(this);
        grid->viewport()->installEventFilter(this);
    }
    connect(this, &QCalendarWidget::selectionChanged, this, &CalendarControl::selectionMoved);
    connect(this, &QCalendarWidget::clicked, this, &CalendarControl::dayClicked);
    connect(this, &QCalendarWidget::activated, this, &CalendarControl::dayActivated);
}

void CalendarControl::ResetCalendar() {
    selectDate(QDate::currentDate());
}

void CalendarControl::selectDate(const QDate& date) {
    byCode_ = true;
    setSelectedDate(date);
    byCode_ = false;
    showSelectedDate();
}

bool CalendarControl::eventFilter(QObject* watched, QEvent* event) {
    if (days_ && (watched == days_ || watched == static_cast<QAbstractItemView*>(days_)->viewport())) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                mouseHeld_ = true;
                enterPressed_ = false;
                break;
            case QEvent::MouseButtonRelease:
                // The grid reports the click while it handles the release; the hold ends after that.
                QTimer::singleShot(0, this, [this] { mouseHeld_ = false; });
                break;
            case QEvent::KeyPress: {
                mouseHeld_ = false;
                const int key = static_cast<QKeyEvent*>(event)->key();
                enterPressed_ = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
                break;
            }
            default:
                break;
        }
    }
    return QCalendarWidget::eventFilter(watched, event);
}

void CalendarControl::selectionMoved() {
    // A day under the mouse is reported by its click, which comes once the button is released (a drag over
    // several days picks only the last).
    if (!byCode_ && !mouseHeld_) {
        emit DateSelected();
    }
}

void CalendarControl::dayClicked() {
    emit DateSelected();
}

void CalendarControl::dayActivated() {
    // Enter picks the day shown as picked once more; a double-click was already reported by its clicks.
    if (enterPressed_) {
        enterPressed_ = false;
        emit DateSelected();
    }
}

void CalendarControl::resizeEvent(QResizeEvent* event) {
    QCalendarWidget::resizeEvent(event);
    fitDayNames();
}

void CalendarControl::changeEvent(QEvent* event) {
    QCalendarWidget::changeEvent(event);
    switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::LocaleChange:
            fitDayNames();
            break;
        default:
            break;
    }
}

void CalendarControl::fitDayNames() {
    const QWidget* grid = days_ ? days_ : this;
    const QFontMetricsF metrics(grid->font());
    qreal widest = 0;
    for (int day = Qt::Monday; day <= Qt::Sunday; ++day) {
        widest = std::max(widest, metrics.horizontalAdvance(locale().dayName(day, QLocale::ShortFormat)));
    }
    // The grid spans the whole width; a cell gives up a pixel to its grid line and a margin on each side
    // to the text.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    const int narrowestCell = width() / 7 - (isGridVisible() ? 1 : 0);
    setHorizontalHeaderFormat(std::ceil(widest) + margins <= narrowestCell
                                  ? QCalendarWidget::ShortDayNames
                                  : QCalendarWidget::SingleLetterDayNames);
}

}  // namespace platform
