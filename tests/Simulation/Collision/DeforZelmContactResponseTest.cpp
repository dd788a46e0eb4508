#include "Simulation/Solver/DeforZelm.h"

#include "Simulation/Solver/SolverFixtures.h"
#include "Simulation/Meshes/GroundTriangle.h"

#include <gtest/gtest.h>

using Tandrel::DeforZelm;
using TandrelTest::BuildSolver;

namespace {

// Vertex-triangle detection only: the sliver's edges also sweep across the
// triangle's.
Tandrel::DeforZelmProperties VertexTriangleOnly()
{
    Tandrel::DeforZelmProperties settings;
    settings.m_SelfCollisionEdgeEdge = false;
    return settings;
}

void BuildProbeSolver(
    DeforZelm& solver, const vec3& probe, const Tandrel::DeforZelmProperties& settings = VertexTriangleOnly())
{
    BuildSolver(solver, TandrelTest::ProbeInput(probe), settings);
    solver.PrepareCollision(true);
}

// One vertex with a collider attachment, plane normal +y and the given
// right-hand side and reaction.
struct ContactCase {
    const char* name;
    int32_t kind;
    float staticFriction;
    vec3 force;
    vec3 reaction;
    int32_t expectedKind;
};

} // namespace

TEST(DeforZelmContactResponse, ContactStatesFromReactions)
{
    const ContactCase cases[] = {
        {"stuck within static friction", DeforZelm::ConstraintStuck, 0.8f, {0.7f, 0, 0}, {0, -1, 0},
            DeforZelm::ConstraintStuck},
        {"stuck beyond static friction", DeforZelm::ConstraintStuck, 0.6f, {0.7f, 0, 0}, {0, -1, 0},
            DeforZelm::ConstraintSliding},
        {"sliding pulled inwards", DeforZelm::ConstraintSliding, 0.8f, {0, 0, 0}, {0, 1, 0}, DeforZelm::ConstraintFree},
        // Mean of cloth friction 0.03 and kinetic 0.05: 0.04 of the reaction.
        {"sliding slowly", DeforZelm::ConstraintSliding, 0.8f, {0.03f, 0, 0}, {0, -1, 0}, DeforZelm::ConstraintStuck},
        {"sliding fast", DeforZelm::ConstraintSliding, 0.8f, {0.05f, 0, 0}, {0, -1, 0}, DeforZelm::ConstraintSliding},
        {"pinned", DeforZelm::ConstraintPinned, 0.8f, {5, 0, 0}, {0, 1, 0}, DeforZelm::ConstraintPinned},
    };
    for (const ContactCase& c : cases) {
        Tandrel::GroundTriangle ground;
        ground.m_StaticFriction = c.staticFriction;
        DeforZelm solver;
        BuildSolver(solver, TandrelTest::SquareInput());
        solver.m_Vertices[0].m_AttachedCollider = &ground;
        solver.m_ConstraintKinds[0] = c.kind;
        solver.m_PlaneNormals[0] = vec3(0, 1, 0);
        solver.m_RightHandSide[0] = c.force;
        std::vector<vec3> reactions(solver.GetVertexCount(), vec3(0, 0, 0));
        reactions[0] = c.reaction;
        solver.UpdateContactStates(reactions);
        EXPECT_EQ(solver.m_ConstraintKinds[0], c.expectedKind) << c.name;
        if (c.expectedKind == DeforZelm::ConstraintFree) {
            EXPECT_EQ(solver.m_Vertices[0].m_AttachedCollider, nullptr) << c.name;
        }
    }
}

TEST(DeforZelmContactResponse, NoColliderMeansNoColliderPhase)
{
    DeforZelm solver;
    BuildSolver(solver, TandrelTest::SquareInput());
    solver.PrepareCollision(true);
    solver.m_ConstraintKinds[1] = DeforZelm::ConstraintSliding;
    solver.m_VertexRecords[1].m_SolidContacts.resize(1);
    solver.CollideWithColliders();
    EXPECT_EQ(solver.m_ConstraintKinds[1], DeforZelm::ConstraintSliding);
    EXPECT_EQ(solver.m_VertexRecords[1].m_SolidContacts.size(), 1u);
}

TEST(DeforZelmContactResponse, GroundContactHoldsAFallingVertex)
{
    Tandrel::GroundTriangle ground;
    TandrelTest::SolverInput input = TandrelTest::SquareInput();
    for (vec3& p : input.positions)
        p = vec3(p.x, 2.0f, p.y);
    input.colliders = {&ground};
    DeforZelm solver;
    BuildSolver(solver, input);
    solver.PrepareCollision(true);
    solver.m_Positions[3].y = -3.0f;
    solver.CollideWithColliders();
    EXPECT_EQ(solver.m_ConstraintKinds[3], DeforZelm::ConstraintSliding);
    EXPECT_EQ(solver.m_Vertices[3].m_AttachedCollider, &ground);
    EXPECT_GT(solver.m_Positions[3].y, 0.0f);
    EXPECT_NEAR(solver.m_PlaneNormals[3].y, 1.0f, 1e-6f);
}

