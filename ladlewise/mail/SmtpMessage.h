#pragma once

// The text of a mail as it goes after DATA: the header fields Date, From, To, Subject, Message-ID,
// MIME-Version, Content-Type (text/plain; charset=UTF-8) and Content-Transfer-Encoding (quoted-printable),
// an empty line, the body, and the end-of-data line. Every line ends with CR LF and is at most 998 octets;
// every line that starts with "." gets one more in front. Line breaks in the subject and the name become
// blanks; text beyond ASCII in them is written as RFC 2047 words.

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace SmtpMessage {

struct Parts {
    QString fromName;
    QString fromAddress;
    QString to;
    QString subject;
    QString body;
    QDateTime date;
    QString messageId;  // without angle brackets
};

// The whole DATA payload, ending with CR LF "." CR LF.
QByteArray build(const Parts& parts);

// Why an address cannot go into a command or header (a line break, another control character, "<" or
// ">", longer than 254 characters), or an empty text when it can.
QString addressProblem(const QString& address);

// A new message id "<random>@<domain of the address, or localhost>".
QString newMessageId(const QString& fromAddress);

// The body's line breaks (CR LF, LF or CR) all made CR LF.
QString withCrLf(const QString& text);

}  // namespace SmtpMessage
