#include "PatternEditor/Patterns/Pattern.h"

#include "PatternEditor/Geometry/Memo.h"
#include "PatternEditor/Patterns/MeshablePattern.h"
#include "PatternEditor/Geometry/Pin.h"
#include "PatternEditor/Geometry/SegmentSet.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

using Tandrel::Pattern;
using TandrelTest::MeshablePattern;
using TandrelTest::Rectangle;

namespace {

float SignedArea(const Pattern& pattern, std::uint32_t t)
{
    const std::uint32_t* c = pattern.GetTriangleIndices() + 3 * t;
    const vec2* p = pattern.GetMeshPoints2D();
    const vec2 a = p[c[0]];
    const vec2 b = p[c[1]];
    const vec2 d = p[c[2]];
    return 0.5f * ((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x));
}

// Each undirected edge of the mesh with the number of triangles on it.
std::map<std::pair<std::uint32_t, std::uint32_t>, int> EdgeUse(const Pattern& pattern)
{
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> use;
    for (std::uint32_t t = 0; t < pattern.GetTriangleCount(); ++t) {
        const std::uint32_t* c = pattern.GetTriangleIndices() + 3 * t;
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = c[k];
            const std::uint32_t b = c[(k + 1) % 3];
            ++use[{std::min(a, b), std::max(a, b)}];
        }
    }
    return use;
}

// Every mesh segment of every shape, as mesh vertex index pairs.
std::map<std::pair<std::uint32_t, std::uint32_t>, bool> MeshSegments(Pattern& pattern)
{
    std::map<std::pair<std::uint32_t, std::uint32_t>, bool> segments;
    std::vector<Tandrel::Shape2D*> shapes {&pattern};
    for (Tandrel::Shape2D* shape : pattern.GetInternalShapes())
        shapes.push_back(shape);
    for (Tandrel::Shape2D* shape : shapes) {
        for (const Tandrel::Segment* segment : shape->GetSegments()) {
            const std::vector<std::int32_t>& indices = segment->GetMeshIndices();
            for (std::size_t i = 0; i + 1 < indices.size(); ++i) {
                const auto a = static_cast<std::uint32_t>(indices[i]);
                const auto b = static_cast<std::uint32_t>(indices[i + 1]);
                segments[{std::min(a, b), std::max(a, b)}] = shape->IsHole() || shape == &pattern;
            }
        }
    }
    return segments;
}

} // namespace

TEST(PatternMeshing, SwitchesCarryTheEquilateralAreaBound)
{
    EXPECT_EQ(Tandrel::MeshingSwitches(10.0f), "pa43.301273zenYY");
    const double full = std::stod(Tandrel::MeshingSwitches(10.0f).substr(2));
    const double half = std::stod(Tandrel::MeshingSwitches(5.0f).substr(2));
    EXPECT_NEAR(half * 4.0, full, 1e-5);
}

TEST(PatternMeshing, SwitchesAndMeshIgnoreACommaLocale)
{
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const std::string switches = Tandrel::MeshingSwitches(10.0f);
    MeshablePattern mesh(Rectangle(0, 0, 100, 100));
    mesh.Mesh();
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(switches, "pa43.301273zenYY");
    // The area bound was read as 43.3, not 43: no triangle is larger.
    for (std::uint32_t t = 0; t < mesh.Get().GetTriangleCount(); ++t)
        EXPECT_LE(SignedArea(mesh.Get(), t), 43.302f);
}

TEST(PatternMeshing, SquareWithHoleAndInnerLine)
{
    MeshablePattern mesh(Rectangle(0, 0, 100, 100));
    mesh.AddShape(Rectangle(40, 40, 60, 60), true, true);
    mesh.AddShape({{15, 20}, {15, 80}}, false, false);
    mesh.Mesh();
    Pattern& pattern = mesh.Get();
    ASSERT_GT(pattern.GetTriangleCount(), 0u);

    // The first points are the numbered shared vertices, in order.
    std::uint32_t numbered = 0;
    for (const Tandrel::UBP* vertex : pattern.GetPatternVertices()) {
        if (!vertex->IsMeshVertex())
            continue;
        ASSERT_EQ(vertex->GetIndex(), static_cast<std::int32_t>(numbered));
        EXPECT_EQ(pattern.GetMeshPoints2D()[numbered], vertex->GetRootPosition());
        ++numbered;
    }
    EXPECT_GT(pattern.GetMeshVertexCount(), numbered);

    for (std::uint32_t t = 0; t < pattern.GetTriangleCount(); ++t) {
        EXPECT_GT(SignedArea(pattern, t), 0.0f) << "triangle " << t << " is not counter-clockwise";
        // Nothing is meshed inside the hole.
        const std::uint32_t* c = pattern.GetTriangleIndices() + 3 * t;
        const vec2 centroid
            = (pattern.GetMeshPoints2D()[c[0]] + pattern.GetMeshPoints2D()[c[1]] + pattern.GetMeshPoints2D()[c[2]])
            * (1.0f / 3.0f);
        EXPECT_FALSE(centroid.x > 40 && centroid.x < 60 && centroid.y > 40 && centroid.y < 60);
    }

    // No point added on a segment: every segment is a mesh edge; outline
    // and hole edges have one triangle, inner-line and interior edges two.
    const auto use = EdgeUse(pattern);
    const auto segments = MeshSegments(pattern);
    for (const auto& [edge, boundary] : segments) {
        ASSERT_TRUE(use.count(edge)) << edge.first << "-" << edge.second;
        EXPECT_EQ(use.at(edge), boundary ? 1 : 2);
    }
    for (const auto& [edge, count] : use) {
        if (!segments.count(edge)) {
            EXPECT_EQ(count, 2);
        }
    }

    // The edge tables agree with the triangles.
    ASSERT_EQ(pattern.GetEdgeTriangles().size(), use.size());
    for (const auto& [edge, count] : use) {
        Tandrel::ElementInfo info;
        ASSERT_TRUE(pattern.GetEdgeHash().Find(edge.first, edge.second, info));
        const Tandrel::EdgeTriangles& record = pattern.GetEdgeTriangles()[static_cast<std::size_t>(info.m_Value)];
        EXPECT_EQ(record.m_Count, count);
        if (count == 2) {
            EXPECT_LT(record.m_Triangles[0], record.m_Triangles[1]);
        } else {
            EXPECT_EQ(record.m_Triangles[1], -1);
        }
    }
}

