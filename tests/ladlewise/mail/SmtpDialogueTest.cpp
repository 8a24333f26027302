// The SMTP dialogue against servers that misbehave at every step: silence, refusals, drops, replies in
// pieces and over several lines, endless lines and garbage. A failure says which step and never "sent";
// after it the server hears nothing but QUIT.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "ScriptedSmtpServer.h"
#include "mail/SmtpDialogue.h"

namespace {

// Whole replies of a well-behaved server, so that a script has to spell out just the answer under
// test.
const QByteArray greeting = "220 test ESMTP\r\n";
const QByteArray ok = "250 ok\r\n";
// The scripted server starts collecting the message when its answer to DATA begins with 354. After
// any other answer it reads the next bytes as command lines.
const QByteArray go = "354 go ahead\r\n";
const QByteArray bye = "221 bye\r\n";

struct Outcome {
    bool done = false;
    bool sent = false;
    QString text;
};

// Runs one dialogue to its end and returns what it reported. Server and dialogue share this
// thread, so the wait has to keep the event loop turning for both. If nothing is reported within
// 10 seconds, `done` stays false, which callers check before trusting the rest.
Outcome run(SmtpDialogue& dialogue, const SmtpDialogue::Mail& mail, int waitMs) {
    Outcome outcome;
    // Connected before start(), so a result reported from inside start() would be caught as well.
    QObject::connect(&dialogue, &SmtpDialogue::finished, [&](bool sent, const QString& text) {
        EXPECT_FALSE(outcome.done) << "finished twice";
        outcome = {true, sent, text};
    });
    dialogue.start(mail, waitMs);
    (void)QTest::qWaitFor([&] { return outcome.done; }, 10000);
    return outcome;
}

// The names and addresses here reappear word for word in `allCommands`; change them together.
SmtpDialogue::Mail mailTo(quint16 port) {
    SmtpDialogue::Mail mail;
    mail.server = QStringLiteral("127.0.0.1");
    mail.port = port;
    mail.heloName = QStringLiteral("kitchen.example");
    mail.from = QStringLiteral("cook@example.net");
    mail.to = QStringLiteral("friend@example.org");
    // The scripted server looks for CR LF, dot, CR LF to find the end of the message. Without that
    // ending it would go on collecting and its answer to the message would not be sent.
    mail.message = "Subject: x\r\n\r\nbody\r\n.\r\n";
    return mail;
}

// The lines as the server records them, with CR LF removed. The message is missing because the
// server keeps it apart from the commands.
const QStringList allCommands{"HELO kitchen.example", "MAIL FROM:<cook@example.net>",
                              "RCPT TO:<friend@example.org>", "DATA", "QUIT"};

}  // namespace

