#include "Cloth/ClothController.h"

#include "Cloth/ClothFixtures.h"
#include "PatternEditor/Lines/Line.h"
#include "Simulation/Solver/Spring.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using Tandrel::ClothController;
using Tandrel::Pattern;
using Tandrel::SeamLinePair;
using Tandrel::Spring;
using TandrelTest::TwoSquareGarment;

namespace {

std::uint32_t StructuralAndWingSprings(const ClothController& cloth)
{
    return cloth.GetEdgeCount() + cloth.GetWingCount();
}

} // namespace

TEST(ClothController, PatternsOwnConsecutiveVertexAndTriangleRanges)
{
    TwoSquareGarment garment;
    ClothController& cloth = garment.Build();
    const std::uint32_t nA = garment.A().GetMeshVertexCount();
    const std::uint32_t nB = garment.B().GetMeshVertexCount();
    ASSERT_GT(nA, 0u);
    EXPECT_EQ(cloth.GetVertexCount(), nA + nB);
    EXPECT_EQ(cloth.GetTriangleCount(), garment.A().GetTriangleCount() + garment.B().GetTriangleCount());
    EXPECT_EQ(cloth.GetTotalVertexCount(), nA + nB);
    EXPECT_EQ(cloth.GetFirstSolverVertex(1), nA);
    EXPECT_EQ(cloth.GetFirstSolverTriangle(1), garment.A().GetTriangleCount());
    // Pattern 0 owns the first vertices; the solver keeps the 3D positions.
    for (std::uint32_t v = 0; v < nA; ++v)
        ASSERT_EQ(garment.A().GetParticleIndices()[v], v);
    for (std::uint32_t v = 0; v < nB; ++v)
        ASSERT_EQ(garment.B().GetParticleIndices()[v], nA + v);
    EXPECT_EQ(cloth.m_Positions[nA].x, garment.B().GetParticlePositions()[0].x);
    EXPECT_EQ(cloth.m_Indices[3 * garment.A().GetTriangleCount()], garment.B().GetTriangleIndices()[0] + nA);

    EXPECT_EQ(cloth.GetType(), Tandrel::ElementTypeClothController);
    EXPECT_EQ(cloth.GetName(), QStringLiteral("Cloth Controller"));
    EXPECT_FALSE(cloth.IsActive());
    EXPECT_EQ(cloth.GetPickedVertex(), -1);
    EXPECT_EQ(cloth.GetPickedTriangle(), -1);
    EXPECT_EQ(cloth.GetDraggedVertex(), -1);
    EXPECT_EQ(cloth.GetPickedPatternIndex(), -1);
    EXPECT_EQ(garment.A().GetReferenceCount(), 1);
    EXPECT_EQ(garment.Pair().GetReferenceCount(), 1);
    EXPECT_TRUE(cloth.GetSeamLinePairList().AreSeamsBuilt());
    EXPECT_EQ(garment.A().GetClothController(), &cloth);
    // The edge tables served the seams and are released.
    EXPECT_TRUE(garment.A().GetEdgeTriangles().empty());
}

