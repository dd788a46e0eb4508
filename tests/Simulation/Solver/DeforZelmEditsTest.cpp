#include "Simulation/Solver/DeforZelm.h"

#include "Simulation/Meshes/GroundTriangle.h"
#include "Simulation/Solver/SolverFixtures.h"

#include <gtest/gtest.h>

using Tandrel::DeforZelm;
using Tandrel::Spring;
using TandrelTest::BuildSolver;
using TandrelTest::SquareInput;

namespace {

// A square of two triangles with one seam spring 0-3.
class SolverEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        TandrelTest::SolverInput input = SquareInput();
        input.seamPairs = {0, 3};
        BuildSolver(m_Solver, input);
    }

    DeforZelm m_Solver;
    const uint32_t m_Both[2] = {0, 1};
    const uint32_t m_First[1] = {0};
    const uint32_t m_Second[1] = {1};
};

// A collider of one triangle under the square, at z = -5.
void BuildFloorPatch(Tandrel::Mesh& mesh, float z)
{
    const float coordinates[] = {-100, -100, z, 100, -100, z, 0, 100, z};
    const uint32_t indices[] = {0, 1, 2};
    mesh.Build(3, coordinates, 3, 1, indices);
}

} // namespace

TEST_F(SolverEdits, FabricSettersWriteTheListedTriangles)
{
    using Setter = void (DeforZelm::*)(uint32_t, const uint32_t*, float);
    const struct {
        Setter setter;
        float Tandrel::DynamicsProperties::*field;
    } cases[] = {
        {&DeforZelm::SetStretchWeft, &Tandrel::DynamicsProperties::m_StretchWeft},
        {&DeforZelm::SetStretchWarp, &Tandrel::DynamicsProperties::m_StretchWarp},
        {&DeforZelm::SetShear, &Tandrel::DynamicsProperties::m_Shear},
        {&DeforZelm::SetBendingWeft, &Tandrel::DynamicsProperties::m_BendingWeft},
        {&DeforZelm::SetBendingWarp, &Tandrel::DynamicsProperties::m_BendingWarp},
        {&DeforZelm::SetInternalDamping, &Tandrel::DynamicsProperties::m_InternalDamping},
        {&DeforZelm::SetFriction, &Tandrel::DynamicsProperties::m_Friction},
        {&DeforZelm::SetPressure, &Tandrel::DynamicsProperties::m_Pressure},
        {&DeforZelm::SetBucklingStiffness, &Tandrel::DynamicsProperties::m_BucklingStiffness},
        {&DeforZelm::SetShrinkageWeft, &Tandrel::DynamicsProperties::m_ShrinkageWeft},
        {&DeforZelm::SetShrinkageWarp, &Tandrel::DynamicsProperties::m_ShrinkageWarp},
    };
    for (const auto& c : cases) {
        const float before = m_Solver.m_Triangles[0].*c.field;
        (m_Solver.*c.setter)(1, m_Second, 0.625f);
        EXPECT_EQ(m_Solver.m_Triangles[1].*c.field, 0.625f);
        EXPECT_EQ(m_Solver.m_Triangles[0].*c.field, before);
    }
    m_Solver.SetBucklingRatio(1, m_First, 1.0f);
    EXPECT_FLOAT_EQ(m_Solver.m_Triangles[0].m_BucklingRatio, 0.999f);
    m_Solver.SetBucklingRatio(1, m_First, 0.95f);
    EXPECT_FLOAT_EQ(m_Solver.m_Triangles[0].m_BucklingRatio, 0.95f);
}

TEST_F(SolverEdits, DensityChangeRecomputesMassesButNotClampedOnes)
{
    const std::vector<float> before = m_Solver.m_Masses;
    m_Solver.SetDensity(2, m_Both, 0.0006f);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_FLOAT_EQ(m_Solver.m_Masses[i], 2.0f * before[i]);
    m_Solver.SetDensity(2, m_Both, 0.0f);
    for (float mass : m_Solver.m_Masses)
        EXPECT_EQ(mass, 1.0f);
}

TEST_F(SolverEdits, LayerReachesVerticesAndEdges)
{
    m_Solver.SetLayer(1, m_Second, 3);
    EXPECT_EQ(m_Solver.m_Triangles[1].m_Layer, 3);
    EXPECT_EQ(m_Solver.m_Vertices[3].m_Layer, 3);
    EXPECT_EQ(m_Solver.m_Vertices[0].m_Layer, 0);
    EXPECT_EQ(m_Solver.m_Edges[4].m_Layer, 3);
    EXPECT_EQ(m_Solver.m_Edges[0].m_Layer, 0);
}

