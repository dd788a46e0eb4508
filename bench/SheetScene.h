// The benchmark scenes' cloth: a square sheet as a regular grid of n x n
// vertices, hanging in the xy plane (y up) from its two top corners, built
// the way the cloth controller builds a solver from one meshed pattern.
#pragma once

#include "Simulation/DeforZelm.h"

#include <cstdint>
#include <vector>

namespace TandrelBench {

constexpr float SheetSize = 1000.0f; // mm

inline void BuildSheet(Tandrel::DeforZelm& solver, uint32_t n,
    const Tandrel::DeforZelmProperties& settings = Tandrel::DeforZelmProperties())
{
    std::vector<vec3> positions;
    std::vector<vec2> patternPoints;
    const float spacing = SheetSize / static_cast<float>(n - 1);
    for (uint32_t j = 0; j < n; ++j) {
        for (uint32_t i = 0; i < n; ++i) {
            const vec2 p(spacing * static_cast<float>(i), spacing * static_cast<float>(j));
            patternPoints.push_back(p);
            positions.emplace_back(p.x, p.y, 0.0f);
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
    solver.PinVertex((n - 1) * n);
    solver.PinVertex(n * n - 1);
}

} // namespace TandrelBench
