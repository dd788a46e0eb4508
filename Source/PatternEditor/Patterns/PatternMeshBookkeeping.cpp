// The data of a pattern's lines and segments that must agree with its mesh:
// mesh-point counts, the shared vertices, their boundary flags and the
// mesh-point indices of the lines.
#include "PatternEditor/Patterns/Pattern.h"

#include "Common/ErrorReport.h"
#include "Common/GeometricTests.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Lines/LineEdge.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Geometry/SegmentEdge.h"

#include <cmath>

namespace Tandrel {

namespace {

constexpr float MIN_MESH_RESOLUTION = 1.0f; // millimetres
// Keeps the area bound of meshing a finite single-precision number.
constexpr float MAX_MESH_RESOLUTION = 1.0e6f;
// The particle distance preference's own default, for a value that is not a
// number at all.
constexpr float FALLBACK_MESH_RESOLUTION = 20.0f;

template <typename Visit> void ForEachShape(Pattern& pattern, Visit visit)
{
    visit(static_cast<Shape2D&>(pattern));
    for (Shape2D* shape : pattern.GetInternalShapes())
        visit(*shape);
}

// The test holds for the pattern's outline and for every internal shape.
template <typename Test> bool EveryShape(const Pattern& pattern, Test test)
{
    if (!test(static_cast<const Shape2D&>(pattern)))
        return false;
    for (const Shape2D* shape : pattern.GetInternalShapes()) {
        if (!test(*shape))
            return false;
    }
    return true;
}

template <typename Visit> void ForEachLine(Pattern& pattern, Visit visit)
{
    ForEachShape(pattern, [&](Shape2D& shape) {
        for (Line* line : shape.GetLineList())
            visit(*line);
    });
}

// The shape's outline as world-space polyline pieces.
std::vector<std::pair<vec2, vec2>> OutlinePieces(const Shape2D& shape)
{
    const mat3 world = shape.GetWorldMatrix();
    std::vector<std::pair<vec2, vec2>> pieces;
    for (const Line* line : shape.GetLineList()) {
        const std::vector<Point>& samples = line->GetSamples();
        if (line->GetKind() == Line::STRAIGHT || samples.size() < 2) {
            pieces.emplace_back(LineGeometry::Transform(world, line->GetStart()->GetPosition()),
                LineGeometry::Transform(world, line->GetEnd()->GetPosition()));
            continue;
        }
        for (std::size_t i = 0; i + 1 < samples.size(); ++i)
            pieces.emplace_back(LineGeometry::Transform(world, samples[i].GetPosition()),
                LineGeometry::Transform(world, samples[i + 1].GetPosition()));
    }
    return pieces;
}

// The segment's chain of entries (world positions) lies inside the shape:
// every entry inside and no chain edge crossing the outline.
bool ContainsEdgeChain(const Shape2D& shape, const Segment& segment)
{
    const UBPOnSegmentList& entries = segment.GetEntries();
    if (entries.Size() == 0 || shape.GetLineList().IsEmpty() || !shape.GetLineList().IsClosed())
        return false;
    const mat3 inverse = shape.GetInverseWorldMatrix();
    for (const UBPOnSegment* entry : entries) {
        if (!shape.ContainsPoint(LineGeometry::Transform(inverse, entry->GetPosition())))
            return false;
    }
    const std::vector<std::pair<vec2, vec2>> pieces = OutlinePieces(shape);
    vec2 crossing;
    for (std::size_t i = 0; i + 1 < entries.Size(); ++i) {
        const vec2& a = entries[i]->GetPosition();
        const vec2& b = entries[i + 1]->GetPosition();
        for (const auto& piece : pieces) {
            if (IntersectSegments2D(a, b, piece.first, piece.second, crossing))
                return false;
        }
    }
    return true;
}

void SetBoundaryFlags(const Segment& segment, bool flag)
{
    for (const UBPOnSegment* entry : segment.GetEntries())
        entry->GetRootUBP()->SetOnBoundary(flag);
}

template <typename EdgeType, typename Margin>
float AverageBoxExtent(std::vector<EdgeType>& edges, float& result, Margin margin)
{
    if (edges.empty()) {
        result = 0.0f;
        return result;
    }
    float sum = 0.0f;
    for (EdgeType& edge : edges) {
        edge.UpdateBounds(static_cast<float>(margin));
        sum += edge.GetBoxExtent();
    }
    result = sum / static_cast<float>(edges.size());
    return result;
}

} // namespace

float Pattern::GetClampedMeshResolution() const
{
    if (std::isnan(m_MeshResolution))
        return FALLBACK_MESH_RESOLUTION;
    return std::fmin(std::fmax(m_MeshResolution, MIN_MESH_RESOLUTION), MAX_MESH_RESOLUTION);
}

void Pattern::ComputeSegmentMeshPointCounts()
{
    const float resolution = GetClampedMeshResolution();
    ForEachShape(*this, [&](Shape2D& shape) {
        for (Segment* segment : shape.GetSegments())
            segment->SetDivisionCount(static_cast<std::int32_t>(segment->GetLength(false) / resolution));
    });
}

void Pattern::ClearPatternVertices()
{
    m_PatternVertices.Clear();
    ForEachShape(*this, [](Shape2D& shape) { shape.ClearSegmentVertexLists(); });
}

void Pattern::BuildSegmentVertices()
{
    // The segment code finds the list through the lookup when it splits
    // segments; a test may have replaced it.
    if (PatternVertexList(this) != &m_PatternVertices)
        SetPatternVertexListLookup([](Pattern* pattern) { return &pattern->GetPatternVertices(); });
    ClearPatternVertices();
    ForEachShape(*this, [&](Shape2D& shape) { shape.BuildSegmentVertices(m_PatternVertices); });
}

void Pattern::ClassifyInternalSegments()
{
    std::vector<const Shape2D*> holes;
    for (const Shape2D* shape : m_InternalShapes) {
        if (shape->IsHole())
            holes.push_back(shape);
    }
    for (const Shape2D* shape : m_InternalShapes) {
        if (shape->IsHole())
            continue;
        for (const Segment* segment : shape->GetSegments()) {
            if (ContainsEdgeChain(*this, *segment)) {
                SetBoundaryFlags(*segment, true);
                continue;
            }
            for (const Shape2D* hole : holes) {
                if (!ContainsEdgeChain(*hole, *segment)) {
                    SetBoundaryFlags(*segment, true);
                    break;
                }
            }
        }
    }
    // Vertices on the outline or on a hole never keep the flag.
    for (const Segment* segment : GetSegments())
        SetBoundaryFlags(*segment, false);
    for (const Shape2D* hole : holes) {
        for (const Segment* segment : hole->GetSegments())
            SetBoundaryFlags(*segment, false);
    }
}

void Pattern::UpdateLineMeshPositions(std::span<const vec3> positions)
{
    const std::span<const std::uint32_t> remap(
        m_ParticleIndices, m_ParticleIndices != nullptr ? m_MeshVertexCount : 0u);
    ForEachLine(*this, [&](Line& line) { line.UpdateParticleArcLengths(positions, remap); });
}

void PatternList::UpdateLineMeshPositions(std::span<const vec3> positions)
{
    for (Pattern* pattern : *this)
        pattern->UpdateLineMeshPositions(positions);
}

void Pattern::RemapMeshPointIndices(const std::vector<std::int32_t>& map)
{
    ForEachLine(*this, [&](Line& line) {
        for (std::uint32_t& index : line.GetParticlePath()) {
            // An index outside the map (a line record from a file) stays.
            if (index < map.size())
                index = static_cast<std::uint32_t>(map[index]);
        }
    });
}

bool Pattern::ParticlePathsBelow(std::uint32_t count) const
{
    return EveryShape(*this, [count](const Shape2D& shape) {
        for (const Line* line : shape.GetLineList()) {
            for (const std::uint32_t index : line->GetParticlePath()) {
                if (index >= count)
                    return false;
            }
        }
        return true;
    });
}

void Pattern::OffsetMeshPointIndices(std::int32_t delta)
{
    ForEachLine(*this, [&](Line& line) {
        for (std::uint32_t& index : line.GetParticlePath())
            index = static_cast<std::uint32_t>(static_cast<std::int64_t>(index) + delta);
    });
}

void Pattern::OffsetLineSpringIndices(std::int32_t delta)
{
    ForEachLine(*this, [&](Line& line) {
        for (std::int32_t& index : line.GetSpringIndices()) {
            if (index >= 0)
                index += delta;
        }
    });
}

void Pattern::OffsetParticleIndices(std::uint32_t delta)
{
    if (m_ParticleIndices == nullptr)
        return;
    for (std::uint32_t i = 0; i < m_MeshVertexCount; ++i)
        m_ParticleIndices[i] += delta;
}

bool Pattern::TriangleHasDirectedEdge(std::uint32_t triangle, std::uint32_t a, std::uint32_t b) const
{
    TD_CHECK(triangle < m_TriangleCount);
    const std::uint32_t* corners = m_TriangleIndices + 3 * static_cast<std::size_t>(triangle);
    for (int k = 0; k < 3; ++k) {
        if (corners[k] == a)
            return corners[(k + 1) % 3] == b;
        if (corners[k] == b)
            return corners[(k + 2) % 3] == a;
    }
    return false;
}

float AverageSegmentEdgeBoxExtent(int, std::vector<SegmentEdge>& edges, float& result, double margin)
{
    return AverageBoxExtent(edges, result, margin);
}

float AverageEdgeBoxExtent(int, std::vector<LineEdge>& edges, float& result, float margin)
{
    return AverageBoxExtent(edges, result, margin);
}

void Pattern::UpdateAllLines(SeamLinePairList& output)
{
    for (Line* line : GetLineList())
        line->CreateSeamLinePairs(output);
    for (Shape2D* shape : m_InternalShapes) {
        for (Line* line : shape->GetLineList())
            line->CreateSeamLinePairs(output);
    }
}

} // namespace Tandrel

namespace Tandrel {

void Pattern::RelinkAllLineAttachments()
{
    RelinkLineAttachments();
    for (Shape2D* shape : m_InternalShapes)
        shape->RelinkLineAttachments();
}

bool Pattern::AreIntervalListsOrdered() const
{
    return EveryShape(*this, [](const Shape2D& shape) { return IsOrderedIntervalList(shape); });
}

} // namespace Tandrel
