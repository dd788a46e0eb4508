// A two-pattern cloth for the pin and garment-record tests: a 10 mm square
// of one cell (vertices 0..3, triangles 0..1) and a 20 mm square of 2 x 2
// cells beside it (vertices 4..12, triangles 2..9, interior vertex 8), each
// with its outline lines along the mesh border, a seam-line pair holding
// one seam spring and one wing, and the record of that cloth. Controllers
// are read from the record the way the garment loader reads them.
#pragma once

#include "Cloth/ClothController.h"
#include "Common/BinaryIO.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Patterns/MeshablePattern.h"
#include "PatternEditor/Patterns/PatternMeshFixtures.h"
#include "PatternEditor/Seams/SeamLinePair.h"
#include "Simulation/Solver/SolverFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace TandrelTest {

inline vec3 InPlane(const vec2& p)
{
    return vec3(p.x, p.y, 0.0f);
}

// The bytes from the file's position to its end; the position is kept.
inline std::string RemainingBytes(FILE* file)
{
    const long start = std::ftell(file);
    std::string bytes;
    char buffer[4096];
    std::size_t length = 0;
    while ((length = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, length);
    std::fseek(file, start, SEEK_SET);
    return bytes;
}

inline FILE* FileWith(const std::string& bytes)
{
    FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

inline std::string SolverBytes(const Tandrel::DeforZelm& solver)
{
    FILE* file = std::tmpfile();
    solver.Write(file);
    std::rewind(file);
    std::string bytes = RemainingBytes(file);
    std::fclose(file);
    return bytes;
}

class PinnedCloth {
public:
    static constexpr unsigned kVersion = 75;

    explicit PinnedCloth(float x = 0.0f)
        : m_Small(Rectangle(x, 0, x + 10, 10))
        , m_Large(Rectangle(x + 20, 0, x + 40, 20))
    {
        MeshGrid(m_Small.Get(), {x, 0}, 1, 1, 10.0f, InPlane);
        MeshGrid(m_Large.Get(), {x + 20, 0}, 2, 2, 10.0f, InPlane);
        Number(m_Small.Get(), 0, {{0, 1}, {1, 3}, {3, 2}, {2, 0}});
        Number(m_Large.Get(), 4, {{0, 1, 2}, {2, 5, 8}, {8, 7, 6}, {6, 3, 0}});
        m_Patterns.PushBack(&m_Small.Get());
        m_Patterns.PushBack(&m_Large.Get());

        Tandrel::Shape2D& inner = m_Large.AddShape(Rectangle(x + 22, 2, x + 24, 4), true, false);
        inner.GetBendingWingIndices() = {1};
        inner.GetLineList()[0]->GetSpringIndices() = {3};
        m_Small.Get().GetLineList()[0]->GetSpringIndices() = {0, -1};

        Tandrel::ClothBendingWing wing;
        wing.m_FirstTriangle = 1;
        wing.m_SecondTriangle = 2;
        m_Pair.GetBendingWings().push_back(wing);
        m_Pair.SetFirstSolverWing(0);
        m_Pair.GetSeamSpringIndices() = {kSeamSpring};
        m_Pairs.PushBack(&m_Pair);
    }
    PinnedCloth(const PinnedCloth&) = delete;
    PinnedCloth& operator=(const PinnedCloth&) = delete;

    Tandrel::Pattern& Small() { return m_Small.Get(); }
    Tandrel::Pattern& Large() { return m_Large.Get(); }
    Tandrel::PatternList& Patterns() { return m_Patterns; }
    Tandrel::SeamLinePair& Pair() { return m_Pair; }
    Tandrel::SeamLinePairList& Pairs() { return m_Pairs; }

    // The solver of the two meshes with one seam spring from vertex 1 to 4:
    // 21 edges, 9 wings, 21 structural + 9 cross springs, then the seam.
    void BuildSolver(Tandrel::DeforZelm& solver)
    {
        SolverInput input;
        Append(input, m_Small.Get(), 0);
        Append(input, m_Large.Get(), 4);
        input.seamPairs = {1, 4};
        TandrelTest::BuildSolver(solver, input);
    }

    // The solver block, then the measurement byte 0.
    std::string RecordBytes()
    {
        Tandrel::DeforZelm solver;
        BuildSolver(solver);
        return SolverBytes(solver) + '\0';
    }

    std::unique_ptr<Tandrel::ClothController> Read(FILE* file, bool& notFitted,
        const std::vector<Tandrel::Mesh*>& colliders = {}, unsigned version = kVersion)
    {
        return std::make_unique<Tandrel::ClothController>(file, version, colliders, m_Patterns, m_Pairs,
            Tandrel::DeforZelmProperties(), Tandrel::ClothControllerDisplayState(), notFitted);
    }
    std::unique_ptr<Tandrel::ClothController> Read(const std::string& bytes)
    {
        FILE* file = FileWith(bytes);
        bool notFitted = false;
        auto controller = Read(file, notFitted);
        std::fclose(file);
        return controller;
    }

    static constexpr std::int32_t kSeamSpring = 30;

private:
    static void Number(Tandrel::Pattern& pattern, std::uint32_t first,
        const std::vector<std::vector<std::uint32_t>>& linePaths)
    {
        std::vector<std::uint32_t> particles(pattern.GetMeshVertexCount());
        std::iota(particles.begin(), particles.end(), first);
        pattern.AttachToClothController(0, nullptr, particles.data());
        for (std::size_t i = 0; i < linePaths.size(); ++i)
            pattern.GetLineList()[i]->GetParticlePath() = linePaths[i];
    }
    static void Append(SolverInput& input, const Tandrel::Pattern& pattern, std::uint32_t first)
    {
        for (std::uint32_t i = 0; i < pattern.GetMeshVertexCount(); ++i) {
            input.positions.push_back(pattern.GetParticlePositions()[i]);
            input.patternPoints.push_back(pattern.GetMeshPoints2D()[i]);
        }
        for (std::uint32_t i = 0; i < 3 * pattern.GetTriangleCount(); ++i)
            input.triangles.push_back(pattern.GetTriangleIndices()[i] + first);
    }

    MeshablePattern m_Small;
    MeshablePattern m_Large;
    Tandrel::PatternList m_Patterns;
    Tandrel::SeamLinePair m_Pair;
    Tandrel::SeamLinePairList m_Pairs;
};

} // namespace TandrelTest
