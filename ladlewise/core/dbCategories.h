#pragma once

// The small window that deletes categories: the sorted list of every category, Delete and OK. It is
// filled when it loads; its own Delete and the main window's Add keep it current while it is open.

#include <QWidget>

#include "forms/Forms.h"

class QListWidget;
class QPushButton;

class dbCategories : public QWidget, public platform::FormEvents {
    Q_OBJECT

public:
    dbCategories();

    void Form_Load() override;
    // Lists every category of the book (the list is emptied first).
    void listCategories();
    // Delete: asks, then deletes every category of the selected name, unless no category would be left.
    void Command2_Click();
    // OK: unloads the window, as its close box does.
    void Command1_Click();

    QListWidget* List1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
};
