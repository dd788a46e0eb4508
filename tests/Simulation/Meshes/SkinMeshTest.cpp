#include "Simulation/Meshes/SkinMesh.h"

#include "Simulation/Collision/CollisionMeshes.h"
#include "Simulation/Solver/SolverFixtures.h"
#include "Simulation/Solver/DeforZelm.h"

#include <gtest/gtest.h>

#include <cmath>

using Tandrel::SkinMesh;

namespace {

// A flat skin square in z = 0 with normals +z: triangles (0, 1, 2) and
// (2, 1, 3) of a 20 mm square.
void BuildFloor(SkinMesh& skin, float offset = 0.0f)
{
    const vec3 positions[] = {{0, 0, 0}, {20, 0, 0}, {0, 20, 0}, {20, 20, 0}};
    const uint32_t indices[] = {0, 1, 2, 2, 1, 3};
    skin.Build(4, positions, 2, indices);
    skin.SetSkinOffset(offset);
    skin.PrepareCollision(true);
}

} // namespace

TEST(SkinMesh, StillSkinHasNoMotionAndAdvanceDoesNothing)
{
    SkinMesh skin;
    BuildFloor(skin, 3.0f);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(skin.m_Velocities[i], vec3(0, 0, 0));
        EXPECT_EQ(skin.m_PreviousOffsetPositions[i], skin.m_OffsetPositions[i]);
        EXPECT_NEAR(skin.m_OffsetPositions[i].z, 3.0f, 1e-6f);
    }
    skin.m_Positions[0].z = 7.0f;
    skin.AdvanceMotion(0.1f);
    EXPECT_NEAR(skin.m_OffsetPositions[0].z, 3.0f, 1e-6f);
}

TEST(SkinMesh, MovingThenStoppingSkin)
{
    SkinMesh skin;
    BuildFloor(skin);
    for (vec3& p : skin.m_Positions)
        p.z += 1.0f;
    skin.m_Moved = true;
    skin.AdvanceMotion(0.5f);
    EXPECT_NEAR(skin.m_Velocities[0].z, 2.0f, 1e-5f);
    vec3 displacement;
    skin.GetVertexDisplacement(0, displacement);
    EXPECT_NEAR(displacement.z, 1.0f, 1e-6f);
    // Moved in the step before, not in this one.
    skin.LatchMovedFlag();
    skin.ClearMovedFlag();
    skin.AdvanceMotion(0.5f);
    EXPECT_EQ(skin.m_Velocities[0], vec3(0, 0, 0));
    EXPECT_EQ(skin.m_PreviousOffsetPositions[0], skin.m_OffsetPositions[0]);
}

TEST(SkinMesh, VertexAgainstSkinTriangleCases)
{
    struct Case {
        const char* name;
        float previousHeight, height;
        bool inContact;
        bool hit;
        float time;
    };
    const Case cases[] = {
        {"resting 1.2 above in contact", 1.2f, 1.2f, true, true, 1e-6f},
        {"2 above at both ends", 2.0f, 2.0f, true, false, 0.0f},
        {"0.5 below all the step", -0.5f, -0.5f, false, true, 1.000001f},
        {"ending 0.5 above", 3.0f, 0.5f, false, true, 1.0f},
        {"crossing in the step", 4.0f, -4.0f, false, true, 0.5f},
    };
    SkinMesh skin;
    BuildFloor(skin);
    for (const Case& c : cases) {
        float u = 0, v = 0, time = 0;
        // Projects into triangle 0 at (0.25, 0.25).
        const bool hit
            = skin.TestVertexTriangle(0, {5, 5, c.height}, {5, 5, c.previousHeight}, c.inContact, 1.0f, u, v, time);
        EXPECT_EQ(hit, c.hit) << c.name;
        if (hit && c.hit) {
            EXPECT_NEAR(time, c.time, 1e-5f) << c.name;
            EXPECT_NEAR(u, 0.25f, 1e-4f) << c.name;
            EXPECT_NEAR(v, 0.25f, 1e-4f) << c.name;
        }
    }
}

