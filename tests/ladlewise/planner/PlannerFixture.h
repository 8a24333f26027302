#pragma once

// The main window on a fresh book with a few recipes, and helpers that look into menu.dat beside it and
// drive the planner window as a user does.

#include <QRadioButton>
#include <QTreeView>
#include <QTreeWidget>

#include "ladlewise/core/RecipeWindowFixture.h"
#include "planner/MenuDay.h"
#include "planner/MenuFile.h"
#include "planner/menuFRM.h"

struct PlannerFixture : RecipeWindowFixture {
    static QString menuPath() { return MenuFile::defaultPath(); }

    // menu.dat opened apart from the windows, as another program would; made when missing. One connection
    // serves the whole test: every opening of an encrypted file derives its key anew, which takes time.
    platform::dao::Database& menuFile() {
        if (!side_.isOpen()) {
            side_ = MenuFile::createOrOpen(menuPath());
        }
        return side_;
    }

    void TearDown() override {
        side_.close();
        side_ = {};
        RecipeWindowFixture::TearDown();
    }

    // (rec_date, rec_Number, rec_Category, rec_Title, rec_Meal) of every row, in stored order.
    std::vector<QStringList> menuRows() {
        std::vector<QStringList> rows;
        menuFile().readRows(
            QStringLiteral("SELECT * FROM rec_Menus ORDER BY rowid"), {},
            [&](const platform::dao::RowReader& row) {
                rows.push_back({row.text(0), row.text(1), row.text(2), row.text(3), row.text(4)});
                return true;
            });
        return rows;
    }

    void storeMenuRow(qint32 day, const QString& number, const QString& category, const QString& title,
                      const QString& meal) {
        menuFile().execute(QStringLiteral("INSERT INTO rec_Menus VALUES (?, ?, ?, ?, ?)"),
                           {day, number, category, title, meal});
    }

    static QStringList titles(const QTreeWidget* list) {
        QStringList shown;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            shown << list->topLevelItem(i)->text(2);
        }
        return shown;
    }

    static QStringList titles(const QTreeView* view) {
        QStringList shown;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            shown << view->model()->index(row, 2).data().toString();
        }
        return shown;
    }

    static void doubleClickRow(QTreeView* view, int row) {
        const QModelIndex cell = view->model()->index(row, 2);
        view->scrollTo(cell);
        const QPoint at = view->visualRect(cell).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    }

    // A click on the button's mark, where a user clicks it.
    static void choose(QRadioButton* option) {
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }

    static void doubleClickItem(QTreeWidget* list, int row) { doubleClickRow(list, row); }

private:
    platform::dao::Database side_;
};
