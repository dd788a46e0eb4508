#include "Common/TDGL.h"

#include "PatternEditor/Seams/SeamLinePair.h"

#include "Cloth/ClothController.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "Support/GLTestFixture.h"

#include <gtest/gtest.h>

using Tandrel::Pattern;
using Tandrel::SeamLine;
using Tandrel::SeamLinePair;
using TandrelTest::BuildOutline;

namespace {

// A seam line along one whole line of the shape.
SeamLine Along(Tandrel::Shape2D& shape, std::size_t line, bool forward)
{
    SeamLine seam;
    Tandrel::Line* l = shape.GetLineList()[line];
    seam.Setup(&shape, SeamLine::DefaultColour(), l, l, forward ? 0.0f : 1.0f, forward ? 1.0f : 0.0f, forward);
    return seam;
}

} // namespace

TEST(SeamLinePair, NewPairTakesItsNameDefaultsAndTheNextSerialId)
{
    SeamLinePair first;
    SeamLinePair second;
    EXPECT_EQ(first.GetName(), QStringLiteral("SeamLinePair_%1").arg(first.GetId()));
    EXPECT_EQ(first.GetType(), Tandrel::ElementType2DSeamLine);
    EXPECT_EQ(first.GetBendingScale(), 1.0f);
    EXPECT_EQ(first.GetFoldValue(), 0.0f);
    EXPECT_EQ(first.GetFirstSolverWing(), -1);
    EXPECT_TRUE(first.IsVisible());
    EXPECT_TRUE(first.IsActive());
    EXPECT_EQ(second.GetSerialId(), first.GetSerialId() + 1);
}

TEST(SeamLinePair, ValidityNeedsTwoValidApartSidesAndNoExclusion)
{
    Pattern a;
    Pattern b;
    BuildOutline(a, TandrelTest::SQUARE, true);
    BuildOutline(b, TandrelTest::SQUARE, true);
    SeamLinePair pair(Along(a, 0, true), Along(b, 2, false));
    EXPECT_TRUE(pair.IsValid(false));
    EXPECT_TRUE(pair.IsOutlineToOutline());
    pair.SetExcluded(true);
    EXPECT_FALSE(pair.IsValid(false));

    SeamLinePair overlapping(Along(a, 0, true), Along(a, 0, false));
    EXPECT_FALSE(overlapping.IsValid(false));

    Tandrel::SeamLinePairList list;
    EXPECT_FALSE(list.AreAllValid());
    list.PushBack(&overlapping);
    EXPECT_FALSE(list.AreAllValid());
    EXPECT_TRUE(list.AnyOverlaps(&overlapping.GetFirst(), false));
    EXPECT_FALSE(list.AnyOverlaps(&overlapping.GetFirst(), true));
    bool forward = true;
    EXPECT_TRUE(list.FindDirectionOnShape(&a, forward, false));
    EXPECT_FALSE(forward);
    list.Clear();
}

TEST(SeamLinePair, FoldAndScaleReachTheConsecutiveSolverWingsOfThePair)
{
    Tandrel::ClothController controller;
    controller.m_Wings.resize(14);
    const Tandrel::ShapeSceneHooks saved = Tandrel::Shape2D::SceneHooks();
    Tandrel::ShapeSceneHooks hooks;
    hooks.currentClothController = [&] { return &controller; };
    Tandrel::Shape2D::SetSceneHooks(hooks);

    SeamLinePair pair;
    pair.GetBendingWings().resize(3);
    pair.SetFoldValue(0.25f);
    EXPECT_EQ(controller.m_Wings[10].m_RestBend, 0.0f);
    pair.SetFirstSolverWing(10);
    pair.SetFoldValue(0.5f);
    pair.SetBendingScale(2.0f);
    for (std::size_t w = 0; w < 14; ++w) {
        const bool ours = w >= 10 && w <= 12;
        EXPECT_EQ(controller.m_Wings[w].m_RestBend, ours ? 0.5f : 0.0f) << w;
        EXPECT_EQ(controller.m_Wings[w].m_StiffnessScale, ours ? 2.0f : 1.0f) << w;
    }
    // Wing numbers from a file that run past the solver's table are left.
    pair.SetFirstSolverWing(12);
    pair.SetFoldValue(0.75f);
    EXPECT_EQ(controller.m_Wings[13].m_RestBend, 0.75f);
    Tandrel::Shape2D::SetSceneHooks(saved);
}

