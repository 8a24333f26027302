#pragma once

// One mail account: a row of email_Info as the account windows see it. The list window shows the nine
// values as item text and sub-items 1 to 8; the hidden ones find the row again.

#include <QString>
#include <QStringList>

struct MailAccount {
    // The engine's identity of the row (its place in stored order), not shown anywhere.
    qint64 rowId = 0;
    QString number;  // Email_Number in decimal digits
    QString alias;
    QString address;
    QString pop;
    QString smtp;  // host name, or exactly "MAPI" for the desktop mail client
    QString isDefault;
    QString userName;
    QString password;  // as stored: sealed, " " for none, or an old unsealed value
    QString rememberPassword;

    // The nine values in the list's column order: number, then fields 1 to 8.
    QStringList columns() const {
        return {number, alias, address, pop, smtp, isDefault, userName, password, rememberPassword};
    }
};

namespace mailmark {
// The mark of the default account, as the program writes it; read without regard to letter case.
inline QString defaultMark() {
    return QStringLiteral("(default)");
}
inline bool isDefault(const QString& mark) {
    return mark.toUpper() == defaultMark().toUpper();
}
// rec_SMTP of an account whose mail goes through the desktop mail client (letter case counts).
inline QString desktopMail() {
    return QStringLiteral("MAPI");
}
// rec_Password of an account that holds no password.
inline QString noPassword() {
    return QStringLiteral(" ");
}
}  // namespace mailmark
