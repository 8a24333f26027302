#pragma once

// A "mailto:" URL (RFC 6068) for the desktop mail client: the recipient as an address, subject and body
// percent-encoded whole, so "&", "=", "#", "%", "+", line breaks and letters beyond ASCII arrive as typed.

#include <QString>

namespace MailtoUrl {

QString build(const QString& to, const QString& subject, const QString& body);

}  // namespace MailtoUrl
