/*
 * Seals text with a key from a file and opens it again. The key is fetched on each call rather
 * than kept in the object, through loadOrCreate for sealing but through load for opening.
 */
#include "DataProtector.h"

#include "KeyFile.h"
#include "SealedText.h"

namespace platform::protect {

DataProtector::DataProtector(QString keyFilePath) : keyFilePath_(std::move(keyFilePath)) {}

std::optional<QString> DataProtector::protect(const QString& plain, QString* failure) const {
    const auto key = KeyFile::loadOrCreate(keyFilePath_, failure);
    if (!key) {
        return std::nullopt;
    }
    auto sealed = SealedText::seal(*key, plain);
    if (!sealed && failure) {
        *failure = QStringLiteral("The text cannot be sealed.");
    }
    return sealed;
}

std::optional<QString> DataProtector::unprotect(const QString& stored) const {
    // Text not in sealed form is turned down before the key is loaded.
    if (!SealedText::isSealed(stored)) {
        return std::nullopt;
    }
    const auto key = KeyFile::load(keyFilePath_);
    if (!key) {
        return std::nullopt;
    }
    return SealedText::open(*key, stored);
}

}  // namespace platform::protect
