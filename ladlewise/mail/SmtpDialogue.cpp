/*
 * Carries one mail over one connection as a state machine in which step_ names what the server is
 * to answer next. start() opens the connection, onReadyRead() feeds the bytes to reader_,
 * onReply() judges each whole reply, and send() writes the next command and moves step_ on. One
 * single-shot timer, restarted as the steps advance, bounds each wait. Success, refusal, timeout
 * and socket errors all end in finish(), the one place that emits finished().
 */
#include "SmtpDialogue.h"

#include <QHostInfo>
#include <QTcpSocket>
#include <algorithm>

namespace {

// At most this much is taken off the socket at a time, so a flood is refused before it is all read.
constexpr qint64 readChunk = 4096;
// The mail is taken once the message is confirmed: the goodbye is waited for only briefly.
constexpr int quitWaitMs = 3000;

// HELO takes a host name in ASCII, so one foreign character, such as an underscore or an accented
// letter, replaces the whole name by "localhost".
QString machineName() {
    QString name = QHostInfo::localHostName();
    for (const QChar c : name) {
        if (!(c.unicode() < 0x80 &&
              (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.')))) {
            return QStringLiteral("localhost");
        }
    }
    return name.isEmpty() ? QStringLiteral("localhost") : name;
}

}  // namespace

SmtpDialogue::SmtpDialogue(QObject* parent) : QObject(parent), socket_(new QTcpSocket(this)) {
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SmtpDialogue::onTimeout);
    connect(socket_, &QTcpSocket::connected, this, &SmtpDialogue::onConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &SmtpDialogue::onReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &SmtpDialogue::onDisconnected);
    connect(socket_, &QTcpSocket::errorOccurred, this, &SmtpDialogue::onSocketError);
}

// Closes the socket while timer_ and the other members still exist; the socket object itself is
// deleted afterwards as a child of this one.
SmtpDialogue::~SmtpDialogue() {
    abort();
}

QString SmtpDialogue::sentText() {
    return QStringLiteral("Email Messages Sent!");
}

void SmtpDialogue::start(const Mail& mail, int waitMilliseconds) {
    // A dialogue still under way is dropped without finished(), and its timer and connection
    // cannot disturb the new one.
    abort();
    mail_ = mail;
    if (mail_.heloName.isEmpty()) {
        mail_.heloName = machineName();
    }
    // Bytes left from an earlier connection would otherwise be taken as the start of the new
    // greeting.
    reader_.reset();
    timer_.setInterval(waitMilliseconds);
    step_ = Step::Connecting;
    timer_.start();
    socket_->connectToHost(mail_.server, mail_.port);
}

void SmtpDialogue::abort() {
    timer_.stop();
    // Idle has to be set before the socket is aborted: the socket may emit disconnected() during
    // the call, and onDisconnected() must then find nothing running.
    step_ = Step::Idle;
    socket_->abort();
}

void SmtpDialogue::onConnected() {
    if (step_ != Step::Connecting) {
        return;
    }
    step_ = Step::Greeting;
    // Connecting and the greeting each get the full wait, so with 60 seconds the first reply may
    // take up to 120.
    timer_.start();
}

void SmtpDialogue::onReadyRead() {
    // Both loops test running() again because onReply() can end the dialogue in the middle of a
    // chunk; what is left is then not looked at.
    while (running() && socket_->bytesAvailable() > 0) {
        reader_.feed(socket_->read(readChunk));
        while (running()) {
            const auto reply = reader_.next();
            if (!reply) {
                break;
            }
            onReply(*reply);
        }
        // Looked at only after the whole replies have been taken out, so a good reply ahead of
        // unreadable bytes is still acted on first.
        if (running() && reader_.malformed()) {
            fail(QStringLiteral("The mail was not sent: the server's reply to the %1 could not be read.")
                     .arg(stepName()),
                 true);
        }
    }
}

void SmtpDialogue::onReply(const SmtpReply& reply) {
    // Any answer to QUIT will do, even a refusal, because this step is reached only after the
    // message was confirmed.
    if (step_ == Step::Quit) {
        finish(true, sentText());
        return;
    }
    if (step_ == Step::Connecting) {
        return;
    }
    // DATA is the one command answered by 354, the go-ahead for the text; a 250 there counts as a
    // refusal.
    const bool expected = step_ == Step::Data ? reply.code == 354 : reply.positive();
    if (!expected) {
        const QString refused =
            step_ == Step::Greeting
                ? QStringLiteral("The mail was not sent: the server did not accept the connection.")
                : QStringLiteral("The mail was not sent: the server refused the %1.").arg(stepName());
        fail(refused + QStringLiteral("\n\nThe server said: ") + reply.words(), true);
        return;
    }
    // Each case is the step just confirmed and sends the one after it, so a new command needs its
    // own Step, a case here and its texts in stepName() and timeoutText().
    switch (step_) {
        case Step::Greeting:
            send(Step::Helo, "HELO " + mail_.heloName.toUtf8() + "\r\n");
            break;
        case Step::Helo:
            send(Step::MailFrom, "MAIL FROM:<" + mail_.from.toUtf8() + ">\r\n");
            break;
        case Step::MailFrom:
            send(Step::RcptTo, "RCPT TO:<" + mail_.to.toUtf8() + ">\r\n");
            break;
        case Step::RcptTo:
            send(Step::Data, "DATA\r\n");
            break;
        case Step::Data:
            send(Step::Message, mail_.message);
            break;
        case Step::Message:
            send(Step::Quit, "QUIT\r\n");
            // send() may have ended the dialogue instead of sending; the timer must not be started
            // again after finish() stopped it.
            if (step_ == Step::Quit) {
                // The shorter wait wins: 60000 ms becomes 3000, while 500 ms stays 500.
                timer_.start(std::min(timer_.interval(), quitWaitMs));
            }
            break;
        default:
            break;
    }
}

void SmtpDialogue::send(Step step, const QByteArray& bytes) {
    // One reply per command: anything the server sent beyond it is out of step.
    if (reader_.pending()) {
        fail(QStringLiteral("The mail was not sent: the server answered the %1 more than once.")
                 .arg(stepName()),
             true);
        return;
    }
    // step_ changes only after the check above, whose text must name the step that was answered,
    // and before the write, so the reply is matched with the new command.
    step_ = step;
    timer_.start();
    socket_->write(bytes);
}

void SmtpDialogue::onDisconnected() {
    if (!running()) {
        return;
    }
    // The message is already confirmed here, so a server that hangs up without answering QUIT
    // still counts as success.
    if (step_ == Step::Quit) {
        finish(true, sentText());
        return;
    }
    finish(false, QStringLiteral("The mail was not sent: the server closed the connection during the %1.")
                      .arg(stepName()));
}

void SmtpDialogue::onSocketError() {
    if (!running()) {
        return;
    }
    switch (socket_->error()) {
        // Qt reports a close by the server as an error first and then emits disconnected(). The
        // first of the two ends the dialogue, and running() is false for the second.
        case QAbstractSocket::RemoteHostClosedError:
            onDisconnected();
            break;
        case QAbstractSocket::HostNotFoundError:
            finish(false, QStringLiteral("The mail was not sent: the mail server \"%1\" was not found.")
                              .arg(mail_.server));
            break;
        case QAbstractSocket::ConnectionRefusedError:
            finish(false,
                   QStringLiteral(
                       "The mail was not sent: the mail server \"%1\" refused the connection on port %2.")
                       .arg(mail_.server)
                       .arg(mail_.port));
            break;
        default:
            if (step_ == Step::Quit) {
                finish(true, sentText());
            } else {
                finish(false,
                       QStringLiteral("The mail was not sent: the connection to the mail server \"%1\" "
                                      "failed during the %2 (%3).")
                           .arg(mail_.server, stepName(), socket_->errorString()));
            }
            break;
    }
}

void SmtpDialogue::onTimeout() {
    if (!running()) {
        return;
    }
    if (step_ == Step::Quit) {
        finish(true, sentText());
        return;
    }
    // No QUIT while connecting, since there is no one to say it to yet.
    fail(timeoutText(), step_ != Step::Connecting);
}

// The text is built by the caller before finish() sets Done, because stepName() and timeoutText()
// depend on step_. QUIT is only queued here; its answer is not awaited.
void SmtpDialogue::fail(const QString& text, bool sayQuit) {
    if (sayQuit && socket_->state() == QAbstractSocket::ConnectedState) {
        socket_->write("QUIT\r\n");
    }
    finish(false, text);
}

void SmtpDialogue::finish(bool sent, const QString& text) {
    timer_.stop();
    // Done must be set before the connection closes, or the disconnected() this causes would bring
    // a second finished(). The signal goes out last, when timer and state are settled. Callers
    // such as onReadyRead() still use this object afterwards, so a slot should delete it with
    // deleteLater().
    step_ = Step::Done;
    closeConnection();
    emit finished(sent, text);
}

void SmtpDialogue::closeConnection() {
    // Whatever is still to be written (QUIT) goes out before the connection closes.
    if (socket_->state() == QAbstractSocket::ConnectedState) {
        // disconnectFromHost() lets Qt write out the queued bytes first, whereas abort() would
        // throw them away.
        socket_->disconnectFromHost();
    } else {
        socket_->abort();
    }
}

// Names what the server was answering, for use in the middle of a sentence. A failure to connect
// is reported under "greeting" too.
QString SmtpDialogue::stepName() const {
    switch (step_) {
        case Step::Connecting:
        case Step::Greeting:
            return QStringLiteral("greeting");
        case Step::Helo:
            return QStringLiteral("HELO directive");
        case Step::MailFrom:
            return QStringLiteral("MAIL FROM directive");
        case Step::RcptTo:
            return QStringLiteral("RCPT TO directive");
        case Step::Data:
            return QStringLiteral("DATA directive");
        case Step::Message:
            return QStringLiteral("message");
        default:
            return QStringLiteral("end of the dialogue");
    }
}

QString SmtpDialogue::timeoutText() const {
    switch (step_) {
        case Step::Helo:
            return QStringLiteral("Timeout Error while sending HELO directive");
        case Step::MailFrom:
            return QStringLiteral("Timeout while sending MAIL FROM directive");
        case Step::RcptTo:
            return QStringLiteral("Timeout while sending RCPT TO Directive");
        case Step::Data:
            return QStringLiteral("Timeout while sending DATA directive.");
        case Step::Message:
            return QStringLiteral(
                "The server did not confirm the message in time, so it may not have been sent.");
        // Connecting and Greeting share this text. Quit does not get here, as onTimeout() treats
        // it as success.
        default:
            return QStringLiteral("Timeout while connecting to Server.");
    }
}
