#pragma once

// The 32 by 32 pictures of the main window's toolbar, drawn here; keyed by the toolbar button's key.

#include <QPixmap>
#include <QString>

namespace ToolbarPictures {

// An empty (transparent) picture for a key that has none.
QPixmap picture(const QString& key);

}  // namespace ToolbarPictures
