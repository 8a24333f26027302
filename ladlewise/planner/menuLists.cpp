/*
 * Lists the saved favourite menus and shows the chosen one as text in the side window monitorFRM.
 * Form_Load opens the shared connection, reads the names and loads the side window only when there
 * is a name to show; Form_Unload closes and unloads both again. Choosing a name reads its titles
 * through dbRoutines::menuDB and writes them into the side window's text view. Since the side
 * window may not be loaded, the methods look it up each time and do without it when it is absent.
 */
#include "menuLists.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPushButton>
#include <QTextEdit>
#include <utility>

#include "FavoriteMenus.h"
#include "MenuFile.h"
#include "PlannerWindows.h"
#include "core/dbRoutines.h"
#include "dialogs/Dialogs.h"
#include "forms/VbError.h"
#include "monitorFRM.h"

using platform::MsgButtons;
using platform::MsgIcon;
using platform::twipsRect;
using platform::VbError;

namespace {

const QString title = QStringLiteral("Ladlewise");

}  // namespace

menuLists::menuLists() : QWidget(PlannerWindows::owner(), PlannerWindows::dialogFlags) {
    setObjectName(QStringLiteral("menuLists"));
    setWindowTitle(QStringLiteral("Favorites List"));
    PlannerWindows::useBookFont(this);
    setFixedSize(platform::twips(4215), platform::twips(3270));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twipsRect(120, 120, 2655, 3015));
    Command3 = new QPushButton(QStringLiteral("Get"), this);
    Command2 = new QPushButton(QStringLiteral("Delete"), this);
    Command1 = new QPushButton(QStringLiteral("Done"), this);
    int top = 120;
    for (QPushButton* button : {Command3, Command2, Command1}) {
        button->setGeometry(twipsRect(2940, top, 1155, 375));
        top += 480;
    }
    // "Get" has nothing to do yet: it is shown, but cannot be pressed.
    Command3->setEnabled(false);
    connect(List1, &QListWidget::itemSelectionChanged, this, &menuLists::List1_Click);
    // A click on the name already chosen changes no selection; it shows that favourite again, with the
    // dishes saved under its name meanwhile.
    listViewport_ = List1->viewport();
    listViewport_->installEventFilter(this);
    // Acts only when the press fell on the name already chosen; for another name
    // itemSelectionChanged has called List1_Click, and a second read is spared.
    connect(List1, &QListWidget::itemClicked, this, [this] {
        if (std::exchange(chosenNamePressed_, false)) {
            List1_Click();
        }
    });
    connect(Command2, &QPushButton::clicked, this, &menuLists::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &menuLists::Command1_Click);
    PlannerWindows::letEnterPressButtons(this);
}

void menuLists::Form_Load() {
    if (!openMenuDB(MenuFile::defaultPath())) {
        platform::Dialogs::message(title, openFailure_, MsgButtons::Ok, MsgIcon::Exclamation, this);
        return;
    }
    QStringList names;
    try {
        names = FavoriteMenus::listedNames(dbRoutines::menuDB);
    } catch (const VbError& e) {
        platform::Dialogs::message(
            title, QStringLiteral("The favourite menus could not be read.\n\n%1").arg(e.description()),
            MsgButtons::Ok, MsgIcon::Exclamation, this);
        return;
    }
    if (names.isEmpty()) {
        return;
    }
    List1->addItems(names);
    platform::forms::show<monitorFRM>();
    // Placed by a direct call, because an activation or move that came before this point found no
    // side window loaded.
    Form_Activate();
}

void menuLists::Form_Unload(int& cancel) {
    Q_UNUSED(cancel);
    dbRoutines::menuDB.close();
    platform::forms::unload<monitorFRM>();
}

bool menuLists::openMenuDB(const QString& path) {
    try {
        // The assignment takes place only once the open has succeeded; an exception leaves the
        // shared connection untouched.
        dbRoutines::menuDB = MenuFile::open(path);
        return true;
    } catch (const VbError& e) {
        openFailure_ = MenuFile::failureText(path, e);
        return false;
    }
}

void menuLists::Form_Activate() {
    if (monitorFRM* monitor = platform::forms::loaded<monitorFRM>()) {
        monitor->standBeside(frameGeometry());
    }
}

void menuLists::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends this event both when the window becomes active and when it stops being so; only the
    // first places the side window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Form_Activate();
    }
}

void menuLists::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    Form_Activate();
}

bool menuLists::eventFilter(QObject* watched, QEvent* event) {
    if (watched == listViewport_ && event->type() == QEvent::MouseButtonPress) {
        // Noted before the list handles the press, since afterwards the name under the mouse would
        // count as selected in any case.
        const QListWidgetItem* under = List1->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        chosenNamePressed_ = under && under->isSelected();
    }
    return QWidget::eventFilter(watched, event);
}

void menuLists::List1_Click() {
    const QListWidgetItem* chosen = List1->currentItem();
    monitorFRM* monitor = platform::forms::loaded<monitorFRM>();
    if (!chosen || !monitor) {
        return;
    }
    // Cleared before the read, so after a failure the view is empty and does not show the former
    // favourite under the new choice.
    monitor->Text1->clear();
    Meals::Titles titles;
    try {
        titles = FavoriteMenus::titlesOf(dbRoutines::menuDB, chosen->text());
    } catch (const VbError& e) {
        platform::Dialogs::message(
            title, QStringLiteral("This favourite menu could not be read.\n\n%1").arg(e.description()),
            MsgButtons::Ok, MsgIcon::Exclamation, this);
        return;
    }
    FavoriteMenus::showView(*monitor->Text1->document(), chosen->text(), titles);
    // Puts the cursor at the start so that a long menu is shown from its top.
    monitor->Text1->moveCursor(QTextCursor::Start);
}

void menuLists::Command2_Click() {
    QListWidgetItem* chosen = List1->currentItem();
    // An entry can be current without being selected, so both are tested: only a name the user
    // sees marked is deleted.
    if (!chosen || !chosen->isSelected()) {
        return;
    }
    try {
        FavoriteMenus::remove(dbRoutines::menuDB, chosen->text());
    } catch (const VbError& e) {
        platform::Dialogs::message(
            title, QStringLiteral("The favourite menu could not be deleted.\n\n%1").arg(e.description()),
            MsgButtons::Ok, MsgIcon::Exclamation, this);
        return;
    }
    // The entry goes only after the file has accepted the deletion. Removing the current line can
    // make Qt choose a neighbour, which calls List1_Click and fills the side window. The choice is
    // therefore cleared next and the text after it; a further "Delete" then does nothing until a
    // name is chosen.
    delete chosen;
    List1->setCurrentItem(nullptr);
    if (monitorFRM* monitor = platform::forms::loaded<monitorFRM>()) {
        monitor->Text1->clear();
    }
    platform::Dialogs::message(title, QStringLiteral("Favorite menu has been deleted."), MsgButtons::Ok,
                               MsgIcon::None, this);
}

void menuLists::Command1_Click() {
    close();
}

void menuLists::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    PlannerWindows::unloadLater(this);
}
