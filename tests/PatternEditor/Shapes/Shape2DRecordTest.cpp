#include "PatternEditor/Shapes/Shape2D.h"

#include "Common/BinaryIO.h"
#include "PatternEditor/Geometry/RecordFile.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace {

using Tandrel::Line;
using Tandrel::Memo;
using Tandrel::Shape2D;
using TandrelTest::BuildOutline;
using TandrelTest::RecordFile;

constexpr unsigned CURRENT_VERSION = 75;

// What a record holds, for the versions that store it.
struct Content {
    bool hole = true;
    bool folded = false;
    float innerBendingScale = 0.5f;
    float foldValue = 0.25f;
    std::vector<std::uint32_t> wings = {0, 3};
    mat3 matrix {{1.5f, 0, 0, 0, 1, 0, 7.25f, -2, 1}};
};

using Bytes = TandrelTest::RecordBytes;

// A closed triangle in the binary form of versions 50 to 63 (lines without
// gid and pins), with the memo count from version 53.
std::vector<std::uint8_t> BinaryTriangle(unsigned version, const Content& c, std::int32_t wingCount)
{
    Bytes b;
    b.Add<std::uint8_t>(c.hole).Add<std::uint8_t>(c.folded).Add(c.innerBendingScale).Add(c.foldValue);
    b.Add(wingCount);
    for (const std::uint32_t w : c.wings)
        b.Add(w);
    for (const float m : c.matrix.m)
        b.Add(m);
    b.Add<std::int32_t>(3).Add(0.0f).Add(0.0f).Add(10.0f).Add(0.0f).Add(0.0f).Add(10.0f);
    b.Add<std::int32_t>(3);
    for (int i = 0; i < 3; ++i) {
        b.Add<std::int32_t>(0).Add<std::int32_t>(i).Add<std::int32_t>((i + 1) % 3);
        b.Add<std::int32_t>(0).Add<std::int32_t>(0).Add<std::uint8_t>(0).Add(100000.0f).Add(0.8f);
    }
    if (version >= 53)
        b.Add<std::int32_t>(0);
    b.Add<std::int32_t>(0x5a5a5a5a);
    return b.Get();
}

std::string TextTriangle(unsigned version, const Content& c)
{
    std::string t = "Color: 0.1 0.2 0.3\nIsHole: " + std::to_string(c.hole ? 1 : 0) + "\n";
    if (version >= 43)
        t += std::string("Folded: ") + (c.folded ? "1" : "0") + "\n";
    if (version >= 34) {
        t += "Bending 0.5 0.25\nBendingWingIndexCount: 2\n0 3 \n";
    }
    if (version <= 30)
        t += "ModifMode: 2\n";
    t += "Transformer: 1.5 0 7.25 0 1 -2\n";
    t += "PointCount: 3\n0 0 10 0 0 10\n";
    t += "LineCount: 3\n";
    for (int i = 0; i < 3; ++i) {
        const std::string ends = std::to_string(i) + " " + std::to_string((i + 1) % 3);
        t += version < 35 ? "STRAIGHT " + ends + " 0\n" : "LINE " + ends + " 0 0 0 100000 0.8\n";
    }
    return t;
}

void ExpectTriangle(const Shape2D& shape, const Content& c, float expectedScale, bool expectedFolded)
{
    EXPECT_EQ(shape.IsHole(), c.hole);
    EXPECT_EQ(shape.IsFolded(), expectedFolded);
    EXPECT_EQ(shape.GetInnerBendingScale(), expectedScale);
    EXPECT_EQ(shape.GetFoldValue(), c.foldValue);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(shape.GetLocalMatrix()[i], c.matrix[i]) << i;
    ASSERT_EQ(shape.GetPointList().Size(), 3u);
    EXPECT_EQ(shape.GetPointList()[1]->GetPosition(), vec2(10, 0));
    ASSERT_EQ(shape.GetLineList().Size(), 3u);
    EXPECT_TRUE(shape.GetLineList().IsClosed());
    EXPECT_EQ(shape.GetEditState(), Shape2D::EDIT_STATE_LOADED);
    EXPECT_FALSE(shape.IsChanged());
    EXPECT_EQ(shape.GetColor().z, 0.55f); // a hole's colour, not the file's
    EXPECT_EQ(shape.GetOwnedPoints().Items(), shape.GetPointList().Items());
    EXPECT_TRUE(shape.GetOwnedLines().Owns());
}

