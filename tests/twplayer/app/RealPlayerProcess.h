#pragma once

#include <QProcessEnvironment>
#include <QString>

// For tests that start the real player program beside the test.

// The test's environment for the program: the offscreen platform, and no leak report from a copy the test
// kills.
QProcessEnvironment RealPlayerEnvironment();
// True when a running copy answers on the single-copy socket.
bool SocketAnswers();
// The first song of the recent-file list in the player's profile.
QString FirstRecentFile();
