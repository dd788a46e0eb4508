#include "PatternEditor/Seams/SeamLine.h"

#include "PatternEditor/Seams/SeamRecordFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>

using Tandrel::Pattern;
using Tandrel::SeamLine;
using Tandrel::Shape2D;
using TandrelTest::ExpectSameRun;
using TandrelTest::Int32At;
using TandrelTest::RecordBytes;
using TandrelTest::RecordFile;

namespace {

constexpr std::uint32_t VERSION = 75;

class SeamLineRecordFixture : public TandrelTest::SeamRecordFixture {
protected:
    std::vector<std::uint8_t> Record(const SeamLine& seam) const { return BytesOf(seam); }

    bool ReadRecord(SeamLine& seam, const std::vector<std::uint8_t>& bytes, int baseIndex = 0)
    {
        RecordFile file(bytes);
        return seam.Read(file.Get(), VERSION, &m_Root, baseIndex);
    }

    bool ReadText(SeamLine& seam, const std::string& text, std::uint32_t version)
    {
        RecordFile file(text);
        return seam.Read(file.Get(), version, &m_Root, 0);
    }
};

} // namespace

TEST_F(SeamLineRecordFixture, RecordIsTheIndexPathThenTheRunAndRoundTrips)
{
    struct Case {
        int pattern;
        int shape;
        int meshPoints;
        std::size_t size;
        std::vector<std::int32_t> head;
    };
    const Case cases[] = {
        {0, -1, 0, 41, {1, 0}},
        {4, -1, 3, 41 + 12, {1, 4}},
        {2, 1, 0, 45, {2, 1, 2}},
        {2, 1, 5, 45 + 20, {2, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " shape " << c.shape);
        const SeamLine written = Seam(c.pattern, c.shape, c.meshPoints);
        const std::vector<std::uint8_t> bytes = Record(written);
        ASSERT_EQ(bytes.size(), c.size);
        for (std::size_t i = 0; i < c.head.size(); ++i)
            EXPECT_EQ(Int32At(bytes, 4 * i), c.head[i]);
        // The start and end line indices follow the colour.
        EXPECT_EQ(Int32At(bytes, 4 * c.head.size() + 12), 1);
        EXPECT_EQ(Int32At(bytes, 4 * c.head.size() + 16), 3);

        SeamLine read;
        ASSERT_TRUE(ReadRecord(read, bytes));
        ExpectSameRun(read, written);
    }
}

TEST_F(SeamLineRecordFixture, BaseIndexShiftsThePatternIndexAmongTheChildren)
{
    SeamLine read;
    ASSERT_TRUE(ReadRecord(read, Record(Seam(0, 2, 1)), 4));
    EXPECT_EQ(read.GetPattern(), m_Patterns[4].get());
    EXPECT_EQ(read.GetShape(), ShapeOf(4, 2));
}

TEST_F(SeamLineRecordFixture, BrokenRecordsAreRefusedAndLeaveTheSeamLineEmpty)
{
    // Offsets in the record of an outline seam line with two mesh points.
    constexpr std::size_t PATTERN = 4;
    constexpr std::size_t START_LINE = 20;
    constexpr std::size_t END_LINE = 24;
    constexpr std::size_t START_PARAMETER = 28;
    constexpr std::size_t COUNT = 37;
    constexpr std::size_t FIRST_MESH_POINT = 41;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        std::size_t offset;
        std::int32_t value;
        float floatValue;
    };
    const Case cases[] = {
        {"path length 0", 0, 0, 0.0f},
        {"path longer than the file", 0, 1 << 28, 0.0f},
        {"pattern beyond the children", PATTERN, PATTERN_COUNT, 0.0f},
        {"negative pattern index", PATTERN, -1, 0.0f},
        {"start line beyond the lines", START_LINE, 4, 0.0f},
        {"negative end line", END_LINE, -1, 0.0f},
        {"parameter above 1", START_PARAMETER, 0, 1.5f},
        {"parameter not a number", START_PARAMETER, 0, nan},
        {"mesh point count beyond the file", COUNT, 3, 0.0f},
        {"negative mesh point count", COUNT, -2, 0.0f},
        {"negative mesh point", FIRST_MESH_POINT, -5, 0.0f},
    };
    const std::vector<std::uint8_t> good = Record(Seam(1, -1, 2));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = good;
        if (c.offset == START_PARAMETER)
            std::memcpy(&bytes[c.offset], &c.floatValue, sizeof c.floatValue);
        else
            std::memcpy(&bytes[c.offset], &c.value, sizeof c.value);
        SeamLine read = Seam(3, 0, 1);
        EXPECT_FALSE(ReadRecord(read, bytes));
        EXPECT_EQ(read.GetShape(), nullptr);
        EXPECT_TRUE(read.GetMeshPointIndices().empty());
    }
    for (std::size_t size : {std::size_t {0}, std::size_t {3}, good.size() - 1}) {
        SeamLine read;
        EXPECT_FALSE(ReadRecord(read, {good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)}));
    }
}

