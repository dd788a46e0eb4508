// Long runs of the whole step with every contact phase on: a sheet draped
// over a sphere skin on the ground, and a sheet folded onto itself.
#include "BackgroundLoad.h"
#include "Simulation/Collision/CollisionMeshes.h"
#include "Simulation/Solver/SheetFixture.h"
#include "Simulation/Solver/ThreadScopes.h"
#include "Simulation/Solver/DeforZelm.h"
#include "Simulation/Meshes/GroundTriangle.h"
#include "Simulation/Meshes/SkinMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <omp.h>
#include <string>
#include <vector>

using Tandrel::DeforZelm;

namespace {

// How far the vertices may end from the reference, mm: the largest and the
// mean distance. The step's sums run in another order than when the
// references were taken, and rounding differences grow over the frames:
// on the sphere, where the sheet buckles into folds, nudging one vertex by
// 0.0001 mm at the start moves the final drape as much (largest 23, mean
// 1.1), so its tolerance is that of the folds.
struct Tolerance {
    float largest;
    float mean;
};
constexpr Tolerance SphereTolerance {40.0f, 2.0f};
constexpr Tolerance FoldedTolerance {1.0f, 0.2f};
constexpr Tolerance WindTolerance {0.1f, 0.02f};

// Lifts the built sheet by dy; the rest shape stays.
void Lift(DeforZelm& solver, float dy)
{
    for (uint32_t i = 0; i < solver.GetVertexCount(); ++i) {
        solver.m_Positions[i].y += dy;
        solver.m_PreviousPositions[i].y += dy;
    }
    solver.UpdateNormals();
}

vec3 ClosestPointOnTriangle(const vec3& p, const vec3& a, const vec3& b, const vec3& c)
{
    const vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = ab.Dot(ap), d2 = ac.Dot(ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
        return a;
    const vec3 bp = p - b;
    const float d3 = ab.Dot(bp), d4 = ac.Dot(bp);
    if (d3 >= 0.0f && d4 <= d3)
        return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
        return a + ab * (d1 / (d1 - d3));
    const vec3 cp = p - c;
    const float d5 = ab.Dot(cp), d6 = ac.Dot(cp);
    if (d6 >= 0.0f && d5 <= d6)
        return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
        return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && d4 - d3 >= 0.0f && d5 - d6 >= 0.0f)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denominator = 1.0f / (va + vb + vc);
    return a + ab * (vb * denominator) + ac * (vc * denominator);
}

bool EdgePiercesTriangle(const vec3& p, const vec3& q, const vec3& a, const vec3& b, const vec3& c)
{
    const vec3 d = q - p;
    const vec3 e1 = b - a, e2 = c - a;
    const vec3 h = d.Cross(e2);
    const float det = e1.Dot(h);
    // A segment in the triangle's plane (the pinned edge's collinear edges)
    // does not pierce it.
    if (std::fabs(det) <= 1e-5f * d.Length() * e1.Length() * e2.Length())
        return false;
    const float inverse = 1.0f / det;
    const vec3 s = p - a;
    const float u = s.Dot(h) * inverse;
    if (u < 0.0f || u > 1.0f)
        return false;
    const vec3 qv = s.Cross(e1);
    const float v = d.Dot(qv) * inverse;
    if (v < 0.0f || u + v > 1.0f)
        return false;
    const float t = e2.Dot(qv) * inverse;
    return t >= 0.0f && t <= 1.0f;
}

// The positions of each scene as the solver computed them before its
// system product, assembly and broad phase were restructured; with
// TANDREL_UPDATE_REFERENCE set the test writes them afresh instead.
std::string ReferencePath(const char* scene)
{
    return std::string(TANDREL_TEST_DATA_DIR) + "/Simulation/ClothDrape/" + scene + ".txt";
}

void CompareWithReference(const char* scene, const std::vector<vec3>& positions, const Tolerance& tolerance)
{
    const std::string path = ReferencePath(scene);
    if (std::getenv("TANDREL_UPDATE_REFERENCE")) {
        FILE* file = std::fopen(path.c_str(), "w");
        ASSERT_NE(file, nullptr) << path;
        std::fprintf(file, "%zu\n", positions.size());
        for (const vec3& p : positions)
            std::fprintf(file, "%.9g %.9g %.9g\n", p.x, p.y, p.z);
        std::fclose(file);
        return;
    }
    FILE* file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr) << path;
    size_t count = 0;
    ASSERT_EQ(std::fscanf(file, "%zu", &count), 1);
    ASSERT_EQ(count, positions.size());
    float largest = 0.0f;
    double sum = 0.0;
    for (size_t i = 0; i < count; ++i) {
        vec3 p;
        ASSERT_EQ(std::fscanf(file, "%f %f %f", &p.x, &p.y, &p.z), 3) << i;
        const float distance = (p - positions[i]).Length();
        largest = std::max(largest, distance);
        sum += distance;
    }
    std::fclose(file);
    EXPECT_LE(largest, tolerance.largest) << scene;
    EXPECT_LE(sum / static_cast<double>(count), tolerance.mean) << scene;
}

