#include "rangeMenuPrnt.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "DayKey.h"
#include "MenuFile.h"
#include "MenuPrintouts.h"
#include "MenuRange.h"
#include "PlannerWindows.h"
#include "calendar/CalendarControl.h"
#include "dialogs/Dialogs.h"
#include "forms/VbError.h"
#include "print/modMultiPgPreview.h"

using platform::twipsRect;
using platform::VbError;

namespace {

QLabel* boldLabel(QWidget* parent, const QString& caption, int left) {
    auto* label = new QLabel(caption, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setGeometry(twipsRect(left, 0, 3075, 240));
    return label;
}

}  // namespace

rangeMenuPrnt::rangeMenuPrnt() : QWidget(PlannerWindows::owner(), PlannerWindows::dialogFlags) {
    setObjectName(QStringLiteral("rangeMenuPrnt"));
    setWindowTitle(QStringLiteral("Print Menu's"));
    // The calendars are as tall as a month needs, so every day can be picked; the buttons sit below them.
    setFixedSize(platform::twips(6315), platform::twips(3255));
    Label1 = boldLabel(this, QStringLiteral("Menu Date Begin"), 0);
    Calendar1 = new platform::CalendarControl(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setGeometry(twipsRect(0, 240, 3075, 2415));
    Label2 = boldLabel(this, QStringLiteral("Menu Date End"), 3240);
    Calendar2 = new platform::CalendarControl(this);
    Calendar2->setObjectName(QStringLiteral("Calendar2"));
    Calendar2->setGeometry(twipsRect(3240, 240, 3075, 2415));
    Command2 = new QPushButton(QStringLiteral("Done"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twipsRect(3480, 2835, 1215, 375));
    Command1 = new QPushButton(QStringLiteral("Print"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(4800, 2835, 1215, 375));
    setTabOrder(Command2, Command1);
    setTabOrder(Command1, Calendar2);
    setTabOrder(Calendar2, Calendar1);
    connect(Calendar1, &platform::CalendarControl::DateSelected, this,
            &rangeMenuPrnt::Calendar1_DateSelected);
    connect(Calendar2, &platform::CalendarControl::DateSelected, this,
            &rangeMenuPrnt::Calendar2_DateSelected);
    connect(Command1, &QPushButton::clicked, this, &rangeMenuPrnt::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &rangeMenuPrnt::Command2_Click);
}

void rangeMenuPrnt::Form_Load() {
    Calendar1->ResetCalendar();
    Calendar2->ResetCalendar();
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
        openFailure_ = MenuFile::failureText(MenuFile::defaultPath(), e.description());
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
    modMultiPgPreview::runPrintJob([days](clsMultiPgPreview& job) { MenuPrintouts::drawRange(job, days); },
                                   QStringLiteral("Menus"));
    if (self && !modMultiPgPreview::printCancelled) {
        self->close();
    }
}

void rangeMenuPrnt::Command2_Click() {
    close();
}

void rangeMenuPrnt::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    PlannerWindows::unloadLater(this);
}
