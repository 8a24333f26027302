/*
 * Edits one mail account in a modal window. showModal() creates the window, whose Form_Load()
 * takes the columns selected in the account list, finds the matching row and keeps its id in
 * rowId_; without that id the window is not shown. Apply writes the boxes to that row, and OK does
 * the same and closes only if the write succeeded. The "Use MAPI" box decides whether the server
 * text or the desktop-mail mark is stored as the SMTP server.
 */
#include "emailPropFRM.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "MailAccount.h"
#include "MailAccounts.h"
#include "MailPasswords.h"
#include "MailWidgets.h"
#include "core/dbRoutines.h"
#include "dialogs/Dialogs.h"
#include "forms/VbError.h"
#include "inet_Accts_FRM.h"

using MailWidgets::label;
using MailWidgets::placed;

emailPropFRM::emailPropFRM()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("emailPropFRM"));
    setFixedSize(platform::twips(5490), platform::twips(4605));
    MailWidgets::useDialogFont(this);

    label(this, QStringLiteral("Account"), 360, 120, 600, 195);
    Text6 = placed(new QLineEdit(this), 1080, 120, 4215, 285);
    label(this, QStringLiteral("EMail:"), 480, 720, 435, 195);
    Text1 = placed(new QLineEdit(this), 1080, 675, 4215, 285);
    label(this, QStringLiteral("User Name:"), 120, 1080, 840, 195);
    Text2 = placed(new QLineEdit(this), 1080, 1080, 4215, 285);
    label(this, QStringLiteral("Password:"), 240, 1440, 735, 195);
    Text3 = placed(new QLineEdit(this), 1080, 1440, 4215, 285);
    Text3->setEchoMode(QLineEdit::Password);
    Check1 = placed(new QCheckBox(QStringLiteral("Remember Password"), this), 1080, 1800, 1815, 375);
    // The fixed width may be too small for the label in the current font; expandedTo() widens the
    // box where needed and never shrinks it.
    Check1->resize(Check1->size().expandedTo(Check1->sizeHint()));
    Check2 = placed(new QCheckBox(QStringLiteral("Use MAPI"), this), 120, 2280, 3615, 255);
    Check2->setToolTip(QStringLiteral("Messaging Application Programming Interface"));
    Label4 = label(this, QStringLiteral("POP3 Server"), 120, 2640, 960, 195);
    Text4 = placed(new QLineEdit(this), 1320, 2640, 3975, 285);
    Label4->hide();
    Text4->hide();
    label(this, QStringLiteral("SMTP Server"), 120, 3000, 960, 195);
    Text5 = placed(new QLineEdit(this), 1320, 3000, 3975, 285);
    MailWidgets::etchedLine(this, 240, 3600, 4920);
    Command3 = placed(new QPushButton(QStringLiteral("OK"), this), 1560, 3840, 1095, 375);
    Command2 = placed(new QPushButton(QStringLiteral("Cancel"), this), 2880, 3840, 1095, 375);
    Command1 = placed(new QPushButton(QStringLiteral("Apply"), this), 4200, 3840, 1095, 375);
    // Return in a box is OK; on a button that has the keyboard, it presses that button.
    Command3->setDefault(true);

    connect(Check2, &QCheckBox::toggled, this, &emailPropFRM::Check2_Click);
    connect(Command1, &QPushButton::clicked, this, &emailPropFRM::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &emailPropFRM::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &emailPropFRM::Command3_Click);
}

void emailPropFRM::showModal(QWidget* owner) {
    // A window still loaded would keep the account it was opened for, so each call starts with a
    // new one.
    platform::forms::unload<emailPropFRM>();
    emailPropFRM* window = platform::forms::instance<emailPropFRM>();
    if (window->hasAccount()) {
        if (owner) {
            // The flags are passed along because setParent() with a parent alone would turn the
            // dialog into a child widget embedded in the owner.
            window->setParent(owner, window->windowFlags());
        }
        platform::Dialogs::execModal(window);
    }
    platform::forms::unload<emailPropFRM>();
}