TEST(ClothController, OutlineSeamSpringsFollowEdgesAndWings)
{
    TwoSquareGarment garment;
    ClothController& cloth = garment.Build();
    const SeamLinePair& pair = garment.Pair();
    const std::vector<std::int32_t>& firstPoints = pair.GetFirst().GetMeshPointIndices();
    const std::vector<std::int32_t>& secondPoints = pair.GetSecond().GetMeshPointIndices();
    const std::vector<std::int32_t>& springs = pair.GetSeamSpringIndices();
    ASSERT_EQ(firstPoints.size(), pair.GetFirst().GetSegments()[0]->GetMeshIndices().size());
    ASSERT_GT(firstPoints.size(), 2u);
    ASSERT_EQ(secondPoints.size(), firstPoints.size());
    ASSERT_EQ(springs.size(), firstPoints.size());

    // Structural springs in edge order, one cross spring per wing, then the
    // outline seams.
    const std::uint32_t base = StructuralAndWingSprings(cloth);
    ASSERT_EQ(cloth.GetSpringCount(), base + springs.size());
    for (std::uint32_t i = 0; i < cloth.GetEdgeCount(); ++i)
        ASSERT_EQ(cloth.m_Springs[i].m_Type, Spring::Structural) << i;
    for (std::uint32_t i = cloth.GetEdgeCount(); i < base; ++i)
        ASSERT_EQ(cloth.m_Springs[i].m_Type, Spring::BendingCross) << i;
    const std::uint32_t nA = garment.A().GetMeshVertexCount();
    for (std::size_t j = 0; j < springs.size(); ++j) {
        EXPECT_EQ(springs[j], static_cast<std::int32_t>(base + j));
        const Spring& spring = cloth.m_Springs[static_cast<std::size_t>(springs[j])];
        EXPECT_EQ(spring.m_Type, Spring::Seam);
        EXPECT_TRUE(spring.m_Active);
        EXPECT_EQ(spring.m_RestLength, 0.0f);
        EXPECT_EQ(spring.m_VertexA, static_cast<std::uint32_t>(firstPoints[j]));
        EXPECT_EQ(spring.m_VertexB, static_cast<std::uint32_t>(secondPoints[j]) + nA);
        // Bottom to bottom: the sides meet at the same height.
        EXPECT_NEAR(garment.A().GetMeshPoints2D()[firstPoints[j]].y,
            garment.B().GetMeshPoints2D()[secondPoints[j]].y, 1e-3f);
    }

    // One wing per sewn piece, across A's and B's boundary triangles.
    ASSERT_EQ(pair.GetBendingWings().size(), firstPoints.size() - 1);
    const auto trianglesA = static_cast<std::int32_t>(garment.A().GetTriangleCount());
    for (const Tandrel::ClothBendingWing& wing : pair.GetBendingWings()) {
        EXPECT_LT(wing.m_FirstTriangle, trianglesA);
        EXPECT_GE(wing.m_SecondTriangle, trianglesA);
        EXPECT_LT(wing.m_SecondTriangle, static_cast<std::int32_t>(cloth.GetTriangleCount()));
        EXPECT_GE(wing.m_FirstCorner, 0);
        EXPECT_LE(wing.m_FirstCorner, 2);
        EXPECT_EQ(wing.m_SecondValue, 0.0f);
    }
    EXPECT_FALSE(pair.HasSolverBendingWings());
}

TEST(ClothController, AJointIsListedOnceButSewnTwice)
{
    TwoSquareGarment garment(TwoSquareGarment::SewnCorner);
    ClothController& cloth = garment.Build();
    const SeamLinePair& pair = garment.Pair();
    ASSERT_EQ(pair.GetFirst().GetSegments().size(), 2u);
    const std::size_t perSegment = pair.GetFirst().GetSegments()[0]->GetMeshIndices().size();
    const std::size_t points = pair.GetFirst().GetMeshPointIndices().size();
    EXPECT_EQ(points, 2 * perSegment - 1);
    EXPECT_EQ(pair.GetSecond().GetMeshPointIndices().size(), points);
    EXPECT_EQ(pair.GetSeamSpringIndices().size(), points + 1);
    EXPECT_EQ(pair.GetBendingWings().size(), points - 1);
    EXPECT_EQ(cloth.GetSpringCount(), StructuralAndWingSprings(cloth) + points + 1);
}

TEST(ClothController, SidesMeetingInOneVertexGetNoSpring)
{
    TwoSquareGarment garment(TwoSquareGarment::SelfSewn);
    ClothController& cloth = garment.Build();
    const SeamLinePair& pair = garment.Pair();
    const std::vector<std::int32_t>& first = pair.GetFirst().GetMeshPointIndices();
    ASSERT_EQ(first.size(), pair.GetFirst().GetSegments()[0]->GetMeshIndices().size());
    EXPECT_EQ(first[0], pair.GetSecond().GetMeshPointIndices()[0]);
    EXPECT_EQ(pair.GetSeamSpringIndices().size(), first.size() - 1);
    EXPECT_EQ(pair.GetSeamSpringIndices()[0], static_cast<std::int32_t>(StructuralAndWingSprings(cloth)));
}