// Pairs of triangles sharing no vertex whose surfaces cross.
int CountIntersectingPairs(const DeforZelm& solver)
{
    const uint32_t count = solver.GetTriangleCount();
    const std::vector<uint32_t>& index = solver.m_Indices;
    const std::vector<vec3>& x = solver.m_Positions;
    int pairs = 0;
    for (uint32_t s = 0; s < count; ++s) {
        const uint32_t* a = &index[3 * s];
        for (uint32_t t = s + 1; t < count; ++t) {
            const uint32_t* b = &index[3 * t];
            bool shared = false;
            for (int i = 0; i < 3; ++i)
                shared = shared || std::count(b, b + 3, a[i]) > 0;
            if (shared)
                continue;
            bool crossing = false;
            for (int k = 0; k < 3 && !crossing; ++k) {
                crossing = EdgePiercesTriangle(x[a[k]], x[a[(k + 1) % 3]], x[b[0]], x[b[1]], x[b[2]])
                    || EdgePiercesTriangle(x[b[k]], x[b[(k + 1) % 3]], x[a[0]], x[a[1]], x[a[2]]);
            }
            pairs += crossing ? 1 : 0;
        }
    }
    return pairs;
}

// A 1 m sheet 200 mm above a 300 mm sphere of 19,800 triangles resting on
// the ground, dropped for 120 frames.
struct SphereDrape {
    static constexpr float Radius = 300.0f;
    static constexpr uint32_t Side = 21;
    static inline const vec3 Centre {500.0f, Radius, -500.0f};

    Tandrel::SkinMesh skin;
    Tandrel::GroundTriangle ground;
    DeforZelm solver;

    void Run(bool cull, int frames = 120)
    {
        TandrelTest::BuildSphereSkin(skin, Radius, 100, 100, Centre);
        ASSERT_EQ(skin.GetTriangleCount(), 19800u);
        TandrelTest::BuildSheet(solver, Side, 1000.0f, TandrelTest::SheetPlane::Horizontal);
        solver.m_CullFlatRegions = cull;
        Lift(solver, 2.0f * Radius + 200.0f);
        solver.AddCollider(&skin);
        solver.AddCollider(&ground);
        for (int frame = 0; frame < frames; ++frame)
            solver.Step(2);
    }
};

constexpr uint32_t FoldedSide = 15;

// A 140 mm sheet of 10 mm cells on the ground; its right edge is carried
// over on a half circle and set down above its pinned left edge.
void FoldSheetOntoItself(DeforZelm& solver, Tandrel::GroundTriangle& ground, bool cull, int frames = 120)
{
    const uint32_t n = FoldedSide;
    const float size = 140.0f;
    const float half = 0.5f * size;
    const float edgeGap = 6.0f;
    TandrelTest::BuildSheet(solver, n, size, TandrelTest::SheetPlane::Horizontal);
    solver.m_CullFlatRegions = cull;
    const float floorHeight = solver.m_VertexRecords[0].m_Thickness;
    Lift(solver, floorHeight);
    solver.AddCollider(&ground);
    for (uint32_t j = 0; j < n; ++j) {
        solver.PinVertex(j * n);
        solver.PinVertex(j * n + n - 1);
    }

    const int foldFrames = 60;
    for (int frame = 0; frame < frames; ++frame) {
        if (frame < foldFrames) {
            const float angle = 3.14159265f * static_cast<float>(frame + 1) / foldFrames;
            const float x = half + half * std::cos(angle);
            const float y = floorHeight + half * std::sin(angle) + edgeGap * angle / 3.14159265f;
            for (uint32_t j = 0; j < n; ++j) {
                vec3& p = solver.m_Positions[j * n + n - 1];
                p.x = x;
                p.y = y;
            }
        }
        solver.Step(2);
    }
}

} // namespace

