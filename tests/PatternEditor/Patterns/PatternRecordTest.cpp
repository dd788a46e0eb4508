#include "PatternEditor/Patterns/Pattern.h"

#include "Common/BinaryIO.h"
#include "Common/StringIO.h"
#include "Ingredient/Content/ImageLibrary.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Patterns/ListedPatterns.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Geometry/RecordFile.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <initializer_list>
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

std::int32_t FloatBits(float value)
{
    std::int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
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
        // The first vertex's 2D point and 3D position: a mesh point of
        // 6e28 made the print clipping's grid walk endless.
        {"mesh point of 6e28", vertexCount + 16, FloatBits(6e28f)},
        {"NaN mesh point", vertexCount + 20, FloatBits(std::nanf(""))},
        {"infinite particle position", vertexCount + 28, FloatBits(INFINITY)},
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

namespace {

constexpr std::int32_t TRAILER = 9;
constexpr std::uint32_t OLD_GID = 77;
constexpr float BENDING_WEFT = 4.0f;
constexpr float BENDING_WARP = 5.0f;

void AddString(TandrelTest::RecordBytes& r, const char* text)
{
    const auto length = static_cast<std::int32_t>(std::strlen(text));
    r.Add(length);
    for (std::int32_t i = 0; i < length; ++i)
        r.Add(text[i]);
}

void AddFloats(TandrelTest::RecordBytes& r, std::initializer_list<float> values)
{
    for (const float v : values)
        r.Add(v);
}

// What write puts into a file.
template <typename Write> void AddWritten(TandrelTest::RecordBytes& r, Write write)
{
    RecordFile file;
    write(file.Get());
    for (const std::uint8_t byte : file.Bytes())
        r.Add(byte);
}

// A pattern record laid out as the writer of an older binary version wrote
// it, then the trailer: the fabric "Denim", the name "Back", a 20 x 10
// outline of four straight lines, no internal shapes, base lines or prints,
// two notch points, three mesh vertices in one triangle, the default
// arrangement, a placement and, from version 70, one pin.
// With a texture the material carries it, the outline is shifted by (5, 3)
// and the pattern turned by 90 degrees.
struct OlderTexture {
    const char* image;
    vec2 offset;
    vec2 scale;
    float rotation;
    vec2 initialSize;
};

std::vector<std::uint8_t> OlderRecord(std::uint32_t version, const OlderTexture* texture = nullptr)
{
    TandrelTest::RecordBytes r;
    // Fabric and dynamics; the bending warp from 68, friction from 66,
    // buckling stiffness from 67, the frozen flag from 71, pressure from 73.
    AddString(r, "Denim");
    r.Add<std::int32_t>(4);
    AddFloats(r, {0.25f, 1.0f, 2.0f, 3.0f, BENDING_WEFT});
    if (version >= 68)
        r.Add(BENDING_WARP);
    AddFloats(r, {6.0f, 0.9f, 0.8f, 0.5f});
    r.Add<std::int32_t>(2).Add<std::uint8_t>(1).Add(1.5f);
    if (version >= 66)
        r.Add(0.3f);
    if (version >= 67)
        r.Add(7.0f);
    if (version >= 71)
        r.Add<std::uint8_t>(0);
    if (version >= 73)
        r.Add(0.0f);

    AddString(r, "Back");
    r.Add<std::uint8_t>(1).Add(15.0f).Add(2.5f);
    if (version >= 64)
        r.Add(OLD_GID);

    // Material: eight colours, shininess, blending, transparency; the base
    // colour block from 74; no textures.
    for (int i = 0; i < 8; ++i)
        AddFloats(r, {0.5f, 0.25f, 0.125f, 1.0f});
    AddFloats(r, {5.0f, 5.0f});
    r.Add<std::int32_t>(0).Add<std::int32_t>(0);
    AddFloats(r, {0.0f, 0.0f, 0.0f, 1.0f});
    r.Add<std::int32_t>(0);
    if (version >= 74)
        AddFloats(r, {1.0f, 1.0f, 1.0f, 0.5f, 0.5f, 0.0f});
    r.Add<std::uint32_t>(texture != nullptr ? 1 : 0);
    if (texture != nullptr) {
        // Image, kind, wrap and filter modes, border colour, placement.
        AddString(r, texture->image);
        r.Add<std::int32_t>(Tandrel::TextureKindPattern);
        for (int i = 0; i < 4; ++i)
            r.Add<std::int32_t>(0);
        AddFloats(r,
            {0, 0, 0, 0, texture->offset.x, texture->offset.y, texture->scale.x, texture->scale.y, texture->rotation});
    }

    // Outline: flags, bending, no wings, identity matrix, points, lines
    // (a GID from 64, a pin list from 70), memos.
    r.Add<std::uint8_t>(0).Add<std::uint8_t>(0).Add(1.0f).Add(0.0f).Add<std::uint32_t>(0);
    if (texture != nullptr) {
        AddFloats(r, {0, 1, 0, -1, 0, 0, 0, 0, 1});
        r.Add<std::int32_t>(4);
        AddFloats(r, {5, 3, 25, 3, 25, 13, 5, 13});
    } else {
        AddFloats(r, {1, 0, 0, 0, 1, 0, 0, 0, 1});
        r.Add<std::int32_t>(4);
        AddFloats(r, {0, 0, 20, 0, 20, 10, 0, 10});
    }
    r.Add<std::int32_t>(4);
    for (std::int32_t i = 0; i < 4; ++i) {
        r.Add(Tandrel::Line::STRAIGHT);
        if (version >= 64)
            r.Add<std::int32_t>(11 + i);
        r.Add(i).Add((i + 1) % 4).Add<std::int32_t>(0).Add<std::int32_t>(0).Add<std::uint8_t>(0);
        r.Add(Tandrel::Line::DEFAULT_ELASTIC_STIFFNESS).Add(Tandrel::Line::DEFAULT_ELASTIC_RATIO);
        if (version >= 70)
            r.Add<std::int32_t>(0);
    }
    r.Add<std::int32_t>(0);
    // Internal shapes, base lines, prints.
    r.Add<std::int32_t>(0).Add<std::int32_t>(0).Add<std::int32_t>(0);

    r.Add<std::int32_t>(2);
    AddFloats(r, {1, 0, 1, 2});
    if (texture != nullptr)
        AddFloats(r, {texture->initialSize.x, texture->initialSize.y});
    else
        AddFloats(r, {0, 0});
    if (version <= 58) {
        // Two legacy boundary points, read and dropped.
        r.Add<std::int32_t>(2);
        for (int i = 0; i < 6; ++i)
            r.Add<std::int32_t>(-1);
    }
    r.Add<std::uint32_t>(3);
    for (std::uint32_t i = 0; i < 3; ++i) {
        r.Add(i);
        AddFloats(r,
            {0.5f, 0.5f, 10.0f * static_cast<float>(i), 5.0f, 10.0f * static_cast<float>(i), 5.0f,
                -2.0f * static_cast<float>(i)});
    }
    r.Add<std::uint32_t>(0).Add<std::uint32_t>(1).Add<std::uint32_t>(0).Add<std::uint32_t>(1).Add<std::uint32_t>(2);
    AddWritten(r, [](FILE* file) { Tandrel::Arrangement().Write(file); });
    AddFloats(r, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1});
    if (version >= 63) {
        AddString(r, "Sleeve");
        AddString(r, "L2");
    }
    if (version >= 70) {
        Tandrel::PinList pins(true);
        pins.PushBack(new Tandrel::Pin(vec2(1.0f, 2.0f), 1));
        AddWritten(r, [&pins](FILE* file) { pins.WriteBinary(file); });
    }
    r.Add(TRAILER);
    return r.Get();
}

bool ReadThroughTrailer(Pattern& pattern, const std::vector<std::uint8_t>& bytes, std::uint32_t version)
{
    RecordFile file(bytes);
    std::int32_t trailer = 0;
    return pattern.Read(file.Get(), version, nullptr, "/garments/shirt.pac", 0, 0)
        && Tandrel::ReadInt32(file.Get(), trailer) && trailer == TRAILER;
}

} // namespace

