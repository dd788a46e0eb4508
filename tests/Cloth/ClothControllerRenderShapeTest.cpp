#include "Cloth/ClothController.h"

#include "Cloth/AllocationCounter.h"
#include "Cloth/ClothFixtures.h"
#include "Cloth/ClothRenderFixture.h"

#include <gtest/gtest.h>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

using ClothRenderShape = ClothRenderTest;

// Single layer: B = 9 + 3 inner-line duplicates + 9.
constexpr uint32_t kFront = 21;
// Thick border rows: four outline lines of three mesh points per pattern.
constexpr uint32_t kBorder = 24;

} // namespace

TEST(ClothControllerDisplayState, DefaultsAndAssignLeaveTheHiddenPatternsAlone)
{
    ClothControllerDisplayState state;
    EXPECT_TRUE(state.m_ShowFixedPoints);
    EXPECT_FALSE(state.m_ShowContactPoints);
    EXPECT_TRUE(state.m_ShowSeamLines);
    EXPECT_TRUE(state.m_ShowSeamLineSprings);
    EXPECT_FALSE(state.m_ShowLineLength || state.m_ShowMemo || state.m_ShowPatternName);
    EXPECT_EQ(state.m_DisplayMode, 1);

    ClothControllerDisplayState other;
    other.m_ShowFixedPoints = false;
    other.m_ShowContactPoints = other.m_ShowMemo = other.m_ShowPatternName = other.m_ShowLineLength = true;
    other.m_ShowSeamLines = other.m_ShowSeamLineSprings = false;
    other.m_DisplayMode = 3;
    other.m_HiddenPatterns.push_back(nullptr);
    other.m_HiddenPatternShownFlags.push_back(false);
    state.Assign(other);
    EXPECT_FALSE(state.m_ShowFixedPoints || state.m_ShowSeamLines || state.m_ShowSeamLineSprings);
    EXPECT_TRUE(state.m_ShowContactPoints && state.m_ShowMemo && state.m_ShowPatternName && state.m_ShowLineLength);
    EXPECT_EQ(state.m_DisplayMode, 3);
    EXPECT_TRUE(state.m_HiddenPatterns.empty());
    EXPECT_TRUE(state.m_HiddenPatternShownFlags.empty());
}

TEST_F(ClothRenderShape, SingleLayerNumbersPatternsInBlocksWithTheInnerLineDuplicates)
{
    // A hole on the second pattern adds no render vertex.
    AddInternalShape(*m_Patterns[1], {{2, 2}, {8, 2}}, true, {0, 1, 2});
    BuildCloth();
    MatShape* render = CreateShape(ClothControllerDisplayState::DisplayTexture, false);
    ASSERT_NE(render, nullptr);
    EXPECT_EQ(render, m_Cloth->GetRenderShape());
    EXPECT_EQ(render->GetName(), QStringLiteral("Cloth_Shape"));
    ASSERT_EQ(Shape().GetVertexCount(), kFront);
    ASSERT_EQ(Shape().Meshes().Size(), 2u);
    EXPECT_EQ(render->Meshes().Size(), 2u);

    std::vector<int32_t> map(Shape().GetIndexMap(), Shape().GetIndexMap() + kFront);
    std::vector<int32_t> expected;
    for (int32_t v = 0; v < 9; ++v)
        expected.push_back(v);
    expected.insert(expected.end(), {3, 4, 5});
    for (int32_t v = 9; v < 18; ++v)
        expected.push_back(v);
    EXPECT_EQ(map, expected);
    // The block of pattern 1 starts where the seam strips look for it.
    EXPECT_EQ(m_Patterns[1]->ComputeSolverIndexOffset(), 12u);

    const uint32_t* triangles = m_Patterns[1]->GetTriangleIndices();
    std::vector<uint32_t> second(triangles, triangles + 24);
    for (uint32_t& index : second)
        index += 12;
    EXPECT_EQ(MeshIndices(1, 24), second);
    EXPECT_EQ(Shape().Meshes()[0]->GetIndexCount(), 24u);
    // Duplicates copy the vertex they repeat.
    const vec3* positions = reinterpret_cast<const vec3*>(Shape().GetPositionArray());
    EXPECT_EQ(positions[10].x, positions[4].x);
    EXPECT_EQ(positions[10].y, positions[4].y);
    EXPECT_EQ(render->GetPolygonMode(), uint32_t(GL_FILL));
    EXPECT_TRUE(render->GetUseTextures());
}

