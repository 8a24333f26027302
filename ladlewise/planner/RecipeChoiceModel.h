#pragma once

// The planner's recipe list: the recipe index's lines, of which the window shows number (hidden),
// category and title, under the planner's own captions.

#include "core/RecipeIndexModel.h"

class RecipeChoiceModel : public RecipeIndexModel {
    Q_OBJECT

public:
    using RecipeIndexModel::RecipeIndexModel;

    // The columns the planner shows, from the first.
    static constexpr int kShownColumns = titleColumn + 1;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};
