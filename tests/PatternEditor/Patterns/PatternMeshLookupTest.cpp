#include "PatternEditor/Patterns/MeshLookup.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Patterns/PatternMeshFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

using namespace Tandrel;
using TandrelTest::MeshGrid;

namespace {

// A new mesh of loose points without triangles: the carry-over only looks
// at the new points.
void MeshPoints(Pattern& pattern, const std::vector<vec2>& points)
{
    const auto count = static_cast<std::uint32_t>(points.size());
    pattern.SetMesh(count, 0, nullptr, nullptr, new vec2[count]);
    std::copy(points.begin(), points.end(), const_cast<vec2*>(pattern.GetMeshPoints2D()));
}

vec3 Curved(const vec2& p)
{
    return {p.x, p.y, std::sin(p.x * 0.05f) * 40.0f + p.y * p.y * 0.01f};
}

vec3 Affine(const vec2& p)
{
    return {2.0f * p.x + 1.0f, p.y - 3.0f, 0.5f * p.x + 0.25f * p.y};
}

void ExpectNear(const vec3& actual, const vec3& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class PatternMeshLookupTest : public ::testing::Test {
protected:
    // The old mesh's lookup and a copy of its positions, as meshing keeps
    // them before it replaces the mesh.
    void KeepOldMesh(int cells, float step, const std::function<vec3(const vec2&)>& cloth)
    {
        MeshGrid(m_Old, {0, 0}, cells, cells, step, cloth);
        m_Old.BuildMeshLookup(m_Lookup);
        const vec3* positions = m_Old.GetParticlePositions();
        m_OldPositions.assign(positions, positions + m_Old.GetMeshVertexCount());
    }

    Pattern m_Old;
    Pattern m_New;
    MeshLookup m_Lookup;
    std::vector<vec3> m_OldPositions;
};

} // namespace

TEST_F(PatternMeshLookupTest, LookupCopiesPointsAndGrowsBoxesByOne)
{
    KeepOldMesh(2, 10.0f, Affine);
    ASSERT_EQ(m_Lookup.m_Points.size(), 9u);
    ASSERT_EQ(m_Lookup.m_Triangles.size(), 8u);
    const MeshLookupTriangle& first = m_Lookup.m_Triangles[0];
    EXPECT_EQ(first.m_A, 0u);
    EXPECT_EQ(first.m_B, 1u);
    EXPECT_EQ(first.m_C, 4u);
    EXPECT_EQ(first.m_VisitStamp, 0);
    EXPECT_FLOAT_EQ(first.m_Box[0], -1.0f);
    EXPECT_FLOAT_EQ(first.m_Box[1], -1.0f);
    EXPECT_FLOAT_EQ(first.m_Box[2], 11.0f);
    EXPECT_FLOAT_EQ(first.m_Box[3], 11.0f);
    // Every grown box is 12 x 12: the mean side.
    EXPECT_FLOAT_EQ(m_Lookup.m_Grid.GetCellSize(), 12.0f);
    EXPECT_GT(m_Lookup.m_Grid.GetTableSize(), 0u);
}

TEST_F(PatternMeshLookupTest, GridWalkOfAHugeBoxVisitsEveryBucketOnce)
{
    KeepOldMesh(4, 10.0f, Affine);
    // A box of a few cells walks its cells; one of 2^60 cells (a stored
    // coordinate of 6e28 clamps to the grid's edge) visits the table
    // once and still reaches every triangle.
    std::vector<int> visits(m_Lookup.m_Triangles.size(), 0);
    std::size_t total = 0;
    const auto count = [&](std::uint32_t index) {
        ++visits[index];
        ++total;
    };
    WalkGridCells2D(m_Lookup.m_Grid, vec2(-6e28f, -6e28f), vec2(6e28f, 6e28f), count);
    for (std::size_t i = 0; i < visits.size(); ++i)
        EXPECT_GE(visits[i], 1) << i;
    std::size_t entries = 0;
    for (std::uint32_t bucket = 0; bucket < m_Lookup.m_Grid.GetTableSize(); ++bucket)
        entries += m_Lookup.m_Grid.GetBucketCount(bucket);
    EXPECT_EQ(total, entries);
}

TEST_F(PatternMeshLookupTest, PatternWithoutMeshGivesAnEmptyLookup)
{
    Pattern pattern;
    pattern.BuildMeshLookup(m_Lookup);
    EXPECT_TRUE(m_Lookup.m_Points.empty());
    EXPECT_TRUE(m_Lookup.m_Triangles.empty());
    EXPECT_EQ(m_Lookup.m_Grid.GetTableSize(), 0u);
}

TEST_F(PatternMeshLookupTest, SurvivingVerticesKeepTheirPositions)
{
    KeepOldMesh(10, 10.0f, Curved);
    // A finer re-mesh of the same square: every old vertex survives, and
    // the new ones in between land on the old triangles.
    MeshGrid(m_New, {0, 0}, 20, 20, 5.0f);
    m_New.CarryOverPositions(m_OldPositions.data(), m_Lookup);
    const vec2* points = m_New.GetMeshPoints2D();
    const vec3* positions = m_New.GetParticlePositions();
    for (std::uint32_t i = 0; i < m_New.GetMeshVertexCount(); ++i) {
        const vec2 p = points[i];
        const bool survivor = std::fmod(p.x, 10.0f) == 0.0f && std::fmod(p.y, 10.0f) == 0.0f;
        if (survivor)
            ExpectNear(positions[i], Curved(p), 1e-3f);
        EXPECT_NEAR(positions[i].x, p.x, 1e-3f);
        EXPECT_NEAR(positions[i].y, p.y, 1e-3f);
    }
}

TEST_F(PatternMeshLookupTest, VerticesOffTheOldMeshAreExtrapolated)
{
    // With an affine cloth every search gives the exact affine value, so
    // the table only shows that each search finds a triangle.
    struct Case {
        const char* what;
        vec2 point;
    };
    const Case cases[] = {
        {"inside", {3.0f, 7.0f}},
        {"on the outline", {20.0f, 10.0f}},
        {"just outside, within tolerance", {20.05f, 5.0f}},
        {"outside, same cell", {20.5f, 5.0f}},
        {"far off, widening search", {400.0f, 30.0f}},
        {"beyond every widening, fallback", {5000.0f, -4000.0f}},
    };
    KeepOldMesh(2, 10.0f, Affine);
    std::vector<vec2> points;
    for (const Case& c : cases)
        points.push_back(c.point);
    MeshPoints(m_New, points);
    m_New.CarryOverPositions(m_OldPositions.data(), m_Lookup);
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        ExpectNear(m_New.GetParticlePositions()[i], Affine(points[i]), 0.05f * (1.0f + std::fabs(points[i].x)));
    }
}

TEST_F(PatternMeshLookupTest, InterpolationExtrapolatesWithUnclampedWeights)
{
    KeepOldMesh(1, 10.0f, Affine);
    const vec3 p
        = Pattern::InterpolatePosition(m_OldPositions.data(), m_Lookup.m_Points, m_Lookup.m_Triangles[0], {30, -5});
    ExpectNear(p, Affine({30, -5}), 1e-3f);
}
