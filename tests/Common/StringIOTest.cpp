/*
 * Checks the binary strings (a length and UTF-8 bytes), the quoted strings and the line skipping
 * used on C streams. The fixture owns one temporary stream: a test fills it or writes to it, then
 * reads from the start and compares both the text and the stream position, since the next read
 * continues from there. The last test runs the text functions together with fprintf and fscanf
 * under a German locale.
 */
#include "Common/StringIO.h"

#include "Common/BinaryIO.h"
#include "Common/NumericLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

using namespace Tandrel;

namespace {

// A temporary stream holding the given bytes, positioned at the start.
class StringIOTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_File = std::tmpfile();
        ASSERT_NE(m_File, nullptr);
    }
    // A test that replaces m_File must leave an open stream in it, because it is closed here.
    void TearDown() override { std::fclose(m_File); }

    void Fill(const std::string& bytes)
    {
        std::fwrite(bytes.data(), 1, bytes.size(), m_File);
        // Besides going back to the start, this is the repositioning C requires between writing
        // and reading on one stream.
        std::rewind(m_File);
    }
    std::string Contents()
    {
        std::fflush(m_File);
        std::rewind(m_File);
        std::string bytes;
        // c is an int so that a 0xff byte stays different from EOF.
        for (int c; (c = std::fgetc(m_File)) != EOF;)
            bytes.push_back(static_cast<char>(c));
        // Leaves the stream at the start, so a test can call Contents() and then read the same
        // bytes without a rewind of its own.
        std::rewind(m_File);
        return bytes;
    }
    long Position() const { return std::ftell(m_File); }

    FILE* m_File = nullptr;
};

} // namespace

TEST_F(StringIOTest, EmptyTextIsFourZeroBytes)
{
    WriteString(m_File, QString());
    EXPECT_EQ(Contents(), std::string(4, '\0'));
    QString text = QStringLiteral("old");
    EXPECT_TRUE(ReadString(m_File, text));
    EXPECT_TRUE(text.isEmpty());
}

TEST_F(StringIOTest, TextRoundTripsAsLengthAndUtf8Bytes)
{
    const QString text = QStringLiteral("Bl\u00fcse 1");
    WriteString(m_File, text);
    // The text has 7 characters but 8 bytes, since the u-umlaut takes two in UTF-8. The length
    // counts bytes, low byte first, so 4 + 8 = 12 in all; the size is passed because the literal
    // contains zero bytes.
    EXPECT_EQ(Contents(), std::string("\x08\0\0\0Bl\xc3\xbcse 1", 12));
    QString read;
    EXPECT_TRUE(ReadString(m_File, read));
    EXPECT_EQ(read, text);
}

TEST_F(StringIOTest, BadLengthFailsCleanly)
{
    struct Case {
        const char* name;
        std::string bytes;
    };
    // In order: a length of 5 with 3 bytes behind it, a length of 2147483647 with none, a length
    // of -1 with 4 bytes behind it, and 2 of the 4 length bytes. The third literal is split
    // because "abcd" would otherwise be read as more digits of the last hex escape.
    const Case cases[] = {
        {"truncated text", std::string("\x05\0\0\0abc", 7)},
        {"oversized", std::string("\xff\xff\xff\x7f", 4)},
        {"negative",
            std::string("\xff\xff\xff\xff"
                        "abcd",
                8)},
        {"truncated length", std::string("\x01\0", 2)},
    };
    for (const Case& c : cases) {
        std::fclose(m_File);
        // A new stream for each case: writing a shorter one over the old would leave bytes of the
        // case before.
        m_File = std::tmpfile();
        Fill(c.bytes);
        QString text = QStringLiteral("old");
        EXPECT_FALSE(ReadString(m_File, text)) << c.name;
        EXPECT_TRUE(text.isEmpty()) << c.name;
    }
}

TEST_F(StringIOTest, QuotedStringStopsAfterTheClosingQuote)
{
    Fill("Name \"abc\" more text\n");
    QString text;
    ReadQuotedString(m_File, text);
    EXPECT_EQ(text, QStringLiteral("abc"));
    // Name, space and the quoted abc are 5 + 5 = 10 bytes, so the next read starts at the space
    // after the closing quote.
    EXPECT_EQ(Position(), 10);
}

TEST_F(StringIOTest, QuotedStringWithoutClosingQuoteKeepsWhatWasCollected)
{
    Fill("x \"" + std::string(3000, 'a'));
    QString text;
    ReadQuotedString(m_File, text);
    // The limit of 2048 counts the bytes read, not the text: x, the space and the opening quote
    // use 3 of them, which leaves 2045 letters.
    EXPECT_EQ(text.size(), 2048 - 3);
    EXPECT_EQ(Position(), 2048);

    std::fclose(m_File);
    m_File = std::tmpfile();
    // Here the end of the file, not the limit, ends the text.
    Fill("\"ab");
    ReadQuotedString(m_File, text);
    EXPECT_EQ(text, QStringLiteral("ab"));
}

TEST_F(StringIOTest, SkipLineEndLandsOnTheNextNonEmptyLine)
{
    struct Case {
        const char* name;
        std::string bytes;
        long expected;
    };
    // "rest" fills positions 0 to 3. One '\n' puts the next line at 5, three "\r\n" pairs put it
    // at 4 + 6 = 10. With nothing after the line end the expected position is 5, on the '\n', not
    // 6.
    const Case cases[] = {
        {"unix", "rest\nnext", 5},
        {"windows with empty lines", "rest\r\n\r\n\r\nnext", 10},
        {"no line end", "rest", 4},
        {"line end at the end", "rest\r\n", 5},
    };
    for (const Case& c : cases) {
        std::fclose(m_File);
        m_File = std::tmpfile();
        Fill(c.bytes);
        SkipLineEnd(m_File);
        EXPECT_EQ(Position(), c.expected) << c.name;
    }
}

TEST(StripQuotes, Cases)
{
    struct Case {
        const char* text;
        const char* expected;
    };
    // Text before the first quote goes with it, as in the third case. A quote between the outer
    // two stays, as in the fourth.
    const Case cases[] = {
        {"plain", "plain"},
        {"\"a b\"", "a b"},
        {"x\"after", "after"},
        {"\"a\"b\"", "a\"b"},
        {"\"\"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StripQuotes(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

// Under a German locale the C library writes and reads ',' until the
// numeric locale is set up; the text records must not change with it.
TEST_F(StringIOTest, TextRecordNumbersIgnoreTheUserLocale)
{
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 locale not installed";
    // Must follow setlocale, since LC_ALL sets the numeric category as well.
    SetupNumericLocale();

    std::fprintf(m_File, "\"Cotton\" %f\n", 1.5);
    std::fprintf(m_File, "%g\n", 0.25);
    const std::string written = Contents();
    QString name;
    ReadQuotedString(m_File, name);
    float first = 0;
    EXPECT_EQ(std::fscanf(m_File, "%f", &first), 1);
    SkipLineEnd(m_File);
    float second = 0;
    EXPECT_EQ(std::fscanf(m_File, "%f", &second), 1);
    std::setlocale(LC_ALL, saved.c_str());
    // Restoring LC_ALL has replaced the numeric category again, so it is set up once more for the
    // tests that follow.
    SetupNumericLocale();

    EXPECT_EQ(written, "\"Cotton\" 1.500000\n0.25\n");
    EXPECT_EQ(name, QStringLiteral("Cotton"));
    EXPECT_EQ(first, 1.5f);
    EXPECT_EQ(second, 0.25f);
}
