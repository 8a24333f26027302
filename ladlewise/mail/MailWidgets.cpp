/*
 * Builds the captions, font and separator lines of the mail windows from twips positions, and
 * shows the box for a failed save.
 */
#include "MailWidgets.h"

#include <QFrame>
#include <QLabel>

#include "dialogs/Dialogs.h"

namespace MailWidgets {

QLabel* label(QWidget* parent, const QString& caption, int left, int top, int width, int height) {
    QLabel* l = placed(new QLabel(caption, parent), left, top, width, height);
    // The classic sizes were measured for a smaller face: a caption never gets cut.
    l->resize(l->size().expandedTo(l->sizeHint()));
    return l;
}

// Call this before label(), which measures its caption in the font the parent has at that moment.
void useDialogFont(QWidget* window) {
    QFont small = window->font();
    small.setPointSize(8);
    window->setFont(small);
}

// Only the grey line is returned. For left 100 and top 200 the white one starts at 110 and 215.
QFrame* etchedLine(QWidget* parent, int left, int top, int width) {
    QFrame* grey =
        platform::lineControl(parent, platform::twipsRect(left, top, width, 15), QColor(0x80, 0x80, 0x80));
    platform::lineControl(parent, platform::twipsRect(left + 10, top + 15, width, 15), Qt::white);
    return grey;
}

void reportFailure(const QString& what, const QString& reason, QWidget* parent) {
    platform::Dialogs::message(QStringLiteral("Ladlewise"),
                               QStringLiteral("%1 could not be saved.\n\n%2").arg(what, reason),
                               platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, parent);
}

}  // namespace MailWidgets
