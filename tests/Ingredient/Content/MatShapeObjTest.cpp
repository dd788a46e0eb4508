#include "Ingredient/Content/MatShape.h"

#include "Ingredient/Content/Shape.h"
#include "Ingredient/Scene/Transformer3D.h"

#include "Ingredient/Scene/LibraryFixture.h"
#include "Ingredient/Content/RenderFixtures.h"
#include "Ingredient/Content/MeshFixtures.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

std::string Capture(const std::function<void(FILE*)>& write)
{
    FILE* file = std::tmpfile();
    write(file);
    std::string text(static_cast<size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    const size_t read = std::fread(text.data(), 1, text.size(), file);
    text.resize(read);
    std::fclose(file);
    return text;
}

std::string Faces(const IndexedMesh& mesh, int32_t vertexOffset, int32_t textureOffset)
{
    return Capture([&](FILE* file) { WriteObjFaces(file, mesh, vertexOffset, 0, textureOffset); });
}

class MatShapeObjTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        AddPositionsAndNormals(m_Shape, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}});
    }
    void TearDown() override { SceneTest::TearDown(); }

    Shape m_Shape;
};

} // namespace

TEST_F(MatShapeObjTest, FaceLinesOfEachPrimitiveKind)
{
    struct Case {
        uint32_t kind;
        std::vector<uint32_t> corners;
        std::vector<uint32_t> runs;
        const char* text;
    };
    const Case cases[] = {
        {PrimitiveTriangles, {0, 1, 2}, {}, "f 1//1 2//2 3//3\n"},
        {PrimitiveTriangleStrip, {0, 1, 2, 3}, {4}, "f 1//1 2//2 3//3\nf 2//2 4//4 3//3\n"},
        {PrimitivePolygon, {0, 1, 2, 3}, {4}, "f 1//1 2//2 3//3 4//4\n"},
        {PrimitiveTriangleFan, {0, 1, 2, 3}, {4}, "f 1//1 2//2 3//3\nf 1//1 3//3 4//4\n"},
        {PrimitiveLines, {0, 1, 2, 3}, {}, "f 1//1 2//2\nf 3//3 4//4\n"},
        {PrimitiveLineStrip, {0, 1, 2}, {3}, "f 1//1 2//2\nf 2//2 3//3\n"},
        {PrimitiveTriangleStrip, {0, 1}, {2}, ""},
        // A run list longer than the indices stops at the last index.
        {PrimitivePolygon, {0, 1, 2}, {3, 5}, "f 1//1 2//2 3//3\n"},
    };
    for (const Case& c : cases) {
        IndexedMesh* mesh = AddMesh(m_Shape, c.kind, c.corners, c.runs);
        EXPECT_EQ(Faces(*mesh, 0, 0), c.text) << "kind " << c.kind;
    }
}

TEST_F(MatShapeObjTest, TextureCoordinatesAndOffsets)
{
    m_Shape.AddSource(MakeSource(2, {0, 0, 1, 0, 0, 1}));
    const uint32_t corners[3] = {0, 1, 2};
    auto* mesh = new IndexedMesh(&m_Shape, PrimitiveTriangles, 3, corners, false);
    mesh->AddAttributeIndices(2, 0, corners);
    m_Shape.AddMesh(mesh);
    EXPECT_EQ(Faces(*mesh, 0, 5), "f 1/6/1 2/7/2 3/8/3\n");
    EXPECT_EQ(Faces(*mesh, 8, 5), "f 9/6/1 10/7/2 11/8/3\n");

    MatShape render(false, &m_Shape, nullptr);
    EXPECT_EQ(Capture([&](FILE* f) { EXPECT_EQ(render.WriteObjTexCoords(f, false), 3); }),
        "vt 0.000000 0.000000\nvt 1.000000 0.000000\nvt 0.000000 1.000000\n");
}

TEST_F(MatShapeObjTest, SecondShapeStartsAfterTheFirstShapesVertices)
{
    Shape first;
    AddPositionsAndNormals(first, std::vector<vec3>(8, vec3 {0, 0, 0}));
    AddMesh(first, PrimitiveTriangles, {0, 1, 2});
    AddMesh(m_Shape, PrimitiveTriangles, {0, 1, 2});
    MatShape a(false, &first, nullptr);
    MatShape b(false, &m_Shape, nullptr);
    b.SetName(QStringLiteral("Second"));

    int32_t vertices = 0;
    int32_t normals = 0;
    Capture([&](FILE* f) {
        vertices = a.WriteObjVertices(f, nullptr, 1.0f, 0, 1, 2, false, false, false);
        normals = a.WriteObjNormals(f, 0, 1, 2, false, false, false);
    });
    EXPECT_EQ(vertices, 8);
    EXPECT_EQ(normals, 8);
    const std::string text = Capture([&](FILE* f) { b.WriteObjFaces(f, vertices, normals, 0, false, false, false); });
    const std::string material = g_Library.GetDefaultMaterial()->GetName().toStdString();
    EXPECT_EQ(text, "g Second\ns 1\nusemtl " + material + "\nf 9//9 10//10 11//11\n");
}

TEST_F(MatShapeObjTest, NodeMatrixMovesVerticesButNotNormals)
{
    AddMesh(m_Shape, PrimitiveTriangles, {0, 1, 2});
    reinterpret_cast<vec3*>(m_Shape.GetNormalArray())[0] = vec3 {0, 0, 1};
    Transformer3D node;
    node.Translate(vec3 {10, 0, 0});
    MatShape render(false, &m_Shape, nullptr);
    render.SetParent(&node);

    const std::string vertices
        = Capture([&](FILE* f) { render.WriteObjVertices(f, nullptr, 1.0f, 0, 1, 2, false, false, false); });
    EXPECT_EQ(vertices.substr(0, vertices.find('\n')), "v 11.000000 2.000000 3.000000");
    const std::string normals = Capture([&](FILE* f) { render.WriteObjNormals(f, 0, 1, 2, false, false, false); });
    EXPECT_EQ(normals.substr(0, normals.find('\n')), "vn 0.000000 0.000000 1.000000");
    render.SetParent(nullptr);
}

TEST_F(MatShapeObjTest, NumbersUseAPointUnderACommaLocale)
{
    AddMesh(m_Shape, PrimitiveTriangles, {0, 1, 2});
    MatShape render(false, &m_Shape, nullptr);
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma";
    const std::string text
        = Capture([&](FILE* f) { render.WriteObjVertices(f, nullptr, 0.5f, 0, 1, 2, false, false, false); });
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(text.substr(0, text.find('\n')), "v 0.500000 1.000000 1.500000");
}

TEST_F(MatShapeObjTest, EmptyRenderShapeWritesNothing)
{
    MatShape render(false, &m_Shape, nullptr);
    EXPECT_EQ(Capture([&](FILE* f) {
        EXPECT_EQ(render.WriteObjVertices(f, nullptr, 1.0f, 0, 1, 2, false, false, false), 0);
        EXPECT_EQ(render.WriteObjTexCoords(f, false), 0);
        render.WriteObjFaces(f, 0, 0, 0, false, false, false);
    }),
        "");
}