TEST(PatternMeshing, HoleWithoutAreaIsMeshedAsClothAndSaidOnce)
{
    // Two holes drawn as lines (collinear points) leave no seed: they are
    // meshed as cloth, and one message names the pattern.
    MeshablePattern mesh(Rectangle(0, 0, 100, 100));
    mesh.Get().SetName(QStringLiteral("Sleeve"));
    mesh.AddShape({{20, 50}, {40, 50}, {30, 50}}, true, true);
    mesh.AddShape({{60, 30}, {60, 70}, {60, 40}}, true, true);
    TandrelTest::MessageBoxes().Clear();
    mesh.Mesh();
    EXPECT_GT(mesh.Get().GetTriangleCount(), 0u);
    const auto& messages = TandrelTest::MessageBoxes().Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text,
        QStringLiteral("A hole shape of the pattern \"Sleeve\" has no area and is not cut out of the cloth."));
    TandrelTest::MessageBoxes().Clear();
}

TEST(PatternMeshing, SewnEdgesOfTwoPatternsGetTheSameVertexCount)
{
    // A's right edge (60) is sewn to B's left edge (90).
    MeshablePattern a(Rectangle(0, 0, 100, 60));
    MeshablePattern b(Rectangle(200, 0, 400, 90));
    a.BuildSegments();
    b.BuildSegments();
    Tandrel::Segment* right = a.Get().GetSegments()[1];
    Tandrel::Segment* left = b.Get().GetSegments()[3];
    Tandrel::SegmentSet::Merge(*right->GetSet(), *left->GetSet(), true);
    right->GetSet()->UnifyDivisionCounts();
    a.BuildVertices();
    b.BuildVertices();
    a.Get().BuildMesh(false, false);
    b.Get().BuildMesh(false, false);
    ASSERT_GT(a.Get().GetTriangleCount(), 0u);
    ASSERT_GT(b.Get().GetTriangleCount(), 0u);
    EXPECT_EQ(right->GetMeshIndices().size(), 11u);
    EXPECT_EQ(left->GetMeshIndices().size(), right->GetMeshIndices().size());
    // The seam's vertices are mesh vertices on the boundary of each mesh.
    for (const Tandrel::Segment* seam : {right, left}) {
        const Pattern& pattern = seam == right ? a.Get() : b.Get();
        const auto use = EdgeUse(pattern);
        const std::vector<std::int32_t>& indices = seam->GetMeshIndices();
        for (std::size_t i = 0; i + 1 < indices.size(); ++i) {
            const auto p = static_cast<std::uint32_t>(indices[i]);
            const auto q = static_cast<std::uint32_t>(indices[i + 1]);
            ASSERT_TRUE(use.count({std::min(p, q), std::max(p, q)}));
            EXPECT_EQ(use.at({std::min(p, q), std::max(p, q)}), 1);
        }
    }
}

