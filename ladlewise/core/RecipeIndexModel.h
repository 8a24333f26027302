#pragma once

// The lines of the recipe index as a table for a view: the recipe number (a column the window hides),
// category, title, difficulty and servings. The lines live in one plain list, so refilling 30,000 of them
// is one swap and finding a recipe's line is a walk over strings, not over widgets.

#include <QAbstractTableModel>
#include <vector>

#include "RecipeStore.h"

class RecipeIndexModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { numberColumn, categoryColumn, titleColumn, difficultyColumn, servingsColumn };
    static constexpr int kColumns = servingsColumn + 1;

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The captions; the category column also answers "mycat" as its user data.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Shows these lines. The same number of lines as before keeps the view's position and choice.
    void setEntries(std::vector<RecipeStore::IndexEntry> entries);
    const RecipeStore::IndexEntry& entry(int row) const { return entries_[static_cast<size_t>(row)]; }
    // The row of the last line listing recipe `number`, or -1.
    int rowOf(const QString& number) const;
    // Rewrites the line of the entry's recipe, or adds one at the end when it has none.
    void store(const RecipeStore::IndexEntry& entry);
    // Removes the line of recipe `number`, if listed.
    void remove(const QString& number);

private:
    std::vector<RecipeStore::IndexEntry> entries_;
};
