/*
 * Gives the shown columns the planner's captions and leaves every other header request to the base
 * model; captions needs an entry for each of the kShownColumns columns.
 */
#include "RecipeChoiceModel.h"

QVariant RecipeChoiceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    static const char* const captions[] = {"dbNum", "dbCat", "Title"};
    if (orientation != Qt::Horizontal || section < 0 || section >= kShownColumns || role != Qt::DisplayRole) {
        return RecipeIndexModel::headerData(section, orientation, role);
    }
    return QString::fromLatin1(captions[section]);
}
