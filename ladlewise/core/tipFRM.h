#pragma once

// The tip of the day: a small window on top of all others showing a tip drawn at random from tips.dat,
// with a check box that switches the start-up tip off or on again.

#include <QWidget>

#include "forms/Forms.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class tipFRM : public QWidget, public platform::FormEvents {
    Q_OBJECT

public:
    tipFRM();

    // Shows the window, creating it (and so drawing a tip) when it is not loaded.
    static void showTips();

    void Form_Load() override;
    void Form_Unload(int& cancel) override;

    // Opens tips.dat into the shared tipsDB; false, after telling the user, when it cannot be opened.
    bool openTipsFile(const QString& path);
    // Shows a tip drawn at random; the text stays as it was when there is none.
    void listRandTip();
    void Check1_Click();
    void Command1_Click();

    QFrame* Frame1;
    QLabel* Picture1;
    QPlainTextEdit* Text2;
    QPlainTextEdit* Text1;
    QCheckBox* Check1;
    QPushButton* Command1;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showStoredSwitch();
    void closeTipsDatabase();
};
