#include "PatternEditor/Lines/LineEdge.h"

#include "Common/ErrorReport.h"
#include "Common/GeometricTests.h"
#include "PatternEditor/Lines/Line.h"
#include "PatternEditor/Lines/LineList.h"
#include "PatternEditor/Geometry/Point.h"

#include <cmath>

namespace Tandrel {

LineEdge::LineEdge(Shape2D* shape, const Point* startSample, const Point* endSample, float startParameter,
    float endParameter, bool firstPiece, bool lastPiece, LineList* lines, std::int32_t lineIndex, std::int32_t id,
    const mat3& world, std::int32_t tag)
    : Edge(id, tag)
    , m_startSample(startSample)
    , m_endSample(endSample)
    , m_startParameter(startParameter)
    , m_endParameter(endParameter)
    , m_lines(lines)
    , m_line(nullptr)
    , m_shape(shape)
    , m_lineIndex(lineIndex)
    , m_world(world)
    , m_firstPiece(firstPiece)
    , m_lastPiece(lastPiece)
{
    TD_CHECK(lines != nullptr && lineIndex >= 0 && static_cast<std::size_t>(lineIndex) < lines->Size());
    m_line = (*lines)[static_cast<std::size_t>(lineIndex)];
    m_start = ToWorld(startSample->GetPosition());
    m_end = ToWorld(endSample->GetPosition());
}

vec2 LineEdge::ToWorld(const vec2& p) const
{
    const float* m = m_world.m;
    return vec2(m[0] * p.x + m[3] * p.y + m[6], m[1] * p.x + m[4] * p.y + m[7]);
}

bool LineEdge::IsAdjacent(const LineEdge& other) const
{
    const Point* a0 = m_line->GetStart();
    const Point* a1 = m_line->GetEnd();
    const Point* b0 = other.m_line->GetStart();
    const Point* b1 = other.m_line->GetEnd();
    return a0 == b0 || a0 == b1 || a1 == b0 || a1 == b1;
}

vec2 LineEdge::NeighbourStartPoint(bool previousLine, bool& found) const
{
    found = true;
    if (!previousLine)
        return ToWorld(m_line->GetStart()->GetPosition());
    const Line* previous = m_lines->PreviousLine(static_cast<std::uint32_t>(m_lineIndex));
    if (!previous) {
        found = false;
        return vec2(0.0f, 0.0f);
    }
    return ToWorld(previous->GetStart()->GetPosition());
}

vec2 LineEdge::NeighbourEndPoint(bool ownEnd, bool& found) const
{
    found = true;
    if (ownEnd)
        return ToWorld(m_line->GetEnd()->GetPosition());
    const Line* next = m_lines->NextLine(static_cast<std::uint32_t>(m_lineIndex));
    if (!next) {
        found = false;
        return vec2(0.0f, 0.0f);
    }
    return ToWorld(next->GetEnd()->GetPosition());
}

void LineEdge::FarEnds(bool startCorner, vec2& first, bool& firstFound, vec2& second, bool& secondFound) const
{
    // Start corner: the previous line's start and this line's end; end
    // corner: this line's start and the next line's end.
    first = NeighbourStartPoint(startCorner, firstFound);
    second = NeighbourEndPoint(startCorner, secondFound);
}

bool LineEdge::IsBeyondNeighbourEnds(bool startCorner, const vec2& p, const vec2& q) const
{
    vec2 first, second;
    bool firstFound = false, secondFound = false;
    FarEnds(startCorner, first, firstFound, second, secondFound);
    const float reach = Distance2D(q, p);
    if (firstFound && Distance2D(first, p) <= reach)
        return false;
    if (secondFound && Distance2D(second, p) < reach)
        return false;
    return true;
}

float LineEdge::ArcLength(float t, float s) const
{
    return std::fabs(m_lines->ArcLengthBetween(m_line->ToOutlineParameter(t), s));
}

bool LineEdge::IsNearEnd(bool start, float t, float tolerance) const
{
    return ArcLength(t, start ? m_line->GetSpanStart() : m_line->GetSpanEnd()) <= tolerance;
}

bool LineEdge::IsNeighbourAt(const LineEdge& other, bool otherStartCorner) const
{
    vec2 first, second;
    bool firstFound = false, secondFound = false;
    other.FarEnds(otherStartCorner, first, firstFound, second, secondFound);
    for (const vec2& own : {ToWorld(m_line->GetStart()->GetPosition()), ToWorld(m_line->GetEnd()->GetPosition())}) {
        if ((firstFound && own == first) || (secondFound && own == second))
            return true;
    }
    return false;
}

bool LineEdge::CornerMatches(bool ownStartCorner, const LineEdge& other, bool otherStartCorner) const
{
    vec2 own[2], theirs[2];
    bool ownFound[2] = {false, false}, theirsFound[2] = {false, false};
    FarEnds(ownStartCorner, own[0], ownFound[0], own[1], ownFound[1]);
    other.FarEnds(otherStartCorner, theirs[0], theirsFound[0], theirs[1], theirsFound[1]);
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 2; ++j) {
            if (ownFound[i] && theirsFound[j] && own[i] == theirs[j])
                return true;
        }
    }
    return false;
}

bool LineEdge::SharesEndOrNearer(const LineEdge& other, float x) const
{
    if (m_lines->Size() == 2)
        return std::fabs(x - m_startParameter) < std::fabs(x - m_endParameter);
    const Point* start = m_line->GetStart();
    return start == other.m_line->GetStart() || start == other.m_line->GetEnd();
}

vec2 LineEdge::SharedEndPoint(const LineEdge& other, float x) const
{
    bool startShared = false;
    if (m_lines->Size() == 2) {
        startShared = std::fabs(x - m_startParameter) < std::fabs(x - m_endParameter);
    } else {
        const Point* start = m_line->GetStart();
        startShared = start == other.m_line->GetStart() || start == other.m_line->GetEnd();
    }
    return ToWorld((startShared ? m_line->GetStart() : m_line->GetEnd())->GetPosition());
}

bool LineEdge::IsNearEndOrSplit(float t, float tolerance) const
{
    if (IsNearEnd(true, t, tolerance) || IsNearEnd(false, t, tolerance))
        return true;
    for (const float mark : m_line->GetMarkPositions()) {
        if (ArcLength(t, m_line->ToOutlineParameter(mark)) <= tolerance)
            return true;
    }
    return false;
}

bool LineEdge::SnapToEndOrSplit(float t, float tolerance, float& snapped) const
{
    const float toStart = ArcLength(t, m_line->GetSpanStart());
    const float toEnd = ArcLength(t, m_line->GetSpanEnd());
    float best = toStart < toEnd ? 0.0f : 1.0f;
    float bestDistance = std::fmin(toStart, toEnd);
    for (const float mark : m_line->GetMarkPositions()) {
        const float d = ArcLength(t, m_line->ToOutlineParameter(mark));
        if (d < bestDistance) {
            best = mark;
            bestDistance = d;
        }
    }
    snapped = best;
    return bestDistance <= tolerance;
}

void LineEdge::AddSplitParameter(float t)
{
    m_line->GetMarkPositions().push_back(t);
}

} // namespace Tandrel
