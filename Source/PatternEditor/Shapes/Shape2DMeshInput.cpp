// What a shape hands to the triangulator: its outline as drawn (crossing
// checks and interior points) and the entry chains of its segments (the
// boundary and constraint segments of the pattern mesh).
#include "PatternEditor/Shapes/Shape2D.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Shapes/TriangulateIO.h"
#include "PatternEditor/Geometry/UBPList.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Tandrel {

namespace {

constexpr float ONE_THIRD = 0.33333334f;
// Planar straight-line graph, zero-based, no Steiner points on the
// boundary, no segment output, quiet.
char INTERIOR_POINT_SWITCHES[] = "pzYPQ";

vec2 ApplyMatrix(const mat3& m, const vec2& p)
{
    return vec2(m[0] * p.x + m[3] * p.y + m[6], m[1] * p.x + m[4] * p.y + m[7]);
}

template <typename T> void FreeList(T*& list)
{
    if (list)
        trifree(list);
    list = nullptr;
}

// A curve that has no polyline (fewer than two samples) goes in by its
// chord, like a straight line.
bool IsCurve(const Line& line)
{
    return line.GetKind() != Line::STRAIGHT && line.GetSamples().size() >= 2;
}

} // namespace

bool HasRepeatedPoint(const double* points, int count)
{
    std::vector<std::pair<double, double>> sorted;
    sorted.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        sorted.emplace_back(points[2 * i], points[2 * i + 1]);
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

void InitTriangulateIO(triangulateio& io)
{
    io = triangulateio {};
}

void FreeTriangulateIO(triangulateio& io)
{
    FreeList(io.pointlist);
    FreeList(io.pointattributelist);
    FreeList(io.pointmarkerlist);
    FreeList(io.edgelist);
    FreeList(io.edgemarkerlist);
    FreeList(io.normlist);
    FreeList(io.segmentlist);
    FreeList(io.segmentmarkerlist);
    FreeList(io.trianglelist);
    FreeList(io.triangleattributelist);
    FreeList(io.trianglearealist);
    FreeList(io.neighborlist);
    FreeList(io.holelist);
    FreeList(io.regionlist);
    InitTriangulateIO(io);
}

void Shape2D::CountTriangulationInput(int& points, int& segments, bool holesOnly) const
{
    for (const Line* line : m_LineList) {
        const int pieces = IsCurve(*line) ? static_cast<int>(line->GetSamples().size()) - 1 : 1;
        points += pieces;
        segments += pieces;
    }
    if (!m_LineList.IsEmpty() && !m_LineList.IsClosed())
        ++points;
    if (GetType() == ElementType2DPattern) {
        ForEachInternalShape([&](Shape2D& child) {
            if (!holesOnly || child.IsHole())
                child.CountTriangulationInput(points, segments, holesOnly);
        });
    }
}

void Shape2D::FillTriangulationInput(
    int& nextPoint, int& nextSegment, double* points, int* segments, bool holesOnly) const
{
    const mat3 world = GetWorldMatrix();
    const int firstPoint = nextPoint;
    const auto writePoint = [&](const vec2& local, bool withSegment) {
        const vec2 p = ApplyMatrix(world, local);
        points[2 * nextPoint] = p.x;
        points[2 * nextPoint + 1] = p.y;
        if (withSegment) {
            segments[2 * nextSegment] = nextPoint;
            segments[2 * nextSegment + 1] = nextPoint + 1;
            ++nextSegment;
        }
        ++nextPoint;
    };
    for (const Line* line : m_LineList) {
        if (!IsCurve(*line)) {
            writePoint(line->GetStart()->GetPosition(), true);
            continue;
        }
        const std::vector<Point>& samples = line->GetSamples();
        for (std::size_t i = 0; i + 1 < samples.size(); ++i)
            writePoint(samples[i].GetPosition(), true);
    }
    if (!m_LineList.IsEmpty()) {
        if (m_LineList.IsClosed() && nextSegment > 0)
            segments[2 * nextSegment - 1] = firstPoint;
        else if (!m_LineList.IsClosed())
            writePoint(m_LineList.Back()->GetEnd()->GetPosition(), false);
    }
    if (GetType() == ElementType2DPattern) {
        ForEachInternalShape([&](Shape2D& child) {
            if (!holesOnly || child.IsHole())
                child.FillTriangulationInput(nextPoint, nextSegment, points, segments, holesOnly);
        });
    }
}

void Shape2D::CountMeshSegments(int& count) const
{
    for (const Segment* segment : m_Segments) {
        if (segment->IsExcluded())
            continue;
        const UBPOnSegmentList& entries = segment->GetEntries();
        for (std::size_t i = 0; i + 1 < entries.Size(); ++i) {
            TD_CHECK(entries[i]->GetRootUBP() != entries[i + 1]->GetRootUBP());
            ++count;
        }
    }
}

void Shape2D::FillMeshSegments(int& count, int* segments, bool recordIndices)
{
    for (Segment* segment : m_Segments) {
        if (recordIndices)
            segment->GetMeshIndices().clear();
        if (segment->IsExcluded())
            continue;
        const UBPOnSegmentList& entries = segment->GetEntries();
        for (std::size_t i = 0; i + 1 < entries.Size(); ++i) {
            segments[2 * count] = entries[i]->GetIndex();
            segments[2 * count + 1] = entries[i + 1]->GetIndex();
            ++count;
        }
        if (recordIndices) {
            for (const UBPOnSegment* entry : entries)
                segment->GetMeshIndices().push_back(entry->GetIndex());
        }
    }
}

bool Shape2D::FindInteriorPoint(triangulateio& in, triangulateio& out, vec2& point)
{
    in.numberofholes = 0;
    in.numberofregions = 0;
    // An outline through one point twice touches itself: no clean inside.
    if (HasRepeatedPoint(in.pointlist, in.numberofpoints)) {
        FreeTriangulateIO(in);
        return false;
    }
    triangulate(INTERIOR_POINT_SWITCHES, &in, &out, nullptr);
    // An outline without area (a hole drawn as a line, collinear points)
    // leaves no triangle: the caller reports it.
    bool found = false;
    for (int k = 0; k < out.numberoftriangles; ++k) {
        const int* corner = out.trianglelist + 3 * k;
        const float x1 = static_cast<float>(out.pointlist[2 * corner[0]]);
        const float y1 = static_cast<float>(out.pointlist[2 * corner[0] + 1]);
        const float x2 = static_cast<float>(out.pointlist[2 * corner[1]]);
        const float y2 = static_cast<float>(out.pointlist[2 * corner[1] + 1]);
        const float x3 = static_cast<float>(out.pointlist[2 * corner[2]]);
        const float y3 = static_cast<float>(out.pointlist[2 * corner[2] + 1]);
        const float doubleArea = (y3 - y1) * (x2 - x1) - (y2 - y1) * (x3 - x1);
        if (std::fabs(doubleArea) != 0.0f) {
            point = vec2((x1 + x2 + x3) * ONE_THIRD, (y1 + y2 + y3) * ONE_THIRD);
            found = true;
        }
    }
    // The output's hole and region lists are the input's.
    out.holelist = nullptr;
    out.regionlist = nullptr;
    FreeTriangulateIO(in);
    FreeTriangulateIO(out);
    return found;
}

bool Shape2D::GetHolePointForMesh(const UBPList& patternVertices, vec2& point)
{
    triangulateio in;
    triangulateio out;
    InitTriangulateIO(in);
    InitTriangulateIO(out);
    int pointCount = 0;
    for (UBP* vertex : patternVertices) {
        if (vertex->IsMeshVertex())
            ++pointCount;
    }
    int segmentCount = 0;
    CountMeshSegments(segmentCount);
    in.pointlist = AllocateTriangulateList<double>(2 * static_cast<std::size_t>(pointCount));
    in.segmentlist = AllocateTriangulateList<int>(2 * static_cast<std::size_t>(segmentCount));
    int written = 0;
    for (UBP* vertex : patternVertices) {
        if (!vertex->IsMeshVertex())
            continue;
        TD_CHECK(vertex->GetIndex() == written);
        in.pointlist[2 * written] = vertex->GetPosition().x;
        in.pointlist[2 * written + 1] = vertex->GetPosition().y;
        ++written;
    }
    int segmentsWritten = 0;
    FillMeshSegments(segmentsWritten, in.segmentlist, false);
    TD_CHECK(written == pointCount && segmentsWritten == segmentCount);
    in.numberofpoints = pointCount;
    in.numberofsegments = segmentCount;
    return FindInteriorPoint(in, out, point);
}

int Shape2D::CountBoundaryMeshPoints() const
{
    int count = 0;
    bool any = false;
    std::uint32_t firstIndex = 0;
    std::uint32_t lastIndex = 0;
    for (const Line* line : m_LineList) {
        const std::vector<std::uint32_t>& path = line->GetParticlePath();
        if (path.empty())
            continue;
        count += static_cast<int>(path.size());
        if (!any)
            firstIndex = path.front();
        else if (path.front() == lastIndex)
            --count;
        any = true;
        lastIndex = path.back();
    }
    if (any && firstIndex == lastIndex)
        --count;
    return count;
}

} // namespace Tandrel
