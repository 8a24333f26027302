/*
 * Converts between UTF-16 text and Windows-1252, one byte for each UTF-16 unit. A single table
 * covers bytes 0x80 to 0x9F in both directions: decode() indexes it by byte, and encodeChar()
 * searches it by character.
 */
#include "interchange/Windows1252.h"

namespace ladlewise::Windows1252 {
namespace {

// Bytes 0x80 to 0x9F; 0 marks the bytes the code page leaves unassigned.
constexpr char16_t kHighControls[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// 0x2026 stands at index 5 of the table and so becomes 0x85. The table's zeros cannot match a
// character, because U+0000 has already returned in the first branch.
char encodeChar(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    // Lets U+0081 go back to byte 0x81, so encoding decoded bytes restores them.
    if (c >= 0x80 && c < 0xA0 && kHighControls[c - 0x80] == 0) {
        return static_cast<char>(c);
    }
    return '?';
}

}  // namespace

QByteArray encode(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    for (const QChar c : text) {
        *out++ = encodeChar(c.unicode());
    }
    return bytes;
}

QString decode(QByteArrayView bytes) {
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        if (b >= 0x80 && b < 0xA0 && kHighControls[b - 0x80] != 0) {
            text.append(QChar(kHighControls[b - 0x80]));
        } else {
            text.append(QChar(b));
        }
    }
    return text;
}

}  // namespace ladlewise::Windows1252