TEST(PatternRecord, OlderBinaryRecordsReadTheFieldsOfTheirVersion)
{
    for (const std::uint32_t version : {54u, 58u, 59u, 63u, 64u, 67u, 68u, 69u, 70u, 73u, 75u}) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        Pattern read;
        const int constructedGid = read.GetFileId();
        const std::vector<std::uint8_t> bytes = OlderRecord(version);
        ASSERT_TRUE(ReadThroughTrailer(read, bytes, version));
        EXPECT_EQ(read.GetName(), QStringLiteral("Back"));
        EXPECT_EQ(read.GetPhysicalProperty().GetName(), QStringLiteral("Denim"));
        EXPECT_TRUE(read.IsDraped());
        EXPECT_EQ(read.GetMeshResolution(), 15.0f);
        EXPECT_EQ(read.GetVisualThickness(), 2.5f);
        EXPECT_EQ(read.GetFileId(), version >= 64 ? static_cast<int>(OLD_GID) : constructedGid);
        EXPECT_EQ(read.GetBvK(), version >= 68 ? BENDING_WARP : BENDING_WEFT);
        EXPECT_EQ(read.GetLineList().Size(), 4u);
        EXPECT_EQ(read.GetLineList()[3]->GetGid(), version >= 64 ? 14 : 0);
        EXPECT_EQ(read.GetNotchPoints().size(), 2u);
        ASSERT_EQ(read.GetMeshVertexCount(), 3u);
        EXPECT_EQ(read.GetTriangleCount(), 1u);
        EXPECT_EQ(read.GetParticlePositions()[2].z, -4.0f);
        EXPECT_EQ(read.GetMeshPoints2D()[1].x, 10.0f);
        EXPECT_EQ(read.GetPlacementMatrix()[13], 6.0f);
        EXPECT_EQ(read.GetFirstLabel(), version >= 63 ? QStringLiteral("Sleeve") : QStringLiteral("Default"));
        EXPECT_EQ(read.GetSecondLabel(), version >= 63 ? QStringLiteral("L2") : QStringLiteral("L0"));
        EXPECT_EQ(read.GetPins().Size(), version >= 70 ? 1u : 0u);
        EXPECT_FALSE(read.IsPlacementPending());
        if (version == VERSION) {
            // The hand-written layout is the writer's own.
            std::vector<std::uint8_t> written = BytesOf(read);
            written.resize(written.size() + sizeof TRAILER);
            std::memcpy(&written[written.size() - sizeof TRAILER], &TRAILER, sizeof TRAILER);
            EXPECT_EQ(written, bytes);
        }
    }
}

