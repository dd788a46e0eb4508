// Collision-aware meshes for the collision tests, built from plain corner
// lists with every grid sized.
#pragma once

#include "Simulation/Meshes/InteractiveMesh.h"
#include "Simulation/Meshes/SkinMesh.h"

#include <cmath>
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

// The crossing of the intersection tests: a 4 x 4 sheet of 2.5 mm cells in
// z = 0 with an open pyramid pushed up through it, crossing it along a
// closed square.
inline void AppendPyramidThroughSheet(std::vector<vec3>& positions, std::vector<uint32_t>& indices)
{
    AppendGrid(positions, indices, 4, 2.5f, 0.0f);
    AppendPyramid(positions, indices, {5.2f, 5.1f, 2.0f}, 3.0f, 4.0f);
}

// A skin sphere of radius r around centre with outward winding: (rings - 1)
// x segments x 2 triangles.
inline void BuildSphereSkin(
    Tandrel::SkinMesh& skin, float r, int rings, int segments, const vec3& centre = vec3(0, 0, 0))
{
    std::vector<vec3> positions;
    std::vector<uint32_t> indices;
    const float pi = 3.14159265f;
    for (int i = 0; i <= rings; ++i) {
        const float theta = pi * static_cast<float>(i) / static_cast<float>(rings);
        for (int j = 0; j < segments; ++j) {
            const float phi = 2.0f * pi * static_cast<float>(j) / static_cast<float>(segments);
            positions.push_back(centre
                + vec3(r * std::sin(theta) * std::cos(phi), r * std::sin(theta) * std::sin(phi), r * std::cos(theta)));
        }
    }
    const auto at = [segments](int i, int j) { return static_cast<uint32_t>(i * segments + (j % segments)); };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            // The triangles that would have no area at the poles are left out.
            if (i + 1 < rings)
                indices.insert(indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            if (i > 0)
                indices.insert(indices.end(), {at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    skin.Build(static_cast<uint32_t>(positions.size()), positions.data(), static_cast<uint32_t>(indices.size() / 3),
        indices.data());
    skin.PrepareCollision(true);
}

} // namespace TandrelTest
