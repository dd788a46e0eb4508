#include "PatternEditor/Shapes/PrintTexture.h"

#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Texture.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/PrintTextureList.h"
#include "PatternEditor/Patterns/PatternMeshFixtures.h"
#include "PatternEditor/Geometry/RecordFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

using namespace Tandrel;
using TandrelTest::RecordFile;

namespace {

constexpr std::uint32_t VERSION = 75;

// A pattern with a 2 x 2 grid mesh over (0, 0)..(20, 20) and one print
// of 10 x 10 on it, clipped.
class PrintTextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TandrelTest::MeshGrid(m_Pattern, {0, 0}, 2, 2, 10.0f);
        m_Print = AddPrint(m_Pattern, 10, 10, 5, 15);
        m_Pattern.ClipPrintTextures();
    }

    static PrintTexture* AddPrint(Pattern& pattern, float w, float h, float x, float y)
    {
        return TandrelTest::AddPrint(pattern, new PrintTexture(nullptr, &pattern, w, h, x, y));
    }

    std::vector<std::uint8_t> WrittenList()
    {
        RecordFile file;
        m_Pattern.GetPrintTextures().WriteBinary(file.Get());
        return file.Bytes();
    }

    Pattern m_Pattern;
    PrintTexture* m_Print = nullptr;
};

} // namespace

TEST_F(PrintTextureTest, NewPrintIsAHiddenPointRectangle)
{
    PrintTexture print(nullptr, &m_Pattern, 30, 20, 1, 2);
    EXPECT_EQ(print.GetType(), ElementTypePrintTexture);
    EXPECT_EQ(print.GetName(), QString("PrintTexture"));
    EXPECT_TRUE(print.GetHidePoints());
    EXPECT_TRUE(print.GetConstrainProportions());
    ASSERT_EQ(print.GetPointList().Size(), 4u);
    print.UpdateBoundingBox(true);
    EXPECT_FLOAT_EQ(print.GetBoundingRectangle().m_MinX, 1.0f);
    EXPECT_FLOAT_EQ(print.GetBoundingRectangle().m_MinY, -18.0f);
    EXPECT_FLOAT_EQ(print.GetBoundingRectangle().m_MaxX, 31.0f);
    EXPECT_FLOAT_EQ(print.GetBoundingRectangle().m_MaxY, 2.0f);
    EXPECT_EQ(print.GetMeshVertexCount(), 0u);
}

TEST_F(PrintTextureTest, RecordRoundTripsAndWritesZeroReservedBytes)
{
    ASSERT_GT(m_Print->GetMeshVertexCount(), 0u);
    const std::vector<std::uint8_t> bytes = WrittenList();
    const std::uint32_t v = m_Print->GetMeshVertexCount();
    // The record ends with the vertex records, each with 4 zero bytes last.
    for (std::uint32_t i = 0; i < v; ++i) {
        const std::size_t end = bytes.size() - static_cast<std::size_t>(32 * (v - 1 - i));
        EXPECT_EQ(TandrelTest::Int32At(bytes, end - 4), 0);
    }

    RecordFile file(bytes);
    Pattern other;
    ASSERT_TRUE(other.GetPrintTextures().Read(file.Get(), VERSION, nullptr, &other, QString(), 0));
    ASSERT_EQ(other.GetPrintTextures().Size(), 1u);
    const PrintTexture& read = *other.GetPrintTextures()[0];
    ASSERT_EQ(read.GetMeshVertexCount(), v);
    ASSERT_EQ(read.GetTriangleCount(), m_Print->GetTriangleCount());
    for (std::uint32_t i = 0; i < 3 * read.GetTriangleCount(); ++i)
        EXPECT_EQ(read.GetTriangleIndices()[i], m_Print->GetTriangleIndices()[i]);
    ASSERT_EQ(read.GetVertexRecords().size(), v);
    for (std::uint32_t i = 0; i < v; ++i) {
        const PrintTextureVertex& a = read.GetVertexRecords()[i];
        const PrintTextureVertex& b = m_Print->GetVertexRecords()[i];
        EXPECT_EQ(a.m_NormalVertex, b.m_NormalVertex);
        EXPECT_EQ(a.m_A, b.m_A);
        EXPECT_EQ(a.m_C, b.m_C);
        EXPECT_FLOAT_EQ(a.m_V, b.m_V);
    }
    EXPECT_EQ(read.GetPointList().Size(), 4u);
    EXPECT_TRUE(read.GetHidePoints());
    other.GetPrintTextureOwners().SetOwns(true);
    for (PrintTexture* print : other.GetPrintTextures())
        other.GetPrintTextureOwners().PushBack(print);

    // Written again, the list is the same bytes.
    RecordFile again;
    other.GetPrintTextures().WriteBinary(again.Get());
    EXPECT_EQ(again.Bytes(), bytes);
}