TEST_F(SolverEdits, SwitchingOffATriangleKeepsItsWingWhileTheOtherIsOn)
{
    m_Solver.SetActive(false, 1, m_Second, false);
    EXPECT_FALSE(m_Solver.m_Triangles[1].m_SimulationActive);
    EXPECT_EQ(m_Solver.m_TriangleRecords[1].m_Active, 0);
    EXPECT_FALSE(m_Solver.m_Vertices[3].m_Active);
    EXPECT_EQ(m_Solver.m_VertexRecords[3].m_Active, 0);
    EXPECT_EQ(m_Solver.m_EdgeRecords[4].m_Active, 0);
    EXPECT_FALSE(m_Solver.m_Springs[4].m_Active);
    EXPECT_TRUE(m_Solver.m_Wings[0].m_Active);

    m_Solver.SetActive(false, 2, m_Both, false);
    EXPECT_FALSE(m_Solver.m_Wings[0].m_Active);

    // Restricted switching on changes nothing.
    m_Solver.SetActive(true, 2, m_Both, true);
    EXPECT_FALSE(m_Solver.m_Triangles[0].m_SimulationActive);
    EXPECT_FALSE(m_Solver.m_Wings[0].m_Active);
    m_Solver.SetActive(true, 2, m_Both, false);
    EXPECT_TRUE(m_Solver.m_Wings[0].m_Active);
    EXPECT_TRUE(m_Solver.m_Springs[4].m_Active);
}

TEST_F(SolverEdits, FreezingSwitchesOffAndThawingDoesNotSwitchOn)
{
    m_Solver.SetFrozen(true, 1, m_First, false);
    EXPECT_TRUE(m_Solver.m_Triangles[0].m_Frozen);
    EXPECT_TRUE(m_Solver.m_Vertices[0].m_Frozen);
    EXPECT_EQ(m_Solver.m_VertexRecords[0].m_Frozen, 1);
    EXPECT_EQ(m_Solver.m_EdgeRecords[0].m_Frozen, 1);
    EXPECT_FALSE(m_Solver.m_Triangles[0].m_SimulationActive);
    EXPECT_FALSE(m_Solver.m_Vertices[0].m_Active);

    // Restricted unfreezing keeps the flags that are on.
    m_Solver.SetFrozen(false, 1, m_First, true);
    EXPECT_TRUE(m_Solver.m_Triangles[0].m_Frozen);
    m_Solver.SetFrozen(false, 1, m_First, false);
    EXPECT_FALSE(m_Solver.m_Triangles[0].m_Frozen);
    EXPECT_EQ(m_Solver.m_TriangleRecords[0].m_Frozen, 0);
    EXPECT_FALSE(m_Solver.m_Triangles[0].m_SimulationActive);
}

TEST_F(SolverEdits, PinsStopVerticesAndIgnoreIndicesOutOfRange)
{
    m_Solver.m_Velocities[1] = vec3(1, 1, 1);
    m_Solver.m_PreviousPositions[1] = vec3(9, 9, 9);
    m_Solver.PinVertex(1);
    EXPECT_EQ(m_Solver.m_ConstraintKinds[1], DeforZelm::ConstraintPinned);
    EXPECT_EQ(m_Solver.m_Velocities[1], vec3(0, 0, 0));
    EXPECT_EQ(m_Solver.m_PreviousPositions[1], m_Solver.m_Positions[1]);

    m_Solver.PinVertex(4);
    m_Solver.FreeVertex(4);
    m_Solver.StopVertex(4);
    m_Solver.DetachVertex(4);
    EXPECT_EQ(m_Solver.m_ConstraintKinds.size(), 4u);

    m_Solver.m_ConstraintKinds[2] = DeforZelm::ConstraintStuck;
    m_Solver.ResetVertex(2);
    m_Solver.ResetVertex(1);
    EXPECT_EQ(m_Solver.m_ConstraintKinds[2], DeforZelm::ConstraintFree);
    EXPECT_EQ(m_Solver.m_ConstraintKinds[1], DeforZelm::ConstraintPinned);
    m_Solver.UnpinAll();
    EXPECT_EQ(m_Solver.m_ConstraintKinds[1], DeforZelm::ConstraintFree);
}