TEST(PatternRecord, LegacyBoundaryBlockBelongsToVersion58AndBelowOnly)
{
    Pattern asNewer;
    EXPECT_FALSE(ReadThroughTrailer(asNewer, OlderRecord(58), 59));
    Pattern asOlder;
    EXPECT_FALSE(ReadThroughTrailer(asOlder, OlderRecord(59), 58));
}

namespace {

// A text shape record of versions 35 to 49: a closed outline of straight
// lines through the points; the folded flag from 43.
std::string TextShape(unsigned version, const std::string& points, int count)
{
    std::string t = "Color: 0.1 0.2 0.3\nIsHole: 0\n";
    if (version >= 43)
        t += "Folded: 0\n";
    t += "Bending 1 0\nBendingWingIndexCount: 0\n";
    t += "Transformer: 1 0 0 0 1 0\nPointCount: " + std::to_string(count) + "\n" + points + "\n";
    t += "LineCount: " + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i)
        t += "LINE " + std::to_string(i) + " " + std::to_string((i + 1) % count) + " 0 0 0 100000 0.8\n";
    return t;
}

// A pattern record of a text garment file (versions 36 to 45): a 20 x 10
// outline with one inner triangle, the boundary points, three mesh vertices
// in one triangle; from 39 an arrangement (its reverse flags from 40), from
// 40 a placement.
std::string TextRecord(unsigned version, const std::string& boundaryPoints)
{
    std::string t = version >= 44 ? "DynamicsProperties: \"Linen\"4 0.1 2 3 4 5 6 0.9 0.8 0.7 0 1 2.5\n"
                                  : "DynamicsProperties: 1 0.1 2 3 4 500 6 0.9 0.8 0.7 0 1 2.5\n";
    if (version >= 37)
        t += "Draped: 1\nMeshResolution: 12.5\n";
    t += "VisualThickness: 2\n";
    t += "Material: 1 1 1 1 0.2 0.2 0.2 1 1 1 1 1 0.5 0.5 0.5 1 0 0 0 1 0 0 0 1 0 0 0 1 0 0 0 1 "
         "7 7 1 0 0 0 0 1 0\nTextureCount: 0\n";
    t += TextShape(version, "0 0 20 0 20 10 0 10", 4);
    t += "ShapeCount: 1\nShape[0]\n" + TextShape(version, "2 2 6 2 2 6", 3);
    t += "InitTextureSize: 0 0\n" + boundaryPoints;
    t += "VertexCount: 3\n0 0.5 0.5 9 9 0 0 0 0 0 1 0.5 0.5 9 9 10 0 10 0 -2 2 0.5 0.5 9 9 0 5 0 5 -4 \n";
    t += "StartTriangleIndex: 0\nTriangleCount: 1\n0 1 2 \n";
    if (version >= 39)
        t += version >= 40 ? "\"Hip\" \"Waist\" 0 0.25 -0.5 4.5 90 1 0\n" : "\"Hip\" \"Waist\" 0 0.25 -0.5 4.5 90\n";
    if (version >= 40)
        t += "1 0 0 0 0 1 0 0 0 0 1 0 5 6 7 1 ";
    return t;
}

} // namespace

