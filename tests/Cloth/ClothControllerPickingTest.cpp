#include "Cloth/ClothController.h"

#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/ClothShape.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Content/PatternMatMesh.h"
#include "Ingredient/Content/RenderFixtures.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "Simulation/Solver/SolverFixtures.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

constexpr int PinKey = 87;

// Two 10 mm squares of two triangles each, flat in z = 0: pattern 0 over
// solver vertices 0..3 at x 0..10, pattern 1 over 4..7 at x 20..30. The
// render shape has one single-layer mesh per pattern whose vertices are the
// solver's.
class ClothPicking : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        const std::vector<vec2> points = {{0, 0}, {10, 0}, {0, 10}, {10, 10}, {20, 0}, {30, 0}, {20, 10}, {30, 10}};
        BuildSolver(m_Cloth, FlatInput(points, {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
        PatternClothHooks hooks;
        ClothController::FillPatternHooks(hooks);
        Pattern::SetClothHooks(hooks);
        for (uint32_t k = 0; k < 2; ++k) {
            Pattern& pattern = m_Patterns[k];
            vec2* local = new vec2[4];
            for (uint32_t i = 0; i < 4; ++i)
                local[i] = points[4 * k + i];
            pattern.SetMesh(4, 2, new uint32_t[6] {0, 1, 2, 2, 1, 3}, new vec3[4] {}, local);
            // An outline, so that the pattern can be selected.
            BuildOutline(pattern, {local[0], local[1], local[3], local[2]}, true);
            m_Cloth.GetPatternList().PushBack(&pattern);
            const uint32_t particles[4] = {4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 3};
            pattern.AttachToClothController(0, &m_Cloth, particles);
        }
        m_Shape = std::make_unique<ClothShape>(8, m_Cloth.m_Positions.data(), nullptr, nullptr, nullptr,
            std::vector<uint32_t> {6, 6}, std::vector<uint32_t> {6, 6},
            std::vector<const uint32_t*> {m_Triangles[0], m_Triangles[1]});
        m_Shape->SetOwnerController(&m_Cloth);
        m_Render = std::make_unique<MatShape>(true, m_Shape.get(), nullptr);
        m_Cloth.SetRenderShape(m_Render.get());
    }
    void TearDown() override
    {
        m_Cloth.SetRenderShape(nullptr);
        m_Render.reset();
        m_Shape.reset();
        m_Cloth.GetPatternList().Clear();
        for (Pattern& pattern : m_Patterns)
            pattern.SetClothController(nullptr);
        Pattern::SetClothHooks({});
        g_Library.GetKeyStates().clear();
        SceneTest::TearDown();
    }

    MatMesh* RenderMesh(int pattern) { return m_Render->Meshes()[static_cast<std::size_t>(pattern)]; }
    // A click straight down at (x, y) on the render mesh of the pattern.
    void ClickDown(int pattern, float x, float y, float fromZ = 100.0f)
    {
        RenderMesh(pattern)->Pick({x, y, fromZ}, {0, 0, -1}, nullptr);
    }

    const uint32_t m_Triangles[2][6] = {{0, 1, 2, 2, 1, 3}, {4, 5, 6, 6, 5, 7}};
    ClothController m_Cloth;
    Pattern m_Patterns[2];
    std::unique_ptr<ClothShape> m_Shape;
    std::unique_ptr<MatShape> m_Render;
};

} // namespace