void emailPropFRM::Form_Load() {
    inet_Accts_FRM* list = platform::forms::loaded<inet_Accts_FRM>();
    const auto listed = list ? list->selectedColumns() : std::nullopt;
    if (!listed) {
        return;
    }
    std::optional<MailAccount> account;
    try {
        MailAccounts accounts(dbRoutines::recipeDB);
        rowId_ = accounts.find(*listed);
        if (rowId_) {
            account = accounts.row(*rowId_);
        }
    } catch (const platform::VbError&) {
    }
    if (!account) {
        // row() can fail or find nothing after find() has set the id, so the id is dropped too;
        // otherwise hasAccount() would open an empty window.
        rowId_.reset();
        return;
    }
    setWindowTitle(account->alias + QStringLiteral(" Properties"));
    Text6->setText(account->alias);
    Text1->setText(account->address);
    Text2->setText(account->userName);
    Text3->setText(MailPasswords::forDisplay(account->password));
    if (account->smtp == mailmark::desktopMail()) {
        Text4->clear();
        Text5->clear();
        Text4->setEnabled(false);
        Text5->setEnabled(false);
        Check2->setChecked(true);
    } else {
        Text4->setEnabled(true);
        Text5->setEnabled(true);
        Check2->setChecked(false);
        // The box is hidden but still filled, so that Apply writes the stored POP3 server back
        // instead of blanking it.
        Text4->setText(account->pop);
        Text5->setText(account->smtp);
    }
    // Text that is not a number converts to 0: " 1 " ticks the box, while "0", "yes" or an empty
    // value leaves it clear.
    Check1->setChecked(account->rememberPassword.trimmed().toInt() == 1);
}

void emailPropFRM::Form_Unload(int& cancel) {
    Q_UNUSED(cancel);
    // Apply writes without closing, so the list may be out of date even when the window is left
    // through Cancel.
    if (inet_Accts_FRM* list = platform::forms::loaded<inet_Accts_FRM>()) {
        list->relistMyStuff();
    }
}

// Ticking empties both server boxes; unticking only enables them again and does not bring the old
// texts back. Form_Load() also gets here through setChecked() when the state changes.
void emailPropFRM::Check2_Click() {
    const bool useDesktopMail = Check2->isChecked();
    if (useDesktopMail) {
        Text4->clear();
        Text5->clear();
    }
    Text4->setEnabled(!useDesktopMail);
    Text5->setEnabled(!useDesktopMail);
}

// Sealing the password comes before the write, so a failure there leaves the row untouched. The
// row is addressed by rowId_ and not by its texts, so a second Apply still reaches it after the
// alias or address was changed by the first.
bool emailPropFRM::Command1_Click() {
    if (!rowId_) {
        return false;
    }
    const QString what = QStringLiteral("The account");
    // The password is kept only when the user asked for it to be remembered.
    QString storedPassword = mailmark::noPassword();
    if (Check1->isChecked()) {
        QString failure;
        const auto sealed = MailPasswords::seal(Text3->text(), &failure);
        if (!sealed) {
            MailWidgets::reportFailure(what, failure, this);
            return false;
        }
        storedPassword = *sealed;
    }
    const MailAccounts::Edit edit{Text6->text(),
                                  Text1->text(),
                                  Text4->text(),
                                  Check2->isChecked() ? mailmark::desktopMail() : Text5->text(),
                                  Text2->text(),
                                  storedPassword,
                                  Check1->isChecked() ? QStringLiteral("1") : QStringLiteral("0")};
    try {
        // update() returns false when the row has gone since the window loaded, for example
        // because something else removed the account meanwhile.
        if (!MailAccounts(dbRoutines::recipeDB).update(*rowId_, edit)) {
            MailWidgets::reportFailure(what, QStringLiteral("It is no longer in the account list."), this);
            return false;
        }
    } catch (const platform::VbError& e) {
        MailWidgets::reportFailure(what, e.description(), this);
        return false;
    }
    return true;
}

void emailPropFRM::Command2_Click() {
    reject();
}

void emailPropFRM::Command3_Click() {
    // After a failed write the window stays open with everything typed, so the user can correct it
    // or cancel.
    if (Command1_Click()) {
        accept();
    }
}
