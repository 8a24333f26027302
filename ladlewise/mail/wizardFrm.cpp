/*
 * Runs a five-page modal wizard that gathers the settings of a new mail account and stores them.
 * Next and Back first copy the current page's boxes into members through keepEntries, then move
 * page_ and show the new page. The caption of Command5 is part of the state: it decides whether a
 * click turns the page or saves. The text handlers enable that button once a page has what it
 * needs. saveNewAccount works from the kept members, not the boxes, and only when it succeeds does
 * unloader refresh the account list and close the dialog.
 */
#include "wizardFrm.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>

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
using platform::MsgButtons;
using platform::MsgIcon;
using platform::MsgResult;

namespace {

// Pages count from 0, so these are the third and the fifth. The same numbers index pageTexts, the
// constructor's pages, firstEntry in showPage and the switch in keepEntries; a page added or moved
// has to be changed in all of them.
constexpr int serverPage = 2;
constexpr int lastPage = 4;
// The tab control stands 360 twips left of and 600 above the client area, its strip out of reach; the
// pages' places are given in the control's own coordinates.
constexpr int pageLeft = -360;
constexpr int pageTop = -600;

struct PageText {
    const char* title;
    const char* explanation;
};
// One entry per page in page order; the constructor reads it by index up to lastPage, so it must
// not be shorter.
const PageText pageTexts[] = {
    {"Your Name",
     "When you send email, your name will appear in the from field of the outgoing message.  Type your "
     "name as you would like it to appear."},
    {"Internet Email Address",
     "Your email address is the address othe rpeople use to send e-mail messages to you."},
    {"Email Server Names", "An SMTP is the server that is used for your outgoing email."},
    {"Internet Mail Logon",
     "Type the account name and password your Internet service provider has given you."},
    {"Congratulations",
     "You have successfully entered all of the information required to set up your account."},
};

// Shifts a place from the control's coordinates to the page's own: left 2520 and top 2235 become
// 2160 and 1635 twips. Width and height are unchanged.
template <class W>
W* onPage(W* widget, int left, int top, int width, int height) {
    return placed(widget, left + pageLeft, top + pageTop, width, height);
}

QLabel* pageLabel(QWidget* page, const QString& caption, int left, int top, int width, int height) {
    return label(page, caption, left + pageLeft, top + pageTop, width, height);
}

// The white band across the top of a page: title, explanation and the etched line under it.
void headerBand(QWidget* page, const PageText& text) {
    // The band lands at -240, -120 on the page, so its left and top edges are cut off. Its labels
    // are placed relative to the band: the title's 480, 120 comes out at 240, 0 on the page.
    auto* band = onPage(new QFrame(page), 120, 480, 9495, 1095);
    // A plain child frame does not paint its background by itself; without this the white set
    // below would not show.
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, Qt::white);
    band->setPalette(palette);
    auto* title = placed(new QLabel(QString::fromLatin1(text.title), band), 480, 120, 8400, 255);
    QFont bold = title->font();
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    title->setFont(bold);
    auto* explanation = placed(new QLabel(QString::fromLatin1(text.explanation), band), 720, 420, 8400, 600);
    explanation->setWordWrap(true);
    explanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // 1095 + 480 - 600 = 975 twips, exactly the band's bottom edge on the page.
    MailWidgets::etchedLine(page, 0, 1095 + 480 + pageTop, 9195);
}

QLineEdit* box(QWidget* page, const char* name, int left, int top, int width) {
    auto* edit = onPage(new QLineEdit(page), left, top, width, 285);
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

}  // namespace

