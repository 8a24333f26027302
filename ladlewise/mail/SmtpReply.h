#pragma once

// Replies of an SMTP server, read from bytes that arrive in pieces of any size. A reply is one or more
// lines "ddd-text" ending with a line "ddd text" (or "ddd"), all with the same three-digit code 200 to 599,
// each line ended by CR LF (a bare LF is taken too). The server is not trusted: a line longer than
// 1,000 octets, a reply longer than a few KB, or a line that does not start with a code ends the reading
// as malformed, whatever follows.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

struct SmtpReply {
    int code = 0;
    QStringList lines;  // the texts after the codes

    bool positive() const { return code >= 200 && code < 300; }
    // The server's words for a message to the user: one line, control characters removed, shortened.
    QString words() const;
};

class SmtpReplyReader {
public:
    static constexpr int maxLine = 1000;   // octets, the line end included
    static constexpr int maxReply = 4096;  // octets of one whole reply

    // Adds received bytes. After the reader turned malformed, bytes are ignored.
    void feed(const QByteArray& bytes);
    // The next complete reply, when one has arrived.
    std::optional<SmtpReply> next();
    // Whether anything arrived that next() has not handed out.
    bool pending() const { return ready_ || !buffer_.isEmpty() || !partial_.lines.isEmpty(); }
    bool malformed() const { return malformed_; }
    void reset();

private:
    void parse();

    QByteArray buffer_;
    SmtpReply partial_;
    int partialBytes_ = 0;
    std::optional<SmtpReply> ready_;  // the rest waits in buffer_ until this one is taken
    bool malformed_ = false;
};
