/*
 * Builds the complete DATA payload of a plain text mail: headers, an empty line, the body and the
 * closing dot line. build() makes header values one line each and encodes subject and sender name
 * where plain ASCII will not do. The body goes through withCrLf() and then quotedPrintable(),
 * which relies on those line breaks. Dot-stuffing runs last over the whole message, before the
 * closing dot is added. The result can go to the socket unchanged.
 */
#include "SmtpMessage.h"

#include <QLocale>
#include <QRandomGenerator>

namespace SmtpMessage {

namespace {

const QByteArray crlf("\r\n");
constexpr int qpLineLimit = 76;
// UTF-8 octets per RFC 2047 word: base64 of 45 octets is 60 characters, a word 72 in all.
constexpr int wordOctets = 45;

bool plainHeaderText(const QString& text) {
    // Plain text holding "=?" could be read as an encoded word by the receiver, so it is encoded
    // as well.
    if (text.contains(QLatin1String("=?"))) {
        return false;
    }
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) {
            return false;
        }
    }
    return true;
}

// The pair is replaced first, so CR LF gives one blank and not two. Without this a line break in a
// value would begin a new header line.
QString oneLine(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

// RFC 2047 words, folded onto lines of their own; never splits a character.
QByteArray encodedWords(const QString& text) {
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty()) {
            return;
        }
        if (!out.isEmpty()) {
            // The blank after the line break marks a continuation of the same header; readers drop
            // it between two encoded words.
            out += "\r\n ";
        }
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is taken as one unit of 2, since half of it has no UTF-8 form. An emoji
        // thus adds its 4 octets together.
        const qsizetype width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, width).toUtf8();
        // Fifteen characters of 3 octets fill a word exactly; the sixteenth starts the next.
        if (chunk.size() + bytes.size() > wordOctets) {
            flush();
        }
        chunk += bytes;
        i += width;
    }
    flush();
    return out;
}

// A header value: as it is when short plain ASCII, otherwise as encoded words.
QByteArray headerText(const QString& text, int room) {
    if (plainHeaderText(text) && text.size() <= room) {
        return text.toLatin1();
    }
    return encodedWords(text);
}

QByteArray displayName(const QString& name) {
    if (plainHeaderText(name) && name.size() <= 60) {
        QByteArray quoted = "\"";
        for (const QChar c : name) {
            // Inside a quoted name these two need a backslash: Joe "Chef" becomes "Joe \"Chef\"".
            if (c == QLatin1Char('"') || c == QLatin1Char('\\')) {
                quoted += '\\';
            }
            quoted += static_cast<char>(c.unicode());
        }
        return quoted + "\"";
    }
    return encodedWords(name);
}

// Quoted-printable of UTF-8 text whose line breaks are CR LF.
QByteArray quotedPrintable(const QString& text) {
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    const QList<QByteArray> lines = text.toUtf8().split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QByteArray line = lines[n];
        // Splitting at LF leaves the CR on each line but the last; it is taken off here, or it
        // would be encoded as =0D.
        if (n + 1 < lines.size() && line.endsWith('\r')) {
            line.chop(1);
        }
        int column = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const auto c = static_cast<unsigned char>(line[i]);
            const bool last = i + 1 == line.size();
            QByteArray piece;
            // A blank or tab at the end of a line is encoded, because mail servers may strip it
            // there.
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last)) {
                piece = QByteArray(1, static_cast<char>(c));
            } else {
                // "=" itself becomes =3D, and "é", two octets in UTF-8, becomes =C3=A9.
                piece = QByteArray{"="} + hex[c >> 4] + hex[c & 15];
            }
            // Up to 75 characters are filled, leaving one for the "=" of the soft break, 76 in
            // all. A piece moves to the next line whole, so an escape is never cut.
            if (column + piece.size() > qpLineLimit - 1) {
                out += "=\r\n";
                column = 0;
            }
            out += piece;
            column += static_cast<int>(piece.size());
        }
        if (n + 1 < lines.size()) {
            out += crlf;
        }
    }
    return out;
}