TEST(ClothController, DisplayStateIsCopiedAndPatternsAreReleased)
{
    TwoSquareGarment garment;
    Tandrel::ClothControllerDisplayState display;
    display.m_DisplayMode = 3;
    display.m_ShowMemo = true;
    display.m_ShowSeamLines = false;
    ClothController& cloth = garment.Build(display);
    EXPECT_EQ(cloth.m_DisplayMode, 3);
    EXPECT_TRUE(cloth.m_ShowMemo);
    EXPECT_FALSE(cloth.m_ShowSeamLines);
    EXPECT_TRUE(cloth.m_ShowFixedPoints);
    EXPECT_NE(cloth.GetDefaultTexture(), nullptr);
    garment.DropController();
    EXPECT_EQ(garment.A().GetReferenceCount(), 0);
    EXPECT_EQ(garment.Pair().GetReferenceCount(), 0);
}

TEST(ClothController, OutlineLinesAreBoundToTheirStructuralSprings)
{
    TwoSquareGarment garment;
    ClothController& cloth = garment.Build();
    for (Pattern* pattern : {&garment.A(), &garment.B()}) {
        for (const Tandrel::Line* line : pattern->GetLineList()) {
            const std::vector<std::uint32_t>& path = line->GetParticlePath();
            ASSERT_GE(path.size(), 2u);
            std::size_t bound = 0;
            for (std::size_t j = 1; j < path.size(); ++j)
                bound += line->GetParticleFlags()[j] ? 1 : 0;
            ASSERT_EQ(line->GetSpringIndices().size(), bound);
            for (const std::int32_t index : line->GetSpringIndices()) {
                const Spring& spring = cloth.m_Springs[static_cast<std::size_t>(index)];
                EXPECT_EQ(spring.m_Type, Spring::Structural);
            }
        }
    }
    // An elastic line stiffens its springs; clearing it takes them back.
    Tandrel::Line* line = garment.A().GetLineList()[0];
    ASSERT_FALSE(line->GetSpringIndices().empty());
    line->SetRubberBand(true);
    line->SetRubberBandRatio(0.5f);
    cloth.ApplyLineProperties();
    const std::size_t first = static_cast<std::size_t>(line->GetSpringIndices()[0]);
    EXPECT_TRUE(cloth.m_Springs[first].m_Elastic);
    EXPECT_EQ(cloth.m_Springs[first].m_ElasticityRatio, 0.5f);
    line->SetRubberBand(false);
    cloth.ApplyLineProperties();
    EXPECT_FALSE(cloth.m_Springs[first].m_Elastic);
}

TEST(ClothController, WeldingJoinsTheSeamAndAppendsItsWings)
{
    TwoSquareGarment garment;
    ClothController& cloth = garment.Build();
    const std::uint32_t wingsBefore = cloth.GetWingCount();
    const std::uint32_t verticesBefore = cloth.GetVertexCount();
    SeamLinePair& pair = garment.Pair();
    const std::size_t sewn = pair.GetFirst().GetMeshPointIndices().size();
    cloth.UpdateRestShape();
    EXPECT_EQ(cloth.GetVertexCount(), verticesBefore - sewn);
    EXPECT_TRUE(pair.GetSeamSpringIndices().empty());
    EXPECT_EQ(pair.GetFirstSolverWing(), static_cast<std::int32_t>(wingsBefore));
    EXPECT_EQ(cloth.GetWingCount(), wingsBefore + pair.GetBendingWings().size());
    EXPECT_FALSE(cloth.HasActiveSeamSpring());
    // B's seam points now are A's solver vertices.
    for (std::size_t j = 0; j < sewn; ++j) {
        const auto a = static_cast<std::uint32_t>(pair.GetFirst().GetMeshPointIndices()[j]);
        const auto b = static_cast<std::uint32_t>(pair.GetSecond().GetMeshPointIndices()[j]);
        EXPECT_EQ(garment.B().GetParticleIndices()[b], garment.A().GetParticleIndices()[a]);
    }
    EXPECT_EQ(cloth.GetTotalVertexCount(), verticesBefore);
}

