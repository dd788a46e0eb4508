// Collision-aware meshes for the collision tests, built from plain corner
// lists with every grid sized.
#pragma once

#include "Simulation/InteractiveMesh.h"

#include <vector>

namespace TandrelTest {

inline void BuildCollisionMesh(
    Tandrel::InteractiveMesh& mesh, const std::vector<vec3>& positions, const std::vector<uint32_t>& indices)
{
    mesh.Build(static_cast<uint32_t>(positions.size()), &positions[0].x, 3, static_cast<uint32_t>(indices.size() / 3),
        indices.data());
    mesh.InitCollision();
    for (Tandrel::Voxel* grid : {&mesh.m_ProximityGrid, &mesh.m_VertexGrid, &mesh.m_EdgeGrid}) {
        grid->Release();
        grid->Initialize(64, 40);
    }
}

// Moves the current positions; the previous ones stay.
inline void MoveTo(Tandrel::InteractiveMesh& mesh, const std::vector<vec3>& positions)
{
    mesh.m_Positions = positions;
}

// The proximity phase of a step: static boxes, the triangle grid and the
// detection of the mesh against itself.
inline void DetectProximityOnItself(
    Tandrel::InteractiveMesh& mesh, bool vertexTriangle = true, bool edgeEdge = true, bool intersections = true)
{
    mesh.UpdateNormals();
    mesh.UpdateVertexBoxes(0.02f);
    mesh.UpdateEdgeBoxes(0.02f);
    float mean = 0.0f;
    mesh.UpdateTriangleBoxes(0.02f, mean);
    mesh.m_ProximityGrid.SetCellSize(2.0f * mean);
    mesh.m_ProximityGrid.BuildMovingTriangles(mesh.GetTriangleCount(), mesh.m_TriangleRecords.data());
    mesh.DetectProximity(mesh, vertexTriangle, edgeEdge, intersections);
}

// A flat square sheet in z = height of cells x cells squares of the given
// size, appended to the lists; each square split along its diagonal.
inline void AppendGrid(std::vector<vec3>& positions, std::vector<uint32_t>& indices, int cells, float size,
    float height, float shift = 0.0f)
{
    const uint32_t base = static_cast<uint32_t>(positions.size());
    for (int j = 0; j <= cells; ++j)
        for (int i = 0; i <= cells; ++i)
            positions.emplace_back(shift + i * size, shift + j * size, height);
    const uint32_t row = static_cast<uint32_t>(cells + 1);
    for (uint32_t j = 0; j < static_cast<uint32_t>(cells); ++j)
        for (uint32_t i = 0; i < static_cast<uint32_t>(cells); ++i) {
            const uint32_t a = base + j * row + i;
            indices.insert(indices.end(), {a, a + 1, a + row, a + row, a + 1, a + row + 1});
        }
}

// An open pyramid (four sides, no base) with its apex above z = 0 and its
// base below: its sides cross the plane z = 0 along a closed square.
inline void AppendPyramid(
    std::vector<vec3>& positions, std::vector<uint32_t>& indices, const vec3& apex, float halfBase, float depth)
{
    const uint32_t base = static_cast<uint32_t>(positions.size());
    positions.push_back(apex);
    const float z = apex.z - depth;
    positions.emplace_back(apex.x - halfBase, apex.y - halfBase, z);
    positions.emplace_back(apex.x + halfBase, apex.y - halfBase, z);
    positions.emplace_back(apex.x + halfBase, apex.y + halfBase, z);
    positions.emplace_back(apex.x - halfBase, apex.y + halfBase, z);
    for (uint32_t k = 0; k < 4; ++k)
        indices.insert(indices.end(), {base, base + 1 + k, base + 1 + (k + 1) % 4});
}

} // namespace TandrelTest
