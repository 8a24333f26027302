/*
 * Turns text into a printable sealed form and back with libsodium's secretbox. seal lays out
 * nonce, authentication tag and ciphertext in one buffer and encodes it behind the prefix; open
 * undoes these steps in reverse, giving up with an empty result at the first one that fails. Both
 * refuse a key of the wrong size before touching libsodium.
 */
#include "SealedText.h"

#include <sodium.h>

#include <QStringDecoder>

namespace platform::protect {

namespace {

// The static runs sodium_init once. That call returns 1 when the library is already set up, hence
// the test for >= 0.
bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

const QString& SealedText::prefix() {
    static const QString p = QStringLiteral("sbx1:");
    return p;
}

bool SealedText::isSealed(const QString& stored) {
    return stored.startsWith(prefix());
}

std::optional<QString> SealedText::seal(const QByteArray& key, const QString& plain) {
    if (key.size() != keyBytes || !sodiumReady()) {
        return std::nullopt;
    }
    const QByteArray message = plain.toUtf8();
    // 24 bytes of nonce, 16 of tag, then the message: "abc" makes 43 bytes, which is 60 characters
    // of base64 and 65 with the prefix.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce,
                          reinterpret_cast<const unsigned char*>(key.constData()));
    return prefix() + QString::fromLatin1(box.toBase64());
}

std::optional<QString> SealedText::open(const QByteArray& key, const QString& stored) {
    if (key.size() != keyBytes || !isSealed(stored) || !sodiumReady()) {
        return std::nullopt;
    }
    const QString encoded = stored.mid(prefix().size());
    for (QChar c : encoded) {
        if (c.unicode() > 0x7f) {
            return std::nullopt;
        }
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        return std::nullopt;
    }
    const QByteArray& box = *decoded;
    constexpr qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // A sealed empty text is exactly 40 bytes, so only less than that is too short.
    if (box.size() < overhead) {
        return std::nullopt;
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    const qsizetype cipherSize = box.size() - crypto_secretbox_NONCEBYTES;
    QByteArray message(box.size() - overhead, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(cipherSize), nonce,
                                   reinterpret_cast<const unsigned char*>(key.constData())) != 0) {
        return std::nullopt;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode returns a lazy result that is converted on becoming a QString. With auto here the
    // conversion would come after the wipe and the error check below.
    QString plain = utf8.decode(message);
    sodium_memzero(message.data(), static_cast<size_t>(message.size()));
    if (utf8.hasError()) {
        return std::nullopt;
    }
    return plain;
}

}  // namespace platform::protect
