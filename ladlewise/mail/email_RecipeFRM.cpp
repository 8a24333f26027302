/*
 * Collects a mail and sends it over SMTP or through the desktop mail client. Send runs
 * getUserNFO(), which reads the chosen account from the database and picks the sender by its
 * server value. Either sender reports through its finished signal, which leads to sendFinished()
 * or handOffFinished(). Until then Send is disabled and sending() refuses a second start. Success
 * unloads the window, while a failure shows its message and enables Send again with the texts
 * kept.
 */
#include "email_RecipeFRM.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>

#include "DesktopMailHandOff.h"
#include "MailAccount.h"
#include "MailAccounts.h"
#include "MailSettings.h"
#include "MailWidgets.h"
#include "MailtoUrl.h"
#include "SmtpDialogue.h"
#include "SmtpMessage.h"
#include "core/dbRoutines.h"
#include "dialogs/Dialogs.h"
#include "forms/VbError.h"
#include "inet_Accts_FRM.h"

using MailWidgets::label;
using MailWidgets::placed;
using platform::MsgButtons;
using platform::MsgIcon;
using platform::twips;

namespace {

const QString title = QStringLiteral("Ladlewise");
// These distances are in twips; Form_Resize() converts bodyTop and rightMargin before it mixes
// them with pixel sizes.
constexpr int boxesLeft = 1200;
constexpr int bodyTop = 1200;
constexpr int rightMargin = 125;

// A letter in its envelope, drawn at 32 by 32 pixels.
QPixmap envelopePicture() {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x60), 1.5));
    p.setBrush(QColor(0xf4, 0xe8, 0xc8));
    p.drawRect(QRectF(3, 8, 26, 17));
    p.drawPolyline(QPolygonF{QPointF(3, 8), QPointF(16, 18), QPointF(29, 8)});
    p.setPen(QPen(QColor(0xb0, 0x30, 0x20), 1.2));
    p.drawLine(QPointF(3, 25), QPointF(13, 16));
    p.drawLine(QPointF(29, 25), QPointF(19, 16));
    return picture;
}

}  // namespace

email_RecipeFRM::email_RecipeFRM()
    : SockEmail(new SmtpDialogue(this)), MAPISession1(new DesktopMailHandOff(this)) {
    setObjectName(QStringLiteral("email_RecipeFRM"));
    setWindowTitle(QStringLiteral("Email Recipe"));
    MailWidgets::useDialogFont(this);
    client_ = new QWidget(this);
    setCentralWidget(client_);

    mnuSend = menuBar()->addAction(QStringLiteral("Send"));
    mnuSend->setObjectName(QStringLiteral("mnuSend"));

    label(client_, QStringLiteral("From:"), 720, 120, 390, 195);
    Combo1 = placed(new QComboBox(client_), boxesLeft, 100, 4935, 315);
    Combo1->setEditable(true);
    // Typed text is not added to the list on Return, so the items stay exactly those fillChooser()
    // put there.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    label(client_, QStringLiteral("To:"), 840, 480, 240, 195);
    Text2 = placed(new QLineEdit(client_), boxesLeft, 480, 4935, 285);
    label(client_, QStringLiteral("Subject:"), 480, 840, 585, 195);
    Text3 = placed(new QLineEdit(client_), boxesLeft, 840, 4935, 285);
    Text4 = placed(new QPlainTextEdit(client_), 0, bodyTop, 6135, 2295);
    Text4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text4->setTabChangesFocus(true);
    const QPixmap picture = envelopePicture();
    const int pictureTops[] = {450, 825};
    for (int i = 0; i < 2; ++i) {
        Image1[i] = placed(new QLabel(client_), 120, pictureTops[i], 255, 255);
        Image1[i]->setPixmap(picture);
        Image1[i]->setScaledContents(true);
    }
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);
    setTabOrder(Text4, Combo1);
    // The account is chosen already; the user starts with the recipient.
    Text2->setFocus();

    // The 3555 twips are meant for the area below the menu bar, so the bar's own height is added.
    resize(twips(6180), twips(3555) + menuBar()->sizeHint().height());

    connect(mnuSend, &QAction::triggered, this, &email_RecipeFRM::mnuSend_Click);
    connect(Text2, &QLineEdit::textChanged, this, &email_RecipeFRM::Text2_Change);
    // Queued: the window may close in answer, which deletes the dialogue that reports.
    connect(SockEmail, &SmtpDialogue::finished, this, &email_RecipeFRM::sendFinished, Qt::QueuedConnection);
    connect(MAPISession1, &DesktopMailHandOff::finished, this, &email_RecipeFRM::handOffFinished,
            Qt::QueuedConnection);
}