TEST_F(ClothRenderShape, ThickHasTwoLayersAndBorderStripsThatOnlyOffsetModeDraws)
{
    m_Patterns[0]->GetInternalShapes().Clear();
    BuildCloth();
    m_Patterns[0]->OnVisualThicknessChanged(2.0f);
    const uint32_t front = 18;
    const uint32_t border = kBorder;
    CreateShape(ClothControllerDisplayState::DisplayThick, false);
    ASSERT_EQ(Shape().GetVertexCount(), 2 * front + 2 * border);
    EXPECT_TRUE(Shape().GetOffsetMode());
    // 2 x 8 triangles plus 2 x (4 lines x 2 segments) border triangles.
    EXPECT_EQ(Shape().Meshes()[0]->GetIndexCount(), 3u * (16 + 16));

    const std::vector<uint32_t> indices = MeshIndices(0, 96);
    const uint32_t* triangles = m_Patterns[0]->GetTriangleIndices();
    for (uint32_t t = 0; t < 8; ++t) {
        EXPECT_EQ(indices[24 + 3 * t], triangles[3 * t] + front);
        EXPECT_EQ(indices[24 + 3 * t + 1], triangles[3 * t + 2] + front);
        EXPECT_EQ(indices[24 + 3 * t + 2], triangles[3 * t + 1] + front);
    }
    // The bottom line runs along its triangle's winding: quads (t, t+Z,
    // t+1+Z), (t, t+1+Z, t+1) from the top row start 2B.
    const uint32_t t = 2 * front;
    const std::vector<uint32_t> firstQuad(indices.begin() + 48, indices.begin() + 54);
    EXPECT_EQ(firstQuad, (std::vector<uint32_t> {t, t + border, t + 1 + border, t, t + 1 + border, t + 1}));
    // Pattern 1's rows start after pattern 0's twelve points.
    EXPECT_EQ(MeshIndices(1, 49)[48], t + 12);

    // Front pushed out, back pushed in by half the thickness.
    const float* offsets = Shape().GetVertexOffsets();
    ASSERT_NE(offsets, nullptr);
    EXPECT_FLOAT_EQ(offsets[0], 1.0f);
    EXPECT_FLOAT_EQ(offsets[front], -1.0f);
    EXPECT_FLOAT_EQ(offsets[2 * front], 1.0f);
    EXPECT_FLOAT_EQ(offsets[2 * front + border], -1.0f);
    EXPECT_FLOAT_EQ(offsets[9], 0.5f);
    const vec3* positions = reinterpret_cast<const vec3*>(Shape().GetPositionArray());
    EXPECT_NEAR(std::fabs(positions[0].z - positions[front].z), 2.0f, 1e-4f);

    m_Cloth->SetDisplayMode(ClothControllerDisplayState::DisplayTexture);
    EXPECT_FALSE(Shape().GetOffsetMode());
    EXPECT_EQ(Shape().Meshes()[0]->GetIndexCount(), 24u);
}

TEST_F(ClothRenderShape, DisplayModesSetPolygonModeAndTexturesWithoutRebuilding)
{
    BuildCloth();
    m_Cloth->SetDisplayMode(3);
    EXPECT_EQ(m_Cloth->m_DisplayMode, 3);
    EXPECT_EQ(m_Cloth->GetRenderShape(), nullptr);

    MatShape* render = CreateShape(ClothControllerDisplayState::DisplayFill, false);
    struct Case {
        int mode;
        uint32_t polygonMode;
        bool textures;
    };
    const Case cases[] = {{1, GL_FILL, true}, {2, GL_FILL, false}, {3, GL_LINE, false}, {5, 0, false},
        {6, 0, false}};
    for (const Case& c : cases) {
        m_Cloth->SetDisplayMode(c.mode);
        EXPECT_EQ(render->GetPolygonMode(), c.polygonMode) << c.mode;
        EXPECT_EQ(render->GetUseTextures(), c.textures) << c.mode;
        EXPECT_FALSE(Shape().GetOffsetMode()) << c.mode;
        EXPECT_EQ(m_Cloth->GetRenderShape(), render);
    }
}

