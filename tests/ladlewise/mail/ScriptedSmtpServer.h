#pragma once

// An SMTP server in the test's own process that answers from a script: one answer per exchange, in the
// order greeting, HELO, MAIL, RCPT, DATA, message, QUIT. An answer is the bytes to send, or one of the
// behaviours below. Every command line and the message it receives are recorded.

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

class ScriptedSmtpServer : public QObject {
public:
    static inline const QByteArray silent = "<silent>";
    static inline const QByteArray drop = "<drop>";
    // The answer sent one byte at a time, each after the event loop ran.
    static QByteArray inPieces(const QByteArray& text) { return "<pieces>" + text; }

    explicit ScriptedSmtpServer(QList<QByteArray> answers) : answers_(std::move(answers)) {
        server_.listen(QHostAddress::LocalHost, 0);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            socket_ = server_.nextPendingConnection();
            ++connections;
            connect(socket_, &QTcpSocket::readyRead, this, [this] { read(); });
            answerNext();
        });
    }

    quint16 port() const { return server_.serverPort(); }

    QStringList commands;
    QByteArray message;
    int connections = 0;

private:
    void read() {
        buffer_ += socket_->readAll();
        while (socket_) {
            if (inData_) {
                const qsizetype end = buffer_.indexOf("\r\n.\r\n");
                if (end < 0) {
                    return;
                }
                message = buffer_.left(end + 5);
                buffer_.remove(0, end + 5);
                inData_ = false;
                answerNext();
                continue;
            }
            const qsizetype end = buffer_.indexOf("\r\n");
            if (end < 0) {
                return;
            }
            const QByteArray line = buffer_.left(end);
            buffer_.remove(0, end + 2);
            commands << QString::fromUtf8(line);
            const bool data = line == "DATA";
            const QByteArray answer = answerNext();
            inData_ = data && answer.startsWith("354");
        }
    }

    QByteArray answerNext() {
        const QByteArray answer = answers_.value(next_++, silent);
        if (answer == drop) {
            socket_->disconnectFromHost();
            socket_ = nullptr;
        } else if (answer.startsWith("<pieces>")) {
            sendInPieces(answer.mid(8));
            return answer.mid(8);
        } else if (answer != silent) {
            socket_->write(answer);
        }
        return answer;
    }

    void sendInPieces(const QByteArray& rest) {
        if (rest.isEmpty() || !socket_) {
            return;
        }
        socket_->write(rest.left(1));
        socket_->flush();
        QTimer::singleShot(1, this, [this, rest] { sendInPieces(rest.mid(1)); });
    }

    QTcpServer server_;
    QPointer<QTcpSocket> socket_;
    QList<QByteArray> answers_;
    int next_ = 0;
    QByteArray buffer_;
    bool inData_ = false;
};
