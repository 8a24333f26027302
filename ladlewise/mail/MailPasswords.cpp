/*
 * Turns mail passwords into their stored form and back with the key file, telling the two kinds of
 * value apart by SealedText::isSealed(), so old unsealed and newer sealed values can stand side by
 * side.
 */
#include "MailPasswords.h"

#include <QStandardPaths>

#include "MailAccount.h"
#include "protect/DataProtector.h"
#include "protect/SealedText.h"

using platform::protect::DataProtector;
using platform::protect::SealedText;

namespace MailPasswords {

QString keyFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Ladlewise/mail.key");
}

std::optional<QString> seal(const QString& plain, QString* failure) {
    return DataProtector(keyFilePath()).protect(plain, failure);
}

QString forDisplay(const QString& stored) {
    if (!SealedText::isSealed(stored)) {
        return stored;
    }
    return DataProtector(keyFilePath()).unprotect(stored).value_or(QString());
}

QString sealedIfOld(const QString& stored) {
    // The isSealed() test makes repeated calls harmless: a value sealed once is not sealed again.
    if (stored.isEmpty() || stored == mailmark::noPassword() || SealedText::isSealed(stored)) {
        return stored;
    }
    return seal(stored).value_or(stored);
}

}  // namespace MailPasswords
