// The mail a user writes (subject, body, sender's name) becomes the text after DATA: whatever it holds,
// the wire form must have CR LF line ends only, no line over 998 octets, no early end-of-data line, only
// the fixed header fields, and read back to what was written.

#include <QByteArray>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "../ladlewise/mail/SmtpMessage.h"
#include "../tests/ladlewise/mail/MailDecoding.h"

// fuzz-source: ladlewise/mail/SmtpMessage.cpp

namespace {

QString oneLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> fields =
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\x01');
    SmtpMessage::Parts parts;
    parts.subject = QString::fromUtf8(fields.value(0));
    parts.body = QString::fromUtf8(fields.value(1));
    parts.fromName = QString::fromUtf8(fields.value(2));
    parts.fromAddress = QStringLiteral("cook@example.net");
    parts.to = QStringLiteral("friend@example.org");
    parts.messageId = QStringLiteral("1.2@example.net");
    parts.date = QDateTime(QDate(2026, 12, 17), QTime(10, 0), Qt::UTC);

    const MailDecoding::Decoded mail = MailDecoding::decode(SmtpMessage::build(parts));
    if (!mail.ok) {
        __builtin_trap();
    }
    static const QSet<QByteArray> fixed{
        "Date",       "From",         "To",           "Subject",
        "Message-ID", "MIME-Version", "Content-Type", "Content-Transfer-Encoding"};
    if (mail.headers.size() != fixed.size()) {
        __builtin_trap();
    }
    for (const auto& h : mail.headers) {
        if (!fixed.contains(h.first)) {
            __builtin_trap();
        }
    }
    if (MailDecoding::headerText(mail.header("Subject")) != oneLine(parts.subject)) {
        __builtin_trap();
    }
    if (mail.body != SmtpMessage::withCrLf(parts.body)) {
        __builtin_trap();
    }
    if (!oneLine(parts.fromName).trimmed().isEmpty() &&
        MailDecoding::displayName(mail.header("From")) != oneLine(parts.fromName)) {
        __builtin_trap();
    }
    if (mail.header("To") != "friend@example.org") {
        __builtin_trap();
    }
    return 0;
}
