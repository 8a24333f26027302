/*
 * Feeds hand-built containers to SongStream through an in-memory FILE and checks where its reads
 * stop. Container builds the bytes, MemoryFile keeps them alive behind the FILE, and a test opens
 * the stream before reading, passing the same FILE to each call. Open returns 0 for an accepted
 * header and 1 for a refused one.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "engine/song/SongStream.h"

namespace {

// A container holding the payload, with the content size stated apart.
std::string Container(uint32_t headerLength, uint32_t contentSize, const std::string& payload) {
    std::string bytes(reinterpret_cast<const char*>(SongStream::kFileId), sizeof SongStream::kFileId);
    // The three words follow the file ID, most significant byte first; together with the ID they
    // make up the 28 bytes of a plain header.
    for (uint32_t value : {headerLength, contentSize, 0u}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes += static_cast<char>((value >> shift) & 0xff);
        }
    }
    return bytes + payload;
}

struct MemoryFile {
    explicit MemoryFile(std::string bytes) : data(std::move(bytes)) {
        file = fmemopen(data.empty() ? nullptr : data.data(), data.empty() ? 1 : data.size(), "rb");
    }
    ~MemoryFile() { std::fclose(file); }
    std::string data;
    std::FILE* file;
};

}  // namespace

TEST(SongStreamTest, ContentSizeBoundsEveryRead) {
    std::string payload(20000, '\0');
    for (size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<char>(i * 7);
    }
    {
        MemoryFile f(Container(28, 10, payload));
        SongStream stream;
        ASSERT_EQ(stream.Open(f.file), 0);
        EXPECT_EQ(stream.Remaining(), 10u);
        char got[16];
        EXPECT_EQ(stream.Read(got, 4, 2, f.file), 2u);
        EXPECT_EQ(std::memcmp(got, payload.data(), 8), 0);
        // Eight of the 10 bytes are gone, so a 4-byte item no longer fits and the count is 0. The
        // next byte read then gives the end value 255, not payload byte 8, which is 56.
        EXPECT_EQ(stream.Read(got, 4, 1, f.file), 0u);
        EXPECT_EQ(stream.ReadByte(f.file), 255);
    }
    {
        MemoryFile f(Container(28, 100000, payload));
        SongStream stream;
        ASSERT_EQ(stream.Open(f.file), 0);
        // The stated 100000 is more than the file holds, so the 20000 bytes really there set the
        // limit.
        EXPECT_EQ(stream.Remaining(), payload.size());
        std::string all(payload.size(), '\0');
        EXPECT_EQ(stream.Read(all.data(), all.size(), 1, f.file), 1u);
        EXPECT_EQ(all, payload);
        EXPECT_EQ(stream.ReadByte(f.file), 255);
        EXPECT_EQ(stream.Read(all.data(), 1, 1, f.file), 0u);
    }
    {
        MemoryFile f(Container(28, 0, payload));
        SongStream stream;
        ASSERT_EQ(stream.Open(f.file), 0);
        char byte;
        EXPECT_EQ(stream.Read(&byte, 1, 1, f.file), 0u);
        EXPECT_EQ(stream.ReadByte(f.file), 255);
    }
}

TEST(SongStreamTest, RequestsSpanBlockBoundaries) {
    std::string payload(3 * SongStream::kBlockSize, 'a');
    // Two letters end the first block and two begin the second, so the number has to be put
    // together from both. W to Z are 0x57 to 0x5A, the first byte highest.
    payload.replace(SongStream::kBlockSize - 2, 4, "WXYZ");
    MemoryFile f(Container(28, static_cast<uint32_t>(payload.size()), payload));
    SongStream stream;
    ASSERT_EQ(stream.Open(f.file), 0);
    std::string skip(SongStream::kBlockSize - 2, '\0');
    ASSERT_EQ(stream.Read(skip.data(), skip.size(), 1, f.file), 1u);
    uint32_t value = 0;
    ASSERT_TRUE(stream.ReadU32(f.file, value));
    EXPECT_EQ(value, 0x5758595Au);
    std::string rest(2 * SongStream::kBlockSize - 2, '\0');
    EXPECT_EQ(stream.Read(rest.data(), 1, rest.size(), f.file), rest.size());
    EXPECT_EQ(stream.Remaining(), 0u);
}

TEST(SongStreamTest, HeaderFaultsAreRefused) {
    std::string wrongId = Container(28, 0, "");
    wrongId[5] ^= 1;
    // 20 and 27 fall short of the 28 fixed bytes, 0x80000010 would be negative if taken as signed,
    // and 100 points past the 38 bytes of its file.
    const std::string cases[] = {
        "",
        std::string(reinterpret_cast<const char*>(SongStream::kFileId), 10),
        wrongId,
        Container(28, 0, "").substr(0, 18),
        Container(20, 0, ""),
        Container(27, 0, ""),
        Container(0x80000010u, 0, ""),
        Container(100, 0, std::string(10, '\0')),
    };
    for (const std::string& bytes : cases) {
        MemoryFile f(bytes);
        SongStream stream;
        EXPECT_EQ(stream.Open(f.file), 1) << bytes.size();
    }
    // A header of 40 has 12 bytes after the fixed part, and Open has to pass over them for the
    // content to begin at abc.
    MemoryFile longer(Container(40, 3, std::string(12, '\0') + "abc"));
    SongStream stream;
    ASSERT_EQ(stream.Open(longer.file), 0);
    char got[3];
    ASSERT_EQ(stream.Read(got, 3, 1, longer.file), 1u);
    EXPECT_EQ(std::string(got, 3), "abc");
}
