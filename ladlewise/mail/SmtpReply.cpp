/*
 * Cuts a server's byte stream into whole replies and condenses a reply to one line for the user.
 * feed() appends bytes and runs parse(), which stops at the first complete reply; next() hands
 * that one out and parses on in what is left. Once malformed_ is set, only reset() clears it.
 */
#include "SmtpReply.h"

#include <utility>

namespace {

constexpr int wordsLimit = 200;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

QString SmtpReply::words() const {
    QString text = QString::number(code);
    const QString joined = lines.join(QLatin1Char(' ')).simplified();
    if (!joined.isEmpty()) {
        text += QLatin1Char(' ') + joined;
    }
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        clean += c.isPrint() ? c : QChar(QLatin1Char(' '));
    }
    clean = clean.simplified();
    if (clean.size() > wordsLimit) {
        clean = clean.left(wordsLimit) + QStringLiteral("...");
    }
    return clean;
}

void SmtpReplyReader::feed(const QByteArray& bytes) {
    if (malformed_) {
        return;
    }
    buffer_ += bytes;
    parse();
    // Replies nobody asked for yet are not collected without end.
    if (ready_ && buffer_.size() > maxReply) {
        malformed_ = true;
    }
}

void SmtpReplyReader::parse() {
    while (!malformed_ && !ready_) {
        const qsizetype end = buffer_.indexOf('\n');
        if (end < 0) {
            // An endless line is refused as soon as it is too long, not when it finally ends.
            if (buffer_.size() > maxLine) {
                malformed_ = true;
            }
            return;
        }
        const qsizetype length = end + 1;
        if (length > maxLine) {
            malformed_ = true;
            return;
        }
        QByteArray line = buffer_.left(end);
        buffer_.remove(0, length);
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        // Counts across all lines of one reply, line ends included, so many short lines reach
        // maxReply just as a few long ones do.
        partialBytes_ += static_cast<int>(length);
        const bool coded = line.size() >= 3 && line[0] >= '2' && line[0] <= '5' && isDigit(line[1]) &&
                           isDigit(line[2]) && (line.size() == 3 || line[3] == ' ' || line[3] == '-');
        const int code = coded ? line.left(3).toInt() : 0;
        // "250-a" followed by "251 b" is refused here because the codes differ.
        if (!coded || partialBytes_ > maxReply || (!partial_.lines.isEmpty() && code != partial_.code)) {
            malformed_ = true;
            return;
        }
        partial_.code = code;
        partial_.lines << QString::fromUtf8(line.mid(4));
        if (line.size() == 3 || line[3] == ' ') {
            ready_ = partial_;
            partial_ = SmtpReply{};
            partialBytes_ = 0;
        }
    }
}

std::optional<SmtpReply> SmtpReplyReader::next() {
    std::optional<SmtpReply> reply = std::exchange(ready_, std::nullopt);
    if (reply) {
        // Bytes behind the reply were left in buffer_; without this, a second reply that came in
        // the same piece would wait for the next feed().
        parse();
    }
    return reply;
}

void SmtpReplyReader::reset() {
    *this = SmtpReplyReader{};
}
