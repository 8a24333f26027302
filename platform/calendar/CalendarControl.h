#pragma once

// A month calendar on which the user picks a day. The windows use three members: SelectedDate (the
// picked day), ResetCalendar (picks today) and DateSelected, raised once for every day the user picks,
// by mouse or keyboard, also when it is the day already picked. Days picked by code raise nothing.
//
// Only years of four digits are offered, so that the day keys the windows make of a date ("yyyymmdd")
// sort in calendar order.

#include <QCalendarWidget>
#include <QDate>

namespace platform {

class CalendarControl : public QCalendarWidget {
    Q_OBJECT

public:
    explicit CalendarControl(QWidget* parent = nullptr);

    QDate SelectedDate() const { return selectedDate(); }
    // Picks today and shows its month, without raising DateSelected.
    void ResetCalendar();
    // Picks `date` from code, without raising DateSelected.
    void selectDate(const QDate& date);

    static QDate firstDate() { return QDate(1000, 1, 1); }
    static QDate lastDate() { return QDate(9999, 12, 31); }

signals:
    void DateSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void selectionMoved();
    void dayClicked();
    void dayActivated();
    // Short weekday names where they fit whole in a day's column, else single letters.
    void fitDayNames();

    QWidget* days_ = nullptr;    // the grid of days
    bool byCode_ = false;        // a selection made by selectDate
    bool mouseHeld_ = false;     // between a press on the grid and the end of its release
    bool enterPressed_ = false;  // the next activation comes from the keyboard
};

}  // namespace platform
