#pragma once

// A "mailto:" URL (RFC 6068) for the desktop mail client: the recipient as an address, subject and body
// percent-encoded whole, so "&", "=", "#", "%", "+", line breaks and letters beyond ASCII arrive as typed.

#include <QString>

namespace MailtoUrl {

QString build(const QString& to, const QString& subject, const QString& body);

// The longest URL one command-line argument can carry (Linux takes at most 128 KiB per argument).
constexpr int maxLength = 128 * 1024 - 1;

}  // namespace MailtoUrl
