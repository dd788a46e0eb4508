#include "PatternEditor/Pattern.h"

#include "Common/StringIO.h"
#include "PatternEditor/RecordFile.h"
#include "PatternEditor/ShapeFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

using Tandrel::Pattern;
using TandrelTest::FloatAt;
using TandrelTest::Int32At;
using TandrelTest::RecordFile;

namespace {

constexpr std::uint32_t VERSION = 75;
constexpr std::int32_t GID = 42;
constexpr std::size_t VERTEX_SIZE = 32;
constexpr std::size_t TRIANGLE_SIZE = 12;
constexpr std::size_t PIN_SIZE = 45;
constexpr std::size_t PLACEMENT_SIZE = 64;

// A square pattern with one inner square, two notches, a mesh of vertexCount
// vertices in a fan of vertexCount - 2 triangles, a placement and one pin.
void FillPattern(Pattern& pattern, std::uint32_t vertexCount)
{
    TandrelTest::BuildOutline(pattern, TandrelTest::SQUARE, true);
    auto* inner = new Tandrel::Shape2D();
    TandrelTest::BuildOutline(*inner, {{2, 2}, {4, 2}, {4, 4}}, true);
    pattern.AddChild(inner);
    pattern.GetInternalShapes().PushBack(inner);
    pattern.GetInternalShapeOwners().PushBack(inner);
    pattern.GetInternalShapeOwners().SetOwns(true);
    pattern.SetName(QStringLiteral("Front"));
    pattern.SetDraped(true);
    pattern.SetMeshResolution(12.5f);
    pattern.OnVisualThicknessChanged(2.0f);
    pattern.SetFileId(GID);
    pattern.GetNotchPoints() = {{1, 0}, {1, 1}, {0, 5}, {1, 5}};

    auto* positions = new vec3[vertexCount];
    auto* points = new vec2[vertexCount];
    for (std::uint32_t i = 0; i < vertexCount; ++i) {
        points[i] = vec2(static_cast<float>(i), static_cast<float>(i * i) * 0.5f);
        positions[i] = vec3(points[i].x, points[i].y, -3.0f * static_cast<float>(i));
    }
    const std::uint32_t triangles = vertexCount - 2;
    auto* indices = new std::uint32_t[3 * triangles];
    for (std::uint32_t t = 0; t < triangles; ++t) {
        indices[3 * t] = 0;
        indices[3 * t + 1] = t + 1;
        indices[3 * t + 2] = t + 2;
    }
    pattern.SetMesh(vertexCount, triangles, indices, positions, points);
    mat4 placement = mat4::Identity();
    placement[12] = 30.0f;
    placement[13] = -7.5f;
    pattern.SetPlacementMatrix(placement);
    auto* pin = new Tandrel::Pin(vec2(3.0f, 4.0f), 2);
    pattern.GetPins().PushBack(pin);
    pattern.GetPinOwners().PushBack(pin);
    pattern.GetPinOwners().SetOwns(true);
}

template <typename Record> std::vector<std::uint8_t> BytesOf(Record& record)
{
    RecordFile file;
    record.WriteBinary(file.Get());
    return file.Bytes();
}

bool ReadPattern(Pattern& pattern, const std::vector<std::uint8_t>& bytes, std::uint32_t version = VERSION)
{
    RecordFile file(bytes);
    return pattern.Read(file.Get(), version, nullptr, "/garments/shirt.pac", 0, 0);
}

// Bytes of the record after the triangle indices: arrangement, placement,
// two labels and one pin.
std::size_t TailSize(const Pattern& pattern)
{
    RecordFile file;
    pattern.GetArrangement().Write(file.Get());
    Tandrel::WriteString(file.Get(), pattern.GetFirstLabel());
    Tandrel::WriteString(file.Get(), pattern.GetSecondLabel());
    return file.Bytes().size() + PLACEMENT_SIZE + 4 + PIN_SIZE;
}

class PatternRecordFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillPattern(m_Pattern, 4);
        m_Bytes = BytesOf(m_Pattern);
    }

    Pattern m_Pattern;
    std::vector<std::uint8_t> m_Bytes;
};

} // namespace