TEST(PatternRecord, TextRecordsReadTheLinesOfTheirVersion)
{
    const std::string boundary = "BoundaryPointCount: 2\n-1 1 0.5 0 2 0.25 \n";
    for (const unsigned version : {36u, 37u, 39u, 40u, 45u}) {
        SCOPED_TRACE(testing::Message() << "version " << version);
        Pattern read;
        const float constructedResolution = read.GetMeshResolution();
        RecordFile file(TextRecord(version, boundary));
        ASSERT_TRUE(read.Read(file.Get(), version, nullptr, "/garments/old.gar", 0, 0));
        EXPECT_EQ(read.IsDraped(), version >= 37);
        EXPECT_EQ(read.GetMeshResolution(), version >= 37 ? 12.5f : constructedResolution);
        EXPECT_EQ(read.GetVisualThickness(), 2.0f);
        EXPECT_EQ(read.GetLineList().Size(), 4u);
        ASSERT_EQ(read.GetInternalShapes().Size(), 1u);
        EXPECT_TRUE(read.GetBaseLines().IsEmpty());
        EXPECT_TRUE(read.GetPrintTextures().IsEmpty());
        EXPECT_TRUE(read.GetNotchPoints().empty());
        // The boundary points name the outline (-1) and the inner shape.
        const Tandrel::Shape2D* inner = read.GetInternalShapes()[0];
        ASSERT_EQ(read.GetBoundaryPointShapes().size(), 2u);
        EXPECT_EQ(read.GetBoundaryPointShapes()[0], &read);
        EXPECT_EQ(read.GetBoundaryPointLines()[0], read.GetLineList()[1]);
        EXPECT_EQ(read.GetBoundaryPointShapes()[1], inner);
        EXPECT_EQ(read.GetBoundaryPointLines()[1], inner->GetLineList()[2]);
        EXPECT_EQ(read.GetBoundaryPointParameters()[1], 0.25f);
        ASSERT_EQ(read.GetMeshVertexCount(), 3u);
        EXPECT_EQ(read.GetParticlePositions()[2].z, -4.0f);
        EXPECT_EQ(read.GetMeshPoints2D()[1].x, 10.0f);
        EXPECT_EQ(read.GetPlacementMatrix()[13], version >= 40 ? 6.0f : 0.0f);
        EXPECT_EQ(
            read.GetArrangement().GetName(), version >= 39 ? QStringLiteral("Hip") : Tandrel::Arrangement().GetName());
        // No name, GID, labels or pins in a text record.
        EXPECT_EQ(read.GetFirstLabel(), QStringLiteral("Default"));
        EXPECT_TRUE(read.GetPins().IsEmpty());
        EXPECT_FALSE(read.IsPlacementPending());
    }
}

TEST(PatternRecord, TextBoundaryPointOnAMissingShapeOrLineRefusesTheRecord)
{
    for (const char* points : {"1 0 0.5 ", "-1 4 0.5 ", "0 3 0.5 ", "-2 0 0.5 "}) {
        SCOPED_TRACE(points);
        Pattern read;
        RecordFile file(TextRecord(45, std::string("BoundaryPointCount: 1\n") + points + "\n"));
        EXPECT_FALSE(read.Read(file.Get(), 45, nullptr, "/garments/old.gar", 0, 0));
        EXPECT_TRUE(read.GetBoundaryPointShapes().empty());
    }
}

