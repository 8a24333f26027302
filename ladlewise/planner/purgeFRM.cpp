/*
 * Keeps a begin and an end day key in step with two calendars and deletes the menus between them
 * once the user agrees. Form_Load sets both keys, the calendar handlers replace them one at a
 * time, and Command1_Click works in a fixed order: check the range, unload the planner window,
 * open the database, ask, delete. These steps share purgeDB, which openPurgeDB fills, purgeMenus
 * works on and Form_Unload closes.
 */
#include "purgeFRM.h"

#include <QCoreApplication>
#include <QPointer>

#include "DayKey.h"
#include "MenuFile.h"
#include "MenuRange.h"
#include "calendar/CalendarControl.h"
#include "dialogs/Dialogs.h"
#include "forms/VbError.h"
#include "menuFRM.h"

using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;
using platform::VbError;
using platform::Dialogs::message;

purgeFRM::purgeFRM()
    : DayRangeWindow(Layout{QStringLiteral("purgeFRM"),
                            QStringLiteral("Purge"),
                            {6555, 3420},
                            QStringLiteral("Purge Date Begin"),
                            QStringLiteral("Purge Date End"),
                            false,
                            {120, 60, 3075, 240},
                            {120, 300, 3075, 2415},
                            {3360, 60, 3075, 240},
                            {3360, 300, 3075, 2415},
                            QStringLiteral("Begin Purge"),
                            {3840, 2880, 1215, 375},
                            {5160, 2880, 1215, 375}}) {}

void purgeFRM::Form_Load() {
    Calendar1->ResetCalendar();
    Calendar2->ResetCalendar();
    // Read back after the reset, so the keys hold the calendars' own days even when the user never
    // clicks one.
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
    // Equal keys pass, so a single day can be purged.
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
    // Other events run during processEvents and the question below, and they may destroy this
    // window. The guarded pointer is null then, and no member may be used any more.
    QPointer<purgeFRM> self(this);
    QCoreApplication::processEvents();
    if (!self) {
        return;
    }
    try {
        openPurgeDB();
    } catch (const VbError& e) {
        message(QStringLiteral("Purge"),
                MenuFile::failureText(MenuFile::defaultPath(), e) +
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
    // Checked again because the window may have gone while the question was open; purgeBegin,
    // purgeEnd and purgeDB would have gone with it.
    if (!self) {
        return;
    }
    if (answer != MsgResult::Yes) {
        message(QStringLiteral("Purge Cancelled"), QStringLiteral("You have cancelled the purge operation."),
                MsgButtons::Ok, MsgIcon::None, this);
        return;
    }
    // After a failed purge the window stays open with its range, so the user can try again.
    if (purgeMenus()) {
        close();
    }
}

void purgeFRM::Command2_Click() {
    close();
}

void purgeFRM::openPurgeDB() {
    purgeDB.close();
    // Dropping the old handle first means that an open that throws leaves purgeDB empty instead of
    // holding the previous database.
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
