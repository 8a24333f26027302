/*
 * Tests ascending bounds in order: build 81 gives "1.01", 82 gives "1.1".
 */
#include "VersionName.h"

std::string VersionName(int build) {
    if (build < 53) {
        return "1.0";
    }
    if (build < 82) {
        return "1.01";
    }
    if (build < 99) {
        return "1.1";
    }
    if (build <= 102) {
        return "1.2";
    }
    return "unknown version";
}
