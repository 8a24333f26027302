#include "purgeFRM.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "DayKey.h"
#include "MenuFile.h"
#include "MenuRange.h"
#include "PlannerWindows.h"
#include "calendar/CalendarControl.h"
#include "dialogs/Dialogs.h"
#include "forms/VbError.h"
#include "menuFRM.h"

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using platform::twipsRect;
using platform::VbError;
using platform::Dialogs::message;

purgeFRM::purgeFRM() : QWidget(PlannerWindows::owner(), PlannerWindows::dialogFlags) {
    setObjectName(QStringLiteral("purgeFRM"));
    setWindowTitle(QStringLiteral("Purge"));
    setFixedSize(platform::twips(6555), platform::twips(3420));
    Label1 = new QLabel(QStringLiteral("Purge Date Begin"), this);
    Label1->setGeometry(twipsRect(120, 60, 3075, 240));
    Calendar1 = new platform::CalendarControl(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setGeometry(twipsRect(120, 300, 3075, 2415));
    Label2 = new QLabel(QStringLiteral("Purge Date End"), this);
    Label2->setGeometry(twipsRect(3360, 60, 3075, 240));
    Calendar2 = new platform::CalendarControl(this);
    Calendar2->setObjectName(QStringLiteral("Calendar2"));
    Calendar2->setGeometry(twipsRect(3360, 300, 3075, 2415));
    Command2 = new QPushButton(QStringLiteral("Done"), this);
    Command2->setGeometry(twipsRect(3840, 2880, 1215, 375));
    Command1 = new QPushButton(QStringLiteral("Begin Purge"), this);
    Command1->setGeometry(twipsRect(5160, 2880, 1215, 375));
    connect(Calendar1, &platform::CalendarControl::DateSelected, this, &purgeFRM::Calendar1_DateSelected);
    connect(Calendar2, &platform::CalendarControl::DateSelected, this, &purgeFRM::Calendar2_DateSelected);
    connect(Command1, &QPushButton::clicked, this, &purgeFRM::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &purgeFRM::Command2_Click);
}

void purgeFRM::Form_Load() {
    Calendar1->ResetCalendar();
    Calendar2->ResetCalendar();
    purgeBegin = DayKey::of(Calendar1->SelectedDate());
    purgeEnd = DayKey::of(Calendar2->SelectedDate());
}

void purgeFRM::Form_Unload(int& cancel) {
    Q_UNUSED(cancel);
    purgeDB.close();
}

void purgeFRM::Calendar1_DateSelected() {
    purgeBegin = DayKey::of(Calendar1->SelectedDate());
}

void purgeFRM::Calendar2_DateSelected() {
    purgeEnd = DayKey::of(Calendar2->SelectedDate());
}

void purgeFRM::Command1_Click() {
    if (purgeBegin > purgeEnd) {
        message(QStringLiteral("Purge"),
                QStringLiteral("The first day of the range, %1, comes after its last day, %2. Pick a first "
                               "day on or before the last day; nothing has been purged.")
                    .arg(purgeBegin)
                    .arg(purgeEnd),
                MsgButtons::Ok, MsgIcon::Exclamation, this);
        return;
    }
    platform::forms::unload<menuFRM>();
    QPointer<purgeFRM> self(this);
    QCoreApplication::processEvents();
    if (!self) {
        return;
    }
    try {
        openPurgeDB();
    } catch (const VbError& e) {
        message(QStringLiteral("Purge"),
                MenuFile::failureText(MenuFile::defaultPath(), e.description()) +
                    QStringLiteral("\n\nNothing has been purged."),
                MsgButtons::Ok, MsgIcon::Exclamation, this);
        return;
    }
    const MsgResult answer = message(
        QStringLiteral("Warning! Purge in Process."),
        QStringLiteral("You are about to delete a range of menus - \n%1 to %2\nDo you wish to continue?")
            .arg(purgeBegin)
            .arg(purgeEnd),
        MsgButtons::YesNo, MsgIcon::Exclamation, this);
    if (!self) {
        return;
    }
    if (answer != MsgResult::Yes) {
        message(QStringLiteral("Purge Cancelled"), QStringLiteral("You have cancelled the purge operation."),
                MsgButtons::Ok, MsgIcon::None, this);
        return;
    }
    if (purgeMenus()) {
        close();
    }
}

void purgeFRM::Command2_Click() {
    close();
}

void purgeFRM::openPurgeDB() {
    purgeDB.close();
    purgeDB = {};
    purgeDB = MenuFile::open(MenuFile::defaultPath());
}

bool purgeFRM::purgeMenus() {
    try {
        MenuRange::purge(purgeDB, purgeBegin, purgeEnd);
    } catch (const VbError& e) {
        message(QStringLiteral("Purge"),
                QStringLiteral("The menus could not be purged; nothing has been deleted.\n\n%1")
                    .arg(e.description()),
                MsgButtons::Ok, MsgIcon::Exclamation, this);
        return false;
    }
    message(QStringLiteral("Purge Complete"), QStringLiteral("The selected range of menus have been purged."),
            MsgButtons::Ok, MsgIcon::None, this);
    return true;
}

void purgeFRM::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    PlannerWindows::unloadLater(this);
}
