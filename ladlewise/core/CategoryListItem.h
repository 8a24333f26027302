#pragma once

// An item of a sorted category list. Lists sort their names the way the book compares text, so letter
// case does not count: "meats" sorts beside "Meats", whatever order the names were added in.

#include <QListWidgetItem>

class CategoryListItem : public QListWidgetItem {
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem& other) const override;
};
