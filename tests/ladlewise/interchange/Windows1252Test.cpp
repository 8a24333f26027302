/*
 * Checks Windows-1252 decoding and encoding over every byte value and some chosen characters.
 */
#include <gtest/gtest.h>

#include <QString>

#include "MealMasterTestSupport.h"
#include "interchange/Windows1252.h"

namespace ladlewise {
namespace {

TEST(Windows1252, EveryByteRoundTrips) {
    QByteArray all;
    // Bytes the code page leaves unassigned, such as 0x81, must survive too.
    for (int b = 0; b < 256; ++b) {
        all.append(static_cast<char>(b));
    }
    EXPECT_EQ(Windows1252::encode(Windows1252::decode(all)), all);
}

TEST(Windows1252, MapsTheCodePageCharacters) {
    EXPECT_EQ(Windows1252::decode("\x80\x85\x91\x92\x9f\xbd\xe9"), QString::fromUtf8("€…‘’Ÿ½é"));
    // ⅓ and 日 are outside the code page, so each becomes one '?'.
    EXPECT_EQ(Windows1252::encode(QString::fromUtf8("€…‘’Ÿ½é ⅓ 日")),
              QByteArray("\x80\x85\x91\x92\x9f\xbd\xe9 ? ?"));
}

}  // namespace
}  // namespace ladlewise
