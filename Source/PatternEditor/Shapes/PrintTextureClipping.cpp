#include "Common/GeometricTests.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/MeshLookup.h"
#include "PatternEditor/Shapes/PrintTexture.h"

#include <cmath>

namespace Tandrel {

namespace {

constexpr int QUAD_CORNERS = 4;
constexpr int TRIANGLE_CORNERS = 3;
// A lookup triangle whose box corner lies farther than the quad's diagonal
// plus this from the quad's centre is not a candidate.
constexpr float CANDIDATE_MARGIN = 10.0f;
// The candidate search stamps the lookup triangles with this while it runs.
constexpr std::int32_t CANDIDATE_STAMP = 1;

vec2 Perp(const vec2& v)
{
    return {-v.y, v.x};
}

vec2 UnitPerp(const vec2& v)
{
    vec2 n = Perp(v);
    Normalize2D(n);
    return n;
}

float Dot(const vec2& a, const vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

// The corners and edge normals of one pattern triangle; strictly inside is
// on the inner side of all three edges of a counter-clockwise triangle.
struct ClipTriangleShape {
    vec2 m_Corners[TRIANGLE_CORNERS];
    vec2 m_Normals[TRIANGLE_CORNERS];

    explicit ClipTriangleShape(const vec2& a, const vec2& b, const vec2& c)
        : m_Corners {a, b, c}
        , m_Normals {Perp(a - b), Perp(b - c), Perp(c - a)}
    {
    }

    bool StrictlyInside(const vec2& q) const
    {
        for (int e = 0; e < TRIANGLE_CORNERS; ++e) {
            if (!(Dot(q - m_Corners[e], m_Normals[e]) < 0.0f))
                return false;
        }
        return true;
    }
};

PrintTextureVertex MakeRecord(
    std::uint32_t normalVertex, std::uint32_t a, std::uint32_t b, std::uint32_t c, const vec3& weights)
{
    PrintTextureVertex record;
    record.m_NormalVertex = normalVertex;
    record.m_A = a;
    record.m_B = b;
    record.m_C = c;
    record.m_U = weights.x;
    record.m_V = weights.y;
    record.m_W = weights.z;
    return record;
}

} // namespace

void PrintTexture::BuildClipQuad()
{
    const vec2 centre = GetBoundingBoxCenter();
    vec2 corners[QUAD_CORNERS];
    for (int i = 0; i < QUAD_CORNERS; ++i)
        corners[i] = LineGeometry::Transform(m_ClipMatrix, m_PointList[i]->GetPosition());
    // An edge whose normal points away from the centre is outward as it
    // stands; otherwise the outline runs clockwise and the corners are taken
    // backwards from the first.
    int j = 0;
    for (int i = 0; i < QUAD_CORNERS; ++i) {
        const vec2& a = corners[i];
        const vec2& b = corners[(i + 1) % QUAD_CORNERS];
        const vec2 n = UnitPerp(a - b);
        vec2 crossing;
        if (IntersectSegments2D((a + b) * 0.5f + n, centre, a, b, crossing)) {
            m_QuadCorners[i] = a;
            m_QuadNormals[i] = n;
        } else {
            const int k = (j + QUAD_CORNERS - 1) % QUAD_CORNERS;
            m_QuadCorners[i] = corners[j];
            m_QuadNormals[i] = UnitPerp(corners[j] - corners[k]);
            j = k;
        }
    }
}

bool PrintTexture::AllPointsInsideQuad(const vec2* points, int count) const
{
    for (int p = 0; p < count; ++p)
        for (int i = 0; i < QUAD_CORNERS; ++i) {
            if (Dot(points[p] - m_QuadCorners[i], m_QuadNormals[i]) > 0.0f)
                return false;
        }
    return true;
}

bool PrintTexture::StrictlyInsideQuad(const vec2& p) const
{
    for (int i = 0; i < QUAD_CORNERS; ++i) {
        if (!(Dot(p - m_QuadCorners[i], m_QuadNormals[i]) < 0.0f))
            return false;
    }
    return true;
}

bool PrintTexture::AnyPointInsideQuad(const vec2* points, int count) const
{
    for (int p = 0; p < count; ++p) {
        if (StrictlyInsideQuad(points[p]))
            return true;
    }
    return false;
}

void PrintTexture::OrderQuadCrossings(std::vector<ClipRecord>& records, const std::vector<vec2>& clipPoints) const
{
    for (std::size_t r = 0; r < records.size(); ++r)
        for (std::size_t s = r + 1; s < records.size(); ++s) {
            ClipRecord& first = records[r];
            ClipRecord& second = records[s];
            if (!first.m_Crossing || !second.m_Crossing || first.m_Ordered || second.m_Ordered
                || first.m_QuadEdge[0] != second.m_QuadEdge[0])
                continue;
            const vec2& start = m_QuadCorners[first.m_QuadEdge[0]];
            if (Distance2D(clipPoints[first.m_Point], start) > Distance2D(clipPoints[second.m_Point], start)) {
                std::swap(first.m_TriangleEdge[0], second.m_TriangleEdge[0]);
                std::swap(first.m_TriangleEdge[1], second.m_TriangleEdge[1]);
                first.m_Ordered = true;
                second.m_Ordered = true;
            }
        }
}

void PrintTexture::ClipTriangle(const MeshLookupTriangle& triangle, const vec2* meshPoints, std::vector<vec2>& points,
    std::vector<PrintTextureVertex>& records) const
{
    const vec2& a = meshPoints[triangle.m_A];
    const vec2& b = meshPoints[triangle.m_B];
    const vec2& c = meshPoints[triangle.m_C];
    const ClipTriangleShape shape(a, b, c);

    // Collect the crossings of every quad edge with the triangle's edges,
    // with the corners of either shape that lie inside the other.
    std::vector<vec2> clipPoints;
    std::vector<ClipRecord> clipRecords;
    auto append = [&](const vec2& p, int t0, int t1, int q0, int q1, bool crossing) {
        ClipRecord record;
        record.m_Point = static_cast<int>(clipPoints.size());
        record.m_TriangleEdge[0] = t0;
        record.m_TriangleEdge[1] = t1;
        record.m_QuadEdge[0] = q0;
        record.m_QuadEdge[1] = q1;
        record.m_Crossing = crossing;
        clipPoints.push_back(p);
        clipRecords.push_back(record);
    };
    for (int i = 0; i < QUAD_CORNERS; ++i) {
        const int next = (i + 1) % QUAD_CORNERS;
        int crossings = 0;
        for (int e = 0; e < TRIANGLE_CORNERS; ++e) {
            const int e1 = (e + 1) % TRIANGLE_CORNERS;
            const vec2& t0 = shape.m_Corners[e];
            const vec2& t1 = shape.m_Corners[e1];
            vec2 crossing;
            if (!IntersectSegments2D(m_QuadCorners[i], m_QuadCorners[next], t0, t1, crossing))
                continue;
            ++crossings;
            if (StrictlyInsideQuad(t0) && clipPoints.empty())
                append(t0, e, e1, i, next, false);
            append(crossing, e, e1, i, next, true);
            if (StrictlyInsideQuad(t1) && !(t1 == clipPoints.front()))
                append(t1, e, e1, i, next, false);
        }
        if (crossings < 2 && shape.StrictlyInside(m_QuadCorners[next]))
            append(m_QuadCorners[next], 0, 0, i, next, false);
    }
    OrderQuadCrossings(clipRecords, clipPoints);

    // Walk the crossings in order into one convex polygon.
    std::vector<vec2> polygon;
    for (const ClipRecord& record : clipRecords) {
        if (!record.m_Crossing)
            continue;
        const vec2& q0 = m_QuadCorners[record.m_QuadEdge[0]];
        const vec2& q1 = m_QuadCorners[record.m_QuadEdge[1]];
        const vec2& t0 = shape.m_Corners[record.m_TriangleEdge[0]];
        const vec2& t1 = shape.m_Corners[record.m_TriangleEdge[1]];
        vec2 crossing;
        if (IntersectSegments2D(q0, q1, t0, t1, crossing)) {
            if (shape.StrictlyInside(q0))
                polygon.push_back(q0);
            if (StrictlyInsideQuad(t0) && polygon.empty())
                polygon.push_back(t0);
            polygon.push_back(crossing);
            if (StrictlyInsideQuad(t1) && !(t1 == polygon.front()))
                polygon.push_back(t1);
        }
        if (shape.StrictlyInside(q1))
            polygon.push_back(q1);
    }

    // Fan from the first point; every emitted point is a vertex of its own.
    const std::uint32_t cornerVertices[TRIANGLE_CORNERS] = {triangle.m_A, triangle.m_B, triangle.m_C};
    auto emitPoint = [&](const vec2& p, int corner) {
        vec3 weights {0.0f, 0.0f, 0.0f};
        Barycentric2D(a, b, c, p, weights);
        points.push_back(p);
        records.push_back(MakeRecord(cornerVertices[corner], triangle.m_A, triangle.m_B, triangle.m_C, weights));
    };
    for (std::size_t k = 1; k + 1 < polygon.size(); ++k) {
        emitPoint(polygon[0], 0);
        emitPoint(polygon[k], 1);
        emitPoint(polygon[k + 1], 2);
    }
}

// The lookup triangles carry the mesh's corners; the vertex count and the
// index array are part of the call for the callers' sake only.
void PrintTexture::ClipToPatternMesh(const mat3& patternWorld, const vec2* meshPoints,
    std::uint32_t /*meshVertexCount*/, std::uint32_t triangleCount, const std::uint32_t* /*triangleIndices*/,
    std::vector<MeshLookupTriangle>& lookupTriangles, const Voxel& lookupGrid)
{
    if (triangleCount == 0 || m_PointList.Size() < QUAD_CORNERS)
        return;
    FreeMeshArrays();
    m_MeshVertexCount = 0;
    m_TriangleCount = 0;
    m_OverlayPoints.clear();
    m_VertexRecords.clear();
    m_ClipMatrix = patternWorld * GetLocalMatrix();
    BuildClipQuad();
    UpdateBoundingBox(true);

    vec2 minimum {m_QuadCorners[0]};
    vec2 maximum {m_QuadCorners[0]};
    for (const vec2& corner : m_QuadCorners) {
        minimum = {std::fmin(minimum.x, corner.x), std::fmin(minimum.y, corner.y)};
        maximum = {std::fmax(maximum.x, corner.x), std::fmax(maximum.y, corner.y)};
    }
    const vec2 centre = (minimum + maximum) * 0.5f;
    const float diagonal = Distance2D(minimum, maximum);
    std::vector<MeshLookupTriangle> candidates;
    WalkGridCells2D(lookupGrid, minimum, maximum, [&](std::uint32_t index) {
        MeshLookupTriangle& triangle = lookupTriangles[index];
        const vec2 boxCorner {triangle.m_Box[0], triangle.m_Box[1]};
        if (Distance2D(boxCorner, centre) - diagonal < CANDIDATE_MARGIN && triangle.m_VisitStamp != CANDIDATE_STAMP) {
            candidates.push_back(triangle);
            triangle.m_VisitStamp = CANDIDATE_STAMP;
        }
    });
    // The next print of the list searches the same lookup.
    for (MeshLookupTriangle& triangle : lookupTriangles)
        triangle.m_VisitStamp = 0;

    std::vector<vec2> points;
    std::vector<PrintTextureVertex> records;
    for (const MeshLookupTriangle& triangle : candidates) {
        const vec2 corners[TRIANGLE_CORNERS]
            = {meshPoints[triangle.m_A], meshPoints[triangle.m_B], meshPoints[triangle.m_C]};
        if (!AllPointsInsideQuad(corners, TRIANGLE_CORNERS)) {
            ClipTriangle(triangle, meshPoints, points, records);
            continue;
        }
        const std::uint32_t vertices[TRIANGLE_CORNERS] = {triangle.m_A, triangle.m_B, triangle.m_C};
        for (int k = 0; k < TRIANGLE_CORNERS; ++k) {
            vec3 weights {0.0f, 0.0f, 0.0f};
            (&weights.x)[k] = 1.0f;
            points.push_back(corners[k]);
            records.push_back(MakeRecord(vertices[k], triangle.m_A, triangle.m_B, triangle.m_C, weights));
        }
    }

    const auto count = static_cast<std::uint32_t>(points.size());
    std::uint32_t* indices = nullptr;
    if (count > 0) {
        indices = new std::uint32_t[count];
        for (std::uint32_t i = 0; i < count; ++i)
            indices[i] = i;
    }
    m_OverlayPoints = std::move(points);
    m_VertexRecords = std::move(records);
    SetMeshArrays(count, count / 3, indices, nullptr, nullptr);
    UpdateTextureCoordinates();
}

} // namespace Tandrel
