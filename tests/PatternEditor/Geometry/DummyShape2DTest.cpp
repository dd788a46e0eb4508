#include "Common/TDGL.h"

#include "PatternEditor/Geometry/DummyShape2D.h"

#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Geometry/RecordFile.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "Support/GLTestFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

using Tandrel::DummyShape2D;
using Tandrel::DummyShape2DList;
using Tandrel::Line;
namespace LineGeometry = Tandrel::LineGeometry;
using Tandrel::Pattern;
using Tandrel::Shape2D;
using TandrelTest::BuildOutline;
using TandrelTest::RecordBytes;
using TandrelTest::RecordFile;

void ExpectDummyLook(const DummyShape2D& shape)
{
    EXPECT_TRUE(shape.GetHidePoints());
    EXPECT_EQ(shape.GetEditState(), Shape2D::EDIT_STATE_LOADED);
}

void ExpectColour(const vec3& colour, const vec3& expected)
{
    EXPECT_FLOAT_EQ(colour.x, expected.x);
    EXPECT_FLOAT_EQ(colour.y, expected.y);
    EXPECT_FLOAT_EQ(colour.z, expected.z);
}

// A closed triangle in the text form of the given version.
std::string TextDummy(unsigned version, std::int32_t type)
{
    std::string t = version < 49 ? "Color: 0.25 0.5 0.75\n" : "DummyType: " + std::to_string(type) + "\n";
    t += "IsHole: 1\n";
    if (version >= 43)
        t += "Folded: 1\n";
    t += "Transformer: 1 0 7.5 0 1 -2\n";
    t += "PointCount: 3\n0 0 10 0 0 10\n";
    t += "LineCount: 3\n";
    for (int i = 0; i < 3; ++i)
        t += "LINE " + std::to_string(i) + " " + std::to_string((i + 1) % 3) + " 0 0 0 100000 0.8\n";
    return t;
}

} // namespace

TEST(DummyShape2D, NewShapeIsAnEmptyReferenceShapeWithTheDummyLook)
{
    DummyShape2D shape;
    EXPECT_EQ(shape.GetDummyType(), DummyShape2D::DUMMY_TYPE_REFERENCE);
    EXPECT_EQ(shape.GetExchangeLayer(), 0);
    EXPECT_FALSE(shape.IsHole());
    EXPECT_FALSE(shape.IsFolded());
    EXPECT_TRUE(shape.GetPointList().IsEmpty());
    ExpectDummyLook(shape);
    ExpectColour(shape.GetColor(), vec3(127.0f / 255.0f, 117.0f / 255.0f, 188.0f / 255.0f));
}

TEST(DummyShape2D, CopyKeepsTheKindAndOutlineAndClearsTheLayerCode)
{
    Pattern pattern;
    DummyShape2D source;
    BuildOutline(source, TandrelTest::UNIT_TRIANGLE, true);
    source.SetDummyType(DummyShape2D::DUMMY_TYPE_AAMA);
    source.SetExchangeLayer(DummyShape2D::EXCHANGE_LAYER_7);
    source.SetColor(vec3(1, 0, 0));

    DummyShape2D copy(source, nullptr, false, vec2(5, 0));
    EXPECT_EQ(copy.GetDummyType(), DummyShape2D::DUMMY_TYPE_AAMA);
    EXPECT_EQ(copy.GetExchangeLayer(), 0);
    ASSERT_EQ(copy.GetPointList().Size(), 3u);
    EXPECT_EQ(copy.GetLineList().Size(), 3u);
    ExpectDummyLook(copy);
    ExpectColour(copy.GetColor(), DummyShape2D::DummyColour());
}

