// Replies of a mail server are outside input: arbitrary bytes, cut into arbitrary pieces, must give
// whole replies or a malformed reading, never a read past what arrived and never an unbounded pile.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "../ladlewise/mail/SmtpReply.h"

// fuzz-source: ladlewise/mail/SmtpReply.cpp

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SmtpReplyReader reader;
    // The first byte picks the piece size, so the same replies also arrive byte by byte or all at once.
    const size_t piece = size > 0 ? (data[0] % 17) + 1 : 1;
    size_t at = size > 0 ? 1 : 0;
    while (at < size) {
        const size_t n = piece < size - at ? piece : size - at;
        reader.feed(QByteArray(reinterpret_cast<const char*>(data + at), static_cast<qsizetype>(n)));
        at += n;
        while (const auto reply = reader.next()) {
            if (reply->code < 200 || reply->code > 599 || reply->lines.isEmpty()) {
                __builtin_trap();
            }
            qsizetype bytes = 0;
            for (const QString& line : reply->lines) {
                bytes += line.size();
            }
            if (bytes > SmtpReplyReader::maxReply || reply->words().size() > 210) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