TEST(SkinMesh, SkinVertexAgainstClothTriangle)
{
    // The skin vertex points up (+z); cloth above it is outward.
    const vec3 corners[3] = {{0, 0, 1.2f}, {10, 0, 1.2f}, {0, 10, 1.2f}};
    float u = 0, v = 0, time = 0;
    ASSERT_TRUE(SkinMesh::TestPointTriangle({2, 3, 0}, {2, 3, 0}, {0, 0, 1}, corners, corners, true, 1.0f, u, v, time));
    EXPECT_FLOAT_EQ(time, 1e-7f);
    EXPECT_NEAR(u, 0.2f, 1e-5f);
    EXPECT_NEAR(v, 0.3f, 1e-5f);
    EXPECT_FALSE(
        SkinMesh::TestPointTriangle({2, 3, -5}, {2, 3, -5}, {0, 0, 1}, corners, corners, true, 1.0f, u, v, time));
}

TEST(SkinMesh, ParallelDetectionDropsLaterContactsAndSequentialAppendsThem)
{
    SkinMesh skin;
    BuildFloor(skin);
    std::vector<Tandrel::VertexSolidTriangleCollision> contacts(1);
    contacts[0].m_TimeOfImpact = 0.1f;
    skin.CollideVertex(0, {5, 5, -4}, {5, 5, 4}, false, 1.0f, contacts);
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_FLOAT_EQ(contacts[0].m_TimeOfImpact, 0.1f);
    EXPECT_NEAR(contacts[1].m_TimeOfImpact, 0.5f, 1e-4f);
    EXPECT_EQ(contacts[1].m_Collider, &skin);
}

// Each walk of the grid marks the triangles it met; a walk for a lower
// vertex number, or for the same vertex again, must still meet them.
TEST(SkinMesh, EveryVertexWalkFindsItsContactInAnyOrder)
{
    SkinMesh skin;
    BuildFloor(skin);
    for (uint32_t vertex : {7u, 0u, 0u, 3u}) {
        std::vector<Tandrel::VertexSolidTriangleCollision> contacts;
        skin.CollideVertex(vertex, {5, 5, -4}, {5, 5, 4}, false, 1.0f, contacts);
        ASSERT_EQ(contacts.size(), 1u) << "vertex " << vertex;
        EXPECT_NEAR(contacts[0].m_TimeOfImpact, 0.5f, 1e-4f) << "vertex " << vertex;
    }
}

TEST(SkinMesh, SphereColliderPutsFallingClothOutside)
{
    SkinMesh skin;
    const float radius = 100.0f;
    TandrelTest::BuildSphereSkin(skin, radius, 40, 40); // 3,120 triangles
    const float surface = radius + skin.GetSkinOffset();

    // A 3 x 3 grid of 10 mm cells above the top that moved 6 mm into the
    // surface during the step.
    std::vector<vec2> points;
    std::vector<uint32_t> triangles;
    for (int j = 0; j <= 3; ++j)
        for (int i = 0; i <= 3; ++i)
            points.emplace_back(-15.0f + 10.0f * i, -15.0f + 10.0f * j);
    for (uint32_t j = 0; j < 3; ++j)
        for (uint32_t i = 0; i < 3; ++i) {
            const uint32_t a = j * 4 + i;
            triangles.insert(triangles.end(), {a, a + 1, a + 4, a + 4, a + 1, a + 5});
        }
    TandrelTest::SolverInput input = TandrelTest::FlatInput(points, triangles);
    for (vec3& p : input.positions)
        p.z = surface + 2.0f;
    input.colliders = {&skin};
    Tandrel::DeforZelm solver;
    TandrelTest::BuildSolver(solver, input);
    solver.PrepareCollision(true);
    for (vec3& p : solver.m_Positions)
        p.z -= 8.0f;
    solver.CollideWithColliders();
    for (uint32_t i = 0; i < solver.GetVertexCount(); ++i) {
        EXPECT_GE(solver.m_Positions[i].Length(), surface + 1.0f) << "vertex " << i;
        EXPECT_EQ(solver.m_ConstraintKinds[i], Tandrel::DeforZelm::ConstraintSliding) << "vertex " << i;
        EXPECT_EQ(solver.m_Vertices[i].m_AttachedCollider, &skin);
        EXPECT_GT(solver.m_PlaneNormals[i].z, 0.9f);
    }
}
