/*
 * Works out the lines of one pattern piece: picks its outline, gathers the rest, joins loose
 * segments and marks curve vertices. PickOutline takes the chosen polyline out of its source list,
 * so CollectInnerLines and CollectBaseLines leave it out only when they run afterwards. CloseLoops
 * rebuilds the polylines of a list of two or more with plain point kinds, so MarkCoincidentPoints
 * has to come after it for its marks to last.
 */
#include "Files/Dxf/DxfBlock.h"

#include <algorithm>
#include <cfloat>
#include <optional>

namespace Tandrel {

namespace {

// A vertex this close to a layer-3 point lies on it.
constexpr float CURVE_POINT_DISTANCE = 1e-5f;

// The limit itself does not count as meeting; the distance must be below it.
bool Meet(const vec2& a, const vec2& b)
{
    return (a - b).Length() < DXF_JOIN_DISTANCE;
}

std::vector<vec2> Reversed(std::vector<vec2> points)
{
    std::reverse(points.begin(), points.end());
    return points;
}

std::vector<vec2> Joined(std::vector<vec2> first, const std::vector<vec2>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

// m_points is declared before m_pointKinds and so is initialised first; the kinds are sized from
// the member because the parameter has been moved from by then.
DxfPolyline::DxfPolyline(std::vector<vec2> points, bool closed, std::int32_t layer, std::int32_t roleMark)
    : m_points(std::move(points))
    , m_pointKinds(m_points.size(), DXF_PLAIN_POINT)
    , m_closed(closed)
    , m_layer(layer)
    , m_roleMark(roleMark)
{
}

bool DxfPolyline::IsClosed() const
{
    if (m_closed)
        return true;
    return m_points.size() >= 2 && Meet(m_points.front(), m_points.back());
}

float DxfPolyline::GetPerimeter() const
{
    if (m_points.size() < 2)
        return 0.0f;
    float perimeter = 0.0f;
    // The index wraps, so an open line is charged for its way back too: (0,0) to (3,4) measures
    // 10, not 5.
    for (std::size_t i = 0; i < m_points.size(); ++i)
        perimeter += (m_points[(i + 1) % m_points.size()] - m_points[i]).Length();
    return perimeter;
}

bool DxfBlock::PickOutline(DxfPolyline& outline, bool swapCutAndSew)
{
    if (m_sewPolylines.empty() && m_boundaryPolylines.empty())
        return false;
    // Sew lines compete whether closed or not, while boundary lines must be closed. The start
    // value makes an empty list fail the test for positive length below, and >= gives equal
    // lengths to the later polyline.
    float sew = -FLT_MAX;
    std::size_t sewIndex = 0;
    for (std::size_t i = 0; i < m_sewPolylines.size(); ++i) {
        const float perimeter = m_sewPolylines[i].GetPerimeter();
        if (perimeter >= sew) {
            sew = perimeter;
            sewIndex = i;
        }
    }
    float boundary = -FLT_MAX;
    std::size_t boundaryIndex = 0;
    for (std::size_t i = 0; i < m_boundaryPolylines.size(); ++i) {
        if (!m_boundaryPolylines[i].IsClosed())
            continue;
        const float perimeter = m_boundaryPolylines[i].GetPerimeter();
        if (perimeter >= boundary) {
            boundary = perimeter;
            boundaryIndex = i;
        }
    }
    // A line without length is no candidate.
    const bool hasSew = sew > 0.0f;
    const bool hasBoundary = boundary > 0.0f;
    DxfPolyline* chosen = nullptr;
    if (hasSew && hasBoundary) {
        // With sew 90 and boundary 100, swap takes the boundary and no swap the sew line. At equal
        // lengths it is the other way round: swap takes the sew line.
        const bool takeBoundary = swapCutAndSew ? boundary > sew : !(sew < boundary);
        chosen = takeBoundary ? &m_boundaryPolylines[boundaryIndex] : &m_sewPolylines[sewIndex];
    } else if (hasBoundary) {
        chosen = &m_boundaryPolylines[boundaryIndex];
    } else if (hasSew) {
        chosen = &m_sewPolylines[sewIndex];
    } else {
        return false;
    }
    chosen->m_taken = true;
    outline = *chosen;
    if (outline.m_points.size() < 2)
        return false;
    // The copies are complete before the erase below, after which chosen must not be used.
    m_outline = outline;
    auto removeTaken = [](std::vector<DxfPolyline>& list) {
        std::erase_if(list, [](const DxfPolyline& polyline) { return polyline.m_taken; });
    };
    if (m_outline.m_layer == DxfLayerSewLine)
        removeTaken(m_sewPolylines);
    else if (m_outline.m_layer == DxfLayerBoundary)
        removeTaken(m_boundaryPolylines);
    return true;
}

// Adds to what target already holds, so collecting twice doubles the lines. target must not be one
// of the four lists, since inserting would invalidate the range being read.
void DxfBlock::AppendAll(std::vector<DxfPolyline>& target) const
{
    for (const std::vector<DxfPolyline>* list :
        {&m_sewPolylines, &m_boundaryPolylines, &m_internalPolylines, &m_otherPolylines})
        target.insert(target.end(), list->begin(), list->end());
}

void DxfBlock::CollectInnerLines()
{
    AppendAll(m_innerLines);
}

void DxfBlock::CollectBaseLines()
{
    AppendAll(m_baseLines);
}

// Makes one pass and compares a piece with the current chain alone, so pieces join only in list
// order; a closed piece, or one that touches neither end, finishes the chain for good.
void DxfBlock::CloseLoops(std::vector<DxfPolyline>& list)
{
    if (list.size() < 2)
        return;
    const std::int32_t layer0 = list.front().m_layer;
    const std::int32_t mark0 = list.front().m_roleMark;
    std::vector<DxfPolyline> result;
    // The open chain being extended, with the layer and mark of the piece
    // it grew into last.
    std::optional<DxfPolyline> chain;
    auto flush = [&]() {
        if (chain)
            result.emplace_back(std::move(chain->m_points), chain->m_closed, chain->m_layer, chain->m_roleMark);
        chain.reset();
    };
    auto grow = [&](std::vector<vec2> points, const DxfPolyline& piece) {
        chain = DxfPolyline(std::move(points), false, piece.m_layer, piece.m_roleMark);
    };
    for (const DxfPolyline& piece : list) {
        if (piece.IsClosed()) {
            flush();
            result.emplace_back(piece.m_points, true, piece.m_layer, piece.m_roleMark);
            continue;
        }
        if (piece.m_points.size() < 2) {
            // A short piece does not end the chain, so its neighbours in the list can still join
            // each other.
            m_internalPolylines.emplace_back(piece.m_points, false, DxfLayerBoundary, mark0);
            continue;
        }
        if (!chain) {
            chain = piece;
            continue;
        }
        const std::vector<vec2>& a = chain->m_points;
        const std::vector<vec2>& c = piece.m_points;
        const bool endToStart = Meet(a.back(), c.front());
        const bool startToStart = Meet(a.front(), c.front());
        const bool endToEnd = Meet(a.back(), c.back());
        const bool startToEnd = Meet(a.front(), c.back());
        // Pieces that meet at both ends are tested first, since the single-end cases below would
        // keep the loop as an open chain. The closed loop takes the layer and mark of the list's
        // first piece.
        if (endToStart && startToEnd) {
            result.emplace_back(Joined(a, c), true, layer0, mark0);
            chain.reset();
        } else if (startToStart && endToEnd) {
            result.emplace_back(Joined(a, Reversed(c)), true, layer0, mark0);
            chain.reset();
        } else if (endToStart) {
            grow(Joined(a, c), piece);
        } else if (startToStart) {
            grow(Joined(Reversed(a), c), piece);
        } else if (endToEnd) {
            // The chain (0,0),(10,0) and the piece (20,0),(10,0.05) become
            // (0,0),(10,0),(10,0.05),(20,0).
            grow(Joined(a, Reversed(c)), piece);
        } else if (startToEnd) {
            grow(Joined(c, a), piece);
        } else {
            flush();
            chain = piece;
        }
    }
    flush();
    list = std::move(result);
}

void DxfBlock::MarkCoincidentPoints(std::vector<DxfPolyline>& list) const
{
    if (m_curvePoints.empty() || list.empty())
        return;
    // Sorted by x, so each vertex looks only at the curve points in its
    // narrow x range.
    std::vector<vec2> sorted = m_curvePoints;
    std::sort(sorted.begin(), sorted.end(), [](const vec2& a, const vec2& b) { return a.x < b.x; });
    for (DxfPolyline& polyline : list) {
        for (std::size_t j = 0; j < polyline.m_points.size(); ++j) {
            const vec2& p = polyline.m_points[j];
            auto it = std::lower_bound(sorted.begin(), sorted.end(), p.x - CURVE_POINT_DISTANCE,
                [](const vec2& q, float x) { return q.x < x; });
            // The x window only narrows the search; the full distance decides, as a point with a
            // near x may lie far off in y.
            for (; it != sorted.end() && it->x <= p.x + CURVE_POINT_DISTANCE; ++it) {
                if ((*it - p).Length() < CURVE_POINT_DISTANCE) {
                    polyline.m_pointKinds[j] = DXF_CURVE_POINT;
                    break;
                }
            }
        }
    }
}

} // namespace Tandrel
