#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "PatternEditor/Patterns/PatternMeshFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

using namespace Tandrel;
using TandrelTest::AddPrint;
using TandrelTest::MeshGrid;

namespace {

constexpr float STEP = 10.0f;

float Cross(const vec2& a, const vec2& b)
{
    return a.x * b.y - a.y * b.x;
}

float PolygonArea(const std::vector<vec2>& polygon)
{
    float twice = 0.0f;
    for (std::size_t i = 0; i < polygon.size(); ++i)
        twice += Cross(polygon[i], polygon[(i + 1) % polygon.size()]);
    return std::fabs(twice) * 0.5f;
}

// The area of the triangle inside the convex quad, by clipping the
// triangle with each quad edge in turn.
float OverlapArea(std::vector<vec2> polygon, const std::array<vec2, 4>& quad)
{
    std::array<vec2, 4> q = quad;
    if (Cross(q[1] - q[0], q[2] - q[1]) < 0.0f)
        std::reverse(q.begin(), q.end());
    for (int i = 0; i < 4 && !polygon.empty(); ++i) {
        const vec2 a = q[i];
        const vec2 b = q[(i + 1) % 4];
        auto side = [&](const vec2& p) { return Cross(b - a, p - a); };
        std::vector<vec2> kept;
        for (std::size_t k = 0; k < polygon.size(); ++k) {
            const vec2 p = polygon[k];
            const vec2 n = polygon[(k + 1) % polygon.size()];
            const float sp = side(p);
            const float sn = side(n);
            if (sp >= 0.0f)
                kept.push_back(p);
            if ((sp >= 0.0f) != (sn >= 0.0f))
                kept.push_back(p + (n - p) * (sp / (sp - sn)));
        }
        polygon = kept;
    }
    return polygon.size() < 3 ? 0.0f : PolygonArea(polygon);
}

struct Placement {
    const char* what;
    int pattern; // 0 the left pattern, 1 the right one
    std::vector<vec2> outline; // world corners as built
    float rotation; // degrees about the rectangle's centre
    float expectedArea;
    std::uint32_t expectedWholeTriangles; // checked when not 0
    // The overlay matches the print's overlap with every triangle; clear
    // for a print inside one triangle, which crosses no edge and so gives
    // no overlay at all.
    bool exact;
};

class PrintTextureClippingTest : public ::testing::TestWithParam<Placement> {
protected:
    // Two patterns sewn side by side: the left over x 0..100, the right over
    // 100..200, both y 0..60.
    void SetUp() override
    {
        MeshGrid(m_Patterns[0], {0, 0}, 10, 6, STEP);
        MeshGrid(m_Patterns[1], {100, 0}, 10, 6, STEP);
    }

    Pattern m_Patterns[2];
};

std::array<std::uint32_t, 3> Corners(const PrintTextureVertex& record)
{
    return {record.m_A, record.m_B, record.m_C};
}

} // namespace

