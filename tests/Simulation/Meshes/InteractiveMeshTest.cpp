#include "Simulation/Meshes/InteractiveMesh.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using Tandrel::InteractiveMesh;

namespace {

// Triangles (0, 1, 2) and (2, 1, 3) of a unit square; edges {0,1} = 0,
// {1,2} = 1, {0,2} = 2, {1,3} = 3, {2,3} = 4.
void BuildPair(InteractiveMesh& mesh)
{
    const float coordinates[] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    const uint32_t indices[] = {0, 1, 2, 2, 1, 3};
    mesh.Build(4, coordinates, 3, 2, indices);
    mesh.InitCollision();
}

void BuildSingle(InteractiveMesh& mesh)
{
    const float coordinates[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint32_t indices[] = {0, 1, 2};
    mesh.Build(3, coordinates, 3, 1, indices);
    mesh.InitCollision();
}

} // namespace

TEST(InteractiveMesh, SingleTriangleOwnsEverything)
{
    InteractiveMesh mesh;
    BuildSingle(mesh);
    ASSERT_EQ(mesh.GetEdgeCount(), 3u);
    for (const auto& edge : mesh.m_EdgeRecords)
        EXPECT_EQ(edge.m_Triangles, std::vector<uint32_t>({0}));
    const auto& triangle = mesh.m_TriangleRecords[0];
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(triangle.m_OwnsVertex[k], 1);
        EXPECT_EQ(triangle.m_OwnsEdge[k], 1);
    }
    // Slots: (0,1) = edge 0, (1,2) = edge 1, (2,0) = edge 2.
    EXPECT_EQ(triangle.m_Edges[0], 0u);
    EXPECT_EQ(triangle.m_Edges[1], 1u);
    EXPECT_EQ(triangle.m_Edges[2], 2u);
}

TEST(InteractiveMesh, SharedEdgeListsBothTrianglesAndHasOneOwner)
{
    InteractiveMesh mesh;
    BuildPair(mesh);
    ASSERT_EQ(mesh.GetEdgeCount(), 5u);
    const auto& shared = mesh.m_EdgeRecords[1];
    EXPECT_EQ(shared.m_First, 1u);
    EXPECT_EQ(shared.m_Second, 2u);
    EXPECT_EQ(shared.m_Triangles, std::vector<uint32_t>({0, 1}));
    // Triangle 1 is (2, 1, 3): slot 0 is edge {1,2}, owned by triangle 0.
    const auto& second = mesh.m_TriangleRecords[1];
    EXPECT_EQ(second.m_Edges[0], 1u);
    EXPECT_EQ(second.m_OwnsEdge[0], 0);
    EXPECT_EQ(second.m_OwnsVertex[0], 0);
    EXPECT_EQ(second.m_OwnsVertex[2], 1);
    EXPECT_EQ(mesh.m_VertexRecords[1].m_Edges, std::vector<uint32_t>({0, 1, 3}));
    EXPECT_EQ(mesh.m_VertexRecords[1].m_Triangles, std::vector<uint32_t>({0, 1}));
}

TEST(InteractiveMesh, InitCollisionStartsFromRest)
{
    InteractiveMesh mesh;
    BuildPair(mesh);
    EXPECT_EQ(mesh.m_PreviousPositions, mesh.m_Positions);
    for (const vec3& v : mesh.m_Velocities)
        EXPECT_EQ(v, vec3(0, 0, 0));
    for (const auto& vertex : mesh.m_VertexRecords) {
        EXPECT_EQ(vertex.m_Collision.m_TimeOfImpact, 1.00001f);
        EXPECT_TRUE(vertex.m_SolidContacts.empty());
        EXPECT_EQ(vertex.m_Thickness, 1.5f);
    }
    for (const auto& triangle : mesh.m_TriangleRecords) {
        EXPECT_EQ(triangle.m_Collision.m_TimeOfImpact, 1.00001f);
        EXPECT_EQ(triangle.m_IntersectionAge, 1);
    }
    EXPECT_FALSE(mesh.m_ThreadStamps.empty());
    EXPECT_EQ(mesh.m_ThreadStamps[0].size(), 5u);
}