// An answer's place in the list decides which step it meets: greeting, HELO, MAIL, RCPT, DATA,
// message, QUIT. A list that runs out counts as silence, so the QUIT after a failure is recorded
// but gets no answer.
TEST(SmtpDialogueTest, FaultTable) {
    using S = ScriptedSmtpServer;
    const struct {
        const char* what;
        QList<QByteArray> answers;
        bool sent;
        QString text;      // the message, or a part of it
        // A failure after the message still counts 4, because the message is no command: HELO,
        // MAIL, RCPT and DATA came before it.
        int commandsSent;  // commands of the dialogue before the failure (then only QUIT)
    } cases[] = {
        {"all answered", {greeting, ok, ok, ok, go, ok, bye}, true, "Email Messages Sent!", 5},
        {"answers in pieces and over lines",
         {S::inPieces("220-a\r\n220 b\r\n"), S::inPieces("250-x\r\n250-y\r\n250 z\r\n"), ok, "251 forward\n",
          S::inPieces(go), "250-queued\r\n250 as 12\r\n", bye},
         true,
         "Email Messages Sent!",
         5},
        {"QUIT unanswered", {greeting, ok, ok, ok, go, ok, S::silent}, true, "Email Messages Sent!", 5},
        {"dropped at QUIT", {greeting, ok, ok, ok, go, ok, S::drop}, true, "Email Messages Sent!", 5},
        {"silent greeting", {S::silent}, false, "Timeout while connecting to Server.", 0},
        {"refused greeting", {"554 go away\r\n"}, false, "did not accept the connection", 0},
        {"dropped greeting", {S::drop}, false, "closed the connection during the greeting", 0},
        {"silent HELO", {greeting, S::silent}, false, "Timeout Error while sending HELO directive", 1},
        {"refused HELO", {greeting, "501 bad name\r\n"}, false, "refused the HELO directive", 1},
        {"dropped at HELO", {greeting, S::drop}, false, "closed the connection during the HELO directive", 1},
        {"silent MAIL", {greeting, ok, S::silent}, false, "Timeout while sending MAIL FROM directive", 2},
        {"refused MAIL", {greeting, ok, "451 try later\r\n"}, false, "refused the MAIL FROM directive", 2},
        {"silent RCPT", {greeting, ok, ok, S::silent}, false, "Timeout while sending RCPT TO Directive", 3},
        {"refused RCPT", {greeting, ok, ok, "550 no such user\r\n"}, false, "550 no such user", 3},
        {"dropped at RCPT", {greeting, ok, ok, S::drop}, false, "during the RCPT TO directive", 3},
        {"silent DATA", {greeting, ok, ok, ok, S::silent}, false, "Timeout while sending DATA directive.", 4},
        {"DATA answered 250", {greeting, ok, ok, ok, ok}, false, "refused the DATA directive", 4},
        {"silent after the message",
         {greeting, ok, ok, ok, go, S::silent},
         false,
         "may not have been sent",
         4},
        {"message refused", {greeting, ok, ok, ok, go, "554 spam\r\n"}, false, "refused the message", 4},
        {"dropped after the message", {greeting, ok, ok, ok, go, S::drop}, false, "during the message", 4},
        {"endless line",
         {greeting, QByteArray(5000, 'x')},
         false,
         "reply to the HELO directive could not be read",
         1},
        {"garbage code", {greeting, "hello\r\n"}, false, "could not be read", 1},
        {"two replies to one command", {greeting, "250 a\r\n250 b\r\n"}, false, "more than once", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedSmtpServer server(c.answers);
        SmtpDialogue dialogue;
        // With 300 ms per step the silent rows run into their timeout quickly, well inside the 10
        // seconds that run() allows.
        const Outcome outcome = run(dialogue, mailTo(server.port()), 300);
        ASSERT_TRUE(outcome.done);
        EXPECT_EQ(outcome.sent, c.sent);
        EXPECT_TRUE(outcome.text.contains(c.text)) << outcome.text.toStdString();
        if (!c.sent) {
            EXPECT_NE(outcome.text, SmtpDialogue::sentText());
        }
        // Let a QUIT after a failure arrive.
        QTest::qWait(20);
        // For "refused MAIL" the count is 2, which gives the HELO and MAIL lines; QUIT is added
        // below.
        QStringList expected = allCommands.mid(0, c.commandsSent);
        // After a drop the server has let go of its socket and can record nothing more, so no QUIT
        // is expected there.
        if (!c.sent && server.connections > 0 && !c.answers.contains(ScriptedSmtpServer::drop)) {
            expected << QStringLiteral("QUIT");
        }
        // A line is recorded before it is answered, so QUIT is in the list even when the server
        // stays silent or drops the connection at that point.
        if (c.sent) {
            expected = allCommands;
        }
        // Comparing the whole list also catches a command too many, such as MAIL after a refused
        // HELO.
        EXPECT_EQ(server.commands, expected);
        EXPECT_FALSE(dialogue.running());
    }
}

TEST(SmtpDialogueTest, ATakenMailIsNotHeldBackByAnUnansweredQuit) {
    // Each step may wait long; the goodbye after the confirmed message is waited for only a moment.
    ScriptedSmtpServer server({greeting, ok, ok, ok, go, ok, ScriptedSmtpServer::silent});
    SmtpDialogue dialogue;
    // The step limit of 30 seconds is longer than the 10 seconds run() waits. If QUIT were given
    // the full step time, `done` would still be false below.
    const Outcome outcome = run(dialogue, mailTo(server.port()), 30000);
    ASSERT_TRUE(outcome.done);
    EXPECT_TRUE(outcome.sent);
    EXPECT_EQ(outcome.text, SmtpDialogue::sentText());
}

TEST(SmtpDialogueTest, RefusedConnectionAndUnknownHostAreToldAtOnce) {
    quint16 closedPort = 0;
    {
        // Port 0 lets the system pick a free port. The probe closes at the end of this block,
        // leaving a port number on which nothing listens.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    SmtpDialogue refused;
    Outcome outcome = run(refused, mailTo(closedPort), 5000);
    EXPECT_FALSE(outcome.sent);
    EXPECT_TRUE(outcome.text.contains(QStringLiteral("refused the connection")))
        << outcome.text.toStdString();

    SmtpDialogue unknown;
    SmtpDialogue::Mail mail = mailTo(25);
    // The .invalid domain is reserved and does not resolve, so the dialogue fails at the name
    // lookup and port 25 is not reached.
    mail.server = QStringLiteral("no-such-host.invalid");
    outcome = run(unknown, mail, 5000);
    EXPECT_FALSE(outcome.sent);
    EXPECT_TRUE(outcome.text.contains(QStringLiteral("was not found"))) << outcome.text.toStdString();
}

TEST(SmtpDialogueTest, AbortAndDeletionEndTheDialogueQuietly) {
    // The script stops at HELO, which leaves the dialogue waiting for a reply when its block ends.
    ScriptedSmtpServer server({greeting, ScriptedSmtpServer::silent});
    bool finished = false;
    {
        SmtpDialogue dialogue;
        QObject::connect(&dialogue, &SmtpDialogue::finished, [&] { finished = true; });
        dialogue.start(mailTo(server.port()), 200);
        (void)QTest::qWaitFor([&] { return !server.commands.isEmpty(); }, 5000);
        // Shows that the dialogue was still in the middle of a step, so the deletion that follows
        // interrupts real work.
        EXPECT_TRUE(dialogue.running());
    }
    // Longer than the 200 ms step limit: a timeout that outlived the dialogue would fire in this
    // time and set `finished`.
    QTest::qWait(300);
    EXPECT_FALSE(finished);
}
