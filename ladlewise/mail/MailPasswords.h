#pragma once

// Mail passwords are stored sealed under the user's own key, kept in the user's settings folder apart
// from the recipe book (a copied book carries no key). They are opened only for the masked password box.

#include <QString>
#include <optional>

namespace MailPasswords {

// ~/.config/Ladlewise/mail.key
QString keyFilePath();

// The stored form of `plain`; nothing, with the reason for the user in `failure`, when there is no key.
std::optional<QString> seal(const QString& plain, QString* failure = nullptr);
// The password for the masked box: " " stays " ", a sealed value that does not open shows empty, and an
// old unsealed value is taken as the password itself.
QString forDisplay(const QString& stored);
// An old unsealed value sealed, when a key is at hand; every other value as it is.
QString sealedIfOld(const QString& stored);

}  // namespace MailPasswords
