#pragma once

// "Purge": deletes the planned dishes of a range of days, picked on two calendars, after asking. The
// planner window is closed first, so it shows the file as it is when opened again. Favourite menus are
// never touched.

#include <QWidget>

#include "dao/Database.h"
#include "forms/Forms.h"

class QLabel;
class QPushButton;

namespace platform {
class CalendarControl;
}

class purgeFRM : public QWidget, public platform::FormEvents {
    Q_OBJECT

public:
    purgeFRM();

    void Form_Load() override;
    void Form_Unload(int& cancel) override;

    void Calendar1_DateSelected();
    void Calendar2_DateSelected();
    void Command1_Click();  // Begin Purge
    void Command2_Click();  // Done

    qint32 purgeBegin = 0;
    qint32 purgeEnd = 0;
    platform::dao::Database purgeDB;

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    platform::CalendarControl* Calendar1 = nullptr;
    platform::CalendarControl* Calendar2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Opens menu.dat into purgeDB; throws platform::VbError.
    void openPurgeDB();
    // Deletes the range; false, after telling the user, when it could not.
    bool purgeMenus();
};
