#pragma once

#include <QIcon>

// The program's icon, drawn here: a small letter grid with a highlighted diagonal word.
QIcon gridsleuthIcon();