void email_RecipeFRM::Form_Load() {
    fillChooser();
}

void email_RecipeFRM::Form_Unload(int& cancel) {
    Q_UNUSED(cancel);
    // Both senders are told to stop, since the window can be unloaded in the middle of a send.
    SockEmail->abort();
    MAPISession1->abort();
}

// Chooses the account marked as default. If several are marked, the last one wins: with items A, B
// (marked) and C (marked), chosen ends as 2. With none marked it stays -1 and the box is left
// empty.
void email_RecipeFRM::fillChooser() {
    Combo1->clear();
    int chosen = -1;
    // A failing read keeps the items added so far.
    try {
        for (const MailAccount& account : MailAccounts(dbRoutines::recipeDB).all()) {
            Combo1->addItem(MailAccounts::chooserItem(account));
            if (mailmark::isDefault(account.isDefault)) {
                chosen = Combo1->count() - 1;
            }
        }
    } catch (const platform::VbError&) {
    }
    // Needed for -1 as well: a combo box selects its first item by itself when it is filled from
    // empty, which would offer an account nobody chose.
    Combo1->setCurrentIndex(chosen);
    if (chosen < 0) {
        Combo1->setEditText(QString());
    }
}

void email_RecipeFRM::refillChooser() {
    // Taken before fillChooser() clears the box. Text that matches no item afterwards, such as a
    // removed account, gives way to the default.
    const QString chosen = Combo1->currentText();
    fillChooser();
    if (const int again = Combo1->findText(chosen); again >= 0) {
        Combo1->setCurrentIndex(again);
    }
}

void email_RecipeFRM::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void email_RecipeFRM::closeEvent(QCloseEvent* event) {
    // The event is refused and the unload put off, so that the window is not destroyed while its
    // own close event is still being handled.
    event->ignore();
    unloadSoon();
}

void email_RecipeFRM::Form_Resize() {
    if (isMinimized()) {
        return;
    }
    // Each box keeps its left edge and reaches to the outer frame width less the margin. In twips,
    // with a frame 6180 wide, a box at 1200 becomes 6180 - 1200 - 125 = 4855 wide, and the body at
    // 0 becomes 6055. The lower bound of 0 covers a window narrower than that.
    const int outerWidth = frameGeometry().width();
    for (QWidget* box : std::initializer_list<QWidget*>{Combo1, Text2, Text3, Text4}) {
        box->resize(std::max(0, outerWidth - box->x() - twips(rightMargin)), box->height());
    }
    // Only the body also grows in height, taking all that is left below bodyTop; the loop above
    // kept the heights as they were.
    Text4->resize(Text4->width(), std::max(0, client_->height() - twips(bodyTop)));
}

void email_RecipeFRM::Text2_Change() {
    // Typing a recipient during a send must not enable Send again. Emptying the box leaves the
    // command as it is.
    if (!Text2->text().isEmpty() && !sending()) {
        mnuSend->setEnabled(true);
    }
}

bool email_RecipeFRM::sending() const {
    return SockEmail->running() || MAPISession1->running();
}

void email_RecipeFRM::mnuSend_Click() {
    if (sending()) {
        return;
    }
    getUserNFO();
}

void email_RecipeFRM::getUserNFO() {
    std::optional<MailAccount> account;
    try {
        // The lookup goes by the text in the box, not by the item's index, so a typed entry is
        // matched like a picked one. A read that throws leaves account empty and ends in the same
        // setup message as an unknown account.
        account = MailAccounts(dbRoutines::recipeDB).forChooserText(Combo1->currentText());
    } catch (const platform::VbError&) {
    }
    // An account without an outgoing server is set up wrongly too; the account list lets the user fix it.
    if (!account || account->smtp.trimmed().isEmpty()) {
        accountSetupFailure();
        return;
    }
    const QString server = account->smtp.trimmed();
    const QString to = Text2->text().trimmed();
    const QString subject = Text3->text().trimmed();
    const QString body = Text4->toPlainText().trimmed();
    if (server == mailmark::desktopMail()) {
        // The finished URL is measured, not the typed text, because percent-encoding can turn one
        // character into three or more. sendMailUsingMapi() builds it again from the same three
        // texts, so the length checked is the length handed over.
        if (MailtoUrl::build(to, subject, body).size() > MailtoUrl::maxLength) {
            reportNotSent(
                QStringLiteral("The mail is too long to be handed to a mail program.\n\nShorten "
                               "it, or send it from an account with an SMTP server."));
            return;
        }
        if (sendMailUsingMapi(to, subject, body)) {
            // The busy state is entered only after a successful start, as handOffFinished() is
            // what ends it. That slot is queued and so cannot run before this line.
            showBusy();
        } else {
            accountSetupFailure();
        }
        return;
    }
    sendToMail(server, account->address.trimmed(), account->alias, to, subject, body);
}

