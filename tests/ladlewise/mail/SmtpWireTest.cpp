// The mail on the wire: replies read whole from pieces of any size, the DATA payload a strict server and a
// mail reader accept, the desktop client's mailto: URL, and addresses that could add a command.

#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

#include "MailDecoding.h"
#include "mail/MailtoUrl.h"
#include "mail/SmtpMessage.h"
#include "mail/SmtpReply.h"

namespace {

// Feeds `bytes` in pieces of `piece` octets and collects the replies.
QList<SmtpReply> readAll(const QByteArray& bytes, int piece, bool* malformed = nullptr) {
    SmtpReplyReader reader;
    QList<SmtpReply> replies;
    // The last piece may be shorter, since mid() stops at the end of the bytes.
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        reader.feed(bytes.mid(at, piece));
        // One piece can complete several replies, so the reader is emptied after each feed. In
        // pieces of 1000 the dialogue of the first test arrives at once and yields three replies
        // from a single feed.
        while (auto r = reader.next()) {
            replies << *r;
        }
    }
    // Asked after the last piece. Feeding goes on even when the reader has already given up, so a
    // reply produced after that point would show in the result.
    if (malformed) {
        *malformed = reader.malformed();
    }
    return replies;
}

// The date and the message id are fixed so that the finished header can be compared word for word.
SmtpMessage::Parts parts(const QString& subject, const QString& body,
                         const QString& name = QStringLiteral("Maren")) {
    SmtpMessage::Parts p;
    p.fromName = name;
    p.fromAddress = QStringLiteral("maren@example.net");
    p.to = QStringLiteral("friend@example.org");
    p.subject = subject;
    p.body = body;
    p.messageId = QStringLiteral("abc@example.net");
    p.date = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC);
    return p;
}

}  // namespace

TEST(SmtpReplyReaderTest, RepliesInAnyPieces) {
    // Three replies: a single line, one spread over three lines, and one that ends in a bare LF. A
    // hyphen after the code means that more lines follow; a blank marks the last.
    const QByteArray dialogue =
        "220 mail.example ESMTP\r\n250-mail.example\r\n250-SIZE 1000\r\n250 HELP\r\n354 go\n";
    // Pieces of 1 split every CR from its LF and every code into digits; 1000 is more than the
    // whole text.
    for (int piece : {1, 2, 3, 7, 1000}) {
        // Starts as true, so the check below passes only if the reader itself reports false.
        bool malformed = true;
        const QList<SmtpReply> replies = readAll(dialogue, piece, &malformed);
        EXPECT_FALSE(malformed) << piece;
        ASSERT_EQ(replies.size(), 3) << piece;
        EXPECT_EQ(replies[0].code, 220);
        EXPECT_EQ(replies[1].code, 250);
        // The lines are kept without code and separator: "250-SIZE 1000" becomes "SIZE 1000".
        EXPECT_EQ(replies[1].lines, (QStringList{"mail.example", "SIZE 1000", "HELP"}));
        EXPECT_EQ(replies[2].code, 354);
        // The go-ahead for DATA does not count as positive, so it has to be recognised by its
        // code.
        EXPECT_FALSE(replies[2].positive());
    }
    // A bare code is a whole reply too.
    EXPECT_EQ(readAll("250\r\n", 1).value(0).code, 250);
}

TEST(SmtpReplyReaderTest, MalformedRepliesEndTheReading) {
    // The two length limits are tested apart. The long line has 4 + 1000 + 2 = 1006 octets. The
    // long reply is built from lines of 4 + 900 + 2 = 906 octets, each acceptable alone, and five
    // of them make 4530 before the closing line.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"endless line", QByteArray(5000, 'x')},
        {"line over 1000 octets", "250 " + QByteArray(1000, 'a') + "\r\n"},
        {"reply over a few KB", QByteArray("250-") + QByteArray(900, 'a') + "\r\n250-" +
                                    QByteArray(900, 'a') + "\r\n250-" + QByteArray(900, 'a') + "\r\n250-" +
                                    QByteArray(900, 'a') + "\r\n250-" + QByteArray(900, 'a') +
                                    "\r\n250 end\r\n"},
        {"garbage", "hello there\r\n"},
        {"code out of range", "150 ok\r\n"},
        {"letters in the code", "2x0 ok\r\n"},
        {"no blank after the code", "250ok\r\n"},
        {"codes change inside a reply", "250-a\r\n550 b\r\n"},
        {"empty line", "\r\n"},
    };
    for (const auto& c : cases) {
        // The verdict must not depend on how the bytes arrive: singly, in blocks, or all at once,
        // as 100000 exceeds the longest row.
        for (int piece : {1, 64, 100000}) {
            bool malformed = false;
            const QList<SmtpReply> replies = readAll(c.bytes, piece, &malformed);
            EXPECT_TRUE(malformed) << c.what << " in pieces of " << piece;
            // A reply that goes wrong halfway yields nothing at all: for "250-a" followed by "550
            // b" not even the first line is handed out.
            EXPECT_TRUE(replies.isEmpty()) << c.what;
        }
    }
}

