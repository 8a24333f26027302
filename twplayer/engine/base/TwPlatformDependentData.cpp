/*
 * Defines the virtual destructor out of line, anchoring the class's vtable here.
 */
#include "TwPlatformDependentData.h"

TwPlatformDependentData::~TwPlatformDependentData() = default;
