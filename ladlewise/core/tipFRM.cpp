/*
 * Builds the tip-of-the-day window and ties it to the tips database. Loading opens the file into
 * the shared dbRoutines::tipsDB, and a random tip and the stored start-up switch are read only
 * once that has worked. A click on the check box writes the switch through the same connection,
 * which is why the database stays open while the window is up. Unloading and closing both release
 * it through one helper.
 */
#include "tipFRM.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/AboutArt.h"
#include "core/ProgramFolder.h"
#include "core/ProgramInfo.h"
#include "core/TipsDatabase.h"
#include "core/dbRoutines.h"
#include "dialogs/Dialogs.h"
#include "forms/VbError.h"

using platform::twipsRect;

namespace {

const QString title = QStringLiteral("Ladlewise");

// The box is owned by its parent. It takes no focus, so the keyboard stays with the check box and
// the button, and as lines wrap at the box's width, a long tip needs the vertical bar only.
QPlainTextEdit* whiteBox(QWidget* parent, const QRect& place) {
    auto* box = new QPlainTextEdit(parent);
    box->setGeometry(place);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setFrameShape(QFrame::NoFrame);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, Qt::white);
    box->setPalette(palette);
    return box;
}

}  // namespace

tipFRM::tipFRM()
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                           Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("tipFRM"));
    // Closing deletes the object, so a pointer to this window must not be used after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tip of the Day"));
    // Twips run 1440 to the inch, so 4680 by 3795 is 3.25 by about 2.64 inches.
    setFixedSize(platform::twips(4680), platform::twips(3795));
    QFont dialogFont = font();
    dialogFont.setPointSize(8);
    setFont(dialogFont);

    Frame1 = new QFrame(this);
    Frame1->setGeometry(twipsRect(120, 120, 4455, 3135));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setFrameShadow(QFrame::Sunken);

    // Created in this order so the banner and the tip lie over the white background box.
    Text2 = whiteBox(Frame1, twipsRect(120, 480, 4215, 2535));
    Picture1 = new QLabel(Frame1);
    Picture1->setGeometry(twipsRect(120, 240, 4215, 735));
    // The banner starts at 240 and the white box at 480, so without its own fill the label's upper
    // 240 twips would show the frame's colour.
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Picture1->setPixmap(ladlewise::art::tipBanner());
    Text1 = whiteBox(Frame1, twipsRect(240, 1080, 3975, 1815));
    QFont tipFont = Text1->font();
    tipFont.setPointSize(10);
    Text1->setFont(tipFont);

    Check1 = new QCheckBox(QStringLiteral("Disable Tips"), this);
    Check1->setGeometry(twipsRect(240, 3360, 2055, 255));
    // Only the user's clicks store the switch; showing the stored state does not write it back.
    connect(Check1, &QCheckBox::clicked, this, &tipFRM::Check1_Click);

    Command1 = new QPushButton(QStringLiteral("Close"), this);
    Command1->setGeometry(twipsRect(3240, 3360, 1215, 375));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &tipFRM::Command1_Click);
}

void tipFRM::showTips() {
    platform::forms::show<tipFRM>();
}

void tipFRM::Form_Load() {
    // Both readers need the open database. After a failed open the tip box stays empty and the
    // check box unticked.
    if (openTipsFile(ProgramFolder::file(QStringLiteral("tips.dat")))) {
        listRandTip();
        showStoredSwitch();
    }
}

// Leaves cancel as it came, so this handler does not hold up the unload.
void tipFRM::Form_Unload(int& cancel) {
    Q_UNUSED(cancel);
    closeTipsDatabase();
}

bool tipFRM::openTipsFile(const QString& path) {
    try {
        // The assignment happens only when open() returns, so a failed open leaves tipsDB as it
        // was.
        dbRoutines::tipsDB = TipsDatabase::open(path);
        return true;
    } catch (const platform::VbError&) {
        platform::Dialogs::message(title,
                                   QStringLiteral("The tips database could not be found.  Please download an "
                                                  "updated one from\n") +
                                       ladlewise::info::webAddress(),
                                   platform::MsgButtons::Ok, platform::MsgIcon::None, this);
        return false;
    }
}

void tipFRM::listRandTip() {
    try {
        if (const std::optional<QString> tip = TipsDatabase::randomTip(dbRoutines::tipsDB)) {
            Text1->setPlainText(*tip);
        }
    } catch (const platform::VbError&) {
        // A tips file without readable tips leaves the text as it is.
    }
}

void tipFRM::showStoredSwitch() {
    try {
        // A tick means the start-up tip is off, so Hide ticks the box and any other value clears
        // it.
        Check1->setChecked(TipsDatabase::readSwitch(dbRoutines::tipsDB) == TipsDatabase::StartupSwitch::Hide);
    } catch (const platform::VbError&) {
        // Without a readable switch the box stays unticked.
    }
}

void tipFRM::Check1_Click() {
    try {
        // When clicked arrives the box has already changed, so isChecked() is the new choice.
        TipsDatabase::storeSwitch(dbRoutines::tipsDB, Check1->isChecked());
    } catch (const platform::VbError& e) {
        // Returns the box to its state before the click. setChecked() does not emit clicked, so
        // this does not start a second attempt to store.
        Check1->setChecked(!Check1->isChecked());
        platform::Dialogs::message(
            title,
            QStringLiteral("Your choice could not be saved in the tips database.\n\n%1").arg(e.description()),
            platform::MsgButtons::Ok, platform::MsgIcon::Exclamation, this);
    }
}

void tipFRM::Command1_Click() {
    close();
}

// The Close button, Escape and the title bar all pass through here.
void tipFRM::closeEvent(QCloseEvent* event) {
    closeTipsDatabase();
    QWidget::closeEvent(event);
}

void tipFRM::keyPressEvent(QKeyEvent* event) {
    // Escape closes the tip like its Close button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        Command1_Click();
        return;
    }
    // Other keys, and Escape with a modifier, keep their normal handling.
    QWidget::keyPressEvent(event);
}

void tipFRM::closeTipsDatabase() {
    // The check lets this run when no database is set, as after a failed open.
    if (dbRoutines::tipsDB.isSet()) {
        dbRoutines::tipsDB.close();
    }
}
