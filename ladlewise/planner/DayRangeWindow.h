#pragma once

// The layout of the windows that work on a range of days: two calendars side by side, each under its
// label, and below them at the right "Done" (Command2) and the window's command (Command1). Picks on the
// calendars and clicks on the buttons go to the window's handlers; closing the window unloads it.

#include <QRect>
#include <QString>
#include <QWidget>

#include "forms/Forms.h"

class QLabel;
class QPushButton;

namespace platform {
class CalendarControl;
}

class DayRangeWindow : public QWidget, public platform::FormEvents {
    Q_OBJECT

public:
    virtual void Calendar1_DateSelected() = 0;
    virtual void Calendar2_DateSelected() = 0;
    virtual void Command1_Click() = 0;
    virtual void Command2_Click() = 0;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    platform::CalendarControl* Calendar1 = nullptr;
    platform::CalendarControl* Calendar2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    // What the windows set apart; places in twips.
    struct Layout {
        QString objectName;
        QString title;
        QSize size;
        QString label1Caption;
        QString label2Caption;
        bool boldLabels = false;
        QRect label1, calendar1, label2, calendar2;
        QString command1Caption;
        QRect command2, command1;
    };
    explicit DayRangeWindow(const Layout& layout);

    void closeEvent(QCloseEvent* event) override;
};
