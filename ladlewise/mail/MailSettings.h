#pragma once

// The per-user mail settings, section "Options" of Ladlewise's settings: the SMTP port ("SmtpPort",
// default 25) and how long each step of the mail dialogue waits for the server ("MailWaitSeconds",
// default 60; fractions allowed), and how long the hand-off to the desktop mail program may take before
// it counts as done ("DesktopMailWaitSeconds", default 10).

namespace MailSettings {

int smtpPort();
// Milliseconds, at least 1.
int waitMilliseconds();
// Milliseconds, at least 1.
int desktopMailWaitMilliseconds();

}  // namespace MailSettings