// Builds all pages at once and without an owner, which showModal supplies later. Turning pages
// only changes the visible tab, so the boxes keep their text when the user goes back.
wizardFrm::wizardFrm()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("wizardFrm"));
    setWindowTitle(QStringLiteral("Account Wizard"));
    setFixedSize(platform::twips(9195), platform::twips(6075));
    MailWidgets::useDialogFont(this);

    SSTab1 = placed(new QTabWidget(this), 0, 0, 9195, 5400);
    // Nothing here updates page_ from the tab widget, so the user gets no tabs to click; the
    // buttons change both together.
    SSTab1->tabBar()->hide();
    SSTab1->setDocumentMode(true);
    QWidget* pages[lastPage + 1];
    for (int i = 0; i <= lastPage; ++i) {
        // Needs no parent here: addTab hands the page to the tab widget, which then owns it and
        // the widgets on it.
        pages[i] = new QWidget;
        SSTab1->addTab(pages[i], QString::number(i));
        headerBand(pages[i], pageTexts[i]);
    }

    pageLabel(pages[0], QStringLiteral("Display Name:"), 960, 2280, 1455, 255);
    Text1 = box(pages[0], "Text1", 2520, 2235, 4815);
    pageLabel(pages[0], QStringLiteral("For Example:  Maren Tollefsby"), 2520, 2640, 4815, 255);

    pageLabel(pages[1], QStringLiteral("Email Address:"), 960, 2280, 1455, 255);
    Text2 = box(pages[1], "Text2", 2520, 2235, 4815);
    pageLabel(pages[1], QStringLiteral("For Example:  maren@example.net"), 2520, 2640, 4815, 255);

    pageLabel(pages[2], QStringLiteral("Outgoing SMTP mail server:"), 960, 2280, 2415, 255);
    Text4 = box(pages[2], "Text4", 3480, 2235, 4335);
    Check2 = onPage(new QCheckBox(QStringLiteral("Use MAPI"), pages[2]), 3480, 2640, 2415, 255);
    QLabel* popLabel =
        pageLabel(pages[2], QStringLiteral("Incoming POP3 mail server:"), 960, 3120, 2415, 255);
    // Never shown, yet keepEntries reads it like the other boxes, so it must exist for the account
    // to get its POP3 value.
    Text3 = box(pages[2], "Text3", 3480, 3075, 4335);
    popLabel->hide();
    Text3->hide();

    pageLabel(pages[3], QStringLiteral("Account Name:"), 960, 2280, 1455, 255);
    Text5 = box(pages[3], "Text5", 2520, 2235, 4815);
    pageLabel(pages[3], QStringLiteral("Password:"), 960, 2760, 1455, 255);
    Text6 = box(pages[3], "Text6", 2520, 2715, 4815);
    Text6->setEchoMode(QLineEdit::Password);
    Check1 = onPage(new QCheckBox(QStringLiteral("Remember Password"), pages[3]), 2520, 3120, 2415, 255);
    // Agrees with remember_, which also starts as 1.
    Check1->setChecked(true);

    pageLabel(pages[4], QStringLiteral("To save these settings, click Finish."), 960, 2280, 6000, 255);

    // The buttons belong to the dialog, not to a page, and stand below the 5400 twips of the tab
    // control, so the same three serve the whole wizard.
    Command4 = placed(new QPushButton(QStringLiteral("Back"), this), 4440, 5520, 1335, 375);
    Command5 = placed(new QPushButton(QStringLiteral("Next"), this), 5760, 5520, 1335, 375);
    Command6 = placed(new QPushButton(QStringLiteral("Cancel"), this), 7440, 5520, 1335, 375);
    // Return in a box presses Next (Finished on the last page) whenever it is enabled; on a button that
    // has the keyboard, it presses that button.
    Command5->setDefault(true);
    // The first page has no page before it, and Next waits until Text1 holds something.
    Command4->setEnabled(false);
    Command5->setEnabled(false);

    connect(Command4, &QPushButton::clicked, this, &wizardFrm::Command4_Click);
    connect(Command5, &QPushButton::clicked, this, &wizardFrm::Command5_Click);
    connect(Command6, &QPushButton::clicked, this, &wizardFrm::Command6_Click);
    // clicked reports the user's clicks only; a setChecked call in code would not run
    // Check2_Click.
    connect(Check2, &QCheckBox::clicked, this, &wizardFrm::Check2_Click);
    connect(Text1, &QLineEdit::textChanged, this, &wizardFrm::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &wizardFrm::Text2_Change);
    connect(Text4, &QLineEdit::textChanged, this, &wizardFrm::Text4_Change);
    connect(Text5, &QLineEdit::textChanged, this, &wizardFrm::Text5_Change);
    connect(Text6, &QLineEdit::textChanged, this, &wizardFrm::Text6_Change);

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Subtracting the window's own centre turns the screen's centre into a top left corner:
        // 960, 540 less 300, 200 puts the window at 660, 340.
        move(screen->availableGeometry().center() - rect().center());
    }
}

// Unloading first discards a wizard still loaded, so no earlier entries turn up again. The wizard
// is unloaded after the modal run too, so no pointer to it may be kept beyond this call.
void wizardFrm::showModal(QWidget* owner) {
    platform::forms::unload<wizardFrm>();
    wizardFrm* wizard = platform::forms::instance<wizardFrm>();
    if (owner) {
        // setParent without flags would turn the dialog into a plain child widget inside its
        // owner; passing the present flags keeps it a window.
        wizard->setParent(owner, wizard->windowFlags());
    }
    wizard->Form_Activate();
    platform::Dialogs::execModal(wizard);
    platform::forms::unload<wizardFrm>();
}

void wizardFrm::Form_Load() {
    Form_Activate();
}

void wizardFrm::Form_Activate() {
    showPage(0);
    Command5->setText(QStringLiteral("Next"));
    page_ = 0;
}

// Shows the page and sets the focus but leaves page_ to the caller. The number must lie between 0
// and lastPage, since it indexes firstEntry unchecked. With Use MAPI ticked, Text4 is disabled and
// cannot take the keyboard, so Check2 gets it.
void wizardFrm::showPage(int page) {
    SSTab1->setCurrentIndex(page);
    // The keyboard goes to the page's first entry, so the user types on without a click into the box.
    QWidget* const firstEntry[] = {Text1, Text2, Text4->isEnabled() ? static_cast<QWidget*>(Text4) : Check2,
                                   Text5, Command5};
    firstEntry[page]->setFocus();
}