TEST_F(PatternRecordFixture, RecordOpensWithFabricNameFlagsAndGid)
{
    std::vector<std::uint8_t> expected = BytesOf(static_cast<Tandrel::PatternDynamicsProperties&>(m_Pattern));
    const std::size_t name = expected.size();
    ASSERT_GT(m_Bytes.size(), name + 9 + 13);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), m_Bytes.begin()));
    EXPECT_EQ(Int32At(m_Bytes, name), 5);
    EXPECT_EQ(std::memcmp(&m_Bytes[name + 4], "Front", 5), 0);
    EXPECT_EQ(m_Bytes[name + 9], 1);
    EXPECT_EQ(FloatAt(m_Bytes, name + 10), 12.5f);
    EXPECT_EQ(FloatAt(m_Bytes, name + 14), 2.0f);
    EXPECT_EQ(Int32At(m_Bytes, name + 18), GID);
}

TEST_F(PatternRecordFixture, EachMeshVertexTakes32BytesAndEachTriangle12)
{
    Pattern larger;
    FillPattern(larger, 6);
    EXPECT_EQ(BytesOf(larger).size(), m_Bytes.size() + 2 * VERTEX_SIZE + 2 * TRIANGLE_SIZE);
}

TEST_F(PatternRecordFixture, Version75RecordReadsBackExactly)
{
    Pattern read;
    ASSERT_TRUE(ReadPattern(read, m_Bytes));
    EXPECT_EQ(BytesOf(read), m_Bytes);
    EXPECT_EQ(read.GetName(), QStringLiteral("Front"));
    EXPECT_EQ(read.GetFileId(), GID);
    EXPECT_TRUE(read.IsDraped());
    EXPECT_FALSE(read.IsPlacementPending());
    EXPECT_EQ(read.GetMeshVertexCount(), 4u);
    EXPECT_EQ(read.GetTriangleCount(), 2u);
    EXPECT_EQ(read.GetParticlePositions()[3].z, -9.0f);
    EXPECT_EQ(read.GetMeshPoints2D()[2].y, 2.0f);
    EXPECT_EQ(read.GetNotchPoints().size(), 4u);
    EXPECT_EQ(read.GetPlacementMatrix()[13], -7.5f);
    EXPECT_EQ(read.GetFirstLabel(), QStringLiteral("Default"));
    ASSERT_EQ(read.GetPins().Size(), 1u);
    EXPECT_EQ(read.GetPins()[0]->GetVertex(), 2);
    EXPECT_TRUE(read.GetPinOwners().Owns());
    ASSERT_EQ(read.GetInternalShapes().Size(), 1u);
    EXPECT_EQ(read.GetInternalShapes()[0]->GetParent(), &read);
    EXPECT_TRUE(read.GetInternalShapeOwners().Owns());
    EXPECT_EQ(read.GetInternalShapeOwners().Size(), 1u);
}

TEST_F(PatternRecordFixture, CountsAndIndicesBeyondTheRecordRefuseIt)
{
    const std::size_t tail = TailSize(m_Pattern);
    const std::size_t lastIndex = m_Bytes.size() - tail - 4;
    const std::size_t triangleCount = lastIndex - 6 * 4;
    const std::size_t vertexCount = triangleCount - 4 - 4 * VERTEX_SIZE - 4;
    const std::size_t pinVertex = m_Bytes.size() - PIN_SIZE + 12;
    ASSERT_EQ(Int32At(m_Bytes, vertexCount), 4);
    ASSERT_EQ(Int32At(m_Bytes, triangleCount), 2);
    ASSERT_EQ(Int32At(m_Bytes, pinVertex), 2);
    struct Case {
        const char* what;
        std::size_t offset;
        std::int32_t value;
    };
    const Case cases[] = {
        {"triangle corner beyond the vertices", lastIndex, 4},
        {"triangle count beyond the file", triangleCount, 1 << 24},
        {"vertex count beyond the file", vertexCount, 1 << 24},
        {"pin on no mesh vertex", pinVertex, 4},
        {"pin on a negative vertex", pinVertex, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = m_Bytes;
        std::memcpy(&bytes[c.offset], &c.value, sizeof c.value);
        Pattern read;
        EXPECT_FALSE(ReadPattern(read, bytes));
    }
    Pattern cut;
    EXPECT_FALSE(ReadPattern(cut, {m_Bytes.begin(), m_Bytes.end() - 1}));
}
