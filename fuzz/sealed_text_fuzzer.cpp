// Stored password text from a recipe book is outside input: whatever it holds, opening it must give the
// plain text or nothing, and never read past what is there.

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "protect/SealedText.h"

// fuzz-source: platform/protect/SealedText.cpp
// fuzz-link: sodium

using platform::protect::SealedText;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QByteArray key(SealedText::keyBytes, '\x5a');
    const QString stored =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto opened = SealedText::open(key, stored);
    // Sealing what opened must open to the same text again.
    if (opened) {
        const auto again = SealedText::seal(key, *opened);
        if (!again || SealedText::open(key, *again) != opened) {
            __builtin_trap();
        }
    }
    // The same bytes behind the prefix, as a damaged stored value would hold them.
    SealedText::open(key, SealedText::prefix() + QString::fromLatin1(reinterpret_cast<const char*>(data),
                                                                     static_cast<qsizetype>(size)));
    return 0;
}