// Copies the boxes of the page numbered page_, so it has to run before page_ changes. The closing
// page has no entries and falls to the default.
void wizardFrm::keepEntries() {
    switch (page_) {
        case 0:
            displayName_ = Text1->text();
            break;
        case 1:
            address_ = Text2->text();
            break;
        case 2:
            pop_ = Text3->text();
            // The tick wins over any text still standing in the disabled Text4.
            smtp_ = Check2->isChecked() ? mailmark::desktopMail() : Text4->text();
            break;
        case 3:
            logon_ = Text5->text();
            password_ = Text6->text();
            remember_ = Check1->isChecked() ? 1 : 0;
            break;
        default:
            break;
    }
}

// Handles both Next and Finished. The order matters: entries are kept under the old page number,
// then the page turns, then the caption is tested.
void wizardFrm::Command5_Click() {
    keepEntries();
    if (page_ < lastPage) {
        ++page_;
        showPage(page_);
    }
    // On the click that reaches the last page the caption still reads Next, so nothing is saved
    // yet; the following click finds Finished and saves. If saving fails, the wizard stays open
    // with its entries and the user can try again.
    if (Command5->text().toUpper() == QLatin1String("FINISHED")) {
        if (saveNewAccount()) {
            unloader();
        }
        return;
    }
    if (page_ == lastPage) {
        Command5->setText(QStringLiteral("Finished"));
    }
    if (page_ > 0) {
        Command4->setEnabled(true);
    }
    // On the last page the caption has just become Finished, so this is skipped and the button
    // stays enabled.
    if (Command5->text().toUpper() == QLatin1String("NEXT")) {
        // The new page's boxes enable Next again; on the server page with Use MAPI ticked there is no
        // box to fill, and no server is needed.
        Command5->setEnabled(page_ == serverPage && Check2->isChecked());
    }
}

void wizardFrm::Command4_Click() {
    keepEntries();
    if (page_ > 0) {
        --page_;
        showPage(page_);
    }
    // Going back from page 4 to page 3 must restore Next; with Finished left in place, the next
    // click would save instead of only turning the page.
    if (page_ < lastPage) {
        Command5->setText(QStringLiteral("Next"));
    }
    if (page_ == 0) {
        Command4->setEnabled(false);
    }
}

void wizardFrm::Command6_Click() {
    const MsgResult answer = platform::Dialogs::message(
        QStringLiteral("Ladlewise"),
        QStringLiteral("The new Internet account has not been created yet.\n\nAre you sure you want to exit "
                       "the wizard?"),
        MsgButtons::YesNo, MsgIcon::Critical, this);
    // Any other answer leaves the wizard on its page with the entries intact.
    if (answer == MsgResult::Yes) {
        reject();
    }
}

// QDialog would reject at once on Escape, without the question. Other keys go on to QDialog, which
// among other things lets Return press the default button.
void wizardFrm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Command6_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void wizardFrm::Check2_Click() {
    if (Check2->isChecked()) {
        Text4->setEnabled(false);
        // The desktop's mail program sends: no server name is needed, and none can be typed now.
        Command5->setEnabled(true);
    } else {
        Text4->setEnabled(true);
        Text4->clear();
    }
}

void wizardFrm::Text1_Change() {
    if (!Text1->text().isEmpty()) {
        Command5->setEnabled(true);
    }
}

void wizardFrm::Text2_Change() {
    if (!Text2->text().isEmpty()) {
        Command5->setEnabled(true);
    }
}

void wizardFrm::Text4_Change() {
    if (!Text4->text().isEmpty()) {
        Command5->setEnabled(true);
    }
}

// The logon page needs both name and password. Text6_Change calls this as well, so the two may be
// filled in either order.
void wizardFrm::Text5_Change() {
    if (!Text5->text().isEmpty() && !Text6->text().isEmpty()) {
        Command5->setEnabled(true);
    }
}

void wizardFrm::Text6_Change() {
    Text5_Change();
}

// Returns false with the wizard's members untouched, so a failed attempt can be repeated. The
// password is sealed before the account is added; if sealing fails, no account is stored.
bool wizardFrm::saveNewAccount() {
    // The password is kept only when the user asked for it to be remembered.
    QString storedPassword = mailmark::noPassword();
    if (remember_ == 1) {
        QString failure;
        const auto sealed = MailPasswords::seal(password_, &failure);
        if (!sealed) {
            MailWidgets::reportFailure(QStringLiteral("The new account"), failure, this);
            return false;
        }
        storedPassword = *sealed;
    }
    try {
        // The values go by position, POP3 before SMTP. All seven are strings, so a swapped pair
        // would still compile.
        MailAccounts(dbRoutines::recipeDB)
            .add(MailAccounts::NewAccount{displayName_, address_, pop_, smtp_, logon_, storedPassword,
                                          QString::number(remember_)});
    } catch (const platform::VbError& e) {
        MailWidgets::reportFailure(QStringLiteral("The new account"), e.description(), this);
        return false;
    }
    return true;
}

// Called after a successful save. The list is refilled only if its window is loaded, and accept
// then ends the modal run started in showModal.
void wizardFrm::unloader() {
    if (inet_Accts_FRM* list = platform::forms::loaded<inet_Accts_FRM>()) {
        list->relistMyStuff();
    }
    accept();
}
