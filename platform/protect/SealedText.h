#pragma once

// Sealed text: a secret encrypted and authenticated under a 32-byte key (libsodium's secretbox), stored as
// printable text: the prefix, then base64 of the random nonce followed by the ciphertext. The prefix names
// the form's version, so a later form can be told apart and an unsealed legacy value is recognised.

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform::protect {

class SealedText {
public:
    // The bytes of a key; anything else is refused.
    static constexpr int keyBytes = 32;

    static const QString& prefix();
    // Whether `stored` claims to be sealed (starts with the prefix); says nothing about whether it opens.
    static bool isSealed(const QString& stored);

    // Seals `plain` (any text, empty too) under `key` with a fresh random nonce. A key of the wrong size
    // gives an empty optional.
    static std::optional<QString> seal(const QByteArray& key, const QString& plain);
    // The plain text, or nothing when `stored` is not sealed text that opens under `key` (no prefix, not
    // base64, too short, another key, tampered, truncated or not UTF-8).
    static std::optional<QString> open(const QByteArray& key, const QString& stored);
};

}  // namespace platform::protect
