#pragma once

// "Favorites List": the saved favourite menus, one entry per save, with the chosen one shown in the side
// window monitorFRM; "Delete" deletes every row of the chosen name. The window reads and deletes through
// the shared connection dbRoutines::menuDB, open while it is loaded.

#include <QWidget>

#include "forms/Forms.h"

class QListWidget;
class QMoveEvent;
class QPushButton;

class menuLists : public QWidget, public platform::FormEvents {
    Q_OBJECT

public:
    menuLists();

    void Form_Load() override;
    void Form_Unload(int& cancel) override;
    // Puts the side window against this window's right edge; it is put there again whenever this window
    // moves, so the two travel together.
    void Form_Activate();

    // Opens menu.dat at path into dbRoutines::menuDB; false, with menuDB as it was, when it cannot.
    bool openMenuDB(const QString& path);

    void List1_Click();
    void Command2_Click();  // Delete
    void Command1_Click();  // Done

    QListWidget* List1 = nullptr;
    QPushButton* Command3 = nullptr;  // Get
    QPushButton* Command2 = nullptr;  // Delete
    QPushButton* Command1 = nullptr;  // Done

protected:
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString openFailure_;
    QObject* listViewport_ = nullptr;  // kept: it may still send events while the window is taken down
    bool chosenNamePressed_ = false;   // the mouse went down on the name already chosen
};