TEST(InteractiveMesh, ThicknessSettersHalveOrNot)
{
    InteractiveMesh mesh;
    BuildPair(mesh);
    const uint32_t first[] = {0};
    mesh.SetThickness(1, first, 3.0f);
    EXPECT_EQ(mesh.m_TriangleRecords[0].m_Thickness, 1.5f);
    mesh.SetThickness(1, first, 1.0f);
    EXPECT_EQ(mesh.m_TriangleRecords[0].m_Thickness, 0.5f);
    EXPECT_EQ(mesh.m_VertexRecords[1].m_Thickness, 0.5f);
    EXPECT_EQ(mesh.m_EdgeRecords[1].m_Thickness, 0.5f);
    EXPECT_EQ(mesh.m_VertexRecords[3].m_Thickness, 1.5f);
    EXPECT_EQ(mesh.m_EdgeRecords[4].m_Thickness, 1.5f);
    mesh.SetThicknessAll(0.0f);
    EXPECT_EQ(mesh.m_VertexRecords[3].m_Thickness, 0.0f);
    EXPECT_EQ(mesh.m_EdgeRecords[4].m_Thickness, 0.0f);
    EXPECT_EQ(mesh.m_TriangleRecords[1].m_Thickness, 0.0f);
}

TEST(InteractiveMesh, NeighbourQueries)
{
    InteractiveMesh mesh;
    BuildPair(mesh);
    EXPECT_EQ(mesh.GetOppositeVertex(1, 1), 3u);
    EXPECT_EQ(mesh.GetOppositeVertex(0, 1), 0u);
    uint32_t others[2] = {};
    // Triangle 1's slots hold edges 1, 3, 4.
    mesh.GetOtherEdges(1, 1, others);
    EXPECT_EQ(others[0], 3u);
    EXPECT_EQ(others[1], 4u);
    mesh.GetOtherEdges(1, 4, others);
    EXPECT_EQ(others[0], 1u);
    EXPECT_EQ(others[1], 3u);
    // Edge 0 is not on triangle 1: slots 0 and 1.
    mesh.GetOtherEdges(1, 0, others);
    EXPECT_EQ(others[0], 1u);
    EXPECT_EQ(others[1], 3u);
    EXPECT_EQ(mesh.GetEdgeOtherVertex(1, 2), 3u);

    vec3 tangent, normal, bitangent;
    mesh.GetVertexFrame(0, tangent, normal, bitangent);
    EXPECT_EQ(normal, vec3(0, 0, 1));
    EXPECT_EQ(tangent, vec3(1, 0, 0));
    EXPECT_EQ(bitangent, vec3(0, 1, 0));
}

TEST(InteractiveMesh, IntersectRayTakesTheNearestAndTheLowerOnTies)
{
    InteractiveMesh mesh;
    BuildPair(mesh);
    vec3 hit(7, 7, 7);
    EXPECT_EQ(mesh.IntersectRay(vec3(5, 5, 1), vec3(0, 0, -1), hit), -1);
    EXPECT_EQ(hit.x, 7.0f);
    EXPECT_EQ(hit.z, 3.4028235e38f);
    // On the shared diagonal both triangles are hit at the same parameter.
    EXPECT_EQ(mesh.IntersectRay(vec3(0.5f, 0.5f, 2), vec3(0, 0, -1), hit), 0);
    EXPECT_FLOAT_EQ(hit.z, 2.0f);
    EXPECT_EQ(mesh.IntersectRay(vec3(0.9f, 0.9f, 2), vec3(0, 0, -1), hit), 1);
}

