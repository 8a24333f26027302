/*
 * Gives the context its defaulted destructor, which leaves the raw painter pointer undeleted.
 */
#include "CTwWin32Platform.h"

CTwWin32Platform::~CTwWin32Platform() = default;