TEST(Shape2DRecord, TriangleRecordSizeFollowsTheFieldTable)
{
    Shape2D shape;
    BuildOutline(shape, TandrelTest::UNIT_TRIANGLE, true);
    RecordFile record;
    shape.WriteBinary(record.Get());
    RecordFile points;
    shape.GetPointList().WriteBinary(points.Get());
    RecordFile lines;
    shape.GetLineList().WriteBinary(lines.Get());
    // Flags, bending values and the empty index list, the matrix, the two
    // lists and the memo count.
    const std::size_t expected = 1 + 1 + 4 + 4 + 4 + 36 + points.Bytes().size() + lines.Bytes().size() + 4;
    EXPECT_EQ(record.Bytes().size(), expected);
}

TEST(Shape2DRecord, CurrentVersionRoundTrips)
{
    const Content c;
    Shape2D shape;
    BuildOutline(shape, TandrelTest::UNIT_TRIANGLE, true);
    shape.SetHole(c.hole);
    shape.SetFolded(c.folded);
    shape.GetBendingWingIndices() = c.wings;
    shape.SetLocalMatrix(c.matrix);
    shape.SetColor(vec3(0.9f, 0.9f, 0.9f));
    shape.GetMemos().PushBack(new Memo(nullptr, nullptr, &shape, "hem", vec2(1, 2)));
    RecordFile file;
    // Bending values are set without a pattern through a record of their own.
    shape.WriteBinary(file.Get());
    std::vector<std::uint8_t> bytes = file.Bytes();
    std::memcpy(&bytes[2], &c.innerBendingScale, 4);
    std::memcpy(&bytes[6], &c.foldValue, 4);
    RecordFile patched(bytes);

    Shape2D read;
    ASSERT_TRUE(read.Read(patched.Get(), CURRENT_VERSION, nullptr, nullptr, 0));
    ExpectTriangle(read, c, c.innerBendingScale, c.folded);
    EXPECT_EQ(read.GetBendingWingIndices(), c.wings);
    ASSERT_EQ(read.GetMemos().Count(), 1);
    EXPECT_EQ(read.GetMemos()[0]->GetText(), "hem");
}

TEST(Shape2DRecord, OlderBinaryVersionsAndTheBaseIndex)
{
    const Content c;
    for (const unsigned version : {50u, 52u, 53u}) {
        SCOPED_TRACE(version);
        RecordFile file(BinaryTriangle(version, c, 2));
        Shape2D shape;
        ASSERT_TRUE(shape.Read(file.Get(), version, nullptr, nullptr, 10));
        ExpectTriangle(shape, c, c.innerBendingScale, c.folded);
        EXPECT_EQ(shape.GetBendingWingIndices(), (std::vector<std::uint32_t> {10, 13}));
        // The record ends where the next one starts.
        std::int32_t next = 0;
        ASSERT_TRUE(Tandrel::ReadInt32(file.Get(), next));
        EXPECT_EQ(next, 0x5a5a5a5a);
    }
}