TEST_P(PrintTextureClippingTest, PrintCoversExactlyTheTrianglesUnderIt)
{
    const Placement& placement = GetParam();
    Pattern& pattern = m_Patterns[placement.pattern];
    auto* print = new PrintTexture();
    print->BuildPolygon(placement.outline, &pattern, nullptr, true, false);
    AddPrint(pattern, print);
    if (placement.rotation != 0.0f) {
        const float angle[1] = {placement.rotation};
        print->Transform(1, angle, 0, print->GetBoundingBoxCenter());
    }
    pattern.ClipPrintTextures();

    std::array<vec2, 4> quad;
    const mat3 world = print->GetWorldMatrix();
    for (int k = 0; k < 4; ++k)
        quad[k] = LineGeometry::Transform(world, print->GetPointList()[k]->GetPosition());

    // Overlay area per pattern triangle, and each vertex where its record
    // says it is.
    const vec2* mesh = pattern.GetMeshPoints2D();
    const std::vector<vec2>& points = print->GetOverlayPoints();
    const std::vector<PrintTextureVertex>& records = print->GetVertexRecords();
    ASSERT_EQ(points.size(), print->GetMeshVertexCount());
    ASSERT_EQ(records.size(), points.size());
    ASSERT_EQ(print->GetTriangleCount() * 3, print->GetMeshVertexCount());
    std::map<std::array<std::uint32_t, 3>, float> covered;
    float total = 0.0f;
    std::uint32_t whole = 0;
    for (std::uint32_t t = 0; t < print->GetTriangleCount(); ++t) {
        const std::uint32_t* corner = print->GetTriangleIndices() + 3 * t;
        const float area = PolygonArea({points[corner[0]], points[corner[1]], points[corner[2]]});
        covered[Corners(records[corner[0]])] += area;
        total += area;
        bool unit = true;
        for (int k = 0; k < 3; ++k) {
            const PrintTextureVertex& r = records[corner[k]];
            EXPECT_EQ(Corners(r), Corners(records[corner[0]]));
            const vec2 placed = r.m_U * mesh[r.m_A] + r.m_V * mesh[r.m_B] + r.m_W * mesh[r.m_C];
            EXPECT_NEAR(placed.x, points[corner[k]].x, 1e-3f);
            EXPECT_NEAR(placed.y, points[corner[k]].y, 1e-3f);
            const float weights[3] = {r.m_U, r.m_V, r.m_W};
            unit = unit && weights[k] == 1.0f;
        }
        whole += unit ? 1 : 0;
    }
    EXPECT_NEAR(total, placement.expectedArea, 0.05f);
    if (placement.expectedWholeTriangles != 0) {
        EXPECT_EQ(whole, placement.expectedWholeTriangles);
    }
    for (std::uint32_t t = 0; placement.exact && t < pattern.GetTriangleCount(); ++t) {
        const std::uint32_t* c = pattern.GetTriangleIndices() + 3 * t;
        const float expected = OverlapArea({mesh[c[0]], mesh[c[1]], mesh[c[2]]}, quad);
        const auto found = covered.find({c[0], c[1], c[2]});
        const float got = found == covered.end() ? 0.0f : found->second;
        EXPECT_NEAR(got, expected, 0.01f) << "triangle " << t;
    }
}

namespace {

std::vector<vec2> Rectangle(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

std::vector<vec2> Clockwise(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
}

const Placement PLACEMENTS[] = {
    {"left print running over the seam", 0, Rectangle(55, 12, 145, 47), 0, 45 * 35, 0, true},
    {"right print running over the seam", 1, Rectangle(55, 12, 145, 47), 0, 45 * 35, 0, true},
    {"edges on grid lines: whole triangles", 0, Rectangle(10, 10, 50, 40), 0, 40 * 30, 24, true},
    {"clockwise outline", 0, Clockwise(23, 7, 71, 38), 0, 48 * 31, 0, true},
    {"turned by 30 degrees", 0, Rectangle(30, 15, 70, 45), 30, 40 * 30, 0, true},
    {"inside one triangle", 0, Rectangle(15, 11, 17, 12), 0, 0, 0, false},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Placements, PrintTextureClippingTest, ::testing::ValuesIn(PLACEMENTS),
    [](const ::testing::TestParamInfo<Placement>& info) { return "Case" + std::to_string(info.index); });

TEST(PrintTextureClipping, PatternWithoutTrianglesKeepsTheOverlay)
{
    Pattern pattern;
    MeshGrid(pattern, {0, 0}, 2, 2, STEP);
    PrintTexture* print = AddPrint(pattern, new PrintTexture(nullptr, &pattern, 10, 10, 2, 12));
    pattern.ClipPrintTextures();
    const std::uint32_t before = print->GetMeshVertexCount();
    ASSERT_GT(before, 0u);
    pattern.SetMesh(3, 0, nullptr, new vec3[3] {}, new vec2[3] {});
    pattern.ClipPrintTextures();
    EXPECT_EQ(print->GetMeshVertexCount(), before);
    EXPECT_EQ(print->GetVertexRecords().size(), before);
}

TEST(PrintTextureClipping, QuadTestsIncludeTheEdgesOnlyForAll)
{
    Pattern pattern;
    MeshGrid(pattern, {0, 0}, 2, 2, STEP);
    PrintTexture* print = AddPrint(pattern, new PrintTexture(nullptr, &pattern, 10, 10, 0, 10));
    pattern.ClipPrintTextures();
    const vec2 onEdge[2] = {{0, 5}, {10, 10}};
    const vec2 inside[2] = {{20, 20}, {5, 5}};
    EXPECT_TRUE(print->AllPointsInsideQuad(onEdge, 2));
    EXPECT_FALSE(print->AnyPointInsideQuad(onEdge, 2));
    EXPECT_FALSE(print->AllPointsInsideQuad(inside, 2));
    EXPECT_TRUE(print->AnyPointInsideQuad(inside, 2));
}
