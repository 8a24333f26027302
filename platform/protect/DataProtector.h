#pragma once

// Protects a user's secrets for storage: sealed under the user's own key (KeyFile), so the stored text
// holds no trace of the secret and a copy of the store carries no key with it.

#include <QString>
#include <optional>

namespace platform::protect {

class DataProtector {
public:
    explicit DataProtector(QString keyFilePath);

    // `plain` sealed for storage, making the key file on first use; nothing, and a sentence for the
    // user in `failure`, when there is no key to seal with.
    std::optional<QString> protect(const QString& plain, QString* failure = nullptr) const;
    // The plain text of a sealed value; nothing when it does not open (no key, another key, damaged).
    std::optional<QString> unprotect(const QString& stored) const;

    const QString& keyFilePath() const { return keyFilePath_; }

private:
    QString keyFilePath_;
};

}  // namespace platform::protect
