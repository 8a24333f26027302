#include "SingleCopyServer.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

#include "HandOverMessage.h"

namespace {
constexpr int kConnectTimeoutMs = 1000;
}

SingleCopyServer::SingleCopyServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    server_->setMaxPendingConnections(8);
    connect(server_, &QLocalServer::newConnection, this, &SingleCopyServer::Accept);
}

SingleCopyServer::~SingleCopyServer() = default;

QString SingleCopyServer::SocketPath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    return QDir(folder).absoluteFilePath(QString::fromLatin1(kName));
}

bool SingleCopyServer::HandOver(const QString& absoluteSongPath) {
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        return false;
    }
    socket.write(handover::Make(absoluteSongPath));
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState) {
        socket.waitForDisconnected(kConnectTimeoutMs);
    }
    return true;
}

bool SingleCopyServer::Listen() {
    const QString path = SocketPath();
    // A copy that started at the same moment may be listening by now: its socket stays. (Listening with
    // access options puts a new socket in place of whatever is there.)
    QLocalSocket probe;
    probe.connectToServer(path);
    if (probe.waitForConnected(kConnectTimeoutMs)) {
        probe.abort();
        return false;
    }
    // Nobody answers, so a socket left there belongs to a copy that is gone.
    QLocalServer::removeServer(path);
    return server_->listen(path);
}

void SingleCopyServer::Accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        socket->setReadBufferSize(handover::kMaxBytes + 1);
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket, &QLocalSocket::abort);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Read(socket); });
        // What a copy wrote just before it went away is still read.
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { Read(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        deadline->start(kReadTimeoutMs);
        Read(socket);
    }
}

void SingleCopyServer::Read(QLocalSocket* socket) {
    const QByteArray pending = socket->peek(handover::kMaxBytes + 1);
    const int end = pending.indexOf('\n');
    if (end < 0 && pending.size() <= handover::kMaxBytes && socket->state() == QLocalSocket::ConnectedState) {
        return;  // more to come, within the time limit
    }
    const QByteArray message = end < 0 ? pending : pending.left(end + 1);
    socket->disconnect(this);
    socket->abort();
    QString path;
    if (handover::Parse(message, path)) {
        emit OpenRequested(path);
    }
}
