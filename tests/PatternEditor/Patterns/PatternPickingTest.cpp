#include "PatternEditor/Patterns/Pattern.h"

#include "Cloth/ClothController.h"
#include "PatternEditor/Shapes/ShapeFixtures.h"
#include "Simulation/Solver/SolverFixtures.h"

#include <gtest/gtest.h>

using Tandrel::ClothController;
using Tandrel::DeforZelm;
using Tandrel::Line;
using Tandrel::Pattern;
using Tandrel::PinList;

namespace {

const std::vector<vec2> SQUARE_POINTS = {{0, 0}, {10, 0}, {0, 10}, {10, 10}};
const std::vector<std::uint32_t> SQUARE_TRIANGLES = {0, 1, 2, 2, 1, 3};

// One 10 mm square pattern of two triangles simulated flat at z = 0, the
// pattern's mesh vertices being the solver's.
class PatternPicking : public ::testing::Test {
protected:
    void SetUp() override
    {
        TandrelTest::BuildSolver(m_Controller, TandrelTest::FlatInput(SQUARE_POINTS, SQUARE_TRIANGLES));
        m_Pattern.SetMesh(4, 2, new std::uint32_t[6] {0, 1, 2, 2, 1, 3}, new vec3[4] {},
            new vec2[4] {SQUARE_POINTS[0], SQUARE_POINTS[1], SQUARE_POINTS[2], SQUARE_POINTS[3]});
        Tandrel::ShapeSceneHooks scene;
        scene.currentClothController = [this] { return &m_Controller; };
        Tandrel::Shape2D::SetSceneHooks(scene);
        Tandrel::PatternClothHooks cloth;
        cloth.patternIndex = [this](ClothController*, const Pattern* p) { return p == &m_Pattern ? 0 : -1; };
        cloth.firstTriangle
            = [this](ClothController*, const Pattern* p) -> std::int64_t { return p == &m_Pattern ? 0 : -1; };
        Pattern::SetClothHooks(cloth);
        const std::uint32_t particles[] = {0, 1, 2, 3};
        m_Pattern.AttachToClothController(0, &m_Controller, particles);
    }
    void TearDown() override
    {
        Tandrel::Shape2D::SetSceneHooks({});
        Pattern::SetClothHooks({});
    }

    ClothController m_Controller;
    Pattern m_Pattern;
};

struct PickCase {
    const char* name;
    vec3 origin;
    vec3 direction;
    bool pinCorner3;
    std::int32_t triangle;
    float w1;
    float w2;
};

} // namespace

TEST_F(PatternPicking, PinsThenTrianglesThenNearVerticesOnlyInFrontOfTheOrigin)
{
    const PickCase cases[] = {
        {"triangle hit", {2, 3, 100}, {0, 0, -1}, false, 0, 0.2f, 0.3f},
        {"pin 5 units off beats the triangle it crosses", {10, 5, 100}, {0, 0, -1}, true, 1, 0.0f, 1.0f},
        {"miss within 7 of a vertex", {14, 14, 100}, {0, 0, -1}, false, 1, 0.0f, 1.0f},
        {"miss farther than 7", {20, 20, 100}, {0, 0, -1}, false, -1, 0, 0},
        {"vertex behind the origin", {14, 14, -100}, {0, 0, -1}, false, -1, 0, 0},
        {"pin behind the origin", {10, 5, -100}, {0, 0, -1}, true, -1, 0, 0},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Controller.m_ConstraintKinds[3] = c.pinCorner3 ? DeforZelm::ConstraintPinned : DeforZelm::ConstraintFree;
        Pattern::TrianglePick pick;
        EXPECT_EQ(m_Pattern.PickTriangle(c.origin, c.direction, pick), c.triangle);
        if (c.triangle < 0)
            continue;
        EXPECT_NEAR(pick.w1, c.w1, 1e-5f);
        EXPECT_NEAR(pick.w2, c.w2, 1e-5f);
        EXPECT_NEAR(pick.distance, 100.0f, 1e-4f);
        const float weights[2] = {pick.w1, pick.w2};
        const vec2 p = m_Pattern.GetMeshPointIn2D(static_cast<std::uint32_t>(c.triangle), weights);
        if (c.triangle == 0) {
            EXPECT_NEAR((p - vec2(2, 3)).Length(), 0.0f, 1e-4f);
        }
    }
}

TEST_F(PatternPicking, TextureAxesOfAnUntransformedFlatTriangleAreThePlaneAxes)
{
    vec3 x;
    vec3 y;
    ASSERT_TRUE(m_Pattern.GetTextureAxesOnTriangle(x, y, nullptr, 1));
    EXPECT_NEAR((x - vec3(1, 0, 0)).Length(), 0.0f, 1e-5f);
    EXPECT_NEAR((y - vec3(0, 1, 0)).Length(), 0.0f, 1e-5f);
    EXPECT_FALSE(m_Pattern.GetTextureAxesOnTriangle(x, y, nullptr, 2));
}

TEST_F(PatternPicking, PinGoesToTheLineHoldingTheVertexOrToThePattern)
{
    TandrelTest::BuildOutline(m_Pattern, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    Line* bottom = m_Pattern.GetLineList()[0];
    bottom->GetParticlePath() = {0, 1};

    Line* line = nullptr;
    PinList previous;
    Tandrel::Pin* onLine = m_Pattern.CreatePinForParticle(1, line, previous);
    ASSERT_NE(onLine, nullptr);
    EXPECT_EQ(line, bottom);
    EXPECT_TRUE(previous.IsEmpty());
    EXPECT_NEAR(onLine->GetParameter(), 1.0f, 1e-5f);
    EXPECT_TRUE(bottom->GetPins().Contains(onLine));

    Tandrel::Pin* inside = m_Pattern.CreatePinForParticle(3, line, previous);
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(line, nullptr);
    EXPECT_TRUE(m_Pattern.GetPins().Contains(inside));
    EXPECT_NEAR((inside->GetPosition() - vec2(10, 10)).Length(), 0.0f, 1e-5f);
    EXPECT_EQ(m_Pattern.CreatePinForParticle(4, line, previous), nullptr);

    m_Pattern.RemovePinAtParticle(2, line, previous);
    EXPECT_EQ(line, nullptr);
    EXPECT_EQ(previous.Size(), 1u);
    EXPECT_EQ(m_Pattern.GetPins().Size(), 1u);

    m_Pattern.RemovePinAtParticle(1, line, previous);
    EXPECT_EQ(line, bottom);
    ASSERT_EQ(previous.Size(), 1u);
    EXPECT_EQ(previous[0], onLine);
    EXPECT_TRUE(bottom->GetPins().IsEmpty());
}
