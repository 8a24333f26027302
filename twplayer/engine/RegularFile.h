#pragma once

#include <cstdio>

// Opens a regular file for reading as text. A pipe, device or folder in its place is refused at once (5)
// rather than waited on or read as empty; other failures give the system error code of the errno.
std::FILE* OpenRegularFile(const char* path, long& error);
