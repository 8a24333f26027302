/*
 * Builds a two-calendar window from a Layout supplied by the derived class and routes its signals
 * to that class's handlers. The constructor converts the places from twips to pixels, creates the
 * widgets and connects them; what a pick or click does is left to the overrides. Closing the
 * window also schedules its unloading.
 */
#include "DayRangeWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "PlannerWindows.h"
#include "calendar/CalendarControl.h"

namespace {

QRect inPixels(const QRect& twips) {
    return platform::twipsRect(twips.left(), twips.top(), twips.width(), twips.height());
}

QLabel* label(QWidget* parent, const QString& caption, bool bold, const QRect& place) {
    auto* label = new QLabel(caption, parent);
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    label->setGeometry(inPixels(place));
    return label;
}

// Returns the widget with its own type, so creation, naming and placing fit in one assignment.
template <class W>
W* named(W* widget, const char* name, const QRect& place) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(inPixels(place));
    return widget;
}

}  // namespace

DayRangeWindow::DayRangeWindow(const Layout& layout)
    : QWidget(PlannerWindows::owner(), PlannerWindows::dialogFlags) {
    setObjectName(layout.objectName);
    setWindowTitle(layout.title);
    PlannerWindows::useBookFont(this);
    setFixedSize(platform::twips(layout.size.width()), platform::twips(layout.size.height()));
    Label1 = label(this, layout.label1Caption, layout.boldLabels, layout.label1);
    Calendar1 = named(new platform::CalendarControl(this), "Calendar1", layout.calendar1);
    Label2 = label(this, layout.label2Caption, layout.boldLabels, layout.label2);
    Calendar2 = named(new platform::CalendarControl(this), "Calendar2", layout.calendar2);
    // Created before Command1, so Tab reaches Done first.
    Command2 = named(new QPushButton(QStringLiteral("Done"), this), "Command2", layout.command2);
    Command1 = named(new QPushButton(layout.command1Caption, this), "Command1", layout.command1);
    // The handlers are pure virtual here. They may run only after the derived object is built, so
    // nothing in this constructor should trigger these signals.
    connect(Calendar1, &platform::CalendarControl::DateSelected, this, [this] { Calendar1_DateSelected(); });
    connect(Calendar2, &platform::CalendarControl::DateSelected, this, [this] { Calendar2_DateSelected(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    PlannerWindows::letEnterPressButtons(this);
}

// The window is still handling its close event at this point, so the unloading is put off rather
// than done inside the handler.
void DayRangeWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    PlannerWindows::unloadLater(this);
}