TEST(DeforZelmContactResponse, VertexThroughTriangleCentreSharesTheImpact)
{
    const vec3 centre(10.0f / 3.0f, 10.0f / 3.0f, 0.0f);
    DeforZelm solver;
    BuildProbeSolver(solver, centre + vec3(0, 0, 5));
    solver.m_Positions[3] = centre + vec3(0, 0, -5);
    std::fill(solver.m_Masses.begin(), solver.m_Masses.end(), 1.0f);
    solver.UpdateSelfCollisions();
    const auto& hit = solver.m_VertexRecords[3].m_Collision;
    ASSERT_NEAR(hit.m_TimeOfImpact, 0.5f, 1e-4f);
    solver.RespondToSelfCollisions();
    // Half the speed each along the normal from the impact on; the vertex
    // 0.5 out of the triangle's point, each corner 1/6 back.
    const float corner = -2.5f - 1.0f / 6.0f;
    for (uint32_t c = 0; c < 3; ++c)
        EXPECT_NEAR(solver.m_Positions[c].z, corner, 1e-3f) << "corner " << c;
    EXPECT_NEAR(solver.m_Positions[3].z, -2.0f, 1e-3f);
    EXPECT_NEAR(solver.m_Positions[3].x, centre.x, 1e-3f);
}

// The earliest contact times of one response hold no vertex back in the
// next.
TEST(DeforZelmContactResponse, RepeatedHitIsRespondedToAgain)
{
    const vec3 centre(10.0f / 3.0f, 10.0f / 3.0f, 0.0f);
    DeforZelm solver;
    BuildProbeSolver(solver, centre + vec3(0, 0, 5));
    std::fill(solver.m_Masses.begin(), solver.m_Masses.end(), 1.0f);
    const std::vector<vec3> start = solver.m_Positions;
    for (int round = 0; round < 2; ++round) {
        solver.m_Positions = start;
        solver.m_Positions[3] = centre + vec3(0, 0, -5);
        solver.UpdateSelfCollisions();
        solver.RespondToSelfCollisions();
        EXPECT_NEAR(solver.m_Positions[3].z, -2.0f, 1e-3f) << "round " << round;
        EXPECT_NEAR(solver.m_Positions[0].z, -2.5f - 1.0f / 6.0f, 1e-3f) << "round " << round;
    }
}

TEST(DeforZelmContactResponse, PinnedVertexIsNeverReleasedBySelfCollision)
{
    const vec3 centre(10.0f / 3.0f, 10.0f / 3.0f, 0.0f);
    DeforZelm solver;
    BuildProbeSolver(solver, centre + vec3(0, 0, 5));
    solver.m_Positions[3] = centre + vec3(0, 0, -5);
    Tandrel::GroundTriangle ground;
    for (uint32_t c = 0; c < 3; ++c) {
        solver.m_ConstraintKinds[c] = c == 0 ? DeforZelm::ConstraintPinned : DeforZelm::ConstraintSliding;
        solver.m_Vertices[c].m_AttachedCollider = &ground;
        // The hit pushes the triangle down (-z); a plane normal of -z agrees.
        solver.m_PlaneNormals[c] = vec3(0, 0, -1);
    }
    solver.UpdateSelfCollisions();
    solver.RespondToSelfCollisions();
    EXPECT_EQ(solver.m_ConstraintKinds[0], DeforZelm::ConstraintPinned);
    EXPECT_EQ(solver.m_ConstraintKinds[1], DeforZelm::ConstraintFree);
    EXPECT_EQ(solver.m_Vertices[1].m_AttachedCollider, nullptr);
}

TEST(DeforZelmContactResponse, CoveredHitIsLeftToTheIntersectionHandling)
{
    const vec3 centre(10.0f / 3.0f, 10.0f / 3.0f, 0.0f);
    DeforZelm solver;
    BuildProbeSolver(solver, centre + vec3(0, 0, 5));
    solver.m_Positions[3] = centre + vec3(0, 0, -5);
    solver.UpdateSelfCollisions();
    solver.m_VertexRecords[3].m_Collision.m_Covered = true;
    solver.RespondToSelfCollisions();
    EXPECT_NEAR(solver.m_Positions[3].z, -5.0f, 1e-6f);
}
