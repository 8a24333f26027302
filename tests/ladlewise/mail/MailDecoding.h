/*
 * Turns a raw payload into text by strict steps: decode() checks line ends, the closing dot line
 * and line lengths, takes out stuffed dots, and only then separates header from body. It stops at
 * the first breach and reports it instead of repairing it. The body comes back decoded, but header
 * values stay encoded until a caller passes them to headerText() or displayName().
 */
#pragma once

// Reads a mail as a receiving server and a mail reader would: checks the DATA payload's wire form and
// decodes its header fields and quoted-printable body back to text. Shared by the tests and the message
// builder's fuzz target.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace MailDecoding {

// After a failure ok stays false and error says why; headers may then hold the fields read so far.
struct Decoded {
    bool ok = false;
    QString error;
    QList<QPair<QByteArray, QByteArray>> headers;  // name, unfolded value
    QString body;                                  // CR LF line ends

    // Returns the first of several fields with this name. A missing field and an empty value look
    // the same to the caller.
    QByteArray header(const QByteArray& name) const {
        for (const auto& h : headers) {
            if (h.first.compare(name, Qt::CaseInsensitive) == 0) {
                return h.second;
            }
        }
        return {};
    }
};

inline int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Gathers bytes first and decodes UTF-8 at the end, because one character can span several
// escapes: =C3=A9 gives 195 and 169, together é. An = at a line end joins two lines; one without
// two hex digits after it is kept.
inline QString quotedPrintable(const QByteArray& text) {
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '=') {
            out += text[i];
        } else if (text.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else if (i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += '=';
        }
    }
    return QString::fromUtf8(out);
}

// A header value: RFC 2047 "B" words in UTF-8 (separated by folding blanks) or plain text.
inline QString headerText(const QByteArray& value) {
    if (!value.contains("=?UTF-8?B?")) {
        return QString::fromUtf8(value);
    }
    QByteArray bytes;
    for (const QByteArray& word : value.split(' ')) {
        if (word.isEmpty()) {
            continue;
        }
        if (!word.startsWith("=?UTF-8?B?") || !word.endsWith("?=")) {
            return QStringLiteral("<not a word: %1>").arg(QString::fromLatin1(word));
        }
        // The opening mark has 10 characters and the closing one 2, hence size - 12. Joining bytes
        // before decoding keeps a character that is split between two words.
        bytes += QByteArray::fromBase64(word.mid(10, word.size() - 12));
    }
    return QString::fromUtf8(bytes);
}

// The display name of a From value: "quoted" or words, before " <address>".
inline QString displayName(const QByteArray& from) {
    // Takes the last " <", so the name may contain one itself. A bare address gives an empty name.
    const qsizetype angle = from.lastIndexOf(" <");
    if (angle < 0) {
        return QString();
    }
    const QByteArray name = from.left(angle);
    if (name.startsWith('"') && name.endsWith('"') && name.size() >= 2) {
        QByteArray out;
        for (qsizetype i = 1; i + 1 < name.size(); ++i) {
            // A backslash makes the next character literal, but cannot take the closing quote.
            if (name[i] == '\\' && i + 2 < name.size()) {
                ++i;
            }
            out += name[i];
        }
        return QString::fromUtf8(out);
    }
    return headerText(name);
}

inline Decoded decode(const QByteArray& payload) {
    Decoded d;
    auto fail = [&](const QString& why) {
        d.error = why;
        return d;
    };
    // After this loop each LF follows a CR, so splitting at LF below yields whole lines.
    for (qsizetype i = 0; i < payload.size(); ++i) {
        if (payload[i] == '\n' && (i == 0 || payload[i - 1] != '\r')) {
            return fail(QStringLiteral("bare LF at %1").arg(i));
        }
        if (payload[i] == '\r' && (i + 1 >= payload.size() || payload[i + 1] != '\n')) {
            return fail(QStringLiteral("bare CR at %1").arg(i));
        }
    }
    if (!payload.endsWith("\r\n.\r\n")) {
        return fail(QStringLiteral("no end-of-data line"));
    }
    // Without the final CR LF the last piece is the lone dot and not an empty string.
    QList<QByteArray> lines = payload.chopped(2).split('\n');
    QByteArray unstuffed;
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray line = lines[n];
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        // The length leaves out CR LF but still counts a stuffed dot.
        if (line.size() > 998) {
            return fail(QStringLiteral("line %1 is %2 octets").arg(n).arg(line.size()));
        }
        const bool last = n + 1 == lines.size();
        if (line == "." && !last) {
            return fail(QStringLiteral("early end of data at line %1").arg(n));
        }
        if (last) {
            break;
        }
        if (line.startsWith('.')) {
            if (!line.startsWith("..")) {
                return fail(QStringLiteral("unstuffed dot at line %1").arg(n));
            }
            line.remove(0, 1);
        }
        unstuffed += line + "\r\n";
    }
    const qsizetype split = unstuffed.indexOf("\r\n\r\n");
    if (split < 0) {
        return fail(QStringLiteral("no empty line after the header"));
    }
    for (const QByteArray& line : unstuffed.left(split).split('\n')) {
        // The header is cut before its last CR LF, so its last line has no CR to remove.
        const QByteArray clean = line.endsWith('\r') ? line.chopped(1) : line;
        if (clean.startsWith(' ') || clean.startsWith('\t')) {
            if (d.headers.isEmpty()) {
                return fail(QStringLiteral("continuation without a field"));
            }
            // Unfolding drops the line break but keeps the leading blank.
            d.headers.last().second += clean;
            continue;
        }
        const qsizetype colon = clean.indexOf(": ");
        if (colon <= 0) {
            return fail(QStringLiteral("not a header field: %1").arg(QString::fromUtf8(clean)));
        }
        d.headers.append({clean.left(colon), clean.mid(colon + 2)});
    }
    QByteArray body = unstuffed.mid(split + 4);
    // A body needs at least one line, so an empty one fails here.
    if (!body.endsWith("\r\n")) {
        return fail(QStringLiteral("the body's last line has no line end"));
    }
    body.chop(2);
    d.body = quotedPrintable(body);
    d.ok = true;
    return d;
}

}  // namespace MailDecoding
