/*
 * Builds a fixed-size about box and runs it modally. The constructor lays out picture, credits,
 * version label, web address and OK button, while Form_Load fills in the window title and the
 * version text. showModal fetches the form instance, ties it to its owner, runs it and unloads it.
 * The address label acts as a link through an event filter: a mouse move gives it the hovered
 * look, leaving it restores the resting look, and releasing the left button opens the page.
 */
#include "frmAbout.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

#include "core/AboutArt.h"
#include "core/ProgramInfo.h"
#include "dialogs/Dialogs.h"

namespace {

const QColor LinkRestColour(0, 0, 0);
const QColor LinkHoverColour(0, 0, 0xFF);

QString creditsText() {
    return QStringLiteral(
        "Ladlewise, the recipe book for the home cook, is made by the Ladlewise team.\n\n"
        "Recipes, menus and tips are kept in encrypted SQLite databases through SQLCipher. "
        "The windows are built with the Qt toolkit.\n\n"
        "Thanks to everyone who sent us recipes, tips and bug reports.");
}

}  // namespace

// CustomizeWindowHint switches off the default title bar buttons, so the title and the close
// button have to be asked for by name.
frmAbout::frmAbout()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(platform::twips(5730), platform::twips(2415));
    // Set before the child widgets are made, so they inherit this size; the bold version font and
    // the width measured for the address build on it.
    QFont dialogFont = font();
    dialogFont.setPointSize(8);
    setFont(dialogFont);

    picIcon = new QLabel(this);
    picIcon->setGeometry(platform::twipsRect(120, 120, 1710, 1665));
    picIcon->setAlignment(Qt::AlignCenter);
    picIcon->setPixmap(ladlewise::art::aboutPicture());

    Text1 = new QPlainTextEdit(this);
    Text1->setGeometry(platform::twipsRect(1890, 120, 3735, 1665));
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setPlainText(creditsText());

    // The etched separator: a grey line over a white one.
    Line1 = platform::lineControl(this, platform::twipsRect(120, 1860, 5490, 15), QColor(0x80, 0x80, 0x80));
    platform::lineControl(this, platform::twipsRect(120, 1875, 5490, 15), Qt::white);

    lblVersion = new QLabel(this);
    lblVersion->setGeometry(platform::twipsRect(240, 2040, 1485, 225));
    QFont bold = lblVersion->font();
    bold.setBold(true);
    lblVersion->setFont(bold);

    Label1 = new QLabel(ladlewise::info::webAddress(), this);
    Label1->setGeometry(platform::twipsRect(1800, 2040, 2460, 225));
    // The address keeps its end beside OK and starts further left when the font needs more room.
    const int missing = Label1->sizeHint().width() - Label1->width();
    // A size hint 20 pixels wider than the label moves the left edge 20 pixels left; the right
    // edge stays put.
    if (missing > 0) {
        Label1->setGeometry(Label1->geometry().adjusted(-missing, 0, 0, 0));
    }

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(platform::twipsRect(4320, 1920, 1260, 345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);

    // Without tracking, Qt reports moves only while a button is held, and hovering would go
    // unnoticed.
    Label1->setMouseTracking(true);
    Label1->installEventFilter(this);
    setLinkLook(false);

    // With no primary screen the position is left to the system. Otherwise half the dialog is
    // taken off the screen's centre: centre (960, 520) and dialog centre (190, 80) put the corner
    // at (770, 440).
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void frmAbout::showModal(QWidget* owner) {
    frmAbout* about = platform::forms::instance<frmAbout>();
    if (owner) {
        // The flags are passed again because setParent without them would turn the dialog into a
        // child widget inside its owner.
        about->setParent(owner, about->windowFlags());
    }
    platform::Dialogs::execModal(about);
    platform::forms::unload<frmAbout>();
}

void frmAbout::Form_Load() {
    setWindowTitle(QStringLiteral("Ladlewise"));
    lblVersion->setText(QStringLiteral("Version %1.%2")
                            .arg(ladlewise::info::MajorVersion)
                            .arg(ladlewise::info::MinorVersion));
}

void frmAbout::cmdOK_Click() {
    accept();
}

void frmAbout::Label1_Click() {
    QDesktopServices::openUrl(QUrl(ladlewise::info::webAddress()));
}

void frmAbout::Label1_MouseMove() {
    setLinkLook(true);
}

void frmAbout::linkAtRest() {
    setLinkLook(false);
}

// Sets underline, colour and pointer on every call, so repeated mouse moves do no harm and neither
// look leaves traces of the other.
void frmAbout::setLinkLook(bool hovered) {
    QFont font = Label1->font();
    font.setUnderline(hovered);
    Label1->setFont(font);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, hovered ? LinkHoverColour : LinkRestColour);
    Label1->setPalette(palette);
    if (hovered) {
        Label1->setCursor(ladlewise::art::knifePointer());
    } else {
        Label1->unsetCursor();
    }
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label1) {
        if (event->type() == QEvent::MouseMove) {
            Label1_MouseMove();
        } else if (event->type() == QEvent::Leave) {
            // Whatever the pointer moves onto next, in the window or outside it, the link is at rest again.
            linkAtRest();
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Label1_Click();
        }
    }
    // The label's events are passed on after being noted here, so its normal handling goes on.
    return QDialog::eventFilter(watched, event);
}
