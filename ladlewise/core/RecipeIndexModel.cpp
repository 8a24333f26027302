/*
 * Presents a list of recipe entries to a view as a flat table of five columns. Each change to the
 * list is paired with the model signal that describes it, since a view keeps its own idea of rows
 * and selection and goes wrong without it. store() and remove() find their line through rowOf(),
 * which compares the recipe number as exact text.
 */
#include "RecipeIndexModel.h"

namespace {

const QString& field(const RecipeStore::IndexEntry& e, int column) {
    switch (column) {
        case RecipeIndexModel::numberColumn:
            return e.number;
        case RecipeIndexModel::categoryColumn:
            return e.category;
        case RecipeIndexModel::titleColumn:
            return e.title;
        case RecipeIndexModel::difficultyColumn:
            return e.difficulty;
        // Any other column number ends up here as well, so data() checks the range before calling.
        default:
            return e.servings;
    }
}

}  // namespace

int RecipeIndexModel::rowCount(const QModelIndex& parent) const {
    // A line has no children, so a valid parent has no rows; otherwise a tree view would see the
    // table nested in itself.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int RecipeIndexModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant RecipeIndexModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kColumns ||
        (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return QVariant();
    }
    return field(entry(index.row()), index.column());
}

QVariant RecipeIndexModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const captions[] = {"dbNum", "Category", "Title", "Difficulty", "Servings"};
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) {
        return QVariant();
    }
    if (role == Qt::DisplayRole) {
        return QString::fromLatin1(captions[section]);
    }
    if (role == Qt::UserRole && section == categoryColumn) {
        return QStringLiteral("mycat");
    }
    return QVariant();
}

void RecipeIndexModel::setEntries(std::vector<RecipeStore::IndexEntry> entries) {
    // With an equal count a reset is avoided, as it would drop the view's selection. The selection
    // stays with the row, not the recipe: if row 5 was chosen, row 5 remains chosen whatever it
    // now lists.
    if (entries.size() == entries_.size()) {
        entries_ = std::move(entries);
        if (!entries_.empty()) {
            emit dataChanged(index(0, 0), index(rowCount() - 1, kColumns - 1));
        }
        return;
    }
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

int RecipeIndexModel::rowOf(const QString& number) const {
    // Walks from the end, so a number listed in rows 2 and 7 gives 7.
    for (int row = rowCount() - 1; row >= 0; --row) {
        if (entry(row).number == number) {
            return row;
        }
    }
    return -1;
}

void RecipeIndexModel::store(const RecipeStore::IndexEntry& e) {
    const int row = rowOf(e.number);
    if (row >= 0) {
        entries_[static_cast<size_t>(row)] = e;
        emit dataChanged(index(row, 0), index(row, kColumns - 1));
        return;
    }
    // Announced before the list grows; the new row's index equals the old row count.
    beginInsertRows(QModelIndex(), rowCount(), rowCount());
    entries_.push_back(e);
    endInsertRows();
}

void RecipeIndexModel::remove(const QString& number) {
    const int row = rowOf(number);
    if (row < 0) {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    entries_.erase(entries_.begin() + row);
    endRemoveRows();
}