TEST(ClothDrape, SheetOnASphereSkinAndTheGroundStaysOutside)
{
    SphereDrape drape;
    drape.Run(true);
    const DeforZelm& solver = drape.solver;
    const float radius = SphereDrape::Radius;
    const vec3& centre = SphereDrape::Centre;
    const uint32_t n = SphereDrape::Side;
    const Tandrel::SkinMesh& skin = drape.skin;

    ASSERT_TRUE(TandrelTest::AllFinite(solver.m_Positions));
    const float surface = radius + skin.GetSkinOffset();
    int onSphere = 0;
    for (uint32_t i = 0; i < solver.GetVertexCount(); ++i) {
        const vec3& p = solver.m_Positions[i];
        const float thickness = solver.m_VertexRecords[i].m_Thickness;
        const float distance = (p - centre).Length();
        EXPECT_GE(distance, surface - thickness) << "vertex " << i;
        EXPECT_GE(p.y, -thickness) << "vertex " << i;
        onSphere += distance < surface + 3.0f * thickness ? 1 : 0;
    }
    // The sheet came down and lies on the sphere.
    EXPECT_GT(onSphere, 20);
    EXPECT_LT(solver.m_Positions[(n / 2) * n + n / 2].y, 2.0f * radius + 20.0f);
    CompareWithReference("sphere", solver.m_Positions, SphereTolerance);
}

TEST(ClothDrape, SheetFoldedOntoItselfByPinsKeepsItsLayersApart)
{
    Tandrel::GroundTriangle ground;
    DeforZelm solver;
    FoldSheetOntoItself(solver, ground, true);
    const uint32_t n = FoldedSide;

    ASSERT_TRUE(TandrelTest::AllFinite(solver.m_Positions));
    EXPECT_EQ(CountIntersectingPairs(solver), 0);

    // Every vertex of the upper layer against every triangle of the lower,
    // away from the crease.
    const float keep = 2.0f * solver.m_VertexRecords[0].m_Thickness;
    float closest = 1e9f;
    const uint32_t crease = n / 2;
    for (uint32_t v = 0; v < solver.GetVertexCount(); ++v) {
        if (v % n <= crease + 1)
            continue;
        for (uint32_t t = 0; t < solver.GetTriangleCount(); ++t) {
            const uint32_t* c = &solver.m_Indices[3 * t];
            if (c[0] % n >= crease - 1 || c[1] % n >= crease - 1 || c[2] % n >= crease - 1)
                continue;
            const vec3& p = solver.m_Positions[v];
            const vec3 q = ClosestPointOnTriangle(
                p, solver.m_Positions[c[0]], solver.m_Positions[c[1]], solver.m_Positions[c[2]]);
            closest = std::min(closest, (p - q).Length());
        }
    }
    // The upper layer came down onto the lower one and stays off it.
    EXPECT_LT(closest, 3.0f * keep);
    EXPECT_GE(closest, 0.9f * keep);
    CompareWithReference("folded", solver.m_Positions, FoldedTolerance);
}

