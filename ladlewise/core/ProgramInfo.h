#pragma once

// Who made the program and which version it is, as the about box and the tips window show them.

#include <QString>

namespace ladlewise::info {

constexpr int MajorVersion = 1;
constexpr int MinorVersion = 2000;

// The maker's web page.
inline QString webAddress() {
    return QStringLiteral("https://ladlewise.example.org/");
}

}  // namespace ladlewise::info