TEST(DummyShape2D, BuildersMakeOutlinesOfTheKindUnderThePattern)
{
    Pattern pattern;
    const DummyShape2D polygon(TandrelTest::SQUARE, &pattern, nullptr, DummyShape2D::DUMMY_TYPE_AAMA, true, true);
    const DummyShape2D curve({{0, 0}, {5, 5}, {10, 0}}, {0, Line::QUADRATIC_CURVE, 0}, &pattern, nullptr,
        DummyShape2D::DUMMY_TYPE_REFERENCE, false, false);
    const DummyShape2D mirrored(polygon, vec2(0, 0), vec2(0, 1), &pattern);
    struct Case {
        const char* name;
        const DummyShape2D& shape;
        std::int32_t type;
        std::size_t points;
        std::size_t lines;
        bool hole;
    } cases[] = {
        {"polygon", polygon, DummyShape2D::DUMMY_TYPE_AAMA, 4, 4, true},
        {"curve", curve, DummyShape2D::DUMMY_TYPE_REFERENCE, 2, 1, false},
        {"mirrored", mirrored, DummyShape2D::DUMMY_TYPE_AAMA, 4, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.shape.GetDummyType(), c.type);
        EXPECT_EQ(c.shape.GetExchangeLayer(), 0);
        EXPECT_EQ(c.shape.GetParent(), &pattern);
        EXPECT_EQ(c.shape.GetPointList().Size(), c.points);
        EXPECT_EQ(c.shape.GetLineList().Size(), c.lines);
        EXPECT_EQ(c.shape.IsHole(), c.hole);
        ExpectDummyLook(c.shape);
        ExpectColour(c.shape.GetColor(), DummyShape2D::DummyColour());
    }
    EXPECT_EQ(curve.GetLineList()[0]->GetKind(), Line::QUADRATIC_CURVE);
    // The mirror image across the y axis, point for point, in the world.
    for (std::size_t i = 0; i < 4; ++i) {
        const vec2 p = LineGeometry::Transform(polygon.GetWorldMatrix(), polygon.GetPointList()[i]->GetPosition());
        const vec2 q = LineGeometry::Transform(mirrored.GetWorldMatrix(), mirrored.GetPointList()[i]->GetPosition());
        EXPECT_NEAR(q.x, -p.x, 1e-4f);
        EXPECT_NEAR(q.y, p.y, 1e-4f);
    }
}

// A list of a square of kind 2 and layer 7 and an empty shape of kind 1 in
// the binary form of versions 64 to 69 (lines with a gid, without pins).
std::vector<std::uint8_t> BinaryDummyList()
{
    RecordBytes b;
    const mat3 identity = mat3::Identity();
    const auto shapeStart = [&b, &identity]() {
        b.Add<std::uint8_t>(0).Add<std::uint8_t>(0).Add(1.0f).Add(0.0f).Add<std::uint32_t>(0);
        for (const float m : identity.m)
            b.Add(m);
    };
    b.Add<std::int32_t>(2);
    shapeStart();
    b.Add<std::int32_t>(4);
    for (const vec2& p : TandrelTest::SQUARE)
        b.Add(p.x).Add(p.y);
    b.Add<std::int32_t>(4);
    for (std::int32_t i = 0; i < 4; ++i) {
        b.Add<std::int32_t>(0).Add<std::int32_t>(0).Add<std::int32_t>(i).Add<std::int32_t>((i + 1) % 4);
        b.Add<std::int32_t>(0).Add<std::int32_t>(0).Add<std::uint8_t>(0).Add(100000.0f).Add(0.8f);
    }
    b.Add<std::int32_t>(0).Add(DummyShape2D::DUMMY_TYPE_AAMA).Add(DummyShape2D::EXCHANGE_LAYER_7);
    shapeStart();
    b.Add<std::int32_t>(0).Add<std::int32_t>(0).Add<std::int32_t>(0);
    b.Add(DummyShape2D::DUMMY_TYPE_REFERENCE).Add<std::int32_t>(0);
    return b.Get();
}

