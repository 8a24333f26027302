#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// Keeps the player to one running copy per user. The running copy listens on a local socket in the user's
// runtime folder; a second start hands its song path (absolute, or nothing) over and ends. A message
// (HandOverMessage.h) is read within kReadTimeoutMs; anything else is ignored.
class SingleCopyServer : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kName = "Korvane_TwangscopePlayer";
    static constexpr int kReadTimeoutMs = 2000;

    explicit SingleCopyServer(QObject* parent = nullptr);
    ~SingleCopyServer() override;

    // The socket's absolute path.
    static QString SocketPath();

    // True when a running copy took the path (empty: only to come to the front).
    static bool HandOver(const QString& absoluteSongPath);

    // Starts listening, removing the socket of a copy that ended without doing so; false when that fails
    // or another copy listens there (one started at the same moment).
    bool Listen();

signals:
    // A second start asked to open the path (empty: only to show the running window).
    void OpenRequested(const QString& path);

private:
    void Accept();
    void Read(QLocalSocket* socket);

    QLocalServer* server_;
};
