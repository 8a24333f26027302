#pragma once

#include <string>

// The version text of a build number: "1.0" up to 52, "1.01", "1.1", "1.2" up to 102, then "unknown version".
std::string VersionName(int build);
