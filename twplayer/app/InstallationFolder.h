#pragma once

#include <string>

// The player's installation folder (songs, guitar definitions, branding file): the value "AppPath" of the
// machine registry key "Software\Bellwyn" when it is set; otherwise "<prefix>/share/twplayer" beside the
// folder of the executable ("<prefix>/bin"), or the executable's own folder when it holds the guitar
// definitions (a build folder). Empty when none is found.
std::string FindInstallationFolder(const std::string& executableFolder);
