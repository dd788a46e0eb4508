// The benchmark scenes: a square sheet as a regular grid of n x n vertices,
// built the way the cloth controller builds a solver from one meshed
// pattern, either hanging in the xy plane (y up) from its two top corners
// or lying flat above a sphere skin on the ground.
#pragma once

#include "Simulation/Solver/DeforZelm.h"
#include "Simulation/Meshes/GroundTriangle.h"
#include "Simulation/Meshes/SkinMesh.h"

#include <cmath>

#include <cstdint>
#include <vector>

namespace TandrelBench {

constexpr float SheetSize = 1000.0f; // mm

// Hanging: pinned at its top corners in z = 0. Otherwise flat at y =
// height, the pattern's y along -z.
inline void BuildSheet(Tandrel::DeforZelm& solver, uint32_t n,
    const Tandrel::DeforZelmProperties& settings = Tandrel::DeforZelmProperties(), bool hanging = true,
    float height = 0.0f)
{
    std::vector<vec3> positions;
    std::vector<vec2> patternPoints;
    const float spacing = SheetSize / static_cast<float>(n - 1);
    for (uint32_t j = 0; j < n; ++j) {
        for (uint32_t i = 0; i < n; ++i) {
            const vec2 p(spacing * static_cast<float>(i), spacing * static_cast<float>(j));
            patternPoints.push_back(p);
            positions.push_back(hanging ? vec3(p.x, p.y, 0.0f) : vec3(p.x, height, -p.y));
        }
    }
    // Counter-clockwise in the pattern plane.
    std::vector<uint32_t> triangles;
    for (uint32_t j = 0; j + 1 < n; ++j) {
        for (uint32_t i = 0; i + 1 < n; ++i) {
            const uint32_t v00 = j * n + i;
            const uint32_t v10 = v00 + 1;
            const uint32_t v01 = v00 + n;
            const uint32_t v11 = v01 + 1;
            triangles.insert(triangles.end(), {v00, v10, v11, v00, v11, v01});
        }
    }
    const uint32_t vertexCount = n * n;
    solver.Build(vertexCount, positions.data(), vertexCount, patternPoints.data(),
        static_cast<uint32_t>(triangles.size() / 3), triangles.data(), triangles.data(), 0, nullptr, nullptr, 0,
        nullptr, nullptr, {}, settings);
    solver.PrepareCollision(true);
    if (hanging) {
        solver.PinVertex((n - 1) * n);
        solver.PinVertex(n * n - 1);
    }
}

// The drape scene's colliders: a sphere skin of 19,800 triangles
// resting on the ground under the sheet's centre.
struct DrapeScene {
    static constexpr float Radius = 300.0f; // mm
    static constexpr float SheetHeight = 2.0f * Radius + 200.0f;

    Tandrel::SkinMesh skin;
    Tandrel::GroundTriangle ground;

    DrapeScene()
    {
        const vec3 centre(0.5f * SheetSize, Radius, -0.5f * SheetSize);
        const int rings = 100, segments = 100;
        const float pi = 3.14159265f;
        std::vector<vec3> positions;
        for (int i = 0; i <= rings; ++i) {
            const float theta = pi * static_cast<float>(i) / static_cast<float>(rings);
            for (int j = 0; j < segments; ++j) {
                const float phi = 2.0f * pi * static_cast<float>(j) / static_cast<float>(segments);
                positions.push_back(centre
                    + vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)) * Radius);
            }
        }
        // Outward winding.
        const auto at = [](int i, int j) { return static_cast<uint32_t>(i * segments + (j % segments)); };
        std::vector<uint32_t> indices;
        for (int i = 0; i < rings; ++i) {
            for (int j = 0; j < segments; ++j) {
                // The triangles that would have no area at the poles are left out.
                if (i + 1 < rings)
                    indices.insert(indices.end(), {at(i, j), at(i + 1, j + 1), at(i + 1, j)});
                if (i > 0)
                    indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1)});
            }
        }
        skin.Build(static_cast<uint32_t>(positions.size()), positions.data(), static_cast<uint32_t>(indices.size() / 3),
            indices.data());
        skin.PrepareCollision(true);
    }

    void Attach(Tandrel::DeforZelm& solver)
    {
        solver.AddCollider(&skin);
        solver.AddCollider(&ground);
    }
};

} // namespace TandrelBench
