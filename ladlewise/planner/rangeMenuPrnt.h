#pragma once

// "Print Menu's": prints the planned menus of a range of days, picked on two calendars, a page a day.

#include "DayRangeWindow.h"
#include "dao/Database.h"

class rangeMenuPrnt : public DayRangeWindow {
    Q_OBJECT

public:
    rangeMenuPrnt();

    void Form_Load() override;
    void Form_Unload(int& cancel) override;

    void Calendar1_DateSelected() override;
    void Calendar2_DateSelected() override;
    // Print: reads the range's menus, prints them and closes the window; a file that cannot be read is
    // told and nothing printed.
    void Command1_Click() override;
    void Command2_Click() override;  // Done

    qint32 rangeBegin = 0;
    qint32 rangeEnd = 0;
    platform::dao::Database rangeDB;

private:
    // Opens menu.dat into rangeDB; false, with the reason in openFailure_, when it cannot.
    bool openRangeDB();

    QString openFailure_;
};
