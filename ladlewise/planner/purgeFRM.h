#pragma once

// "Purge": deletes the planned dishes of a range of days, picked on two calendars, after asking. The
// planner window is closed first, so it shows the file as it is when opened again. Favourite menus are
// never touched.

#include "DayRangeWindow.h"
#include "dao/Database.h"

class purgeFRM : public DayRangeWindow {
    Q_OBJECT

public:
    purgeFRM();

    void Form_Load() override;
    void Form_Unload(int& cancel) override;

    void Calendar1_DateSelected() override;
    void Calendar2_DateSelected() override;
    void Command1_Click() override;  // Begin Purge
    void Command2_Click() override;  // Done

    qint32 purgeBegin = 0;
    qint32 purgeEnd = 0;
    platform::dao::Database purgeDB;

private:
    // Opens menu.dat into purgeDB; throws platform::VbError.
    void openPurgeDB();
    // Deletes the range; false, after telling the user, when it could not.
    bool purgeMenus();
};
