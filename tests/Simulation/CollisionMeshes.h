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

} // namespace TandrelTest
