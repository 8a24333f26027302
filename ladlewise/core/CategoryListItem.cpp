/*
 * Sorts list items by comparing their texts with compareGeneral.
 */
#include "CategoryListItem.h"

#include "dao/GeneralText.h"

bool CategoryListItem::operator<(const QListWidgetItem& other) const {
    return platform::dao::compareGeneral(text(), other.text()) < 0;
}
