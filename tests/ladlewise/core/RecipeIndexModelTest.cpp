/*
 * Tests the index model without a database, filling it with hand-made entries and reading the rows
 * back through the usual model interface. Lines are found by recipe number, and the number may
 * occur more than once, so the tests fix which line is meant and what a refill does to a view's
 * current row.
 */
#include <gtest/gtest.h>

#include <QItemSelectionModel>
#include <QTreeView>

#include "core/RecipeIndexModel.h"

using RecipeStore::IndexEntry;

namespace {

IndexEntry line(const char* number, const char* title) {
    return IndexEntry{QString::fromLatin1(number), QStringLiteral("Meats"), QString::fromLatin1(title),
                      QStringLiteral("Easy"), QStringLiteral("4")};
}

QStringList titles(const RecipeIndexModel& model) {
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row) {
        out << model.index(row, 0).data().toString() + QLatin1Char(' ') +
                   model.index(row, RecipeIndexModel::titleColumn).data().toString();
    }
    return out;
}

}  // namespace

TEST(RecipeIndexModelTest, ARecipesLineIsTheLastOneWithItsNumber) {
    RecipeIndexModel model;
    // Number 7 sits in rows 0 and 2, and the later row wins. An unknown number gives -1.
    model.setEntries({line("7", "Broth"), line("2", "Stew"), line("7", "Roast")});
    EXPECT_EQ(model.rowOf(QStringLiteral("7")), 2);
    EXPECT_EQ(model.rowOf(QStringLiteral("9")), -1);

    // Storing 7 replaces row 2 and leaves Broth alone; 9 has no line yet and is appended.
    model.store(line("7", "Pot roast"));
    model.store(line("9", "Fizz"));
    EXPECT_EQ(titles(model), (QStringList{"7 Broth", "2 Stew", "7 Pot roast", "9 Fizz"}));

    // Each removal takes only the last line with that number, so Broth becomes the line of 7 and
    // goes with the next call. Removing the absent 5 changes nothing.
    model.remove(QStringLiteral("7"));
    model.remove(QStringLiteral("5"));
    EXPECT_EQ(titles(model), (QStringList{"7 Broth", "2 Stew", "9 Fizz"}));
    model.remove(QStringLiteral("7"));
    EXPECT_EQ(titles(model), (QStringList{"2 Stew", "9 Fizz"}));
}

TEST(RecipeIndexModelTest, ARefillOfAsManyLinesKeepsTheViewsChoice) {
    RecipeIndexModel model;
    QTreeView view;
    view.setModel(&model);
    model.setEntries({line("1", "Roast"), line("2", "Stew"), line("3", "Fizz")});
    view.setCurrentIndex(model.index(1, RecipeIndexModel::titleColumn));

    // Three lines replace three, so row 1 stays current although its title changes. The refill
    // with one line below drops the current row.
    model.setEntries({line("1", "Roast"), line("2", "Irish stew"), line("3", "Fizz")});
    EXPECT_EQ(view.currentIndex().row(), 1);
    EXPECT_EQ(titles(model), (QStringList{"1 Roast", "2 Irish stew", "3 Fizz"}));

    model.setEntries({line("3", "Fizz")});
    EXPECT_FALSE(view.currentIndex().isValid());
    EXPECT_EQ(titles(model), QStringList{"3 Fizz"});
    EXPECT_EQ(model.headerData(RecipeIndexModel::categoryColumn, Qt::Horizontal, Qt::UserRole),
              QVariant(QStringLiteral("mycat")));
}
