#include "Common/TDGL.h"

#include "Ingredient/Content/IndexedMesh.h"

#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/MeshFixtures.h"
#include "Support/GLTestFixture.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

// Two unit right triangles in the plane z = 0 and a third at z = -1.
std::vector<vec3> PickPoints()
{
    return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {1, 0, -1}, {0, 1, -1}};
}

} // namespace

TEST(IndexedMesh, KindNames)
{
    Shape shape;
    const std::pair<uint32_t, const char*> cases[]
        = {{1, "LINE"}, {3, "LINE STRIP"}, {4, "TRIANGLE"}, {6, "TRIANGLE FAN"}, {9, "POLYGON"}, {5, "TRIANGLE STRIP"},
            {0, "TRIANGLE STRIP"}, {2, "TRIANGLE STRIP"}, {7, "TRIANGLE STRIP"}};
    for (const auto& [kind, name] : cases)
        EXPECT_EQ(IndexedMesh(&shape, kind).GetKindName(), QString(name)) << kind;
}

TEST(IndexedMesh, PrimitiveCountsByKind)
{
    Shape shape;
    AddPositionsAndNormals(shape, PickPoints());
    EXPECT_EQ(AddMesh(shape, PrimitiveTriangles, std::vector<uint32_t>(7, 0))->GetPrimitiveCount(), 2u);
    EXPECT_EQ(AddMesh(shape, PrimitiveLines, std::vector<uint32_t>(5, 0))->GetPrimitiveCount(), 2u);
    EXPECT_EQ(AddMesh(shape, PrimitivePolygon, std::vector<uint32_t>(12, 0), {4, 3, 5})->GetPrimitiveCount(), 3u);
}

TEST(IndexedMesh, ConstructionChecks)
{
    EXPECT_FATAL_CHECK(IndexedMesh(nullptr, PrimitiveTriangles));
    Shape shape;
    IndexedMesh mesh(&shape, PrimitiveTriangles);
    EXPECT_FATAL_CHECK(mesh.SetPositionIndices(0, nullptr));
}

TEST(IndexedMesh, RayPickTakesTheNearestAndTheLowerOfEqualHits)
{
    Shape shape;
    AddPositionsAndNormals(shape, PickPoints());
    // Triangle 0 is the far one, 1 and 2 lie on top of each other.
    IndexedMesh* mesh = AddMesh(shape, PrimitiveTriangles, {3, 4, 5, 0, 1, 2, 0, 1, 2});
    vec3 hit;
    EXPECT_EQ(mesh->RayPick(vec3(0.25f, 0.25f, 5), vec3(0, 0, -1), hit), 1);
    EXPECT_NEAR(hit.x, 0.25f, 1e-6f);
    EXPECT_NEAR(hit.y, 0.25f, 1e-6f);
    EXPECT_NEAR(hit.z, 5.0f, 1e-5f);
    EXPECT_EQ(mesh->RayPick(vec3(2, 2, 5), vec3(0, 0, -1), hit), -1);

    IndexedMesh* polygon = AddMesh(shape, PrimitivePolygon, {0, 1, 2}, {3});
    EXPECT_EQ(polygon->RayPick(vec3(0.25f, 0.25f, 5), vec3(0, 0, -1), hit), -1);
}

TEST(IndexedMesh, TriangulateByKind)
{
    struct Case {
        uint32_t kind;
        std::vector<uint32_t> corners;
        std::vector<uint32_t> runs;
        std::vector<uint32_t> triangles;
    };
    const Case cases[] = {
        {PrimitivePolygon, {0, 1, 2, 3}, {4}, {0, 1, 2, 0, 2, 3}},
        {PrimitiveTriangleStrip, {0, 1, 2, 3, 4}, {5}, {0, 1, 2, 2, 1, 3, 2, 3, 4}},
        {PrimitiveTriangleFan, {0, 1, 2, 3}, {4}, {0, 1, 2, 0, 2, 3}},
        {PrimitiveTriangleStrip, {0, 1, 2, 3, 4, 5}, {3, 3}, {0, 1, 2, 3, 4, 5}},
        {PrimitiveTriangleFan, {5, 4, 3, 2, 1}, {5}, {5, 4, 3, 5, 3, 2, 5, 2, 1}},
    };
    for (const Case& c : cases) {
        Shape shape;
        AddPositionsAndNormals(shape, PickPoints());
        IndexedMesh* mesh = AddMesh(shape, c.kind, c.corners, c.runs);
        ASSERT_TRUE(mesh->Triangulate());
        EXPECT_EQ(mesh->GetKind(), uint32_t(PrimitiveTriangles));
        EXPECT_EQ(Corners(*mesh), c.triangles) << mesh->GetKindName().toStdString();
        // Normals that shared the positions share the new array.
        EXPECT_EQ(mesh->GetNormalIndices(), mesh->GetPositionIndices());
    }
}