TEST(ClothDrape, SheetPinnedAtItsTopCornersBillowsInTheWind)
{
    // A 500 mm sheet of 20 x 20 vertices across a planar wind along +z.
    const uint32_t n = 20;
    Tandrel::DeforZelmProperties settings;
    settings.m_Wind.m_Active = true;
    settings.m_Wind.m_Type = Tandrel::WindProperties::Planar;
    settings.m_Wind.m_CurrentDirection = vec3(0.0f, 0.0f, 1.0f);
    settings.m_Wind.m_CurrentStrength = 2000.0f;
    DeforZelm solver;
    TandrelTest::BuildSheet(solver, n, 500.0f, TandrelTest::SheetPlane::Vertical, settings);
    TandrelTest::PinTopCorners(solver, n);
    for (int frame = 0; frame < 90; ++frame)
        solver.Step(2);

    ASSERT_TRUE(TandrelTest::AllFinite(solver.m_Positions));
    float meanZ = 0.0f;
    for (const vec3& p : solver.m_Positions)
        meanZ += p.z / static_cast<float>(n * n);
    EXPECT_GT(meanZ, 10.0f);
    EXPECT_EQ(CountIntersectingPairs(solver), 0);
    CompareWithReference("wind", solver.m_Positions, WindTolerance);
}

// The self-tests skip connected regions that stay flat; on these scenes,
// which fold, crease and pile up, no skipped pair would have found a
// contact: the drapes agree exactly with every pair tested.
TEST(ClothDrape, SkippingFlatRegionsChangesNoDrape)
{
    Tandrel::GroundTriangle ground;
    DeforZelm folded[2];
    for (int cull = 0; cull < 2; ++cull)
        FoldSheetOntoItself(folded[cull], ground, cull == 1);
    EXPECT_EQ(folded[0].m_Positions, folded[1].m_Positions);
    SphereDrape drapes[2];
    for (int cull = 0; cull < 2; ++cull)
        drapes[cull].Run(cull == 1);
    EXPECT_EQ(drapes[0].solver.m_Positions, drapes[1].solver.m_Positions);
}

namespace {

// Two runs of the scene at one thread, two at eight and one at the counts
// the measured times choose give the same positions, to the last bit; and
// so do two more at one and at eight while other processes keep every core
// busy, so that threads are descheduled in the middle of their waits.
void ExpectRunsAgreeExactly(const std::function<std::vector<vec3>()>& run)
{
    std::vector<vec3> runs[2][2];
    const int counts[2] = {1, 8};
    for (int c = 0; c < 2; ++c) {
        const TandrelTest::FixedThreadScope threads(counts[c]);
        for (std::vector<vec3>& positions : runs[c])
            positions = run();
        EXPECT_EQ(runs[c][0], runs[c][1]) << counts[c] << " threads";
    }
    EXPECT_EQ(runs[0][0], runs[1][0]) << "one against eight threads";
    const TandrelTest::FixedThreadScope chosen(0);
    EXPECT_EQ(run(), runs[0][0]) << "chosen counts";

    const TandrelBench::BackgroundLoad load(omp_get_num_procs());
    for (int c = 0; c < 2; ++c) {
        const TandrelTest::FixedThreadScope threads(counts[c]);
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(run(), runs[0][0]) << counts[c] << " threads under load, run " << k;
    }
}

} // namespace

// The sums of the step, the merges of the self-tests' hits and the filing
// of collider contacts keep one order at every thread count: the folded
// sheet, whose layers meet as the fold is set down and then hold each
// other off through the self-collision passes, drapes the same at one and
// at eight threads.
TEST(ClothDrape, FoldedSheetRunsAgreeExactlyAtOneAndEightThreads)
{
    ExpectRunsAgreeExactly([] {
        Tandrel::GroundTriangle ground;
        DeforZelm solver;
        FoldSheetOntoItself(solver, ground, true, 75);
        EXPECT_FALSE(solver.m_ProximityVertices.empty()) << "the layers are in contact";
        return solver.m_Positions;
    });
}

// The sphere skin files the contacts its threads find in the order of the
// cloth triangles, so the drape does not depend on the threads either; the
// sheet reaches the sphere after six frames.
TEST(ClothDrape, SphereDrapeRunsAgreeExactlyAtOneAndEightThreads)
{
    ExpectRunsAgreeExactly([] {
        SphereDrape drape;
        drape.Run(true, 30);
        const auto touching = std::count_if(drape.solver.m_VertexRecords.begin(), drape.solver.m_VertexRecords.end(),
            [](const Tandrel::InteractiveVertex& vertex) { return !vertex.m_SolidContacts.empty(); });
        EXPECT_GT(touching, 20) << "the sheet lies on the sphere";
        return drape.solver.m_Positions;
    });
}
