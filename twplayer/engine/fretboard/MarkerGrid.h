#pragma once

#include "FingerMarker.h"
#include "engine/base/PointGrid.h"

// The constellation's markers: a row per string, a marker per fret.
using MarkerGrid = SpareGrid<FingerMarker>;
