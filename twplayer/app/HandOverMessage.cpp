#include "HandOverMessage.h"

namespace handover {

QByteArray Make(const QString& absoluteSongPath) {
    return absoluteSongPath.toUtf8() + '\n';
}

bool Parse(const QByteArray& message, QString& path) {
    if (message.size() > kMaxBytes || !message.endsWith('\n')) {
        return false;
    }
    const QByteArray body = message.left(message.size() - 1);
    if (body.contains('\n') || body.contains('\0') || body.contains('\r')) {
        return false;
    }
    const QString text = QString::fromUtf8(body);
    // Only file system paths: Qt also counts its resource paths (":...") as absolute.
    if (text.toUtf8() != body || (!text.isEmpty() && !text.startsWith('/'))) {
        return false;
    }
    path = text;
    return true;
}

}  // namespace handover