// The server's text ends up in front of the user, so control characters turn into blanks, the
// lines are joined by a blank, and 500 letters are cut to a total of at most 210 characters with
// the code.
TEST(SmtpReplyReaderTest, ServerWordsAreCleanedAndShortened) {
    SmtpReply reply{550, {QStringLiteral("no\tsuch\x01user"), QString(500, QLatin1Char('z'))}};
    const QString words = reply.words();
    EXPECT_TRUE(words.startsWith(QStringLiteral("550 no such user zzz")));
    EXPECT_LE(words.size(), 210);
    for (const QChar c : words) {
        EXPECT_TRUE(c.isPrint());
    }
}

TEST(SmtpMessageTest, HeaderFieldsAndWireForm) {
    const QByteArray payload =
        SmtpMessage::build(parts(QStringLiteral("Recipe: Pancakes"), QStringLiteral("Mix.")));
    const MailDecoding::Decoded mail = MailDecoding::decode(payload);
    ASSERT_TRUE(mail.ok) << mail.error.toStdString();
    QStringList names;
    for (const auto& h : mail.headers) {
        names << QString::fromLatin1(h.first);
    }
    // Order and number are both checked, so a field that is added, lost or moved fails here.
    EXPECT_EQ(names, (QStringList{"Date", "From", "To", "Subject", "Message-ID", "MIME-Version",
                                  "Content-Type", "Content-Transfer-Encoding"}));
    EXPECT_EQ(mail.header("Date"), "Wed, 04 Mar 2026 05:06:07 +0000");
    EXPECT_EQ(mail.header("From"), "\"Maren\" <maren@example.net>");
    EXPECT_EQ(mail.header("To"), "friend@example.org");
    EXPECT_EQ(mail.header("Subject"), "Recipe: Pancakes");
    EXPECT_EQ(mail.header("Message-ID"), "<abc@example.net>");
    EXPECT_EQ(mail.header("Content-Type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(mail.header("Content-Transfer-Encoding"), "quoted-printable");
    EXPECT_EQ(mail.body, QStringLiteral("Mix."));
    // The body has no line end of its own. One is added, because the closing dot must stand alone
    // on its line.
    EXPECT_TRUE(payload.endsWith("Mix.\r\n.\r\n"));

    // The empty line after the header is there with an empty body too.
    const QByteArray empty = SmtpMessage::build(parts(QStringLiteral("s"), QString()));
    // The three CR LF in a row end the last header field, form the empty separator line, and end
    // the empty body line; then comes the closing dot.
    EXPECT_TRUE(empty.endsWith("quoted-printable\r\n\r\n\r\n.\r\n"));
}

TEST(SmtpMessageTest, BodiesAndSubjectsReadBackAsWritten) {
    // Far beyond the line length mail allows, so it has to be broken for the wire and joined again
    // by the reader. The accented letter at the end adds octets outside ASCII.
    const QString longLine = QString(3000, QLatin1Char('w')) + QStringLiteral(" é");
    // Each row holds text that would change if it were sent as typed: a leading dot clashes with
    // the end mark, "=41" would be read as an escape, and a line break in a subject would begin a
    // new header field.
    const struct {
        const char* what;
        QString subject;
        QString body;
        QString name;
    } cases[] = {
        {"lone dot line", "Dots", ".\n.", "Maren"},
        {"leading dots, the first line too", "Dots", ".first\n..second\n. third", "Maren"},
        {"LF, CR and CR LF line ends", "Ends", "a\nb\rc\r\nd\n", "Maren"},
        {"3,000-character line", "Long", longLine, "Maren"},
        {"accents and signs", "Crêpes à la «maison» & more", "Crème brûlée = 100% + 2 #good\n\tTab", "Zoë"},
        {"trailing blanks", "Blanks", "line with blank \nand tab\t", "Maren"},
        {"line breaks in subject and name", "Recipe:\r\nBcc: evil@example.org", "x", "Eve\nBcc: x@y"},
        {"encoded-word look-alike", "=?UTF-8?B?QUJD?=", "=41", "=?x?="},
        {"long accented subject", QString(200, QChar(0x00e9)) + QStringLiteral("🍰"), "x",
         QString(80, QChar(0x00f8))},
        {"quotes in the name", "q", "x", "Maren \"Chef\" T\\"},
    };
    for (const auto& c : cases) {
        const QByteArray payload = SmtpMessage::build(parts(c.subject, c.body, c.name));
        const MailDecoding::Decoded mail = MailDecoding::decode(payload);
        ASSERT_TRUE(mail.ok) << c.what << ": " << mail.error.toStdString();
        QString oneLineSubject = c.subject;
        // The pair is replaced before the single LF. In the other order CR LF would leave a stray
        // CR next to the blank.
        oneLineSubject.replace(QLatin1String("\r\n"), QLatin1String(" "))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        QString oneLineName = c.name;
        oneLineName.replace(QLatin1Char('\n'), QLatin1Char(' '));
        EXPECT_EQ(MailDecoding::headerText(mail.header("Subject")), oneLineSubject) << c.what;
        EXPECT_EQ(MailDecoding::displayName(mail.header("From")), oneLineName) << c.what;
        // Line ends travel as CR LF, so the body is compared in that form and not as typed.
        EXPECT_EQ(mail.body, SmtpMessage::withCrLf(c.body)) << c.what;
        // A "Bcc:" smuggled in through the subject or the name would show up as a ninth field.
        EXPECT_EQ(mail.headers.size(), 8) << c.what;
    }
}

TEST(SmtpMessageTest, AddressesThatWouldAddACommandAreRefused) {
    // A line break would end the MAIL or RCPT line and turn the rest into a command of its own;
    // angle brackets would upset the pair that encloses the address there. An empty address
    // passes, so a caller that needs one has to check for it separately.
    const struct {
        QString address;
        bool usable;
    } cases[] = {
        {"friend@example.org", true},
        {"", true},
        {"élise@exemple.fr", true},
        {"a@x\r\nRCPT TO:<evil@x>", false},
        {"a@x\nDATA", false},
        {"a@x\rQUIT", false},
        {QStringLiteral("a@x") + QChar(0) + QStringLiteral("b"), false},
        {"a@x\tb", false},
        {"a@x>\r", false},
        {"<a@x>", false},
        {QString(255, QLatin1Char('a')), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SmtpMessage::addressProblem(c.address).isEmpty(), c.usable) << c.address.toStdString();
    }
}

TEST(MailtoUrlTest, SubjectAndBodySurviveWhole) {
    // Contains the characters that have a meaning inside a URL: &, =, %, # , + and ?.
    const QString subject = QStringLiteral("Fish & chips = 100% #1 + more?");
    const QString body = QStringLiteral("Line one\nLine two & three=4\r\nCrème brûlée 🍰 %20 +");
    const QString url = MailtoUrl::build(QStringLiteral("friend@example.org"), subject, body);
    EXPECT_TRUE(url.startsWith(QStringLiteral("mailto:friend@example.org?subject=")));
    // One query: two fields, no stray separators.
    EXPECT_EQ(url.count(QLatin1Char('&')), 1);
    EXPECT_EQ(url.count(QLatin1Char('?')), 1);
    EXPECT_FALSE(url.contains(QLatin1Char('#')));
    // Some readers take a plus sign in a query for a blank, so it has to be escaped.
    EXPECT_FALSE(url.contains(QLatin1Char('+')));
    for (const QChar c : url) {
        EXPECT_LT(c.unicode(), 0x80);
        EXPECT_FALSE(c.isSpace());
    }
    // The query is split while still encoded. Decoded first, the & of "Fish & chips" would look
    // like a separator and cut the subject short.
    const QUrlQuery query(QUrl(url).query(QUrl::FullyEncoded));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded), subject);
    // The typed "%20" must come back as those three characters, which works only if its percent
    // sign was escaped too.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), SmtpMessage::withCrLf(body));
    EXPECT_TRUE(url.contains(QStringLiteral("%0D%0A")));
    // A recipient that tries to add a field stays one address.
    EXPECT_TRUE(MailtoUrl::build(QStringLiteral("a@x?cc=b@y&bcc=c@z"), QString(), QString())
                    .startsWith(QStringLiteral("mailto:a@x%3Fcc%3Db@y%26bcc%3Dc@z?subject=&body=")));
}