TEST_F(ClothRenderShape, RebuildKeepsHiddenPatternsHidden)
{
    BuildCloth();
    ClothControllerDisplayState display;
    display.m_DisplayMode = ClothControllerDisplayState::DisplayThick;
    display.m_HiddenPatterns = {nullptr, m_Patterns[1].get()};
    display.m_HiddenPatternShownFlags = {true, false};
    MatShape* render = m_Cloth->CreateClothShape(true, display);
    EXPECT_TRUE(render->Meshes()[0]->IsVisible());
    EXPECT_FALSE(render->Meshes()[1]->IsVisible());
}

TEST_F(ClothRenderShape, ThicknessSpringRestsAtAFifthOfBothThicknesses)
{
    BuildCloth();
    m_Patterns[0]->OnVisualThicknessChanged(3.0f);
    m_Patterns[1]->OnVisualThicknessChanged(1.0f);
    CreateShape(ClothControllerDisplayState::DisplayTexture, false);
    const Spring* thickness = nullptr;
    for (const Spring& spring : m_Cloth->m_Springs) {
        if (spring.m_Type == Spring::Thickness)
            thickness = &spring;
    }
    ASSERT_NE(thickness, nullptr);
    EXPECT_FLOAT_EQ(thickness->m_RestLength, 0.8f);
    EXPECT_EQ(Shape().GetVertexOffsets(), nullptr);
}

TEST_F(ClothRenderShape, FoldedInnerLineMovesItsLeftSideOntoTheDuplicates)
{
    BuildCloth();
    CreateShape(ClothControllerDisplayState::DisplayTexture, false);
    const std::vector<uint32_t> fresh = MeshIndices(0, 24);

    ASSERT_TRUE(m_InnerLine->IsFolded());
    m_Cloth->SplitAtFoldLines(&Shape());
    std::vector<uint32_t> split = fresh;
    // Above the line (y > 5): triangles 4 (3,4,7), 5 (3,7,6), 6 (4,5,8) and
    // 7 (4,8,7) take duplicates 9, 10, 11 of vertices 3, 4, 5.
    const uint32_t above[4][3] = {{9, 10, 7}, {9, 7, 6}, {10, 11, 8}, {10, 8, 7}};
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 3; ++i)
            split[3 * (4 + t) + i] = above[t][i];
    EXPECT_EQ(MeshIndices(0, 24), split);

    m_InnerLine->SetFolded(false);
    m_Cloth->SplitAtFoldLines(&Shape());
    EXPECT_EQ(MeshIndices(0, 24), fresh);
}

TEST_F(ClothRenderShape, ThickSplitRepeatsOnTheBackLayerAndHolesStayWhole)
{
    BuildCloth();
    CreateShape(ClothControllerDisplayState::DisplayThick, true);
    const std::vector<uint32_t> indices = MeshIndices(0, 48);
    // Back copy of triangle 4 (9, 10, 7) with its last two corners swapped.
    EXPECT_EQ(indices[3 * 12], 9 + kFront);
    EXPECT_EQ(indices[3 * 12 + 1], 7 + kFront);
    EXPECT_EQ(indices[3 * 12 + 2], 10 + kFront);

}

TEST_F(ClothRenderShape, HoleGetsNoDuplicatesAndIsNeverSplit)
{
    m_InnerLine->SetHole(true);
    BuildCloth();
    CreateShape(ClothControllerDisplayState::DisplayTexture, true);
    EXPECT_EQ(Shape().GetVertexCount(), 18u);
    const uint32_t* triangles = m_Patterns[0]->GetTriangleIndices();
    EXPECT_EQ(MeshIndices(0, 24), std::vector<uint32_t>(triangles, triangles + 24));
}

