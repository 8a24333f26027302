#pragma once

// The main window on a fresh book, with helpers that open the account list from the toolbar's
// "Email Setup" item and drive the modal windows stacked over it, as a user does.

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>

#include "ProgramFixture.h"
#include "core/mainBookFRM.h"
#include "mail/MailAccount.h"
#include "mail/MailAccounts.h"
#include "mail/MailPasswords.h"
#include "mail/emailPropFRM.h"
#include "mail/inet_Accts_FRM.h"
#include "mail/wizardFrm.h"
#include "testsupport/ScriptedDialogs.h"

struct MailFixture : ProgramFixture {
    mainBookFRM* main = nullptr;
    std::unique_ptr<platform::ScriptedDialogs> dialogs;

    void SetUp() override {
        ProgramFixture::SetUp();
        dialogs = std::make_unique<platform::ScriptedDialogs>();
        main = platform::forms::instance<mainBookFRM>();
    }
    void TearDown() override {
        dialogs.reset();
        ProgramFixture::TearDown();
    }

    // Closes Ladlewise and starts it again on the same folders.
    void restart() {
        platform::forms::unloadAll();
        dbRoutines::recipeDB = {};
        dbRoutines::recipeSetRS = {};
        dbRoutines::ingredientRS = {};
        dbRoutines::ingredientQueryRS = {};
        main = platform::forms::instance<mainBookFRM>();
    }

    // Opens the account list from the toolbar and runs `body` while it is shown.
    void withAccountList(const std::function<void(inet_Accts_FRM*)>& body) {
        bool ran = false;
        dialogs->onModal([&](QDialog* d) {
            ran = true;
            auto* list = qobject_cast<inet_Accts_FRM*>(d);
            EXPECT_TRUE(list);
            if (list) {
                body(list);
            }
            return 0;
        });
        main->mnuESetup->trigger();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(platform::forms::isLoaded<inet_Accts_FRM>());
    }

    struct Entries {
        QString name;
        QString address;
        QString server;
        bool mapi = false;
        QString logon = QStringLiteral("cook");
        QString password = QStringLiteral("pw");
        bool remember = true;
    };

    // Clicks a check box on its box, where a user clicks it.
    static void tick(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }

    static void typeInto(QLineEdit* box, const QString& text) {
        box->setFocus();
        if (text.isEmpty()) {
            // Typing and deleting a character leaves the box empty and Next enabled.
            QTest::keyClicks(box, QStringLiteral("x"));
            QTest::keyClick(box, Qt::Key_Backspace);
        } else {
            box->insert(text);
        }
    }

    // Walks the wizard's five pages with the entries and presses Finished.
    static void fillWizard(wizardFrm* w, const Entries& e) {
        typeInto(w->Text1, e.name);
        QTest::mouseClick(w->Command5, Qt::LeftButton);
        typeInto(w->Text2, e.address);
        QTest::mouseClick(w->Command5, Qt::LeftButton);
        if (e.mapi) {
            tick(w->Check2);  // first, with no server typed: none is needed
        } else {
            typeInto(w->Text4, e.server);
        }
        QTest::mouseClick(w->Command5, Qt::LeftButton);
        typeInto(w->Text5, e.logon);
        typeInto(w->Text6, e.password);
        if (!e.remember) {
            tick(w->Check1);
        }
        QTest::mouseClick(w->Command5, Qt::LeftButton);
        EXPECT_EQ(w->Command5->text(), QStringLiteral("Finished"));
        QTest::mouseClick(w->Command5, Qt::LeftButton);
    }

    // Adds an account through Add and the wizard, with the list open.
    void addThroughWizard(inet_Accts_FRM* list, const Entries& e) {
        dialogs->onModal([&](QDialog* d) {
            auto* w = qobject_cast<wizardFrm*>(d);
            EXPECT_TRUE(w);
            if (w) {
                fillWizard(w, e);
            }
            return 0;
        });
        QTest::mouseClick(list->Command1, Qt::LeftButton);
    }

    void addAccount(const Entries& e) {
        withAccountList([&](inet_Accts_FRM* list) { addThroughWizard(list, e); });
    }

    // Stores a row as given, bypassing the windows.
    static void storeRow(int number, const QString& alias, const QString& address, const QString& mark,
                         const QString& smtp = QStringLiteral("smtp.example.net"),
                         const QString& password = QStringLiteral(" "), const QString& pop = QString()) {
        dbRoutines::recipeDB.execute(
            QStringLiteral("INSERT INTO email_Info VALUES (?, ?, ?, ?, ?, ?, 'cook', ?, '0')"),
            {number, alias, address, pop, smtp, mark, password});
    }

    static std::vector<MailAccount> rows() { return MailAccounts(dbRoutines::recipeDB).all(); }

    static QStringList column(int field) {
        QStringList values;
        for (const MailAccount& a : rows()) {
            values << a.columns()[field];
        }
        return values;
    }

    static QStringList listed(inet_Accts_FRM* list, int column) {
        QStringList values;
        for (int i = 0; i < list->ListView1->topLevelItemCount(); ++i) {
            values << list->ListView1->topLevelItem(i)->text(column);
        }
        return values;
    }

    static void select(inet_Accts_FRM* list, int index) {
        QTreeWidgetItem* item = list->ListView1->topLevelItem(index);
        ASSERT_TRUE(item);
        QTest::mouseClick(list->ListView1->viewport(), Qt::LeftButton, {},
                          list->ListView1->visualItemRect(item).center());
        ASSERT_TRUE(item->isSelected());
    }

    // Opens Properties for the listed account at `index` and runs `body` while it is shown.
    void withProperties(inet_Accts_FRM* list, int index, const std::function<void(emailPropFRM*)>& body) {
        select(list, index);
        bool ran = false;
        dialogs->onModal([&](QDialog* d) {
            ran = true;
            auto* p = qobject_cast<emailPropFRM*>(d);
            EXPECT_TRUE(p);
            if (p) {
                body(p);
            }
            return 0;
        });
        QTest::mouseClick(list->Command3, Qt::LeftButton);
        EXPECT_TRUE(ran);
    }
};