TEST_F(SeamLineRecordFixture, PathToAnInternalShapeThatIsMissingOrANodeThatIsNoPatternIsRefused)
{
    auto plain = std::make_unique<Shape2D>();
    m_Root.AddChild(plain.get());
    const RecordBytes noPattern = RecordBytes().Add<std::int32_t>(1).Add<std::int32_t>(PATTERN_COUNT);
    const RecordBytes noShape = RecordBytes().Add<std::int32_t>(2).Add<std::int32_t>(SHAPE_COUNT).Add<std::int32_t>(0);
    for (const RecordBytes* head : {&noPattern, &noShape}) {
        std::vector<std::uint8_t> bytes = head->Get();
        const std::vector<std::uint8_t> rest = Record(Seam(0, -1, 0));
        bytes.insert(bytes.end(), rest.begin() + 8, rest.end());
        SeamLine read;
        EXPECT_FALSE(ReadRecord(read, bytes));
    }
    m_Root.RemoveChild(plain.get());
}

TEST_F(SeamLineRecordFixture, TextRecordsReadByVersion)
{
    SeamLine v12;
    ASSERT_TRUE(ReadText(v12, "2 0 3 1 3 0.25 0.75 7 ", 12));
    EXPECT_EQ(v12.GetShape(), ShapeOf(3, 0));
    EXPECT_EQ(v12.GetColour().x, SeamLine::DefaultColour().x);
    EXPECT_TRUE(v12.IsForward());
    EXPECT_EQ(v12.GetStartLine(), ShapeOf(3, 0)->GetLineList()[1]);
    EXPECT_EQ(v12.GetEndParameter(), 0.75f);

    SeamLine v31;
    ASSERT_TRUE(ReadText(v31, "1 2 0.5 0.25 0.125 0 2 0 1 0 ", 31));
    EXPECT_EQ(v31.GetPattern(), m_Patterns[2].get());
    EXPECT_EQ(v31.GetColour().y, 0.25f);
    EXPECT_FALSE(v31.IsForward());
    EXPECT_TRUE(v31.GetMeshPointIndices().empty());

    SeamLine v40;
    ASSERT_TRUE(ReadText(v40, "1 5 0.5 0.25 0.125 0 2 0 1 1 \nMeshPointCount: 3\n4 5 6 \n", 40));
    EXPECT_EQ(v40.GetMeshPointIndices(), (std::vector<std::int32_t> {4, 5, 6}));

    const char* broken[] = {
        "0 1 0.5 0.25 0.125 0 2 0 1 1 \nMeshPointCount: 0\n\n",
        "1 6 0.5 0.25 0.125 0 2 0 1 1 \nMeshPointCount: 0\n\n",
        "1 1 0.5 0.25 0.125 0 9 0 1 1 \nMeshPointCount: 0\n\n",
        "1 1 0.5 0.25 0.125 0 2 0 1 1 \nMeshPointCount: 900\n1 2\n",
        "1 1 0.5 0.25 0.125 0 2 0 1 1 \nPointCount: 0\n\n",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        SeamLine read;
        EXPECT_FALSE(ReadText(read, text, 40));
    }
}