TEST(Shape2DRecord, BrokenCountsAndIndicesAreRejected)
{
    const Content c;
    RecordFile huge(BinaryTriangle(53, c, 0x7fffffff));
    Shape2D shape;
    EXPECT_FALSE(shape.Read(huge.Get(), 53, nullptr, nullptr, 0));
    EXPECT_TRUE(shape.GetPointList().IsEmpty());

    Content high = c;
    high.wings = {0xfffffff0u, 1};
    RecordFile overflow(BinaryTriangle(53, high, 2));
    EXPECT_FALSE(shape.Read(overflow.Get(), 53, nullptr, nullptr, 100));

    const std::vector<std::uint8_t> full = BinaryTriangle(53, c, 2);
    const std::vector<std::uint8_t> cut(full.begin(), full.begin() + 100);
    RecordFile shortFile(cut);
    EXPECT_FALSE(shape.Read(shortFile.Get(), 53, nullptr, nullptr, 0));
}

TEST(Shape2DRecord, TextVersionsWhateverTheLocale)
{
    struct Case {
        unsigned version;
        float scale;
        bool folded;
        std::vector<std::uint32_t> wings;
    } cases[] = {
        {49, 0.5f, false, {0, 3}},
        {42, 0.5f, true, {0, 3}},
        {37, 1.0f, true, {0, 3}},
        {33, 1.0f, true, {}},
        {30, 1.0f, true, {}},
    };
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.version);
        Content c;
        if (tc.version < 34)
            c.foldValue = 0.0f;
        RecordFile file(TextTriangle(tc.version, c));
        Shape2D shape;
        ASSERT_TRUE(shape.Read(file.Get(), tc.version, nullptr, nullptr, 0));
        ExpectTriangle(shape, c, tc.scale, tc.folded);
        EXPECT_EQ(shape.GetBendingWingIndices(), tc.wings);
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(Shape2DRecord, XmlElementAndOutlineContent)
{
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    Shape2D shape;
    BuildOutline(shape, TandrelTest::UNIT_TRIANGLE, true);
    shape.SetLocalMatrix(mat3 {{1.5f, 0, 0, 0, 1, 0, 7.25f, -2, 1}});
    QString xml;
    QXmlStreamWriter writer(&xml);
    std::vector<std::int32_t> gids;
    std::uint32_t counter = 41;
    shape.WritePacX(writer, true, gids, counter);
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(shape.GetFileId(), 42);
    ASSERT_FALSE(gids.empty());
    EXPECT_EQ(gids[0], 42);
    EXPECT_TRUE(
        xml.startsWith("<InternalShape GID=\"42\" Hole=\"false\" R0=\"1.5\" R1=\"0\" R2=\"0\" R3=\"1\" X=\"7.25\" "
                       "Y=\"-2\">"))
        << xml.toStdString();

    QString content;
    QXmlStreamWriter contentWriter(&content);
    Shape2D pattern;
    BuildOutline(pattern, TandrelTest::UNIT_TRIANGLE, true);
    pattern.WritePacX(contentWriter, false, gids, counter);
    EXPECT_FALSE(content.contains("InternalShape"));
    EXPECT_FALSE(content.contains("Hole"));
    EXPECT_EQ(pattern.GetFileId(), 0);
}

std::vector<Tandrel::PacxLine> TriangleRecords()
{
    return {{11, Line::STRAIGHT, {{0, 0}, {10, 0}}}, {12, Line::STRAIGHT, {{10, 0}, {0, 10}}},
        {13, Line::STRAIGHT, {{0, 10}, {0, 0}}}};
}

