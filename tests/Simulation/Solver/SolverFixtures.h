// Small solvers built the way the cloth controller builds them: one pattern
// point per vertex, the triangle vertex indices doubling as pattern point
// indices.
#pragma once

#include "Simulation/Collision/CollisionMeshes.h"
#include "Simulation/Solver/DeforZelm.h"

#include <vector>

namespace TandrelTest {

struct SolverInput {
    std::vector<vec3> positions;
    // Empty: the rest shape comes from the positions.
    std::vector<vec2> patternPoints;
    std::vector<uint32_t> triangles;
    std::vector<uint32_t> seamPairs;
    std::vector<uint32_t> thicknessPairs;
    std::vector<Tandrel::Mesh*> colliders;
};

// Positions are the pattern points lifted to z = 0 unless given.
inline SolverInput FlatInput(const std::vector<vec2>& points, const std::vector<uint32_t>& triangles)
{
    SolverInput input;
    for (const vec2& p : points)
        input.positions.emplace_back(p.x, p.y, 0.0f);
    input.patternPoints = points;
    input.triangles = triangles;
    return input;
}

// A mesh in 3D; the rest shape comes from its positions.
inline SolverInput MeshInput(const std::vector<vec3>& positions, const std::vector<uint32_t>& triangles)
{
    SolverInput input;
    input.positions = positions;
    input.triangles = triangles;
    return input;
}

inline void BuildSolver(Tandrel::DeforZelm& solver, const SolverInput& input,
    const Tandrel::DeforZelmProperties& settings = Tandrel::DeforZelmProperties())
{
    const uint32_t vertexCount = static_cast<uint32_t>(input.positions.size());
    const std::vector<float> seamRest(input.seamPairs.size() / 2, 0.0f);
    const std::vector<float> thicknessRest(input.thicknessPairs.size() / 2, 1.0f);
    solver.Build(vertexCount, input.positions.data(), static_cast<uint32_t>(input.patternPoints.size()),
        input.patternPoints.empty() ? nullptr : input.patternPoints.data(),
        static_cast<uint32_t>(input.triangles.size() / 3), input.triangles.data(), input.triangles.data(),
        static_cast<uint32_t>(seamRest.size()), input.seamPairs.data(), seamRest.data(),
        static_cast<uint32_t>(thicknessRest.size()), input.thicknessPairs.data(), thicknessRest.data(), input.colliders,
        settings);
}

// Two triangles (0, 1, 2) and (2, 1, 3) of a 10 mm square sharing the edge
// {1, 2}; edges {0,1} = 0, {1,2} = 1, {0,2} = 2, {1,3} = 3, {2,3} = 4.
inline SolverInput SquareInput()
{
    return FlatInput({{0, 0}, {10, 0}, {0, 10}, {10, 10}}, {0, 1, 2, 2, 1, 3});
}

// Triangle 0 in z = 0 (10 mm legs) and the far sliver (3, 4, 5) with its
// vertex 3 at probe.
inline SolverInput ProbeInput(const vec3& probe)
{
    return MeshInput(
        {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, probe, {40, 40, probe.z}, {45, 40, probe.z}}, {0, 1, 2, 3, 4, 5});
}

// The pyramid pushed through a sheet of the intersection tests.
inline SolverInput PyramidThroughSheetInput()
{
    std::vector<vec3> positions;
    std::vector<uint32_t> indices;
    AppendPyramidThroughSheet(positions, indices);
    return MeshInput(positions, indices);
}

} // namespace TandrelTest
