#include "Ingredient/Content/PatternMatMesh.h"

#include "Ingredient/Content/ClothShape.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/PrintTexMatMesh.h"

#include "Ingredient/Scene/LibraryFixture.h"
#include "Ingredient/Content/RenderFixtures.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tandrel;
using namespace TandrelTest;

using PatternMatMeshPick = SceneTest;
using PatternMatMeshUv = SceneTest;

namespace {

// One front triangle over vertices 0..2 and its back face over their copies
// 3..5, wound the other way, as the controller appends it in offset mode.
class PatternMatMeshTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        m_Shape = std::make_unique<ClothShape>(6, m_Positions, nullptr, m_TexCoords, nullptr, std::vector<uint32_t> {6},
            std::vector<uint32_t> {3}, std::vector<const uint32_t*> {m_Triangles});
        m_Render = std::make_unique<MatShape>(true, m_Shape.get(), nullptr);
    }
    void TearDown() override
    {
        m_Render.reset();
        m_Shape.reset();
        SceneTest::TearDown();
    }

    vec2 TexCoord(uint32_t vertex) const
    {
        return reinterpret_cast<const vec2*>(m_Shape->Meshes()[0]->GetTexCoordData(0))[vertex];
    }

    vec3 m_Positions[6] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    vec2 m_TexCoords[6] = {};
    const uint32_t m_Triangles[6] = {0, 1, 2, 3, 5, 4};
    const vec2 m_Uvs[3] = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}};
    const uint32_t m_UvIndices[3] = {0, 1, 2};
    std::unique_ptr<ClothShape> m_Shape;
    std::unique_ptr<MatShape> m_Render;
};

} // namespace

TEST_F(PatternMatMeshTest, ConstructorBuildsPatternMeshes)
{
    ASSERT_EQ(m_Render->Meshes().Size(), 1u);
    EXPECT_NE(dynamic_cast<PatternMatMesh*>(m_Render->Meshes()[0]), nullptr);
    // Without the cloth controller no pattern stands behind the mesh.
    EXPECT_FALSE(m_Render->Meshes()[0]->IsSelected());
}

TEST_F(PatternMatMeshTest, OffsetModeMirrorsFrontCoordinatesOntoTheBackFaces)
{
    m_Shape->SetOffsetMode(true);
    m_Render->Meshes()[0]->SetUVSets(3, m_Uvs, m_UvIndices);
    for (uint32_t k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(TexCoord(k).x, m_Uvs[k].x);
        EXPECT_FLOAT_EQ(TexCoord(k + 3).x, m_Uvs[k].x) << "back vertex " << k + 3;
        EXPECT_FLOAT_EQ(TexCoord(k + 3).y, m_Uvs[k].y);
    }
}

TEST_F(PatternMatMeshTest, WithoutOffsetModeOnlyTheFrontIsWritten)
{
    m_Render->Meshes()[0]->SetUVSets(3, m_Uvs, m_UvIndices);
    EXPECT_FLOAT_EQ(TexCoord(2).y, m_Uvs[2].y);
    EXPECT_FLOAT_EQ(TexCoord(3).x, 0.0f);
}

TEST_F(PatternMatMeshTest, PrintTextureMeshNeverWritesTheBackRange)
{
    m_Shape->SetOffsetMode(true);
    PrintTexMatMesh overlay(m_Render.get(), m_Shape->Meshes()[0], nullptr);
    overlay.SetUVSets(3, m_Uvs, m_UvIndices);
    EXPECT_FLOAT_EQ(TexCoord(1).x, m_Uvs[1].x);
    for (uint32_t v = 3; v < 6; ++v)
        EXPECT_FLOAT_EQ(TexCoord(v).x, 0.0f);
}

TEST_F(PatternMatMeshPick, BackFacesStandForTheirFrontTriangle)
{
    struct Case {
        int32_t hit;
        int32_t front;
    };
    const Case cases[] = {{3, 3}, {9, 9}, {13, 3}, {19, 9}, {20, -1}, {25, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(PatternMatMesh::FrontTriangle(c.hit, 10), c.front) << c.hit;
}

TEST_F(PatternMatMeshUv, MeshWithoutTexCoordSetsIsFatal)
{
    vec3 positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const uint32_t triangle[3] = {0, 1, 2};
    ClothShape shape(3, positions, nullptr, nullptr, nullptr, {3}, {3}, {triangle});
    {
        MatShape render(true, &shape, nullptr);
        const vec2 uv[1] = {{0, 0}};
        const uint32_t indices[3] = {0, 0, 0};
        EXPECT_FATAL_CHECK(render.Meshes()[0]->SetUVSets(3, uv, indices));
    }
    ResetSceneRoot();
}