TEST(Shape2DRecord, ExchangeRecordsRebuildTheOutlineKeepingLinesByGid)
{
    Shape2D shape;
    BuildOutline(shape, TandrelTest::SQUARE, true);
    shape.SetFileId(5);
    shape.GetLineList()[0]->SetGid(12);
    shape.GetLineList()[0]->SetRubberBand(true);
    shape.GetLineList()[0]->SetRubberBandStiffness(250.0f);
    const std::vector<Tandrel::Line*> oldLines = shape.GetLineList().Items();
    bool changed = false;
    shape.ApplyPacXRecords(6, TriangleRecords(), nullptr, true, true, true, changed);
    EXPECT_FALSE(changed);
    EXPECT_EQ(shape.GetLineList().Size(), 4u);

    shape.ApplyPacXRecords(5, TriangleRecords(), nullptr, true, true, true, changed);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(shape.IsHole());
    ASSERT_EQ(shape.GetPointList().Size(), 3u);
    ASSERT_EQ(shape.GetLineList().Size(), 3u);
    EXPECT_EQ(shape.GetLineList()[2]->GetEnd(), shape.GetPointList()[0]);
    EXPECT_EQ(shape.GetLineList()[1]->GetGid(), 12);
    EXPECT_TRUE(shape.GetLineList()[1]->IsRubberBand());
    EXPECT_EQ(shape.GetLineList()[1]->GetRubberBandStiffness(), 250.0f);
    EXPECT_EQ(shape.GetEditState(), Shape2D::EDIT_STATE_REBUILT);
    // The replaced lines are kept, and so are the points they end at.
    EXPECT_EQ(shape.GetPreviousLines().Items(), oldLines);
    EXPECT_EQ(shape.GetPreviousLines()[2]->GetStart()->GetPosition(), vec2(10, 10));
    // A second rebuild lets the first set of replaced lines and points go.
    shape.ApplyPacXRecords(5, TriangleRecords(), nullptr, false, false, true, changed);
    EXPECT_EQ(shape.GetPreviousLines()[0]->GetEnd()->GetPosition(), vec2(10, 0));
}

TEST(Shape2DRecord, BuildFromParsedRecords)
{
    Shape2D shape;
    const float matrix[9] = {1, 0, 0, 0, 1, 0, 3, 4, 1};
    std::vector<Tandrel::PacxLine> records
        = {{1, Line::STRAIGHT, {{0, 0}}}, {2, Line::STRAIGHT, {{10, 0}}}, {3, Line::STRAIGHT, {{0, 10}}}};
    ASSERT_TRUE(shape.BuildFromParsedRecords(9, matrix, records, nullptr, true, true, true));
    EXPECT_EQ(shape.GetFileId(), 9);
    EXPECT_TRUE(shape.IsHole());
    EXPECT_EQ(shape.GetLocalMatrix()[6], 3.0f);
    EXPECT_EQ(shape.GetPointList().Size(), 3u);
    EXPECT_EQ(shape.GetLineList().Size(), 3u);
    EXPECT_TRUE(shape.GetLineList().IsClosed());
}

} // namespace

namespace {

TEST(Shape2DListRecord, ListsRoundTripAndBrokenCountsFail)
{
    Shape2D first;
    Shape2D second;
    BuildOutline(first, TandrelTest::UNIT_TRIANGLE, true);
    BuildOutline(second, TandrelTest::SQUARE, true);
    Tandrel::Shape2DList list;
    list.PushBack(&first);
    list.PushBack(&second);
    RecordFile file;
    list.WriteBinary(file.Get());
    file.Rewind();
    Tandrel::Shape2DList read(true);
    ASSERT_TRUE(read.Read(file.Get(), CURRENT_VERSION, nullptr, nullptr, 0));
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read[1]->GetPointList().Size(), 4u);

    RecordFile huge(std::vector<std::uint8_t> {0, 0, 0, 1});
    Tandrel::Shape2DList none(true);
    EXPECT_FALSE(none.Read(huge.Get(), CURRENT_VERSION, nullptr, nullptr, 0));
    EXPECT_TRUE(none.IsEmpty());

    Content c;
    RecordFile text("ShapeCount: 1\nShape[0]\n" + TextTriangle(49, c));
    Tandrel::Shape2DList old(true);
    ASSERT_TRUE(old.Read(text.Get(), 49, nullptr, nullptr, 0));
    ASSERT_EQ(old.Count(), 1);
    EXPECT_EQ(old[0]->GetLineList().Size(), 3u);
}

} // namespace
