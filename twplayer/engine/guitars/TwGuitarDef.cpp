/*
 * Defines the constructor and destructor out of line, both defaulted.
 */
#include "TwGuitarDef.h"

TwGuitarDef::TwGuitarDef() = default;

TwGuitarDef::~TwGuitarDef() = default;
