#pragma once

// "Print Menu's": prints the planned menus of a range of days, picked on two calendars, a page a day.

#include <QWidget>

#include "dao/Database.h"
#include "forms/Forms.h"

class QLabel;
class QPushButton;

namespace platform {
class CalendarControl;
}

class rangeMenuPrnt : public QWidget, public platform::FormEvents {
    Q_OBJECT

public:
    rangeMenuPrnt();

    void Form_Load() override;
    void Form_Unload(int& cancel) override;

    void Calendar1_DateSelected();
    void Calendar2_DateSelected();
    // Print: reads the range's menus, prints them and closes the window; a file that cannot be read is
    // told and nothing printed.
    void Command1_Click();
    void Command2_Click();  // Done

    qint32 rangeBegin = 0;
    qint32 rangeEnd = 0;
    platform::dao::Database rangeDB;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    platform::CalendarControl* Calendar1 = nullptr;
    platform::CalendarControl* Calendar2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Opens menu.dat into rangeDB; false, with the reason in openFailure_, when it cannot.
    bool openRangeDB();

    QString openFailure_;
};