TEST(ClothController, AfterWeldingNoLineOrSeamNamesASpringPastTheArray)
{
    // A welded seam spring maps to the next kept spring: one past the end
    // when the seam springs came last. The record of such a cloth was
    // refused as damaged when it was read back.
    for (const auto layout : {TwoSquareGarment::SewnEdge, TwoSquareGarment::SewnCorner, TwoSquareGarment::SelfSewn,
             TwoSquareGarment::SewnEdgeAndInner}) {
        SCOPED_TRACE(static_cast<int>(layout));
        TwoSquareGarment garment(layout, layout == TwoSquareGarment::SewnEdgeAndInner ? 0.5f : 0.0f);
        ClothController& cloth = garment.Build();
        cloth.UpdateRestShape();
        const auto count = static_cast<std::int32_t>(cloth.GetSpringCount());
        for (Tandrel::Pattern* pattern : {&garment.A(), &garment.B()}) {
            std::vector<Tandrel::Line*> lines = pattern->GetLineList().Items();
            for (Tandrel::Shape2D* shape : pattern->GetInternalShapes())
                lines.insert(lines.end(), shape->GetLineList().begin(), shape->GetLineList().end());
            for (const Tandrel::Line* line : lines) {
                for (const std::int32_t spring : line->GetSpringIndices())
                    EXPECT_LT(spring, count);
            }
        }
        for (const SeamLinePair* pair : cloth.GetSeamLinePairList()) {
            for (const std::int32_t spring : pair->GetSeamSpringIndices())
                EXPECT_LT(spring, count);
        }
    }
}

TEST(ClothController, WeldingWithoutAnActiveSeamChangesNothing)
{
    TwoSquareGarment garment;
    garment.Pair().SetActive(false);
    ClothController& cloth = garment.Build();
    const std::vector<std::int32_t> springs = garment.Pair().GetSeamSpringIndices();
    const std::uint32_t wings = cloth.GetWingCount();
    cloth.UpdateRestShape();
    EXPECT_EQ(garment.Pair().GetSeamSpringIndices(), springs);
    EXPECT_EQ(cloth.GetWingCount(), wings);
    EXPECT_FALSE(cloth.m_Springs[static_cast<std::size_t>(springs[0])].m_Active);
}

TEST(ClothController, SeamsToInnerLinesAreOtherSeamsWithoutWings)
{
    TwoSquareGarment garment(TwoSquareGarment::SewnEdgeAndInner, 0.5f);
    ClothController& cloth = garment.Build();
    const SeamLinePair& outline = garment.Pair(0);
    const SeamLinePair& inner = garment.Pair(1);
    ASSERT_FALSE(inner.IsOutlineToOutline());
    EXPECT_TRUE(inner.GetBendingWings().empty());
    const std::size_t outlineSprings = outline.GetSeamSpringIndices().size();
    const std::vector<std::int32_t>& springs = inner.GetSeamSpringIndices();
    ASSERT_EQ(springs.size(), inner.GetFirst().GetMeshPointIndices().size());
    ASSERT_EQ(cloth.GetSpringCount(), StructuralAndWingSprings(cloth) + outlineSprings + springs.size());
    for (std::size_t j = 0; j < springs.size(); ++j) {
        EXPECT_EQ(springs[j], static_cast<std::int32_t>(StructuralAndWingSprings(cloth) + outlineSprings + j));
        const Spring& spring = cloth.m_Springs[static_cast<std::size_t>(springs[j])];
        EXPECT_EQ(spring.m_Type, Spring::Thickness);
        EXPECT_EQ(spring.m_RestLength, 1.0f);
    }
}

TEST(ClothController, InnerLinesBindTheWingsAcrossThem)
{
    TwoSquareGarment garment(TwoSquareGarment::SewnEdge, 0.5f);
    ClothController& cloth = garment.Build();
    Tandrel::Shape2D& line = *garment.FoldLine();
    const std::vector<std::uint32_t> wings = line.GetBendingWingIndices();
    const std::size_t pieces = line.GetLineList()[0]->GetParticlePath().size() - 1;
    ASSERT_EQ(wings.size(), pieces);
    for (const std::uint32_t wing : wings) {
        EXPECT_EQ(cloth.m_Wings[wing].m_RestBend, 0.5f);
        EXPECT_LT(cloth.m_Wings[wing].m_Triangle2, garment.A().GetTriangleCount());
    }
    // A zero fold value still binds the wings and flattens them.
    line.SetFoldValue(0.0f);
    cloth.MapInternalLinesToEdges();
    EXPECT_EQ(line.GetBendingWingIndices(), wings);
    EXPECT_EQ(cloth.m_Wings[wings[0]].m_RestBend, 0.0f);
    EXPECT_FALSE(cloth.HasFoldLines());
}
