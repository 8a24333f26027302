#pragma once

#include <cstddef>
#include <cstdio>

// Opens a regular file for reading. A pipe, device or folder in its place is refused at once (5)
// rather than waited on or read as empty; other failures give the system error code of the errno.
std::FILE* OpenRegularFile(const char* path, long& error);

// Writes every byte to the descriptor, in as many calls as it takes; false when a call fails first.
bool WriteAll(int descriptor, const char* data, size_t size);