namespace {

// Stored with a Windows path: the image is looked for by its bare name.
const OlderTexture TEXTURE {"C:\\fabrics\\cloth.png", {2, -1}, {4, 8}, 30, {12, 16}};

// Stands in for the scene library's texture list.
std::vector<Tandrel::Texture*> g_LibraryTextures;

// Patterns read through the list reader, released as the scene root would.
class PatternListTextureFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.isValid());
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        ASSERT_TRUE(picture.save(QDir(m_Folder.path()).absoluteFilePath(QStringLiteral("cloth.png"))));
        Tandrel::Texture::SetImageLibrary(&m_Images);
        Tandrel::Material::SetTextureHooks([](Tandrel::Texture* texture) { g_LibraryTextures.push_back(texture); },
            [](Tandrel::Texture* texture) { texture->ReleaseReference(); });
    }
    void TearDown() override
    {
        TandrelTest::ReleaseListedPatterns(m_List, m_Editor);
        // The materials the records were read into hold the images too.
        Tandrel::g_Library.GetMaterials().DeleteUnreferenced();
        for (Tandrel::Texture* texture : g_LibraryTextures) {
            EXPECT_EQ(texture->GetReferenceCount(), 0);
            delete texture;
        }
        g_LibraryTextures.clear();
        Tandrel::Material::SetTextureHooks(nullptr, nullptr);
        Tandrel::Texture::SetImageLibrary(nullptr);
    }
    bool ReadList(std::uint32_t version)
    {
        TandrelTest::RecordBytes r;
        r.Add<std::int32_t>(1);
        for (const std::uint8_t byte : OlderRecord(version, &TEXTURE))
            r.Add(byte);
        RecordFile file(r.Get());
        const QByteArray garment = QFile::encodeName(QDir(m_Folder.path()).absoluteFilePath("old.gar"));
        return m_List.Read(file.Get(), version, &m_Editor, garment.constData(), 0, 0);
    }

    QTemporaryDir m_Folder;
    Tandrel::ImageLibrary m_Images;
    Tandrel::PatternEditor m_Editor;
    Tandrel::PatternList m_List;
};

} // namespace

TEST_F(PatternListTextureFixture, Version57TexturePlacementIsConvertedForTheNewPatternsOnly)
{
    ASSERT_TRUE(ReadList(58));
    ASSERT_TRUE(ReadList(57));
    ASSERT_EQ(m_List.Size(), 2u);
    struct Case {
        const char* what;
        const Pattern* pattern;
        vec2 coordinate;
        vec2 scale;
        vec2 offset;
        float rotation;
    };
    // Version 57: each stored coordinate (0.5, 0.5) through the texture's UV
    // matrix; scale the initial size over the stored one; the offset re-based
    // on the box corner (-13, 5) of the turned outline, back in the pattern's
    // frame; the pattern's 90 degrees taken off the rotation.
    const Case cases[] = {
        {"version 58, read before", m_List[0], {0.5f, 0.5f}, {4, 8}, {2, -1}, 30},
        {"version 57", m_List[1], {2.5f, -0.5f}, {3, 2}, {4, 11}, -60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Tandrel::Texture* texture = c.pattern->GetTexture();
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(c.pattern->GetMeshVertexCount(), 3u);
        for (std::uint32_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(c.pattern->GetTextureCoordinates()[i].x, c.coordinate.x, 1e-5f);
            EXPECT_NEAR(c.pattern->GetTextureCoordinates()[i].y, c.coordinate.y, 1e-5f);
        }
        EXPECT_NEAR(texture->GetScale().x, c.scale.x, 1e-5f);
        EXPECT_NEAR(texture->GetScale().y, c.scale.y, 1e-5f);
        EXPECT_NEAR(texture->GetOffset().x, c.offset.x, 1e-4f);
        EXPECT_NEAR(texture->GetOffset().y, c.offset.y, 1e-4f);
        EXPECT_NEAR(texture->GetRotation(), c.rotation, 1e-4f);
    }
}
