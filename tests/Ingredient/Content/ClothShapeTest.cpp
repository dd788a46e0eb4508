#include "Ingredient/Content/ClothShape.h"

#include "Ingredient/Content/MeshFixtures.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

// Two triangles in z = 0 over four solver vertices; shape vertex 3 is a
// second copy of solver vertex 1 that no plain triangle uses.
class ClothShapeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Shape = std::make_unique<ClothShape>(4, m_Solver, nullptr, nullptr, m_Map, std::vector<uint32_t> {6},
            std::vector<uint32_t> {3}, std::vector<const uint32_t*> {m_Triangles});
    }

    vec3 m_Solver[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    const int32_t m_Map[4] = {0, 1, 2, 1};
    const uint32_t m_Triangles[6] = {0, 1, 2, 2, 1, 3};
    std::unique_ptr<ClothShape> m_Shape;
};

} // namespace

TEST_F(ClothShapeTest, BuiltWithoutTexCoordsHasTwoSourcesAndComputedNormals)
{
    EXPECT_EQ(m_Shape->GetType(), int(ElementTypeShape));
    EXPECT_EQ(m_Shape->Sources().Size(), 2u);
    const IndexedMesh& mesh = *m_Shape->Meshes()[0];
    EXPECT_TRUE(mesh.IsUnified());
    EXPECT_EQ(mesh.GetTexCoordSetCount(), 0u);
    EXPECT_EQ(mesh.GetIndexCount(), 6u);
    EXPECT_EQ(m_Shape->GetIndexMap()[3], 1);
    EXPECT_EQ(NormalAt(*m_Shape, 0), vec3(0, 0, 1));
}

TEST_F(ClothShapeTest, UpdateWithoutOffsetsCopiesTheSolverAndRecomputesNormals)
{
    const vec3 moved[4] = {{0, 0, 5}, {1, 0, 5}, {0, 1, 5}, {9, 9, 9}};
    const vec3 tilted[4] = {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}};
    m_Shape->UpdateVertices(moved, tilted);
    EXPECT_EQ(PositionAt(*m_Shape, 3), moved[1]);
    EXPECT_EQ(PositionAt(*m_Shape, 0), moved[0]);
    EXPECT_EQ(NormalAt(*m_Shape, 0), vec3(0, 0, 1));
}

TEST_F(ClothShapeTest, OffsetModePushesCopiesApartAlongTheCopiedNormal)
{
    EXPECT_FATAL_CHECK(m_Shape->OffsetAlongNormals());
    const float offsets[4] = {0, 2, 0, -2};
    m_Shape->SetVertexOffsets(offsets);
    const float* array = m_Shape->GetVertexOffsets();
    m_Shape->SetVertexOffsets(offsets);
    EXPECT_EQ(m_Shape->GetVertexOffsets(), array);

    m_Shape->SetOffsetMode(true);
    const vec3 up[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    m_Shape->UpdateVertices(m_Solver, up);
    EXPECT_EQ(PositionAt(*m_Shape, 1), vec3(1, 0, 2));
    EXPECT_EQ(PositionAt(*m_Shape, 3), vec3(1, 0, -2));
}

TEST_F(ClothShapeTest, OffsetModeSwitchesTheIndexCounts)
{
    m_Shape->SetOffsetMode(true);
    EXPECT_EQ(m_Shape->Meshes()[0]->GetIndexCount(), 6u);
    m_Shape->SetOffsetMode(false);
    EXPECT_EQ(m_Shape->Meshes()[0]->GetIndexCount(), 3u);
}

TEST(ClothShape, OverlayCopiesBindingsAndSharesTexCoords)
{
    const vec3 positions[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const vec2 texCoords[3] = {{0, 0}, {1, 0}, {0, 1}};
    const uint32_t triangle[3] = {0, 1, 2};
    BoundVertex bindings[3] = {};
    bindings[2].triangle[0] = 2;
    bindings[2].weights[0] = 1;
    ClothShape overlay(3, positions, nullptr, texCoords, {3}, {3}, {triangle}, bindings);
    ASSERT_NE(overlay.GetBindings(), nullptr);
    EXPECT_EQ(overlay.GetBindings()[2].triangle[0], 2u);
    EXPECT_EQ(overlay.Sources().Size(), 3u);
    const IndexedMesh& mesh = *overlay.Meshes()[0];
    ASSERT_EQ(mesh.GetTexCoordSetCount(), 1u);
    EXPECT_EQ(mesh.GetTexCoordIndices(0), mesh.GetPositionIndices());
    EXPECT_EQ(overlay.GetIndexMap()[2], 2);
}