TEST_F(ClothPicking, ARayPicksSolverTriangleVertexAndPatternOnlyInFrontOfTheOrigin)
{
    struct Case {
        const char* name;
        int pattern;
        vec3 origin;
        int32_t patternIndex;
        int32_t triangle;
        int32_t vertex;
    };
    const Case cases[] = {
        {"near corner 1 of the first triangle", 0, {8, 1, 100}, 0, 0, 1},
        {"second pattern, its second triangle", 1, {29, 9, 100}, 1, 3, 7},
        {"cloth behind the origin", 1, {29, 9, -100}, -1, -1, -1},
        {"beside the cloth", 0, {50, 50, 100}, -1, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenderMesh(c.pattern)->Pick(c.origin, {0, 0, -1}, nullptr);
        EXPECT_EQ(m_Cloth.GetPickedPatternIndex(), c.patternIndex);
        EXPECT_EQ(m_Cloth.GetPickedTriangle(), c.triangle);
        EXPECT_EQ(m_Cloth.GetPickedVertex(), c.vertex);
        if (c.triangle >= 0) {
            EXPECT_NEAR(m_Cloth.GetPickedPoint().x, c.origin.x, 1e-4f);
            EXPECT_NEAR(m_Cloth.GetPickedPoint().y, c.origin.y, 1e-4f);
            EXPECT_EQ(m_Cloth.GetPickedPoint().z, 0.0f);
            EXPECT_EQ(m_Cloth.GetPickedPattern(), &m_Patterns[c.patternIndex]);
        } else {
            EXPECT_EQ(m_Cloth.GetPickedPattern(), nullptr);
        }
    }
    EXPECT_EQ(m_Cloth.GetDraggedVertex(), -1) << "nothing is grabbed while the simulation is off";
}

TEST_F(ClothPicking, AHitMapsBackToThePatternPlane)
{
    ClickDown(1, 27, 8);
    const vec2 point = m_Cloth.GetPickedPatternPoint2D();
    EXPECT_NEAR(point.x, 27.0f, 1e-4f);
    EXPECT_NEAR(point.y, 8.0f, 1e-4f);
    ClickDown(1, 60, 60);
    EXPECT_EQ(m_Cloth.GetPickedPatternPoint2D(), vec2(0, 0));
}

TEST_F(ClothPicking, TheMousePositionMapsOntoAPatternOfThisController)
{
    Transformer3D scene;
    Camera camera;
    g_Library.GetRoot().AddChild(&scene);
    scene.AddChild(&camera);
    camera.SetViewport(false, 0, 0, 800, 600, 0, false, false);
    camera.SetEyePosition({24, 3, 200});

    // The view's centre looks straight down at (24, 3). The point comes from
    // pattern 1 itself, whatever its place among its parent's children (it
    // has no parent, which counts as place 0).
    const vec2 hit = m_Cloth.PickPatternPoint2D(400, 300, 600, &m_Patterns[1]);
    EXPECT_NEAR(hit.x, 24.0f, 1e-3f);
    EXPECT_NEAR(hit.y, 3.0f, 1e-3f);
    EXPECT_EQ(m_Cloth.PickPatternPoint2D(400, 300, 600, &m_Patterns[0]), vec2(0, 0)) << "ray misses pattern 0";
    EXPECT_EQ(m_Cloth.PickPatternPoint2D(0, 0, 600, &m_Patterns[1]), vec2(0, 0)) << "mouse off the pattern";
    EXPECT_EQ(m_Cloth.PickPatternPoint2D(400, 300, 600, nullptr), vec2(0, 0));
    // A pattern the controller does not hold is never looked up in its list.
    m_Cloth.GetPatternList().EraseAt(1);
    EXPECT_EQ(m_Cloth.PickPatternPoint2D(400, 300, 600, &m_Patterns[1]), vec2(0, 0));
    m_Cloth.GetPatternList().PushBack(&m_Patterns[1]);

    scene.RemoveChild(&camera);
    g_Library.GetRoot().RemoveChild(&scene);
}

TEST_F(ClothPicking, ThePinKeyTogglesAPinOnThePickedVertex)
{
    g_Library.GetKeyStates()[PinKey] = true;
    ClickDown(0, 9, 9);
    ASSERT_EQ(m_Cloth.GetPickedVertex(), 3);
    EXPECT_EQ(m_Cloth.m_ConstraintKinds[3], DeforZelm::ConstraintPinned);
    ClickDown(0, 9, 9);
    EXPECT_EQ(m_Cloth.m_ConstraintKinds[3], DeforZelm::ConstraintFree);
    EXPECT_EQ(m_Cloth.GetDraggedVertex(), -1);
}

TEST_F(ClothPicking, WhileSimulatingAPickGrabsOnlyAFreeActiveVertex)
{
    m_Cloth.SetEnabled(true);
    struct Case {
        const char* name;
        int32_t kind;
        bool active;
        int32_t dragged;
    };
    const Case cases[] = {
        {"free and active", DeforZelm::ConstraintFree, true, 1},
        {"inactive pattern", DeforZelm::ConstraintFree, false, -1},
        {"already pinned", DeforZelm::ConstraintPinned, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Cloth.m_ConstraintKinds[1] = c.kind;
        m_Cloth.m_Vertices[1].m_Active = c.active;
        ClickDown(0, 9, 1);
        ASSERT_EQ(m_Cloth.GetPickedVertex(), 1);
        EXPECT_EQ(m_Cloth.GetDraggedVertex(), c.dragged);
        EXPECT_EQ(m_Cloth.m_ConstraintKinds[1],
            c.kind == DeforZelm::ConstraintFree && c.active ? DeforZelm::ConstraintPinned : c.kind);
        m_Cloth.ReleaseDraggedVertex();
        EXPECT_EQ(m_Cloth.GetDraggedVertex(), -1);
        EXPECT_EQ(m_Cloth.m_ConstraintKinds[1], c.kind == DeforZelm::ConstraintPinned ? c.kind : 0);
    }
}

TEST_F(ClothPicking, AGrabbedVertexFollowsTheDragUntilTheButtonIsReleased)
{
    m_Cloth.SetEnabled(true);
    ClickDown(0, 9, 1);
    ASSERT_EQ(m_Cloth.GetDraggedVertex(), 1);
    RenderMesh(0)->Translate({0, 0, 5});
    EXPECT_EQ(m_Cloth.m_Positions[1], vec3(10, 0, 5));
    EXPECT_EQ(m_Cloth.m_Positions[0], vec3(0, 0, 0)) << "free vertices are left to the simulation";
    RenderMesh(0)->ReleaseGrab();
    EXPECT_EQ(m_Cloth.m_ConstraintKinds[1], DeforZelm::ConstraintFree);
    // Not pinned any more: a drag while simulating moves nothing.
    m_Cloth.MovePickedVertex({0, 0, 5});
    EXPECT_EQ(m_Cloth.m_Positions[1], vec3(10, 0, 5));
}

TEST_F(ClothPicking, DeselectClearsThePickButKeepsPatternAndGrab)
{
    m_Cloth.SetEnabled(true);
    ClickDown(1, 21, 1);
    m_Cloth.Select();
    m_Cloth.Deselect();
    EXPECT_FALSE(m_Cloth.IsSelected());
    EXPECT_EQ(m_Cloth.GetPickedVertex(), -1);
    EXPECT_EQ(m_Cloth.GetPickedTriangle(), -1);
    EXPECT_EQ(m_Cloth.GetPickedPatternIndex(), 1);
    EXPECT_EQ(m_Cloth.GetDraggedVertex(), 4);
}

TEST_F(ClothPicking, MovingSelectedPatternsMovesEachOfTheirVerticesOnce)
{
    // After a weld the two patterns share solver vertex 1.
    const uint32_t shared[4] = {4, 1, 6, 7};
    m_Patterns[1].AttachToClothController(0, &m_Cloth, shared);
    m_Patterns[0].Select();
    m_Patterns[1].Select();
    m_Cloth.m_Velocities[2] = vec3(1, 1, 1);
    m_Patterns[1].SetDraped(true);
    const mat4 placement = m_Patterns[1].GetPlacementMatrix();

    RenderMesh(0)->Translate({0, 0, 3});
    EXPECT_EQ(m_Cloth.m_Positions[1], vec3(10, 0, 3));
    EXPECT_EQ(m_Cloth.m_Positions[4], vec3(20, 0, 3));
    EXPECT_EQ(m_Cloth.m_Positions[5], vec3(30, 0, 0)) << "no longer in any pattern";
    EXPECT_EQ(m_Cloth.m_Velocities[2], vec3(0, 0, 0)) << "moved vertices come to rest";
    EXPECT_EQ(m_Patterns[0].GetPlacementMatrix().GetTranslation(), vec3(0, 0, 3));
    EXPECT_EQ(m_Patterns[1].GetPlacementMatrix(), placement) << "a draped pattern keeps its placement";

    // Only the selection moves.
    m_Patterns[1].Deselect();
    m_Cloth.MovePickedVertex({0, 0, 1});
    EXPECT_EQ(m_Cloth.m_Positions[1], vec3(10, 0, 4));
    EXPECT_EQ(m_Cloth.m_Positions[7], vec3(30, 10, 3));
}

TEST_F(ClothPicking, RotationTurnsSelectedPatternsAboutTheCentre)
{
    m_Patterns[0].Select();
    const float quarter = 3.14159265f / 2;
    RenderMesh(0)->Rotate({0, 0, 1}, quarter, {0, 0, 0});
    EXPECT_NEAR(m_Cloth.m_Positions[1].x, 0.0f, 1e-4f);
    EXPECT_NEAR(m_Cloth.m_Positions[1].y, 10.0f, 1e-4f);
    EXPECT_EQ(m_Cloth.m_Positions[5], vec3(30, 0, 0)) << "not selected";
    EXPECT_NEAR(m_Patterns[0].GetPlacementMatrix()(1, 0), 1.0f, 1e-5f);

    // While simulating only the pins in space turn, a pin that two selected
    // patterns share once.
    m_Cloth.SetEnabled(true);
    m_Cloth.m_ConstraintKinds[3] = DeforZelm::ConstraintPinned;
    const uint32_t shared[4] = {4, 5, 6, 3};
    m_Patterns[1].AttachToClothController(0, &m_Cloth, shared);
    m_Patterns[1].Select();
    const vec3 free = m_Cloth.m_Positions[2];
    const vec3 pinned = m_Cloth.m_Positions[3];
    RenderMesh(0)->Rotate({0, 0, 1}, quarter, {0, 0, 0});
    EXPECT_EQ(m_Cloth.m_Positions[2], free);
    EXPECT_NEAR(m_Cloth.m_Positions[3].x, -pinned.y, 1e-4f);
    EXPECT_NEAR(m_Cloth.m_Positions[3].y, pinned.x, 1e-4f);
}

TEST_F(ClothPicking, LookupsFromMeshesAndPatternsToTheLists)
{
    EXPECT_EQ(m_Cloth.GetPatternOfMatMesh(RenderMesh(1)), &m_Patterns[1]);
    EXPECT_EQ(m_Cloth.GetPatternOfMatMesh(nullptr), nullptr);
    EXPECT_EQ(m_Shape->IndexOfMesh(m_Shape->Meshes()[1]), 1);
    EXPECT_EQ(m_Shape->IndexOfMesh(nullptr), -1);
    EXPECT_EQ(m_Cloth.GetPatternFirstTriangle(&m_Patterns[1]), 2);
    EXPECT_EQ(m_Cloth.GetPatternFirstTriangle(nullptr), -1);
    Pattern stranger;
    EXPECT_EQ(m_Cloth.GetPatternFirstTriangle(&stranger), -1);

    // A mesh of another controller's render shape is not this one's.
    ClothController other;
    m_Shape->SetOwnerController(&other);
    EXPECT_EQ(m_Cloth.GetPatternOfMatMesh(RenderMesh(1)), nullptr);
    m_Shape->SetOwnerController(&m_Cloth);

    std::vector<Pattern*> selected;
    m_Cloth.CollectSelectedPatterns(selected);
    EXPECT_TRUE(selected.empty());
    m_Patterns[1].Select();
    m_Cloth.CollectSelectedPatterns(selected);
    EXPECT_EQ(selected, std::vector<Pattern*> {&m_Patterns[1]});
    EXPECT_FALSE(m_Cloth.HasSelectedSeamLinePair());
}

TEST_F(ClothPicking, OnThickClothABackFaceStandsForItsFrontAndABorderPicksNothing)
{
    // Pattern 0 drawn thick: front vertices 0..3, their back copies 4..7
    // pushed to z = -1, and one border triangle over 8..10.
    const vec3 positions[11] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}, {0, 0, -1}, {10, 0, -1}, {0, 10, -1},
        {10, 10, -1}, {-5, 0, -0.5f}, {-1, 0, -0.5f}, {-5, 10, -0.5f}};
    const int32_t map[11] = {0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2};
    const uint32_t triangles[15] = {0, 1, 2, 2, 1, 3, 4, 6, 5, 6, 7, 5, 8, 9, 10};
    ClothShape thick(11, positions, nullptr, nullptr, map, {15}, {6}, {triangles});
    thick.SetOwnerController(&m_Cloth);
    MatShape render(true, &thick, nullptr);
    MatMesh* mesh = render.Meshes()[0];

    mesh->Pick({8, 1, -100}, {0, 0, 1}, nullptr);
    EXPECT_EQ(m_Cloth.GetPickedTriangle(), 0);
    EXPECT_EQ(m_Cloth.GetPickedVertex(), 1);
    // The back face's corners run the other way; the hit still maps to the
    // point under the mouse.
    const vec2 point = m_Cloth.GetPickedPatternPoint2D();
    EXPECT_NEAR(point.x, 8.0f, 1e-4f);
    EXPECT_NEAR(point.y, 1.0f, 1e-4f);

    mesh->Pick({-3, 2, -100}, {0, 0, 1}, nullptr);
    EXPECT_EQ(m_Cloth.GetPickedTriangle(), 0) << "a border strip leaves the pick as it was";
    EXPECT_EQ(m_Cloth.GetPickedVertex(), 1);
}