TEST(DummyShape2D, BinaryListRecordRoundTripsKindAndLayerFromVersion65)
{
    // The writer's current form, and the older form read by the versions
    // before and after the layer code.
    DummyShape2DList list(true);
    auto* square = new DummyShape2D;
    BuildOutline(*square, TandrelTest::SQUARE, true);
    square->SetDummyType(DummyShape2D::DUMMY_TYPE_AAMA);
    square->SetExchangeLayer(DummyShape2D::EXCHANGE_LAYER_7);
    list.PushBack(square);
    list.PushBack(new DummyShape2D);
    RecordFile written;
    list.WriteBinary(written.Get());
    const std::vector<std::uint8_t> current = written.Bytes();
    EXPECT_EQ(TandrelTest::Int32At(current, 0), 2);
    EXPECT_EQ(TandrelTest::Int32At(current, current.size() - 4), 0);

    struct Case {
        unsigned version;
        std::vector<std::uint8_t> bytes;
        std::int32_t layer;
    } cases[] = {{64, BinaryDummyList(), 0}, {65, BinaryDummyList(), 7}, {75, current, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        RecordFile file(c.bytes);
        Pattern pattern;
        DummyShape2DList read(true);
        ASSERT_TRUE(read.Read(file.Get(), c.version, nullptr, &pattern));
        ASSERT_EQ(read.Size(), 2u);
        EXPECT_EQ(read[0]->GetDummyType(), DummyShape2D::DUMMY_TYPE_AAMA);
        EXPECT_EQ(read[0]->GetExchangeLayer(), c.layer);
        EXPECT_EQ(read[0]->GetPointList().Size(), 4u);
        EXPECT_EQ(read[0]->GetLineList().Size(), 4u);
        EXPECT_EQ(read[0]->GetParent(), &pattern);
        ExpectDummyLook(*read[0]);
        ExpectColour(read[0]->GetColor(), DummyShape2D::DummyColour());
        EXPECT_EQ(read[1]->GetDummyType(), DummyShape2D::DUMMY_TYPE_REFERENCE);
        EXPECT_EQ(read[1]->GetExchangeLayer(), 0);
        EXPECT_EQ(std::fgetc(file.Get()), EOF);
    }
}

TEST(DummyShape2D, TextRecordsOfOlderVersions)
{
    struct Case {
        unsigned version;
        std::int32_t type;
        bool dummyColour;
        bool folded;
    } cases[] = {{42, 1, false, false}, {48, 1, false, true}, {49, 2, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        RecordFile file("DummyShapeCount: 1\nDummyShape[0]\n" + TextDummy(c.version, 2));
        Pattern pattern;
        DummyShape2DList list(true);
        ASSERT_TRUE(list.Read(file.Get(), c.version, nullptr, &pattern));
        ASSERT_EQ(list.Size(), 1u);
        const DummyShape2D& shape = *list[0];
        EXPECT_EQ(shape.GetDummyType(), c.type);
        EXPECT_TRUE(shape.IsHole());
        EXPECT_EQ(shape.IsFolded(), c.folded);
        EXPECT_EQ(shape.GetPointList().Size(), 3u);
        EXPECT_EQ(shape.GetLineList().Size(), 3u);
        EXPECT_FLOAT_EQ(shape.GetLocalMatrix()[6], 7.5f);
        ExpectDummyLook(shape);
        ExpectColour(shape.GetColor(), c.dummyColour ? DummyShape2D::DummyColour() : vec3(0.25f, 0.5f, 0.75f));
    }
}

TEST(DummyShape2D, BrokenListRecordsFail)
{
    DummyShape2DList source(true);
    auto* shape = new DummyShape2D;
    BuildOutline(*shape, TandrelTest::SQUARE, true);
    source.PushBack(shape);
    RecordFile good;
    source.WriteBinary(good.Get());
    std::vector<std::uint8_t> bytes = good.Bytes();
    std::vector<std::uint8_t> huge = bytes;
    huge[3] = 0x10;
    bytes.pop_back();
    const std::vector<std::uint8_t> cases[] = {{}, bytes, huge};
    for (const auto& c : cases) {
        RecordFile file(c);
        DummyShape2DList list(true);
        EXPECT_FALSE(list.Read(file.Get(), 75, nullptr, nullptr));
        EXPECT_TRUE(list.IsEmpty());
    }
    RecordFile text("DummyShapeCount: 3\nDummyShape[0]\n" + TextDummy(49, 1));
    DummyShape2DList list(true);
    EXPECT_FALSE(list.Read(text.Get(), 49, nullptr, nullptr));
}

class DummyShape2DDrawingTest : public TandrelTest::GLTestFixture { };

TEST_F(DummyShape2DDrawingTest, DrawnInTheDummyColourWithoutPointMarkers)
{
    DummyShape2DList list(true);
    auto* dummy = new DummyShape2D;
    BuildOutline(*dummy, {{10.5f, 10.5f}, {50.5f, 10.5f}, {50.5f, 50.5f}, {10.5f, 50.5f}}, true);
    list.PushBack(dummy);
    const std::array<int, 3> expected = {127, 117, 188};
    for (const int flags : {1, Shape2D::DRAW_POINTS | 1}) {
        BeginFrame();
        if (flags == 1)
            list.Draw(6);
        else
            dummy->DrawGL(6, flags);
        const std::array<int, 4> onLine = ReadPixel(30, 10);
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(onLine[k], expected[k], 2);
        EXPECT_EQ(ReadPixel(9, 9)[2], 0) << "flags " << flags;
        EXPECT_EQ(ReadPixel(30, 30)[2], 0);
    }
    // The same outline with its points shown marks the corner.
    dummy->SetHidePoints(false);
    BeginFrame();
    dummy->DrawGL(6, Shape2D::DRAW_POINTS | 1);
    EXPECT_NE(ReadPixel(9, 9)[2], 0);
}
