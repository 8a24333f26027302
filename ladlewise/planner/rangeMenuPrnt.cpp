/*
 * Reads the menus of a range of days into memory and hands that list to a print job. The calendar
 * handlers keep rangeBegin and rangeEnd, openRangeDB opens the file, and Command1_Click joins
 * them: open, read, print, close. A failure to open or read ends in one message, with the window
 * left open.
 */
#include "rangeMenuPrnt.h"

#include <QPointer>
#include <QPushButton>

#include "DayKey.h"
#include "MenuFile.h"
#include "MenuPrintouts.h"
#include "MenuRange.h"
#include "calendar/CalendarControl.h"
#include "dialogs/Dialogs.h"
#include "forms/VbError.h"
#include "print/modMultiPgPreview.h"

using platform::VbError;

// The calendars are as tall as a month needs, so every day can be picked; the buttons sit below them.
rangeMenuPrnt::rangeMenuPrnt()
    : DayRangeWindow(Layout{QStringLiteral("rangeMenuPrnt"),
                            QStringLiteral("Print Menu's"),
                            {6315, 3255},
                            QStringLiteral("Menu Date Begin"),
                            QStringLiteral("Menu Date End"),
                            true,
                            {0, 0, 3075, 240},
                            {0, 240, 3075, 2415},
                            {3240, 0, 3075, 240},
                            {3240, 240, 3075, 2415},
                            QStringLiteral("Print"),
                            {3480, 2835, 1215, 375},
                            {4800, 2835, 1215, 375}}) {
    // The three calls form one chain: Command2, Command1, Calendar2, Calendar1.
    setTabOrder(Command2, Command1);
    setTabOrder(Command1, Calendar2);
    setTabOrder(Calendar2, Calendar1);
}

void rangeMenuPrnt::Form_Load() {
    Calendar1->ResetCalendar();
    Calendar2->ResetCalendar();
    // Both ends start as today, so Print pressed before a day is picked covers today alone.
    rangeBegin = DayKey::of(QDate::currentDate());
    rangeEnd = rangeBegin;
    Command2->setFocus();
}

void rangeMenuPrnt::Form_Unload(int& cancel) {
    Q_UNUSED(cancel);
    rangeDB.close();
}

void rangeMenuPrnt::Calendar1_DateSelected() {
    rangeBegin = DayKey::of(Calendar1->SelectedDate());
}

void rangeMenuPrnt::Calendar2_DateSelected() {
    rangeEnd = DayKey::of(Calendar2->SelectedDate());
}

bool rangeMenuPrnt::openRangeDB() {
    rangeDB.close();
    rangeDB = {};
    try {
        rangeDB = MenuFile::open(MenuFile::defaultPath());
        return true;
    } catch (const VbError& e) {
        // Kept as text instead of shown here, so that Command1_Click can add that nothing was
        // printed.
        openFailure_ = MenuFile::failureText(MenuFile::defaultPath(), e);
        return false;
    }
}

void rangeMenuPrnt::Command1_Click() {
    const auto tell = [this](const QString& text) {
        platform::Dialogs::message(QStringLiteral("Print Menu's"),
                                   text + QStringLiteral("\n\nNothing was printed."),
                                   platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, this);
    };
    if (!openRangeDB()) {
        tell(openFailure_);
        return;
    }
    // Every pass of the job (a preview, then the printer) draws these days, read once here.
    std::vector<MenuRange::DayMenu> days;
    try {
        days = MenuRange::read(rangeDB, rangeBegin, rangeEnd);
    } catch (const VbError& e) {
        tell(QStringLiteral("The menus could not be read.\n\n%1").arg(e.description()));
        return;
    }
    QPointer<rangeMenuPrnt> self(this);
    // The lambda holds its own copy of the days, so drawing needs neither this window nor the open
    // database.
    modMultiPgPreview::runPrintJob([days](clsMultiPgPreview& job) { MenuPrintouts::drawRange(job, days); },
                                   QStringLiteral("Menus"));
    // The window may have been destroyed while the job ran, hence the guarded pointer. After a
    // cancelled job it stays open with its range, ready for another try.
    if (self && !modMultiPgPreview::printCancelled) {
        self->close();
    }
}

void rangeMenuPrnt::Command2_Click() {
    close();
}
