#pragma once

// One SMTP dialogue on one TCP connection, driven by the event loop: greeting, HELO, MAIL FROM,
// RCPT TO, DATA, the message and QUIT, each step waiting at most the wait bound for its reply. Replies are
// read whole and checked: anything but the expected 2xx (354 after DATA) ends the dialogue with QUIT and
// a message naming the step and the server's words. The mail counts as sent only when the server took
// the message with a 2xx reply; the answer to QUIT does not matter and is waited for a few seconds
// at most.
//
// finished() is emitted exactly once, after which the dialogue does nothing more. Deleting the
// dialogue, or abort(), ends it at once without finished().

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "SmtpReply.h"

class QTcpSocket;

class SmtpDialogue : public QObject {
    Q_OBJECT

public:
    struct Mail {
        QString server;
        quint16 port = 25;
        QString heloName;  // this computer's name
        QString from;
        QString to;
        QByteArray message;  // the DATA payload, end-of-data line included
    };

    explicit SmtpDialogue(QObject* parent = nullptr);
    ~SmtpDialogue() override;

    void start(const Mail& mail, int waitMilliseconds);
    void abort();
    bool running() const { return step_ != Step::Idle && step_ != Step::Done; }

    // The texts the user sees.
    static QString sentText();

signals:
    // sent: the server took the message; text: "Email Messages Sent!" or why it was not sent.
    void finished(bool sent, const QString& text);

private:
    enum class Step { Idle, Connecting, Greeting, Helo, MailFrom, RcptTo, Data, Message, Quit, Done };

    void onConnected();
    void onReadyRead();
    void onDisconnected();
    void onSocketError();
    void onTimeout();
    void onReply(const SmtpReply& reply);
    void send(Step step, const QByteArray& bytes);
    // Ends with QUIT sent after a failure; the connection is closed once it is written.
    void fail(const QString& text, bool sayQuit);
    void finish(bool sent, const QString& text);
    void closeConnection();
    QString stepName() const;
    QString timeoutText() const;

    QTcpSocket* socket_;
    QTimer timer_;
    SmtpReplyReader reader_;
    Mail mail_;
    Step step_ = Step::Idle;
};