// A line with a lone dot would end the data early, so each leading dot is doubled and the server
// removes one: ".5 cups" travels as "..5 cups".
QByteArray dotStuffed(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size() + 16);
    bool lineStart = true;
    for (const char c : text) {
        if (lineStart && c == '.') {
            out += '.';
        }
        out += c;
        lineStart = c == '\n';
    }
    return out;
}

}  // namespace

QString withCrLf(const QString& text) {
    QString out = text;
    // All breaks become LF before any becomes CR LF, so existing pairs are not doubled:
    // "a\r\nb\rc" gives "a\r\nb\r\nc".
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return out;
}

// Looks only for what would upset the MAIL FROM and RCPT TO lines, where the address stands
// between angle brackets. An empty result means nothing was found; a missing "@" is not reported.
QString addressProblem(const QString& address) {
    // The longest path a server has to take (RFC 5321).
    if (address.size() > 254) {
        return QStringLiteral("it is too long");
    }
    for (const QChar c : address) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            return QStringLiteral("it holds a line break");
        }
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control) {
            return QStringLiteral("it holds a control character");
        }
        if (c == QLatin1Char('<') || c == QLatin1Char('>')) {
            return QStringLiteral("it holds an angle bracket");
        }
    }
    return QString();
}

QString newMessageId(const QString& fromAddress) {
    const qsizetype at = fromAddress.lastIndexOf(QLatin1Char('@'));
    QString domain = at >= 0 ? fromAddress.mid(at + 1) : QString();
    for (const QChar c : domain) {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('.') && c != QLatin1Char('-')) {
            // The loop must be left right after clear(), which invalidates its iterators. The
            // empty domain then becomes "localhost" below.
            domain.clear();
            break;
        }
    }
    if (domain.isEmpty()) {
        domain = QStringLiteral("localhost");
    }
    const quint64 a = QRandomGenerator::system()->generate64();
    const quint64 b = QRandomGenerator::system()->generate64();
    // Two random numbers, each padded to 16 hex digits, make the part before the "@".
    return QStringLiteral("%1.%2@%3")
        .arg(a, 16, 16, QLatin1Char('0'))
        .arg(b, 16, 16, QLatin1Char('0'))
        .arg(domain);
}

QByteArray build(const Parts& parts) {
    const QDateTime date = parts.date.isValid() ? parts.date : QDateTime::currentDateTime();
    QByteArray head;
    // Minutes, with the sign written apart from the digits: -12600 seconds gives -210 and so
    // "-0330".
    const int offset = date.offsetFromUtc() / 60;
    const QByteArray zone = QStringLiteral("%1%2%3")
                                .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                                .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'))
                                .toLatin1();
    // The C locale keeps day and month names English, as mail dates require, whatever the user's
    // language.
    head += "Date: " + QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy hh:mm:ss ")).toLatin1() +
            zone + crlf;
    const QString name = oneLine(parts.fromName);
    head += "From: ";
    if (!name.trimmed().isEmpty()) {
        head += displayName(name) + " ";
    }
    head += "<" + oneLine(parts.fromAddress).toUtf8() + ">" + crlf;
    head += "To: " + oneLine(parts.to).toUtf8() + crlf;
    // 900 characters and the header name stay below the 998 a mail line may hold; a longer subject
    // is folded as encoded words.
    head += "Subject: " + headerText(oneLine(parts.subject), 900) + crlf;
    head += "Message-ID: <" + oneLine(parts.messageId).toUtf8() + ">" + crlf;
    head += "MIME-Version: 1.0" + crlf;
    head += "Content-Type: text/plain; charset=UTF-8" + crlf;
    head += "Content-Transfer-Encoding: quoted-printable" + crlf;
    // The body's last line always gets its own CR LF, so the end of the data never eats one of the body's.
    const QByteArray message = head + crlf + quotedPrintable(withCrLf(parts.body)) + crlf;
    // The closing dot is added after the stuffing, or it would be doubled and the server would go
    // on waiting for the end.
    return dotStuffed(message) + "." + crlf;
}

}  // namespace SmtpMessage
