#include "MailtoUrl.h"

#include <QByteArray>

#include "SmtpMessage.h"

namespace MailtoUrl {

QString build(const QString& to, const QString& subject, const QString& body) {
    // Everything but the unreserved characters is encoded; "@" may stay in the address.
    const QByteArray address = QByteArray(to.toUtf8()).toPercentEncoding("@");
    const QByteArray encodedSubject = subject.toUtf8().toPercentEncoding();
    const QByteArray encodedBody = SmtpMessage::withCrLf(body).toUtf8().toPercentEncoding();
    return QString::fromLatin1("mailto:" + address + "?subject=" + encodedSubject + "&body=" + encodedBody);
}

}  // namespace MailtoUrl