TEST(PatternMeshing, ResolutionOutOfRangeIsClampedAndMeshingEnds)
{
    const float resolutions[]
        = {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    for (const float resolution : resolutions) {
        MeshablePattern mesh(Rectangle(0, 0, 12, 12), resolution);
        mesh.Mesh();
        EXPECT_GT(mesh.Get().GetTriangleCount(), 0u) << resolution;
        EXPECT_GE(mesh.Get().GetClampedMeshResolution(), 1.0f);
        EXPECT_TRUE(std::isfinite(mesh.Get().GetClampedMeshResolution()));
    }
}

TEST(PatternMeshing, OpenOutlineLeavesThePatternUnchanged)
{
    Pattern pattern;
    TandrelTest::BuildOutline(pattern, {{0, 0}, {10, 0}, {10, 10}}, false);
    pattern.BuildMesh(false, false);
    EXPECT_EQ(pattern.GetMeshVertexCount(), 0u);
    EXPECT_TRUE(pattern.IsPlacementPending());
}

TEST(PatternMeshing, NewPatternIsPlacedInFrontOfTheAvatarOnce)
{
    MeshablePattern mesh(Rectangle(0, 0, 40, 20));
    Pattern& pattern = mesh.Get();
    pattern.GetArrangement().SetOrientation(45.0f);
    mesh.Mesh();
    EXPECT_FALSE(pattern.IsPlacementPending());
    const mat4& placement = pattern.GetPlacementMatrix();
    EXPECT_FLOAT_EQ(placement[12], 20.0f);
    EXPECT_FLOAT_EQ(placement[13], 10.0f);
    EXPECT_FLOAT_EQ(placement[14], 200.0f);
    EXPECT_EQ(pattern.GetArrangement().GetOrientation(), 0.0f);
    // Flat at z = 200, centred on the box centre.
    for (std::uint32_t i = 0; i < pattern.GetMeshVertexCount(); ++i) {
        const vec3 p = pattern.GetParticlePositions()[i];
        EXPECT_FLOAT_EQ(p.x, pattern.GetMeshPoints2D()[i].x);
        EXPECT_FLOAT_EQ(p.y, pattern.GetMeshPoints2D()[i].y);
        EXPECT_FLOAT_EQ(p.z, 200.0f);
    }
    // A pattern on a board keeps its board unless the placement is reset.
    pattern.GetArrangement().SetBoardName(QStringLiteral("Board"));
    pattern.SetPlacementPending(true);
    mesh.Mesh();
    EXPECT_EQ(pattern.GetArrangement().GetBoardName(), QStringLiteral("Board"));
    mesh.Mesh(false, true);
    EXPECT_TRUE(pattern.GetArrangement().GetBoardName().isEmpty());
}

TEST(PatternMeshing, ReMeshingKeepsTheClothWhereItWas)
{
    MeshablePattern mesh(Rectangle(0, 0, 100, 60));
    Pattern& pattern = mesh.Get();
    mesh.Mesh();
    // A new placement would move the particles; carried-over ones stay.
    mat4 elsewhere = pattern.GetPlacementMatrix();
    elsewhere[14] = 500.0f;
    pattern.SetPlacementMatrix(elsewhere);
    pattern.SetMeshResolution(7.0f);
    mesh.Mesh(true, false);
    ASSERT_GT(pattern.GetMeshVertexCount(), 0u);
    for (std::uint32_t i = 0; i < pattern.GetMeshVertexCount(); ++i) {
        const vec3 p = pattern.GetParticlePositions()[i];
        EXPECT_NEAR(p.x, pattern.GetMeshPoints2D()[i].x, 1e-3f);
        EXPECT_NEAR(p.y, pattern.GetMeshPoints2D()[i].y, 1e-3f);
        EXPECT_NEAR(p.z, 200.0f, 1e-3f);
    }
    mesh.Mesh(false, false);
    EXPECT_FLOAT_EQ(pattern.GetParticlePositions()[0].z, 500.0f);
}

TEST(PatternMeshing, PinsBindToTheNearestVertexTheLowerOnATie)
{
    // No division points: the corners are the only vertices.
    MeshablePattern mesh(Rectangle(0, 0, 20, 20), 30.0f);
    Pattern& pattern = mesh.Get();
    // Half-way between the corners (0, 0) and (20, 0).
    auto* pin = new Tandrel::Pin(vec2(10, 0), 99);
    pattern.GetPins().PushBack(pin);
    pattern.GetPinOwners().SetOwns(true);
    pattern.GetPinOwners().PushBack(pin);
    mesh.Mesh();
    const vec2* points = pattern.GetMeshPoints2D();
    const vec2 bound = points[pin->GetVertex()];
    EXPECT_FLOAT_EQ((bound - vec2(10, 0)).Length(), 10.0f);
    for (std::int32_t i = 0; i < pin->GetVertex(); ++i)
        EXPECT_GT((points[i] - vec2(10, 0)).Length(), 10.0f);
    // Never meshed before: keepPositions clears the retained position.
    EXPECT_FALSE(pin->HasStoredPosition());
    pattern.BuildMesh(true, false);
    EXPECT_TRUE(pin->HasStoredPosition());
}

TEST(PatternMeshing, MemosFindTheirTriangle)
{
    MeshablePattern mesh(Rectangle(0, 0, 30, 30));
    Pattern& pattern = mesh.Get();
    pattern.GetMemos().PushBack(new Tandrel::Memo(nullptr, &pattern, &pattern, QStringLiteral("m"), vec2(12, 13)));
    mesh.Mesh();
    EXPECT_GE(pattern.GetMemos()[0]->GetTriangle(), 0);
}