TEST(IndexedMesh, TriangulateRefusesLinesAndShortPolygons)
{
    Shape shape;
    AddPositionsAndNormals(shape, PickPoints());
    IndexedMesh* lines = AddMesh(shape, PrimitiveLines, {0, 1, 1, 2});
    EXPECT_FALSE(lines->Triangulate());
    EXPECT_EQ(Corners(*lines), (std::vector<uint32_t> {0, 1, 1, 2}));

    IndexedMesh* broken = AddMesh(shape, PrimitivePolygon, {0, 1, 0, 1, 2}, {2, 3});
    EXPECT_TRUE(broken->HasBrokenPolygon());
    EXPECT_FALSE(broken->Triangulate());
    EXPECT_EQ(broken->GetKind(), uint32_t(PrimitivePolygon));
    EXPECT_EQ(broken->GetIndexCount(), 5u);

    IndexedMesh* overrun = AddMesh(shape, PrimitivePolygon, {0, 1, 2}, {4});
    EXPECT_FALSE(overrun->Triangulate());
}

TEST(IndexedMesh, TriangulateRebuildsOwnAttributeArrays)
{
    Shape shape;
    AddPositionsAndNormals(shape, PickPoints());
    shape.AddSource(MakeSource(2, {0, 0, 1, 0, 1, 1, 0, 1}));
    IndexedMesh* mesh = new IndexedMesh(&shape, PrimitivePolygon);
    const uint32_t corners[] = {0, 1, 2, 3};
    const uint32_t normals[] = {3, 2, 1, 0};
    mesh->SetIndexCount(4);
    mesh->SetPositionIndices(0, corners);
    mesh->SetNormalIndices(1, normals);
    mesh->AddAttributeIndices(2, 0, normals);
    mesh->ShareAttributeIndices(2, 1);
    mesh->RunLengths() = {4};
    shape.AddMesh(mesh);
    ASSERT_TRUE(mesh->Triangulate());
    const std::vector<uint32_t> expected {3, 2, 1, 3, 1, 0};
    EXPECT_EQ(std::vector<uint32_t>(mesh->GetNormalIndices(), mesh->GetNormalIndices() + 6), expected);
    EXPECT_EQ(std::vector<uint32_t>(mesh->GetTexCoordIndices(0), mesh->GetTexCoordIndices(0) + 6), expected);
    EXPECT_EQ(mesh->GetTexCoordIndices(1), mesh->GetPositionIndices());
}

class IndexedMeshDrawing : public GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        // A quad over the whole framebuffer as one polygon run.
        AddPositionsAndNormals(m_Shape, {{0, 0, 0}, {64, 0, 0}, {64, 64, 0}, {0, 64, 0}});
        m_Mesh = AddMesh(m_Shape, PrimitivePolygon, {0, 1, 2, 3}, {4});
        BeginFrame();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glColor3f(1, 1, 1);
    }

    void DrawWithArrays(Material& material)
    {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(3, GL_FLOAT, 0, m_Shape.GetPositionArray());
        m_Mesh->Draw(&material, false, {}, nullptr);
        glDisableClientState(GL_VERTEX_ARRAY);
    }

    static constexpr std::array<int, 4> kWhite {255, 255, 255, 255};
    static constexpr std::array<int, 4> kBlack {0, 0, 0, 255};

    Shape m_Shape;
    IndexedMesh* m_Mesh = nullptr;
};

TEST_F(IndexedMeshDrawing, ImmediatePolygonAndUnifiedTrianglesCoverTheQuad)
{
    Material material;
    m_Mesh->Draw(&material, false, {}, nullptr);
    EXPECT_EQ(ReadPixel(10, 50), kWhite);
    EXPECT_EQ(ReadPixel(50, 10), kWhite);

    BeginFrame();
    ASSERT_TRUE(m_Shape.UnifyIndices());
    ASSERT_TRUE(m_Mesh->Triangulate());
    ASSERT_TRUE(m_Mesh->IsUnified());
    DrawWithArrays(material);
    EXPECT_EQ(ReadPixel(10, 50), kWhite);
    EXPECT_EQ(ReadPixel(50, 10), kWhite);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(IndexedMeshDrawing, GeometryPassDrawsPositionsOnly)
{
    m_Mesh->DrawGeometry();
    EXPECT_EQ(ReadPixel(32, 32), kWhite);
}

TEST_F(IndexedMeshDrawing, FullyTransparentMaterialDrawsNothing)
{
    Material material;
    material.SetAlpha(0);
    ASSERT_TRUE(material.IsFullyTransparent());
    DrawWithArrays(material);
    EXPECT_EQ(ReadPixel(32, 32), kBlack);
}

TEST_F(IndexedMeshDrawing, TextureUnitListPicksTheSetOfEachUnit)
{
    m_Shape.AddSource(MakeSource(2, {0.25f, 0.5f}));
    m_Shape.AddSource(MakeSource(2, {0.75f, 1.0f}));
    const uint32_t zero[4] = {};
    m_Mesh->AddAttributeIndices(2, 0, zero);
    m_Mesh->AddAttributeIndices(3, 1, zero);
    m_Mesh->DrawImmediate(GL_POINTS, 1, {1, 0});
    float unit0[4] = {};
    float unit1[4] = {};
    glActiveTexture(GL_TEXTURE0);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, unit0);
    glActiveTexture(GL_TEXTURE1);
    glGetFloatv(GL_CURRENT_TEXTURE_COORDS, unit1);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(unit0[0], 0.75f);
    EXPECT_EQ(unit1[0], 0.25f);
    EXPECT_EQ(unit1[1], 0.5f);
}