// The ribbon follows the pattern side when the first side lies on an inner
// shape; it reads that side's mesh points without writing them into the
// first side, and sizes itself by the count it uses.
TEST(SeamLinePair, RibbonOfTheSecondSideKeepsTheFirstSidesMeshPoints)
{
    Pattern pattern;
    BuildOutline(pattern, TandrelTest::SQUARE, true);
    Tandrel::Shape2D inner;
    BuildOutline(inner, {{2, 2}, {8, 2}}, false);
    SeamLinePair pair(Along(inner, 0, true), Along(pattern, 0, true));
    pair.GetFirst().GetMeshPointIndices() = {0, 1};
    pair.GetSecond().GetMeshPointIndices() = {4, 5, 6, 7};
    pair.AllocateDisplayArrays();
    ASSERT_EQ(pair.GetRibbonVertices().size(), 4u);

    std::vector<vec3> positions(8);
    std::vector<vec3> normals(8, vec3(0.0f, 0.0f, 1.0f));
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = vec3(static_cast<float>(i), 0.0f, 0.0f);
    pair.UpdateRibbon(positions, normals);
    EXPECT_EQ(pair.GetFirst().GetMeshPointIndices(), std::vector<std::int32_t>({0, 1}));
    ASSERT_EQ(pair.GetRibbonVertices().size(), 8u);
    ASSERT_EQ(pair.GetRibbonIndices().size(), 8u);
    EXPECT_EQ(pair.GetRibbonIndices().back(), 7u);
    // Along +x with the normal +z the side vector is -y.
    const vec3 v = pair.GetRibbonVertices()[6];
    EXPECT_FLOAT_EQ(v.x, 7.0f);
    EXPECT_FLOAT_EQ(v.y, -1.0f);
    EXPECT_FLOAT_EQ(v.z, 0.5f);
    EXPECT_EQ(pair.GetRibbonTextureCoordinates()[7], vec2(1.0f, 1.0f));

    // Indices beyond the solver's arrays leave the ribbon alone.
    pair.GetSecond().GetMeshPointIndices() = {4, 5, 6, 70};
    pair.UpdateRibbon(positions, normals);
    EXPECT_FLOAT_EQ(pair.GetRibbonVertices()[6].x, 7.0f);
}

class SeamLinePairDrawing : public TandrelTest::GLTestFixture { };

TEST_F(SeamLinePairDrawing, ConnectorsShowTheSeamColourWhenActiveAndWhiteWhenNot)
{
    Pattern a;
    Pattern b;
    BuildOutline(a, {{10.5f, 10.5f}, {50.5f, 10.5f}}, false);
    BuildOutline(b, {{10.5f, 50.5f}, {50.5f, 50.5f}}, false);
    SeamLinePair pair(Along(a, 0, true), Along(b, 0, true));
    pair.GetFirst().SetColour(vec3(0.0f, 0.0f, 1.0f));
    const auto columnHas = [&](int x, int r, int g, int bl) {
        for (int y = 20; y <= 40; ++y) {
            const auto p = ReadPixel(x, y);
            if (p[0] == r && p[1] == g && p[2] == bl)
                return true;
        }
        return false;
    };
    for (const bool active : {true, false}) {
        pair.SetActive(active);
        BeginFrame();
        pair.Draw2D(1, false);
        glFinish();
        const int level = active ? 0 : 255;
        EXPECT_TRUE(columnHas(10, level, level, 255)) << "active " << active;
        EXPECT_TRUE(columnHas(50, level, level, 255)) << "active " << active;
    }
    pair.SetVisible(false);
    BeginFrame();
    pair.Draw2D(1, false);
    glFinish();
    EXPECT_FALSE(columnHas(10, 0, 0, 255));
}
