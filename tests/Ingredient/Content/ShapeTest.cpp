#include "Ingredient/Content/Shape.h"

#include "Ingredient/Content/MeshFixtures.h"
#include "Simulation/Solver/ThreadChoice.h"
#include "Support/TestEnvironment.h"

#include <omp.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

void ExpectNear(const vec3& a, const vec3& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A wavy n x n grid of unified triangles, two per cell.
void BuildGrid(Shape& shape, uint32_t n)
{
    std::vector<vec3> points;
    for (uint32_t j = 0; j < n; ++j) {
        for (uint32_t i = 0; i < n; ++i)
            points.emplace_back(float(i), float(j), std::sin(0.3f * i) * std::cos(0.2f * j));
    }
    AddPositionsAndNormals(shape, points);
    std::vector<uint32_t> corners;
    for (uint32_t j = 0; j + 1 < n; ++j) {
        for (uint32_t i = 0; i + 1 < n; ++i) {
            const uint32_t v = j * n + i;
            corners.insert(corners.end(), {v, v + 1, v + n + 1, v, v + n + 1, v + n});
        }
    }
    AddMesh(shape, PrimitiveTriangles, corners);
}

// The normals at a thread setting, computed by a team of `team` threads
// (0: the setting's).
std::vector<vec3> NormalsWithThreads(int threads, int team = 0)
{
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
    ThreadChoice::FixCount(team);
    Shape shape;
    BuildGrid(shape, 40);
    shape.ComputeNormals();
    shape.ComputeNormals();
    ThreadChoice::FixCount(0);
    omp_set_num_threads(saved);
    const vec3* normals = reinterpret_cast<const vec3*>(shape.GetNormalArray());
    return std::vector<vec3>(normals, normals + shape.GetNormalCount());
}

} // namespace

TEST(Shape, SourceSettersCheckTheComponents)
{
    Shape shape;
    EXPECT_EQ(shape.GetType(), int(ElementTypeShape));
    EXPECT_EQ(shape.GetVertexCount(), 0u);
    EXPECT_EQ(shape.GetPositionArray(), nullptr);
    EXPECT_TRUE(shape.AreAllMeshesUnified());
    shape.AddSource(MakeSource(2, {0, 0}));
    EXPECT_FATAL_CHECK(shape.SetPositionSource(0));
    EXPECT_FATAL_CHECK(shape.SetNormalSource(1));
    EXPECT_FATAL_CHECK(shape.SetColorSource(0));
    shape.AddSource(MakeSource(3, {0, 0, 0, 1, 1, 1}));
    shape.SetPositionSource(1);
    EXPECT_EQ(shape.GetVertexCount(), 2u);
    EXPECT_EQ(shape.GetIndexMap()[1], 1);
}

TEST(Shape, ComputeNormalsFollowsTheWindingAndWeightsByArea)
{
    struct Case {
        std::vector<vec3> points;
        std::vector<uint32_t> corners;
        std::vector<vec3> normals;
    };
    const float lean = 1.0f / std::sqrt(10.0f);
    const Case cases[] = {
        {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}}},
        {{{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, {0, 1, 2}, {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}}},
        // Areas 1 (normal z) and 3 (normal x) meeting at vertex 0; vertex 5
        // belongs to no face.
        {{{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {0, 3, 0}, {0, 0, 2}, {9, 9, 9}}, {0, 1, 2, 0, 3, 4},
            {{3 * lean, 0, lean}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}}},
    };
    for (const Case& c : cases) {
        Shape shape;
        AddPositionsAndNormals(shape, c.points);
        AddMesh(shape, PrimitiveTriangles, c.corners);
        shape.ComputeNormals();
        for (uint32_t i = 0; i < c.normals.size(); ++i)
            ExpectNear(NormalAt(shape, i), c.normals[i]);
    }
}

TEST(Shape, PolygonRunTakesItsNormalFromItsFirstThreeCorners)
{
    Shape shape;
    AddPositionsAndNormals(shape, {{0, 0, 0}, {0, 0, 5}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}});
    // The run of 2 adds nothing; the run of 4 uses corners 2, 3, 4.
    AddMesh(shape, PrimitivePolygon, {0, 1, 2, 3, 4, 5}, {2, 4});
    shape.ComputeNormals();
    ExpectNear(NormalAt(shape, 0), vec3(1, 0, 0));
    ExpectNear(NormalAt(shape, 1), vec3(1, 0, 0));
    ExpectNear(NormalAt(shape, 2), vec3(0, 0, 1));
    ExpectNear(NormalAt(shape, 5), vec3(0, 0, 1));
}

