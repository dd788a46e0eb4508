// Snapping of dragged geometry onto the edges of the pattern under the
// cursor, and the drags constrained to fixed directions or to the lines
// meeting at the dragged point. The target edges are hashed once per
// pattern change; each drag step visits only the buckets of the tested
// points and, for the refine search, of the moving edges' boxes.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/ErrorReport.h"
#include "Common/GeometricTests.h"
#include "Ingredient/Content/Camera.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Lines/LineGeometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>

namespace Tandrel {

namespace {

// The snap radius is 4 pixels, kept between these world lengths.
constexpr float SNAP_PIXELS = 4.0f;
constexpr float MINIMUM_SNAP_RADIUS = 0.55f;
constexpr float MAXIMUM_SNAP_RADIUS = 5.0f;
// Moving edge boxes are padded by the smallest radius only.
constexpr float MOVING_EDGE_PADDING = 0.55f;
constexpr float SNAP_PADDING_EPSILON = 1e-5f;
constexpr float NEGLIGIBLE = 1e-5f;
// A corner wins over the nearest edge point when it is less than this
// many times as far.
constexpr float CORNER_PREFERENCE = 2.0f;
// The refine search pulls target points only onto the inner part of a
// moving edge.
constexpr float REFINE_PARAMETER_MIN = 0.1f;
constexpr float REFINE_PARAMETER_MAX = 0.9f;
// Half length of the guide lines of a constrained drag.
constexpr float GUIDE_LENGTH = 10000.0f;

// Which ends of a moving edge snap: none, the start, the end, or both (and
// the edge takes part in the neighbour test).
enum SnapKind { SnapNone = 0, SnapStart = 1, SnapEnd = 2, SnapBoth = 3 };

SnapKind SnapKindOf(const LineEdge& edge)
{
    switch (edge.GetSelectionCode()) {
    case LineEdge::NOTHING_SELECTED:
        return SnapNone;
    case LineEdge::START_SELECTED:
        return SnapStart;
    case LineEdge::END_SELECTED:
        return SnapEnd;
    default:
        return SnapBoth;
    }
}

bool Inside(const float* box, const vec2& p)
{
    return !(p.x < box[0] || p.y < box[1] || p.x > box[2] || p.y > box[3]);
}

vec2 Unit(vec2 v)
{
    Normalize2D(v);
    return v;
}

// The closest point of the edge to p and the edge's line parameter there.
vec2 ClosestOnEdge(const LineEdge& edge, const vec2& p, float& parameter)
{
    vec2 closest;
    float s = 0.0f;
    ClosestPointOnSegment2D(closest, edge.GetStart(), edge.GetEnd(), p, s);
    parameter = (1.0f - s) * edge.GetStartParameter() + s * edge.GetEndParameter();
    return closest;
}

} // namespace

// The line of a moving edge whose end snapped to an edge point, kept to
// correct the offset once the drag is applied.
struct PatternEditor::SnapCorrection {
    const Line* line = nullptr;
    float parameter = 0.0f;
    vec2 target {0.0f, 0.0f};
    mat3 world;
};

float PatternEditor::GetSnapRadius() const
{
    const float pixels = m_Camera ? m_Camera->PixelsToWorld(SNAP_PIXELS) : SNAP_PIXELS;
    return std::clamp(pixels, MINIMUM_SNAP_RADIUS, MAXIMUM_SNAP_RADIUS);
}

void PatternEditor::CollectSnapEdges(Pattern* pattern, bool allLines)
{
    m_EdgeVoxel.Release();
    m_LineEdges.clear();
    m_SegmentEdges.clear();
    m_SnapPattern = nullptr;
    // The drawing tools' move handler records which pattern this was.
    if (pattern == nullptr)
        return;
    pattern->CollectLineEdges(m_LineEdges, allLines, 0);
    if (m_LineEdges.empty())
        return;
    const float pixels = m_Camera ? m_Camera->PixelsToWorld(SNAP_PIXELS) : SNAP_PIXELS;
    m_EdgeVoxel.Setup(m_LineEdges, std::max(pixels, MINIMUM_SNAP_RADIUS) + SNAP_PADDING_EPSILON);
}

void PatternEditor::CollectCurveEdgesOfShape(Shape2D* dragged)
{
    if (dragged == nullptr)
        return;
    m_SegmentEdges.clear();
    for (Pattern* copy : m_SelectedShapeCopyList) {
        if (copy->GetSourceId() == dragged->GetId()) {
            copy->CollectMovingEdges(m_SegmentEdges, 0);
            return;
        }
    }
}

vec2 PatternEditor::SnapPointToEdges(int transformKind, int transformFlag, vec2 dragPoint, bool refine)
{
    const float radius = GetSnapRadius();
    if (m_LineEdges.empty() || m_EdgeVoxel.GetTableSize() == 0)
        return vec2(0.0f, 0.0f);
    for (LineEdge& edge : m_SegmentEdges)
        edge.UpdateBounds(MOVING_EDGE_PADDING);
    float best = FLT_MAX;
    vec2 offset(0.0f, 0.0f);
    SnapCorrection correction;
    for (std::size_t u = 0; u < m_SegmentEdges.size(); ++u) {
        if (SnapKindOf(m_SegmentEdges[u]) == SnapNone)
            continue;
        SnapEdgeEnds(u, radius, best, offset, correction);
        if (refine)
            SnapTargetPoints(u, radius, best, offset, correction);
    }
    if (!refine || correction.line == nullptr)
        return offset;
    TD_CHECK(m_PickedShape != nullptr);
    const vec2 before
        = LineGeometry::Transform(correction.world, correction.line->PointAtParameter(correction.parameter));
    TransformSelectedPatterns(transformKind, transformFlag, dragPoint + offset);
    const vec2 after
        = LineGeometry::Transform(correction.world, correction.line->PointAtParameter(correction.parameter));
    const float moved = Distance2D(before, after);
    const float miss = Distance2D(after, correction.target);
    // A drag that deforms the line moves the snapped point less than the
    // offset: stretch the offset by the part still missing.
    if (miss > NEGLIGIBLE && moved > NEGLIGIBLE)
        offset *= 1.0f + miss / moved;
    return offset;
}

void PatternEditor::SnapEdgeEnds(std::size_t index, float radius, float& best, vec2& offset, SnapCorrection& correction)
{
    const LineEdge& moving = m_SegmentEdges[index];
    const SnapKind kind = SnapKindOf(moving);
    const bool inner = index > 0 && index + 1 < m_SegmentEdges.size();
    for (int end = 0; end < 2; ++end) {
        const bool atStart = end == 0;
        if ((atStart && kind == SnapEnd) || (!atStart && kind == SnapStart))
            continue;
        if (!atStart && kind == SnapBoth && moving.GetStartSample() == moving.GetEndSample())
            continue;
        const vec2 p = atStart ? moving.GetStart() : moving.GetEnd();
        m_SnapCandidates.clear();
        std::int32_t cx = 0;
        std::int32_t cy = 0;
        m_EdgeVoxel.GetCell2D(p, cx, cy);
        const std::uint32_t bucket = m_EdgeVoxel.GetBucket2D(cx, cy);
        const std::uint32_t* entries = m_EdgeVoxel.GetBucketEntries(bucket);
        for (std::uint32_t k = 0; k < m_EdgeVoxel.GetBucketCount(bucket); ++k) {
            const LineEdge& target = m_LineEdges[entries[k]];
            if (!Inside(target.GetBox(), p) || target.IsNeighbourAt(moving, atStart))
                continue;
            const float dp = DistancePointSegment2D(target.GetStart(), target.GetEnd(), p);
            if (kind == SnapBoth && inner) {
                // The target must not run between the neighbouring edges.
                const vec2 a = m_SegmentEdges[index - 1].GetStart();
                const vec2 b = m_SegmentEdges[index + 1].GetStart();
                const float da = DistancePointSegment2D(target.GetStart(), target.GetEnd(), a);
                const float db = DistancePointSegment2D(target.GetStart(), target.GetEnd(), b);
                if (!((da > dp && db > dp) || (da < dp && db < dp)))
                    continue;
                const vec2 along = Unit(target.GetEnd() - target.GetStart());
                const float ca = along.Cross(Unit(a - target.GetStart()));
                const float cb = along.Cross(Unit(b - target.GetStart()));
                if ((ca > 0.0f && cb < 0.0f) || (ca < 0.0f && cb > 0.0f))
                    continue;
            }
            if (dp > radius)
                continue;
            float parameter = 0.0f;
            const vec2 closest = ClosestOnEdge(target, p, parameter);
            m_SnapCandidates.push_back({&target, closest, parameter, p});
        }
        if (m_SnapCandidates.empty())
            continue;
        std::size_t nearest = 0;
        for (std::size_t c = 1; c < m_SnapCandidates.size(); ++c) {
            if (Distance2D(m_SnapCandidates[c].closest, p) < Distance2D(m_SnapCandidates[nearest].closest, p))
                nearest = c;
        }
        const SnapCandidate& chosen = m_SnapCandidates[nearest];
        const float d = Distance2D(chosen.closest, p);
        if (!(best > d))
            continue;
        bool cornerFound = false;
        vec2 corner(0.0f, 0.0f);
        for (std::size_t c = 0; c < m_SnapCandidates.size() && !cornerFound; ++c) {
            if (c == nearest || !chosen.edge->GetLine()->SharesEndPoint(*m_SnapCandidates[c].edge->GetLine()))
                continue;
            corner = chosen.edge->SharedEndPoint(*m_SnapCandidates[c].edge, chosen.parameter);
            cornerFound = true;
        }
        const float dk = Distance2D(corner, p);
        if (cornerFound && d >= NEGLIGIBLE && dk / d < CORNER_PREFERENCE) {
            offset = corner - p;
            best = dk;
            if (kind == SnapBoth)
                correction.line = nullptr;
        } else {
            offset = chosen.closest - p;
            best = d;
            if (kind == SnapBoth) {
                correction.line = moving.GetLine();
                correction.parameter = atStart ? moving.GetStartParameter() : moving.GetEndParameter();
                correction.target = chosen.closest;
                correction.world = moving.GetShape()->GetWorldMatrix();
            }
        }
    }
}

void PatternEditor::SnapTargetPoints(
    std::size_t index, float radius, float& best, vec2& offset, SnapCorrection& correction)
{
    const LineEdge& moving = m_SegmentEdges[index];
    const float* box = moving.GetBox();
    std::int32_t x0 = 0;
    std::int32_t y0 = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    m_EdgeVoxel.GetCell2D(vec2(box[0], box[1]), x0, y0);
    m_EdgeVoxel.GetCell2D(vec2(box[2], box[3]), x1, y1);
    const std::size_t first = index > 0 ? index - 1 : 0;
    const std::size_t last = std::min(index + 1, m_SegmentEdges.size() - 1);
    m_SnapCandidates.clear();
    for (std::int32_t x = x0; x <= x1; ++x) {
        for (std::int32_t y = y0; y <= y1; ++y) {
            const std::uint32_t bucket = m_EdgeVoxel.GetBucket2D(x, y);
            const std::uint32_t* entries = m_EdgeVoxel.GetBucketEntries(bucket);
            for (std::uint32_t k = 0; k < m_EdgeVoxel.GetBucketCount(bucket); ++k) {
                const LineEdge& target = m_LineEdges[entries[k]];
                for (std::size_t n = first; n <= last; ++n) {
                    const LineEdge& near = m_SegmentEdges[n];
                    for (int end = 0; end < 2; ++end) {
                        const vec2 q = end == 0 ? target.GetStart() : target.GetEnd();
                        const Point* qPoint = end == 0 ? target.GetStartSample() : target.GetEndSample();
                        if (DistancePointSegment2D(near.GetStart(), near.GetEnd(), q) > radius)
                            continue;
                        if (SnapKindOf(near) == SnapNone
                            && (qPoint == near.GetStartSample() || qPoint == near.GetEndSample()))
                            continue;
                        float parameter = 0.0f;
                        const vec2 closest = ClosestOnEdge(near, q, parameter);
                        if (parameter <= REFINE_PARAMETER_MIN || parameter >= REFINE_PARAMETER_MAX)
                            continue;
                        m_SnapCandidates.push_back({&near, closest, parameter, q});
                    }
                }
            }
        }
    }
    if (m_SnapCandidates.empty())
        return;
    std::size_t nearest = 0;
    for (std::size_t c = 1; c < m_SnapCandidates.size(); ++c) {
        const SnapCandidate& candidate = m_SnapCandidates[c];
        const SnapCandidate& current = m_SnapCandidates[nearest];
        if (Distance2D(candidate.target, candidate.closest) < Distance2D(current.target, current.closest))
            nearest = c;
    }
    const SnapCandidate& chosen = m_SnapCandidates[nearest];
    const float d = Distance2D(chosen.target, chosen.closest);
    if (!(best > d))
        return;
    bool cornerFound = false;
    vec2 cornerOffset(0.0f, 0.0f);
    for (std::size_t c = 0; c < m_SnapCandidates.size() && !cornerFound; ++c) {
        const SnapCandidate& other = m_SnapCandidates[c];
        if (c == nearest || !chosen.edge->GetLine()->SharesEndPoint(*other.edge->GetLine()))
            continue;
        cornerOffset = other.target - chosen.edge->SharedEndPoint(*other.edge, chosen.parameter);
        cornerFound = true;
    }
    const float dk = cornerOffset.Length();
    if (cornerFound && d >= NEGLIGIBLE && dk / d < CORNER_PREFERENCE) {
        offset = cornerOffset;
        best = dk;
        correction.line = nullptr;
    } else {
        offset = chosen.target - chosen.closest;
        best = d;
        correction.line = chosen.edge->GetLine();
        correction.parameter = chosen.parameter;
        correction.target = chosen.target;
        correction.world = chosen.edge->GetShape()->GetWorldMatrix();
    }
}

vec2 PatternEditor::SnapLengthToGrid(vec2 v) const
{
    const float length = v.Length();
    if (length == 0.0f)
        return v;
    const float steps = std::trunc((length + m_GridSize / 2.0f) / m_GridSize);
    return v * (steps * m_GridSize / length);
}

vec2 PatternEditor::ConstrainAlong(vec2 anchor, const vec2* directions, std::size_t count)
{
    vec2 v(0.0f, 0.0f);
    float nearest = FLT_MAX;
    for (std::size_t i = 0; i < count; ++i) {
        const vec2 projection = ProjectPointOnLine2D(anchor, directions[i], m_CursorPosition);
        const float d = Distance2D(projection, m_CursorPosition);
        if (d < nearest) {
            nearest = d;
            v = projection - anchor;
        }
    }
    if (m_GridActive)
        v = SnapLengthToGrid(v);
    // The diagonals are not normalised: their guides end 10000 away on
    // both axes.
    m_GuideLines.clear();
    for (std::size_t i = 0; i < count; ++i) {
        m_GuideLines.push_back(anchor + directions[i] * GUIDE_LENGTH);
        m_GuideLines.push_back(anchor - directions[i] * GUIDE_LENGTH);
    }
    return v;
}

vec2 PatternEditor::ConstrainDragOffset(vec2 point)
{
    static const vec2 directions[] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    return ConstrainAlong(point, directions, std::size(directions));
}

vec2 PatternEditor::ConstrainPointDrag()
{
    if (m_PickedShape == nullptr || (!m_PickedShape->GetPickedPoint() && !m_PickedShape->GetPickedLine()))
        return vec2(1.0f, 0.0f);
    const vec2 anchor = LineGeometry::Transform(m_PickedShape->GetWorldMatrix(), m_PickedShape->GetPickedPosition());
    std::vector<Line*> lines;
    std::vector<vec2> directions;
    if (m_PickedShape->GetPickedPoint())
        m_PickedShape->CollectLinesAtPoint(m_PickedShape->GetPickedPoint(), lines, directions);
    else
        m_PickedShape->CollectLinesAtLineEnds(m_PickedShape->GetPickedLine(), lines, directions);
    return ConstrainAlong(anchor, directions.data(), directions.size());
}

} // namespace Tandrel