// Checks both addresses before anything is built, the account's own first, and stops at the first
// problem. The addresses go into SMTP commands as well as header fields, where a line break would
// begin a new line.
void email_RecipeFRM::sendToMail(const QString& smtpserver, const QString& ownerEmail,
                                 const QString& ownerName, const QString& memberEmail,
                                 const QString& TextSubject, const QString& TextMessage) {
    const struct {
        QString whose;
        QString address;
    } addresses[] = {{QStringLiteral("The account's address"), ownerEmail},
                     {QStringLiteral("The recipient's address"), memberEmail}};
    for (const auto& a : addresses) {
        const QString problem = SmtpMessage::addressProblem(a.address);
        if (!problem.isEmpty()) {
            platform::Dialogs::message(title, QStringLiteral("%1 cannot be used: %2.").arg(a.whose, problem),
                                       MsgButtons::Ok, MsgIcon::Exclamation, this);
            return;
        }
    }
    SmtpMessage::Parts parts;
    parts.fromName = ownerName;
    parts.fromAddress = ownerEmail;
    parts.to = memberEmail;
    parts.subject = TextSubject;
    parts.body = TextMessage;
    parts.messageId = SmtpMessage::newMessageId(ownerEmail);

    // The addresses are given twice: in parts for the header fields the recipient reads, and here
    // for the dialogue with the server.
    SmtpDialogue::Mail mail;
    mail.server = smtpserver;
    mail.port = static_cast<quint16>(MailSettings::smtpPort());
    mail.from = ownerEmail;
    mail.to = memberEmail;
    mail.message = SmtpMessage::build(parts);
    // Set before the start; the outcome arrives queued, so even an immediate failure clears the
    // busy state after it was set.
    showBusy();
    SockEmail->start(mail, MailSettings::waitMilliseconds());
}

void email_RecipeFRM::showBusy() {
    // A silent server keeps the user waiting for up to the wait bound: the window shows it is at work.
    mnuSend->setEnabled(false);
    setCursor(Qt::BusyCursor);
}

void email_RecipeFRM::sendFinished(bool sent, const QString& text) {
    unsetCursor();
    if (sent) {
        platform::Dialogs::message(QStringLiteral("Kelbry's Ladlewise"), text, MsgButtons::Ok,
                                   MsgIcon::Information, this);
        // Static and free of members, so it can be called even if the window was unloaded while
        // the message box was up.
        unloadSoon();
        return;
    }
    reportNotSent(text);
}

// A successful hand-off closes the window without a message; the text is used only for a failure.
void email_RecipeFRM::handOffFinished(bool handedOver, const QString& text) {
    unsetCursor();
    if (handedOver) {
        unloadSoon();
        return;
    }
    reportNotSent(text);
}

void email_RecipeFRM::reportNotSent(const QString& text) {
    // The program may have closed this window while the message was up.
    const QPointer<email_RecipeFRM> self(this);
    platform::Dialogs::message(title, text, MsgButtons::Ok, MsgIcon::Critical, this);
    if (self) {
        mnuSend->setEnabled(true);
    }
}

// Despite the name, the mail travels as a mailto URL. The result tells only whether the hand-off
// began.
bool email_RecipeFRM::sendMailUsingMapi(const QString& txtSendTo, const QString& txtSubject,
                                        const QString& txtMessage) {
    return MAPISession1->start(MailtoUrl::build(txtSendTo, txtSubject, txtMessage),
                               MailSettings::desktopMailWaitMilliseconds());
}

void email_RecipeFRM::accountSetupFailure() {
    // The program may close this window while the boxes are up.
    const QPointer<email_RecipeFRM> self(this);
    platform::Dialogs::message(
        title,
        QStringLiteral("Something is incorrect with your email account setup.  Please \n"
                       "verify you have an account added in your account list."),
        MsgButtons::Ok, MsgIcon::None, this);
    if (self) {
        inet_Accts_FRM::showModal(this);
    }
    // Asked again because the account list runs its own event loop, in which this window may have
    // gone. The chooser must be filled here, since inet_Accts_FRM::showModal() skips a mail window
    // that is its owner.
    if (self) {
        fillChooser();
    }
}

void email_RecipeFRM::unloadSoon() {
    // The timer belongs to the application and the lambda captures nothing, so neither depends on
    // the window that is about to be deleted.
    QTimer::singleShot(0, qApp, [] { platform::forms::unload<email_RecipeFRM>(); });
}