TEST_F(PrintTextureTest, BrokenRecordsAreRefusedWithoutTouchingThePattern)
{
    const std::vector<std::uint8_t> good = WrittenList();
    const std::uint32_t v = m_Print->GetMeshVertexCount();
    const std::uint32_t t = m_Print->GetTriangleCount();
    // Offsets from the end of the record.
    const std::size_t recordCountAt = good.size() - 32 * v - 4;
    const std::size_t indicesAt = recordCountAt - 12 * t;
    const std::size_t triangleCountAt = indicesAt - 4;
    const std::size_t vertexCountAt = triangleCountAt - 8 * v - 4;
    struct Case {
        const char* what;
        std::size_t offset;
        std::int32_t value;
        std::size_t keep; // bytes kept; 0 keeps all
    };
    const Case cases[] = {
        {"vertex count beyond the file", vertexCountAt, 0x10000000, 0},
        {"triangle count beyond the file", triangleCountAt, 0x7fffffff, 0},
        {"triangle index past the vertices", indicesAt + 4, static_cast<std::int32_t>(v), 0},
        {"record count beyond the file", recordCountAt, 0x01000000, 0},
        {"record count below the vertices", recordCountAt, static_cast<std::int32_t>(v - 3), 0},
        {"negative record count", recordCountAt, -1, 0},
        {"print count beyond the file", 0, 1000, 0},
        {"cut in the records", 0, 1, good.size() - 5},
        {"cut in the indices", 0, 1, indicesAt + 2},
        {"cut in the shape", 0, 1, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> bytes = good;
        for (int k = 0; k < 4; ++k)
            bytes[c.offset + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(c.value >> (8 * k));
        if (c.keep != 0)
            bytes.resize(c.keep);
        RecordFile file(bytes);
        EXPECT_FALSE(m_Pattern.GetPrintTextures().Read(file.Get(), VERSION, nullptr, &m_Pattern, QString(), 0));
        ASSERT_EQ(m_Pattern.GetPrintTextures().Size(), 1u);
        EXPECT_EQ(m_Pattern.GetPrintTextures()[0], m_Print);
        EXPECT_EQ(m_Pattern.GetChildren().Size(), 1u);
    }
}

TEST_F(PrintTextureTest, VertexRecordsMustNameMeshVertices)
{
    EXPECT_TRUE(m_Pattern.GetPrintTextures().VertexRecordsFit(9));
    EXPECT_FALSE(m_Pattern.GetPrintTextures().VertexRecordsFit(8));
}

TEST_F(PrintTextureTest, RemovedPrintsBelongToTheRemovedList)
{
    PrintTexture* kept = AddPrint(m_Pattern, 4, 4, 0, 4);
    m_Print->Select();
    {
        PrintTextureList removed;
        m_Pattern.RemoveSelectedPrintTextures(removed);
        EXPECT_TRUE(removed.Owns());
        ASSERT_EQ(removed.Size(), 1u);
        EXPECT_EQ(removed[0], m_Print);
        EXPECT_EQ(m_Print->GetParent(), nullptr);
        ASSERT_EQ(m_Pattern.GetPrintTextures().Size(), 1u);
        EXPECT_EQ(m_Pattern.GetPrintTextures()[0], kept);
        EXPECT_FALSE(m_Pattern.GetPrintTextureOwners().Contains(m_Print));
    }
    // The removed list deleted the print; the pattern deletes the other one
    // (the leak checker watches both).
    m_Print = nullptr;
}

TEST_F(PrintTextureTest, TextureFitsTheRectangleAndFollowsScaling)
{
    Texture texture(QString("missing.png"), QString());
    m_Print->SetTexture(&texture);
    ASSERT_EQ(m_Print->GetTexture(), &texture);
    EXPECT_FLOAT_EQ(texture.GetScale().x, 10.0f);
    EXPECT_FLOAT_EQ(texture.GetScale().y, 10.0f);
    // The image's corner sits on the rectangle's minimum corner.
    const vec2 corner = m_Print->GetCornerTextureCoordinates()[0];
    EXPECT_NEAR(corner.x, 0.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 0.0f, 1e-5f);
    const vec2 opposite = m_Print->GetCornerTextureCoordinates()[2];
    EXPECT_NEAR(opposite.x, 1.0f, 1e-5f);
    EXPECT_NEAR(opposite.y, 1.0f, 1e-5f);

    const float factors[2] = {2.0f, 0.5f};
    m_Print->Transform(2, factors, 0, {5, 5});
    EXPECT_FLOAT_EQ(texture.GetScale().x, 20.0f);
    EXPECT_FLOAT_EQ(texture.GetScale().y, 5.0f);
    m_Print->GetMaterial()->ClearTextures();
}

TEST_F(PrintTextureTest, CopiesKeepTheOutlineAndOnlyTheMirrorKeepsTheMaterial)
{
    // The material's colour stands for its image: a texture copy needs a
    // decoded picture.
    const vec3 colour {0.25f, 0.5f, 0.75f};
    m_Print->GetMaterial()->SetBaseColor(colour);
    PrintTexture copy(*m_Print, false, {0, 0});
    EXPECT_EQ(copy.GetPointList().Size(), 4u);
    EXPECT_NE(copy.GetMaterial()->GetBaseColor(), colour);
    EXPECT_EQ(copy.GetMeshVertexCount(), 0u);
    PrintTexture mirrored(*m_Print, {0, 0}, {0, 1}, &m_Pattern);
    EXPECT_EQ(mirrored.GetPointList().Size(), 4u);
    EXPECT_NE(mirrored.GetMaterial(), m_Print->GetMaterial());
    EXPECT_EQ(mirrored.GetMaterial()->GetBaseColor(), colour);
    // Mirrored across x = 0: the rectangle over x 5..15 lies over -15..-5.
    mirrored.UpdateBoundingBox(true);
    EXPECT_FLOAT_EQ(mirrored.GetBoundingRectangle().m_MinX, -15.0f);
    EXPECT_FLOAT_EQ(mirrored.GetBoundingRectangle().m_MaxX, -5.0f);
}

namespace {

// A text print list of the given version with one square print; the
// overlay part is only present from version 49.
std::string TextPrintList(unsigned version, const std::string& indexLine)
{
    std::string t = "PrintTextureCount: 1\nPrintTexture[0]\nIsHole: 0\nFolded: 1\n";
    if (version >= 49) {
        t += "Material: 1 1 1 1 0.2 0.2 0.2 1 1 1 1 1 0.5 0.5 0.5 1 0 0 0 1 0 0 0 1 0 0 0 1 0 0 0 1 "
             "7 7 1 0 0 0 0 1 0\nTextureCount: 0\n";
        t += "InitTextureSize: 100 50\nVertexCount: 3\n0 0 1 0 0 1 \n" + indexLine;
        t += "TrianglePointListSize: 3\n0 0 1 2 1 0 0 1 0 1 2 0 1 0 2 0 1 2 0 0 1 \n";
    }
    t += "Transformer: 1 0 5 0 1 6\nPointCount: 4\n0 0 10 0 10 10 0 10\nLineCount: 4\n";
    for (int i = 0; i < 4; ++i)
        t += "LINE " + std::to_string(i) + " " + std::to_string((i + 1) % 4) + " 0 0 0 100000 0.8\n";
    return t;
}

} // namespace

TEST(PrintTextureRecord, TextRecordsOfOldGarmentsAreRead)
{
    struct Case {
        const char* what;
        unsigned version;
        std::string indexLine;
        bool ok;
        std::uint32_t vertices;
    };
    const Case cases[] = {
        {"version 49 with its overlay", 49, "IndexCount: 3\n0 1 2 \n", true, 3},
        {"version 47 outline only", 47, "", true, 0},
        {"index past the vertices", 49, "IndexCount: 3\n0 1 3 \n", false, 0},
        {"index count not whole triangles", 49, "IndexCount: 2\n0 1 \n", false, 0},
        {"index count beyond the file", 49, "IndexCount: 90000\n0 1 2 \n", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pattern pattern;
        RecordFile file(TextPrintList(c.version, c.indexLine));
        ASSERT_EQ(pattern.GetPrintTextures().Read(file.Get(), c.version, nullptr, &pattern, QString(), 0), c.ok);
        if (!c.ok) {
            EXPECT_TRUE(pattern.GetPrintTextures().IsEmpty());
            continue;
        }
        pattern.GetPrintTextureOwners().SetOwns(true);
        ASSERT_EQ(pattern.GetPrintTextures().Size(), 1u);
        PrintTexture* print = pattern.GetPrintTextures()[0];
        pattern.GetPrintTextureOwners().PushBack(print);
        EXPECT_EQ(print->GetPointList().Size(), 4u);
        EXPECT_EQ(print->GetLocalMatrix()[6], 5.0f);
        EXPECT_EQ(print->GetMeshVertexCount(), c.vertices);
        EXPECT_EQ(print->GetVertexRecords().size(), c.vertices);
        EXPECT_TRUE(print->GetHidePoints());
    }
}