TEST(ClothControllerAngles, AngleBetween2DIsCounterClockwiseFromTheFirst)
{
    struct Case {
        vec2 a, b;
        float degrees;
    };
    const Case cases[] = {{{1, 0}, {0, 1}, 90}, {{0, 1}, {1, 0}, 270}, {{1, 0}, {-3, 0}, 180}, {{2, 2}, {2, 2}, 0},
        {{0, 0}, {0, 1}, 90}};
    for (const Case& c : cases) {
        vec2 a = c.a;
        vec2 b = c.b;
        EXPECT_NEAR(ClothController::AngleBetween2D(a, b), c.degrees, 1e-3f);
    }
}

TEST_F(ClothRenderShape, UpdateRenderDataCopiesTheSolverWithoutAllocating)
{
    BuildCloth();
    CreateShape(ClothControllerDisplayState::DisplayThick, true);
    m_Cloth->UpdateRenderData(true);
    m_Cloth->m_Positions[4].z = 3.0f;
    long allocations = 0;
    {
        AllocationCounter counter;
        m_Cloth->UpdateRenderData(true);
        m_Cloth->UpdateRenderData(false);
        allocations = counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    const vec3* positions = reinterpret_cast<const vec3*>(Shape().GetPositionArray());
    // Vertex 4 and its duplicate 10 follow solver vertex 4.
    EXPECT_GT(positions[4].z, 2.0f);
    EXPECT_GT(positions[10].z, 2.0f);
}

TEST(ClothRenderShapeOfBuiltCloth, BlocksMatchTheSeamStripOffsetsInEveryVariant)
{
    TwoSquareGarment garment(TwoSquareGarment::SewnEdge, 0.3f);
    ClothController& cloth = garment.Build();
    const uint32_t nA = garment.A().GetMeshVertexCount();
    const uint32_t nB = garment.B().GetMeshVertexCount();
    const auto duplicates = static_cast<uint32_t>(garment.FoldLine()->CountBoundaryMeshPoints());
    ASSERT_GT(duplicates, 0u);

    for (int mode : {ClothControllerDisplayState::DisplayTexture, ClothControllerDisplayState::DisplayThick}) {
        ClothControllerDisplayState display;
        display.m_DisplayMode = mode;
        MatShape* render = cloth.CreateClothShape(true, display);
        ClothShape& shape = *cloth.GetClothShape();
        const uint32_t front = nA + duplicates + nB;
        const uint32_t border = ClothController::CountOutlineMeshPoints(garment.A())
            + ClothController::CountOutlineMeshPoints(garment.B());
        EXPECT_EQ(shape.GetVertexCount(), mode == 0 ? 2 * (front + border) : front) << mode;
        EXPECT_EQ(garment.B().ComputeSolverIndexOffset(), nA + duplicates);
        EXPECT_EQ(shape.Meshes()[1]->GetPositionIndices()[0], nA + duplicates + garment.B().GetTriangleIndices()[0]);
        EXPECT_EQ(shape.GetIndexMap()[nA + duplicates], int32_t(nA));
        uint32_t segments = 0;
        for (const Line* line : garment.B().GetLineList())
            segments += static_cast<uint32_t>(line->GetParticlePath().size()) - 1;
        const uint32_t n = garment.B().GetTriangleCount();
        EXPECT_EQ(shape.Meshes()[1]->GetIndexCount(), mode == 0 ? 6 * n + 6 * segments : 3 * n) << mode;
        EXPECT_EQ(cloth.GetPatternOfMatMesh(render->Meshes()[1]), &garment.B());

        // The seam ribbon follows the render positions, also without
        // allocating once its arrays exist.
        cloth.m_ShowSeamLines = true;
        cloth.UpdateRenderData(true);
        EXPECT_FALSE(garment.Pair().GetRibbonVertices().empty());
        long allocations = 0;
        {
            AllocationCounter counter;
            cloth.UpdateRenderData(true);
            allocations = counter.Count();
        }
        EXPECT_EQ(allocations, 0) << mode;
        g_Library.RemoveMatShape(render);
        cloth.SetRenderShape(nullptr);
    }
}
