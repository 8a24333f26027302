#pragma once

#include <QFont>

// The bold sans-serif font of the fretboard's labels, numbers and names, `height` pixels high.
QFont MarkerFont(int height);
