/*
 * Writes values through the binary helpers into a temporary file, checks the raw bytes, then reads
 * them back through the matching readers. WrittenBytes is the turn between the two halves: it
 * takes the write position as the length and leaves the file at its start, so a test calls it
 * after its last write and before its first read.
 */
#include "Common/BinaryIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Tandrel;

namespace {

// An in-memory file that is read back from the start.
class BinaryIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_File = std::tmpfile();
        ASSERT_NE(m_File, nullptr);
    }
    void TearDown() override { std::fclose(m_File); }

    std::vector<unsigned char> WrittenBytes()
    {
        // C streams need a flush or a seek between writing and reading. The position equals the
        // length only because the tests write straight through without seeking.
        std::fflush(m_File);
        const long end = std::ftell(m_File);
        std::vector<unsigned char> bytes(static_cast<size_t>(end));
        std::rewind(m_File);
        EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), m_File), bytes.size());
        std::rewind(m_File);
        return bytes;
    }

    FILE* m_File = nullptr;
};

} // namespace

TEST_F(BinaryIOTest, ValuesAreLittleEndian)
{
    WriteInt32(m_File, 0x01020304);
    WriteUInt32(m_File, 0xA0B0C0D0u);
    WriteInt64(m_File, -2);
    WriteFloat(m_File, 1.0f);
    WriteDouble(m_File, -2.0);
    WriteBool(m_File, true);
    WriteByte(m_File, 0x7F);
    // Thirty bytes: 4 + 4 + 8 + 4 + 8 + 1 + 1. 1.0f is 0x3F800000 and -2.0 is 0xC000000000000000,
    // so their highest byte comes last.
    const unsigned char expected[] = {0x04, 0x03, 0x02, 0x01, 0xD0, 0xC0, 0xB0, 0xA0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF,
        0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0x00, 0xC0, 0x01, 0x7F};
    const std::vector<unsigned char> bytes = WrittenBytes();
    ASSERT_EQ(bytes.size(), sizeof(expected));
    EXPECT_EQ(std::memcmp(bytes.data(), expected, sizeof(expected)), 0);

    int32_t i32 = 0;
    uint32_t u32 = 0;
    int64_t i64 = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    uint8_t byte = 0;
    EXPECT_EQ(BytesRemaining(m_File), int64_t(sizeof(expected)));
    ASSERT_TRUE(ReadInt32(m_File, i32) && ReadUInt32(m_File, u32) && ReadInt64(m_File, i64) && ReadFloat(m_File, f)
        && ReadDouble(m_File, d) && ReadBool(m_File, b) && ReadByte(m_File, byte));
    EXPECT_EQ(i32, 0x01020304);
    EXPECT_EQ(u32, 0xA0B0C0D0u);
    EXPECT_EQ(i64, -2);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, -2.0);
    EXPECT_TRUE(b);
    EXPECT_EQ(byte, 0x7F);
    EXPECT_EQ(BytesRemaining(m_File), 0);
}

TEST_F(BinaryIOTest, ShortReadFailsAndKeepsTheValue)
{
    WriteByte(m_File, 1);
    WriteByte(m_File, 2);
    WrittenBytes();
    int32_t value = 7;
    EXPECT_FALSE(ReadInt32(m_File, value));
    EXPECT_EQ(value, 7);
    char buffer[4];
    // Back to both bytes. Asking for three uses them up, which is why the single-byte read after
    // it fails as well.
    std::rewind(m_File);
    EXPECT_FALSE(ReadBytes(m_File, buffer, 3));
    uint8_t byte = 0;
    EXPECT_FALSE(ReadByte(m_File, byte));
}

TEST_F(BinaryIOTest, CountsAreCheckedAgainstTheBytesLeft)
{
    for (int i = 0; i < 12; ++i)
        WriteByte(m_File, 0);
    WrittenBytes();
    int32_t first;
    ASSERT_TRUE(ReadInt32(m_File, first));
    EXPECT_EQ(BytesRemaining(m_File), 8);
    EXPECT_TRUE(HasBytesFor(m_File, 2, 4));
    EXPECT_TRUE(HasBytesFor(m_File, 0, 4));
    EXPECT_FALSE(HasBytesFor(m_File, 3, 4));
    EXPECT_FALSE(HasBytesFor(m_File, -1, 4));
    // Multiplied out in 64 bits this would wrap to -16, which is below the 8 bytes left, so a
    // plain comparison of the product would accept it.
    EXPECT_FALSE(HasBytesFor(m_File, INT64_MAX / 2, 16));
    // The position is kept.
    EXPECT_EQ(std::ftell(m_File), 4);
}
