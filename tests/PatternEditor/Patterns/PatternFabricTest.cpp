#include "PatternEditor/Patterns/Pattern.h"

#include "Cloth/ClothController.h"
#include "Simulation/Solver/SolverFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

using Tandrel::ClothController;
using Tandrel::Pattern;

namespace {

// Two patterns of one and two triangles simulated by one real solver, the
// controller found through the scene hooks.
class PatternFabric : public ::testing::Test {
protected:
    void SetUp() override
    {
        TandrelTest::BuildSolver(m_Controller,
            TandrelTest::FlatInput(
                {{0, 0}, {10, 0}, {0, 10}, {20, 0}, {30, 0}, {20, 10}, {30, 10}}, {0, 1, 2, 3, 4, 5, 5, 4, 6}));
        m_First.SetMesh(3, 1, new std::uint32_t[3] {0, 1, 2}, new vec3[3] {}, new vec2[3] {});
        m_Second.SetMesh(4, 2, new std::uint32_t[6] {0, 1, 2, 2, 1, 3}, new vec3[4] {}, new vec2[4] {});
        Tandrel::ShapeSceneHooks scene;
        scene.currentClothController = [this] { return m_Current; };
        Tandrel::Shape2D::SetSceneHooks(scene);
        Tandrel::PatternClothHooks cloth;
        cloth.patternIndex = [this](ClothController*, const Pattern* p) -> int {
            const auto it = std::find(m_Listed.begin(), m_Listed.end(), p);
            return it == m_Listed.end() ? -1 : static_cast<int>(it - m_Listed.begin());
        };
        cloth.firstTriangle = [this](ClothController*, const Pattern* p) -> std::int64_t {
            std::int64_t first = 0;
            for (const Pattern* listed : m_Listed) {
                if (listed == p)
                    return first;
                first += listed->GetTriangleCount();
            }
            return -1;
        };
        Pattern::SetClothHooks(cloth);
    }
    void TearDown() override
    {
        Tandrel::Shape2D::SetSceneHooks({});
        Pattern::SetClothHooks({});
    }
    void Attach()
    {
        m_Listed = {&m_First, &m_Second};
        m_Current = &m_Controller;
        const std::uint32_t first[] = {0, 1, 2};
        const std::uint32_t second[] = {3, 4, 5, 6};
        m_First.AttachToClothController(0, &m_Controller, first);
        m_Second.AttachToClothController(0, &m_Controller, second);
    }

    ClothController m_Controller;
    Pattern m_First;
    Pattern m_Second;
    std::vector<const Pattern*> m_Listed;
    ClothController* m_Current = nullptr;
};

} // namespace

TEST_F(PatternFabric, SetterReachesOnlyThePatternsTriangles)
{
    Attach();
    m_Second.SetDensity(0.0009f, nullptr);
    m_Second.SetBLR(1.2f, nullptr);
    m_Second.SetLayer(2, nullptr);
    EXPECT_FLOAT_EQ(m_Second.GetBLR(), 1.2f);
    EXPECT_FLOAT_EQ(m_Controller.m_Triangles[0].m_Density, 0.0003f);
    for (int t : {1, 2}) {
        EXPECT_FLOAT_EQ(m_Controller.m_Triangles[t].m_Density, 0.0009f);
        EXPECT_FLOAT_EQ(m_Controller.m_Triangles[t].m_BucklingRatio, 0.999f);
        EXPECT_EQ(m_Controller.m_Triangles[t].m_Layer, 2);
    }
}

TEST_F(PatternFabric, AttachPushesTheStoredFabric)
{
    Tandrel::PatternPhysicalProperty silk;
    silk.m_Name = QStringLiteral("Silk");
    silk.m_StretchWeft = 500.0f;
    silk.m_Friction = 0.1f;
    m_First.SetPhysicalProperty(silk);
    EXPECT_FLOAT_EQ(m_Controller.m_Triangles[0].m_StretchWeft, 100000.0f);
    Attach();
    EXPECT_EQ(m_First.GetName(), m_First.GetName());
    EXPECT_EQ(m_First.GetPhysicalProperty().m_Name, QStringLiteral("Silk"));
    EXPECT_FLOAT_EQ(m_Controller.m_Triangles[0].m_StretchWeft, 500.0f);
    EXPECT_FLOAT_EQ(m_Controller.m_Triangles[0].m_Friction, 0.1f);
    EXPECT_FLOAT_EQ(m_Controller.m_Triangles[1].m_StretchWeft, 100000.0f);
}

TEST_F(PatternFabric, NotListedPatternOnlyStores)
{
    m_Current = &m_Controller;
    m_First.SetSuK(123.0f, nullptr);
    m_First.SetFrozen(true, nullptr, false);
    EXPECT_FLOAT_EQ(m_First.GetSuK(), 123.0f);
    EXPECT_TRUE(m_First.IsFrozen());
    EXPECT_TRUE(m_First.IsSimulationActive());
    EXPECT_FLOAT_EQ(m_Controller.m_Triangles[0].m_StretchWeft, 100000.0f);
}

TEST_F(PatternFabric, FreezingSwitchesThePatternOut)
{
    Attach();
    m_First.SetFrozen(true, nullptr, false);
    EXPECT_TRUE(m_First.IsFrozen());
    EXPECT_FALSE(m_First.IsSimulationActive());
    EXPECT_TRUE(m_Controller.m_Triangles[0].m_Frozen);
    EXPECT_FALSE(m_Controller.m_Triangles[0].m_SimulationActive);
    EXPECT_FALSE(m_Controller.m_Triangles[1].m_Frozen);
    m_First.SetSimulationActive(true, nullptr, false);
    EXPECT_TRUE(m_First.IsFrozen());
    EXPECT_TRUE(m_Controller.m_Triangles[0].m_SimulationActive);
}
