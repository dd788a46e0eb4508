// Small cloth sheets for the time-step tests: an n x n grid over a square
// of the given size, built the way the cloth controller builds a solver.
#pragma once

#include "Simulation/Solver/DeforZelm.h"

#include <cmath>
#include <vector>

namespace TandrelTest {

enum class SheetPlane {
    // Hanging in the xy plane, y up: normal across gravity.
    Vertical,
    // Lying in the xz plane: normal along gravity.
    Horizontal,
};

inline void BuildSheet(Tandrel::DeforZelm& solver, uint32_t n, float size, SheetPlane plane,
    const Tandrel::DeforZelmProperties& settings = Tandrel::DeforZelmProperties())
{
    std::vector<vec3> positions;
    std::vector<vec2> patternPoints;
    const float spacing = size / static_cast<float>(n - 1);
    for (uint32_t j = 0; j < n; ++j) {
        for (uint32_t i = 0; i < n; ++i) {
            const vec2 p(spacing * static_cast<float>(i), spacing * static_cast<float>(j));
            patternPoints.push_back(p);
            positions.push_back(plane == SheetPlane::Vertical ? vec3(p.x, p.y, 0.0f) : vec3(p.x, 0.0f, -p.y));
        }
    }
    std::vector<uint32_t> triangles;
    for (uint32_t j = 0; j + 1 < n; ++j) {
        for (uint32_t i = 0; i + 1 < n; ++i) {
            const uint32_t v00 = j * n + i;
            triangles.insert(triangles.end(), {v00, v00 + 1, v00 + n + 1, v00, v00 + n + 1, v00 + n});
        }
    }
    solver.Build(n * n, positions.data(), n * n, patternPoints.data(), static_cast<uint32_t>(triangles.size() / 3),
        triangles.data(), triangles.data(), 0, nullptr, nullptr, 0, nullptr, nullptr, {}, settings);
    solver.PrepareCollision(true);
}

// Pins the two top corners of a vertical sheet.
inline void PinTopCorners(Tandrel::DeforZelm& solver, uint32_t n)
{
    solver.PinVertex((n - 1) * n);
    solver.PinVertex(n * n - 1);
}

inline double KineticEnergy(const Tandrel::DeforZelm& solver)
{
    double energy = 0.0;
    for (uint32_t i = 0; i < solver.GetVertexCount(); ++i)
        energy += 0.5 * solver.m_Masses[i] * solver.m_Velocities[i].LengthSquared();
    return energy;
}

inline bool AllFinite(const std::vector<vec3>& values)
{
    for (const vec3& v : values) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            return false;
    }
    return true;
}

} // namespace TandrelTest