TEST_F(SolverEdits, ClosestColliderTriangleAttachesAndRemovalKeepsPins)
{
    Tandrel::GroundTriangle ground;
    m_Solver.AddCollider(&ground);
    int32_t collider = -1;
    uint32_t triangle = 0;
    vec3 weights;
    EXPECT_FALSE(m_Solver.FindClosestColliderTriangle(0, collider, triangle, weights));

    Tandrel::Mesh far, near;
    BuildFloorPatch(far, -50.0f);
    BuildFloorPatch(near, -5.0f);
    m_Solver.AddCollider(&far);
    m_Solver.AddCollider(&near);
    EXPECT_FALSE(m_Solver.FindClosestColliderTriangle(4, collider, triangle, weights));
    ASSERT_TRUE(m_Solver.FindClosestColliderTriangle(0, collider, triangle, weights));
    EXPECT_EQ(collider, 2);
    EXPECT_EQ(triangle, 0u);
    EXPECT_NEAR(weights.x + weights.y + weights.z, 1.0f, 1e-6f);
    EXPECT_EQ(m_Solver.m_ConstraintKinds[0], DeforZelm::ConstraintPinned);
    EXPECT_EQ(m_Solver.m_Vertices[0].m_AttachedCollider, &near);
    EXPECT_TRUE(m_Solver.m_Vertices[0].m_FollowContact);
    ASSERT_EQ(m_Solver.m_VertexRecords[0].m_SolidContacts.size(), 1u);
    EXPECT_EQ(m_Solver.m_VertexRecords[0].m_SolidContacts[0].m_Collider, &near);
    EXPECT_EQ(m_Solver.m_VertexRecords[0].m_SolidContacts[0].m_TimeOfImpact, 0.0f);

    m_Solver.PinVertex(1);
    m_Solver.m_ConstraintKinds[2] = DeforZelm::ConstraintStuck;
    m_Solver.m_Triangles[0].m_Contact = true;
    m_Solver.AddCollider(&near);
    m_Solver.RemoveCollider(&near);
    EXPECT_EQ(m_Solver.m_Colliders, std::vector<Tandrel::Mesh*>({&ground, &far}));
    EXPECT_EQ(m_Solver.m_ConstraintKinds[0], DeforZelm::ConstraintPinned);
    EXPECT_EQ(m_Solver.m_Vertices[0].m_AttachedCollider, nullptr);
    EXPECT_TRUE(m_Solver.m_VertexRecords[0].m_SolidContacts.empty());
    EXPECT_EQ(m_Solver.m_ConstraintKinds[1], DeforZelm::ConstraintPinned);
    EXPECT_EQ(m_Solver.m_ConstraintKinds[2], DeforZelm::ConstraintFree);
    EXPECT_FALSE(m_Solver.m_Triangles[0].m_Contact);
}

TEST_F(SolverEdits, SeamQueries)
{
    EXPECT_TRUE(m_Solver.HasActiveSeamSpring());
    std::vector<int32_t> map;
    m_Solver.BuildSeamVertexMap(map);
    EXPECT_EQ(map, std::vector<int32_t>({0, 1, 2, 0}));
    for (Spring& spring : m_Solver.m_Springs) {
        if (spring.m_Type == Spring::Seam)
            spring.m_Active = false;
    }
    EXPECT_FALSE(m_Solver.HasActiveSeamSpring());
    // Inactive seams still join their vertices.
    m_Solver.BuildSeamVertexMap(map);
    EXPECT_EQ(map, std::vector<int32_t>({0, 1, 2, 0}));

    DeforZelm plain;
    BuildSolver(plain, SquareInput());
    EXPECT_FALSE(plain.HasActiveSeamSpring());
}

TEST(DeforZelmSeams, ChainedSeamsMapToTheFirstVertex)
{
    TandrelTest::SolverInput input = TandrelTest::FlatInput({{0, 0}, {10, 0}, {0, 10}}, {0, 1, 2});
    input.seamPairs = {1, 2};
    input.thicknessPairs = {0, 1};
    DeforZelm solver;
    BuildSolver(solver, input);
    std::vector<int32_t> map;
    solver.BuildSeamVertexMap(map);
    EXPECT_EQ(map, std::vector<int32_t>({0, 0, 0}));
}