TEST(Shape, ParallelNormalsMatchTheSerialOnesAndRepeatForAThreadCount)
{
    const std::vector<vec3> serial = NormalsWithThreads(1);
    for (int threads : {2, 3, 4}) {
        const std::vector<vec3> parallel = NormalsWithThreads(threads);
        ASSERT_EQ(parallel.size(), serial.size());
        for (size_t i = 0; i < serial.size(); ++i)
            ExpectNear(parallel[i], serial[i]);
        const std::vector<vec3> again = NormalsWithThreads(threads);
        EXPECT_EQ(std::memcmp(again.data(), parallel.data(), sizeof(vec3) * again.size()), 0) << threads;
        // A smaller team, as when other programs hold cores, sums the same
        // parts in the same order.
        for (int team = 1; team < threads; ++team) {
            const std::vector<vec3> fewer = NormalsWithThreads(threads, team);
            EXPECT_EQ(std::memcmp(fewer.data(), parallel.data(), sizeof(vec3) * fewer.size()), 0)
                << threads << " threads, a team of " << team;
        }
    }
}

TEST(Shape, UpdateVerticesCopiesThroughTheIndexMap)
{
    Shape shape;
    AddPositionsAndNormals(shape, {{0, 0, 0}, {0, 0, 0}});
    const vec3 positions[] = {{1, 2, 3}, {4, 5, 6}};
    const vec3 normals[] = {{0, 1, 0}, {0, 0, 1}};
    shape.UpdateVertices(positions, nullptr);
    EXPECT_EQ(PositionAt(shape, 1), vec3(4, 5, 6));
    EXPECT_EQ(NormalAt(shape, 1), vec3(0, 0, 0));
    shape.UpdateVertices(positions, normals);
    EXPECT_EQ(NormalAt(shape, 0), vec3(0, 1, 0));
}

TEST(Shape, FollowBoundMeshUsesWeightsNormalAndOffset)
{
    struct Bound : Shape {
        void Bind(const BoundVertex& vertex) { ReplaceBindings(&vertex, 1); }
    } shape;
    AddPositionsAndNormals(shape, {{7, 7, 7}});
    shape.Bind(BoundVertex {2, {1, 2, 0}, {1, 0, 0}, 0});
    const vec3 positions[] = {{0, 0, 0}, {1, 2, 3}, {4, 5, 6}};
    const vec3 normals[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const float offsets[] = {2};
    shape.FollowBoundMesh(positions, normals, {}, offsets);
    EXPECT_EQ(PositionAt(shape, 0), vec3(7, 7, 7));
    shape.FollowBoundMesh(positions, normals, {0}, offsets);
    EXPECT_EQ(PositionAt(shape, 0), vec3(1, 2, 5));
    EXPECT_EQ(NormalAt(shape, 0), vec3(0, 0, 1));
}

TEST(Shape, ScaleAndTransform)
{
    Shape shape;
    AddPositionsAndNormals(shape, {{1, 2, 3}, {0, 0, 0}, {0, 1, 0}});
    AddMesh(shape, PrimitiveTriangles, {0, 1, 2});
    shape.ComputeNormals();
    shape.Scale(1000);
    EXPECT_EQ(PositionAt(shape, 0), vec3(1000, 2000, 3000));
    ExpectNear(NormalAt(shape, 0), NormalAt(shape, 1));
    EXPECT_NEAR(NormalAt(shape, 0).Length(), 1.0f, 1e-6f);

    // Uniform scale 2 and a shift in x.
    mat4 matrix = mat4::Identity();
    matrix(0, 0) = matrix(1, 1) = matrix(2, 2) = 2;
    matrix(0, 3) = 10;
    const vec3 normal = NormalAt(shape, 0);
    shape.Transform(matrix);
    EXPECT_EQ(PositionAt(shape, 1), vec3(10, 0, 0));
    ExpectNear(NormalAt(shape, 0), normal);
}
