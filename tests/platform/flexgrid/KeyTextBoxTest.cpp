/*
 * Drives a KeyTextBox with synthetic keys, pasted text and focus events, and checks the order of
 * its signals and what their handlers can change. Tests build a BoxWindow, whose handlers append
 * to one log and can cancel or replace the key in flight through their int reference arguments.
 * Log entries carry the box's text at the moment of the signal, which shows whether it came before
 * or after the edit.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include "flexgrid/KeyTextBox.h"

using namespace platform;

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace {

struct BoxWindow {
    QWidget window;
    KeyTextBox* box = new KeyTextBox(&window);
    QLineEdit* other = new QLineEdit(&window);
    QStringList log;
    // At -1 the handlers only log: replacePress is tested with >= 0, the other two for equality
    // with the incoming code.
    int consumePress = -1;
    int replacePress = -1;
    int swallowKeyDown = -1;

    BoxWindow() {
        box->setGeometry(0, 0, 100, 20);
        other->setGeometry(0, 30, 100, 20);
        QObject::connect(box, &KeyTextBox::KeyDown, [this](int& code, int) {
            log << QString("down %1 [%2]").arg(code).arg(box->text());
            if (code == swallowKeyDown) {
                code = 0;
            }
        });
        QObject::connect(box, &KeyTextBox::KeyPress, [this](int& ascii) {
            log << QString("press %1 [%2]").arg(ascii).arg(box->text());
            if (ascii == consumePress) {
                ascii = 0;
            } else if (replacePress >= 0) {
                ascii = replacePress;
            }
        });
        QObject::connect(box, &KeyTextBox::Change,
                         [this] { log << QString("change [%1]").arg(box->text()); });
        window.show();
        // Qt gives a widget keyboard focus only within the active window, so showing and
        // activating come before setFocus.
        QApplication::setActiveWindow(&window);
        box->setFocus();
    }
};

}  // namespace

TEST(KeyTextBox, KeyDownThenKeyPressThenTheBoxTypes) {
    BoxWindow w;
    QTest::keyClick(w.box, Qt::Key_A);
    EXPECT_EQ(w.log, (QStringList{"down 65 []", "press 97 []", "change [a]"}));
}

TEST(KeyTextBox, HandlersConsumeOrReplaceTheCharacter) {
    BoxWindow w;
    w.box->setText("ab");
    w.consumePress = 13;
    QTest::keyClick(w.box, Qt::Key_Return);
    EXPECT_EQ(w.box->text(), "ab");
    // consumePress still holds 13, but X arrives as another character and so reaches the
    // replacement branch.
    w.replacePress = '%';
    QTest::keyClick(w.box, Qt::Key_X);
    EXPECT_EQ(w.box->text(), "ab%");
}

TEST(KeyTextBox, ClearedKeyCodeKeepsTheBoxFromMovingTheCaret) {
    BoxWindow w;
    w.box->setText("abc");
    w.box->setCursorPosition(3);
    w.swallowKeyDown = 37;  // Left
    QTest::keyClick(w.box, Qt::Key_Left);
    EXPECT_EQ(w.box->cursorPosition(), 3);
    w.swallowKeyDown = -1;
    QTest::keyClick(w.box, Qt::Key_Left);
    EXPECT_EQ(w.box->cursorPosition(), 2);
}

TEST(KeyTextBox, PastedTextRaisesChange) {
    BoxWindow w;
    QApplication::clipboard()->setText("1 1/2");
    QTest::keyClick(w.box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w.box->text(), "1 1/2");
    // Only the last entry is compared, because the Ctrl+V stroke may log entries of its own first.
    EXPECT_EQ(w.log.last(), "change [1 1/2]");
}

TEST(KeyTextBox, TabIsATypedCharacterWhenNoOtherControlIsATabStop) {
    BoxWindow w;
    // ClickFocus takes the other edit out of the Tab chain, so Tab has nowhere to go and must
    // arrive as character 9.
    w.other->setFocusPolicy(Qt::ClickFocus);
    QTest::keyClick(w.box, Qt::Key_Tab);
    EXPECT_TRUE(w.box->hasFocus());
    EXPECT_TRUE(w.log.contains("press 9 []"));
    w.other->setFocusPolicy(Qt::StrongFocus);
    QTest::keyClick(w.box, Qt::Key_Tab);
    EXPECT_TRUE(w.other->hasFocus());
}

TEST(KeyTextBox, LostFocusOnlyWhenAnotherControlOfTheWindowTakesIt) {
    BoxWindow w;
    int lost = 0;
    QObject::connect(w.box, &KeyTextBox::LostFocus, [&] { ++lost; });
    // These events are sent straight to the box without another widget taking focus, so the count
    // must stay at 0.
    for (Qt::FocusReason away : {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason}) {
        QFocusEvent out(QEvent::FocusOut, away);  // a context menu opens, another program is activated
        QApplication::sendEvent(w.box, &out);
    }
    EXPECT_EQ(lost, 0);
    w.other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(lost, 1);
}
