#pragma once

// The main window on a fresh book with the recipe index beside it, and helpers that store recipes with
// their lines and drive the index as a user does.

#include <QTreeView>

#include "RecipeWindowFixture.h"
#include "core/IngredientGrid.h"
#include "core/RecipeIndexModel.h"
#include "core/RecipeListFRM.h"
#include "dao/Database.h"

struct RecipeIndexFixture : RecipeWindowFixture {
    RecipeListFRM* index = nullptr;

    void SetUp() override {
        RecipeWindowFixture::SetUp();
        index = platform::forms::loaded<RecipeListFRM>();
        ASSERT_NE(index, nullptr);
    }

    static void exec(const QString& sql, const QVariantList& params = {}) {
        dbRoutines::recipeDB.execute(sql, params);
    }

    // Stores a recipe with `lines` ingredient lines "<title> line <n>" (Item_Num n).
    static void storeRecipeWithLines(int number, const QString& category, const QString& title,
                                     int lines = 0) {
        exec(QStringLiteral(
                 "INSERT INTO DB_Dir (ID_Number, Category, Title, Author, Servings, Rating, Directions, "
                 "Image, Difficulty) VALUES (?, ?, ?, 'Cook', '4', '3', ?, '', 'Easy')"),
             {QString::number(number), category, title, QStringLiteral("Directions of ") + title});
        for (int n = 1; n <= lines; ++n) {
            exec(QStringLiteral("INSERT INTO DB_Ingr (ID_Number, Amount, Measurement, Ingredients, Item_Num) "
                                "VALUES (?, ?, 'g', ?, ?)"),
                 {QString::number(number), QString::number(n), QStringLiteral("%1 line %2").arg(title).arg(n),
                  QString::number(n)});
        }
    }

    // Every row of a query, its fields joined by "|".
    static QStringList rows(const QString& sql, const QVariantList& params = {}) {
        platform::dao::Recordset rs = dbRoutines::recipeDB.openRecordset(sql, params);
        QStringList out;
        while (!rs.eof()) {
            QStringList fields;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                fields << rs.text(i);
            }
            out << fields.join(QLatin1Char('|'));
            rs.moveNext();
        }
        return out;
    }

    // The index's lines as the view shows them, "number|category|title|difficulty|servings".
    QStringList listed() const {
        const QAbstractItemModel* lines = index->ListView1->model();
        QStringList out;
        for (int row = 0; row < lines->rowCount(); ++row) {
            QStringList cells;
            for (int c = 0; c < lines->columnCount(); ++c) {
                cells << lines->index(row, c).data().toString();
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // Double-clicks the index line of recipe `number`.
    void openFromIndex(const QString& number) {
        QTreeView* list = index->ListView1;
        const int row = index->ListItems->rowOf(number);
        if (row < 0) {
            ADD_FAILURE() << "no index line for recipe " << number.toStdString();
            return;
        }
        // The number's column is hidden: aim at the title.
        const QModelIndex title = list->model()->index(row, RecipeIndexModel::titleColumn);
        list->scrollTo(title);
        const QPoint at = list->visualRect(title).center();
        // A click selects the line, the double-click opens it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    // The grid's line rows from row 1 down to the last one that is not empty, "amount|measure|ingredient".
    QStringList gridLines() const {
        QStringList out;
        for (int row = IngredientGrid::kFirstRow; row < w->FG1->Rows(); ++row) {
            out << gridLine(row).join(QLatin1Char('|'));
        }
        while (!out.isEmpty() && out.last() == QLatin1String("||")) {
            out.removeLast();
        }
        return out;
    }
};