TEST(InteractiveMesh, AppendAfterOffsetRenumbersTheSecondMesh)
{
    InteractiveMesh first;
    BuildPair(first);
    InteractiveMesh second;
    BuildSingle(second);
    second.OffsetIndices(4, 5, 2);
    EXPECT_EQ(second.m_Indices[0], 4u);
    EXPECT_EQ(second.m_EdgeRecords[0].m_First, 4u);
    EXPECT_EQ(second.m_EdgeRecords[0].m_Triangles[0], 2u);
    EXPECT_EQ(second.m_TriangleRecords[0].m_Edges[2], 7u);
    EXPECT_EQ(second.m_VertexRecords[0].m_Edges[0], 5u);
    first.Append(second);
    EXPECT_EQ(first.GetVertexCount(), 7u);
    EXPECT_EQ(first.GetEdgeCount(), 8u);
    EXPECT_EQ(first.GetTriangleCount(), 3u);
    EXPECT_EQ(first.m_PreviousPositions.size(), 7u);
    EXPECT_EQ(first.m_ThreadStamps[0].size(), 8u);
}

TEST(InteractiveMesh, RemoveVerticesAndEdgesCompactInOrder)
{
    InteractiveMesh mesh;
    BuildPair(mesh);
    // Drop triangle 1 and with it vertex 3 and edges 3 and 4; as in a weld,
    // every removed element maps onto a kept one.
    mesh.m_Indices.resize(3);
    mesh.m_TriangleNormals.resize(1);
    mesh.m_TriangleRecords.resize(1);
    mesh.RemoveEdges({false, false, false, true, true}, {0, 1, 2, 0, 0});
    mesh.RemoveVertices({false, false, false, true}, {0, 1, 2, 2});
    mesh.BuildAdjacency();
    EXPECT_EQ(mesh.GetVertexCount(), 3u);
    EXPECT_EQ(mesh.m_VertexRecords.size(), 3u);
    EXPECT_EQ(mesh.m_Velocities.size(), 3u);
    EXPECT_EQ(mesh.GetEdgeCount(), 3u);
    EXPECT_EQ(mesh.m_VertexRecords[1].m_Edges, std::vector<uint32_t>({0, 1}));
}

TEST(InteractiveMesh, ThicknessBlockOnlyInVersions23To25)
{
    const std::string mesh = "VertexCount: 3\n0 0 0 1 0 0 0 1 0 \nTriangleCount: 1\n0 1 2 \n";
    const std::string block = "InteractiveMesh\n0.5 0.6 0.7 \n1 2 3 \n4 \n/InteractiveMesh\n";
    struct Case {
        int version;
        std::string text;
        bool ok;
        float vertexThickness;
    };
    const Case cases[] = {
        {22, mesh, true, 1.5f},
        {24, mesh + block, true, 0.5f},
        {26, mesh, true, 1.5f},
        {24, mesh, false, 0.0f},
        {25, mesh + "InteractiveMesh\n0.5 0.6\n", false, 0.0f},
    };
    for (const Case& c : cases) {
        FILE* file = std::tmpfile();
        std::fputs(c.text.c_str(), file);
        std::rewind(file);
        InteractiveMesh read;
        EXPECT_EQ(read.Read(file, c.version), c.ok) << c.version;
        std::fclose(file);
        if (!c.ok) {
            EXPECT_EQ(read.GetVertexCount(), 0u);
            EXPECT_TRUE(read.m_VertexRecords.empty());
            continue;
        }
        EXPECT_EQ(read.GetEdgeCount(), 3u);
        EXPECT_FLOAT_EQ(read.m_VertexRecords[0].m_Thickness, c.vertexThickness);
        if (c.version == 24) {
            EXPECT_FLOAT_EQ(read.m_EdgeRecords[2].m_Thickness, 3.0f);
            EXPECT_FLOAT_EQ(read.m_TriangleRecords[0].m_Thickness, 4.0f);
        }
    }
}
