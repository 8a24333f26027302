#pragma once

// The main window shown and active on a fresh book, with helpers that store recipes and drive the
// window the way a user does: clicks on list items and cells, keys to whatever has the focus.

#include <QApplication>
#include <QListWidget>
#include <QTest>

#include "ProgramFixture.h"
#include "core/mainBookFRM.h"

struct RecipeWindowFixture : ProgramFixture {
    mainBookFRM* w = nullptr;

    void SetUp() override {
        ProgramFixture::SetUp();
        w = platform::forms::instance<mainBookFRM>();
        w->show();
        QApplication::setActiveWindow(w);
    }

    // Stores a recipe; Null where a value is left out (an invalid QVariant).
    static void storeRecipe(const QString& number, const QVariant& category, const QVariant& title,
                            const QVariant& image = QString(), const QVariant& author = QString()) {
        dbRoutines::recipeDB.execute(
            QStringLiteral(
                "INSERT INTO DB_Dir (ID_Number, Category, Title, Author, Servings, Rating, Directions, "
                "Image, Difficulty) VALUES (?, ?, ?, ?, '4', '3', 'Mix.', ?, 'Easy')"),
            {number, category, title, author, image});
    }

    static void storeLine(const QString& number, const QString& amount, const QString& measure,
                          const QString& ingredient) {
        dbRoutines::recipeDB.execute(
            QStringLiteral(
                "INSERT INTO DB_Ingr (ID_Number, Amount, Measurement, Ingredients) VALUES (?, ?, ?, ?)"),
            {number, amount, measure, ingredient});
    }

    static void storeCategory(const QString& name) {
        dbRoutines::recipeDB.execute(QStringLiteral("INSERT INTO DB_Cat (Categories) VALUES (?)"), {name});
    }

    static QListWidgetItem* itemNamed(QListWidget* list, const QString& name) {
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text() == name) {
                return list->item(i);
            }
        }
        return nullptr;
    }

    static void clickItem(QListWidget* list, const QString& name) {
        QListWidgetItem* item = itemNamed(list, name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    }

    void chooseCategory(const QString& name) {
        w->addNewCategories();
        clickItem(w->List1, name);
    }

    // Keys go where the focus is, as they do for a user.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }

    // Types each character as one key, also letters beyond ASCII.
    static void type(const QString& text) {
        for (const QChar ch : text) {
            QWidget* target = QApplication::focusWidget();
            ASSERT_NE(target, nullptr);
            const auto key = static_cast<Qt::Key>(ch.toUpper().unicode());
            QTest::sendKeyEvent(QTest::Press, target, key, QString(ch), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, target, key, QString(ch), Qt::NoModifier);
        }
    }

    QStringList gridLine(int row) const {
        return {w->FG1->TextMatrix(row, 1), w->FG1->TextMatrix(row, 2), w->FG1->TextMatrix(row, 3)};
    }
};

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
