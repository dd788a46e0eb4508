#include "PatternEditor/Seams/SeamLine.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Geometry/Segment.h"

#include <QObject>

#include <cmath>
#include <utility>

namespace Tandrel {

namespace {

struct SeamColours {
    vec3 seam {184.0f / 255.0f, 38.0f / 255.0f, 71.0f / 255.0f};
    vec3 highlight {185.0f / 255.0f, 1.0f, 0.0f};
    vec3 error {1.0f, 0.0f, 0.0f};
};

SeamColours& Colours()
{
    static SeamColours colours;
    return colours;
}

// The two names of the closing point of a closed outline.
bool IsOutlineSeamPair(float a, float b)
{
    return (a == 0.0f && b == 1.0f) || (a == 1.0f && b == 0.0f);
}

bool InUnitRange(float t)
{
    return t >= 0.0f && t <= 1.0f;
}

} // namespace

SeamLine::SeamLine()
{
    Init();
}

void SeamLine::SetDisplayColours(const vec3& seam, const vec3& highlight, const vec3& error)
{
    Colours() = SeamColours {seam, highlight, error};
}

const vec3& SeamLine::DefaultColour()
{
    return Colours().seam;
}

const vec3& SeamLine::HighlightColour()
{
    return Colours().highlight;
}

const vec3& SeamLine::ErrorColour()
{
    return Colours().error;
}

void SeamLine::Init()
{
    m_Pattern = nullptr;
    m_Shape = nullptr;
    m_StartLine = nullptr;
    m_EndLine = nullptr;
    m_SelectionState = SELECT_NONE;
    m_Colour = DefaultColour();
    m_PickFlag = false;
    m_Segments.clear();
    m_MeshPointIndices.clear();
    m_ErrorMark = false;
    m_WholeLoop = true;
    m_Built = false;
    m_CachedStart = 0.0f;
    m_CachedEnd = 0.0f;
}

void SeamLine::Setup(Shape2D* shape, const vec3& colour, Line* startLine, Line* endLine, float startParameter,
    float endParameter, bool forward)
{
    Init();
    m_Colour = colour;
    Set(shape, startLine, endLine, startParameter, endParameter, forward);
}

void SeamLine::Set(
    Shape2D* shape, Line* startLine, Line* endLine, float startParameter, float endParameter, bool forward)
{
    m_Shape = shape;
    m_Pattern = shape ? FindParentPattern(shape) : nullptr;
    m_StartLine = startLine;
    m_EndLine = endLine;
    m_StartParameter = startParameter;
    m_EndParameter = endParameter;
    m_Forward = forward;
    NormaliseEnds();
}

void SeamLine::SetEndPoint(bool isStart, Line* line, float t)
{
    Line* const oldLine = isStart ? m_StartLine : m_EndLine;
    const float oldT = isStart ? m_StartParameter : m_EndParameter;
    if (!m_WholeLoop && line && oldLine) {
        const vec2 p = line->PointAtParameter(t);
        const vec2 q = oldLine->PointAtParameter(oldT);
        if (p.x != q.x || p.y != q.y)
            m_WholeLoop = true;
    }
    if (isStart) {
        m_StartLine = line;
        m_StartParameter = t;
    } else {
        m_EndLine = line;
        m_EndParameter = t;
    }
    NormaliseEnds();
}

void SeamLine::ShiftEndPoints(bool moveStart, bool moveEnd, float delta)
{
    if (!m_Shape || m_Shape->GetLineList().IsEmpty())
        return;
    const LineList& lines = m_Shape->GetLineList();
    const bool closed = lines.IsClosed();
    const auto shifted = [&](float position) {
        float p = position + delta;
        if (closed) {
            if (p >= 1.0f)
                p -= 1.0f;
            else if (p < 0.0f)
                p += 1.0f;
        } else {
            p = std::fmin(std::fmax(p, 0.0f), 1.0f);
        }
        return p;
    };
    if (moveStart && m_StartLine) {
        const float p = shifted(GetStartPosition(false));
        m_StartLine = lines.LineAtOutlineParameter(p, m_StartParameter);
    }
    if (moveEnd && m_EndLine) {
        const float p = shifted(GetEndPosition(false));
        m_EndLine = lines.LineAtOutlineParameter(p, m_EndParameter);
    }
    NormaliseEnds();
}

void SeamLine::Reverse()
{
    std::swap(m_StartLine, m_EndLine);
    std::swap(m_StartParameter, m_EndParameter);
    m_Forward = !m_Forward;
}

void SeamLine::NormaliseEnds()
{
    if (!m_Shape || m_Shape->GetLineList().IsEmpty())
        return;
    const LineList& lines = m_Shape->GetLineList();
    const int n = static_cast<int>(lines.Size());
    const bool closed = lines.IsClosed();
    const auto next = [&](Line* line) { return lines[static_cast<std::size_t>((lines.IndexOf(line) + 1) % n)]; };
    const auto previous
        = [&](Line* line) { return lines[static_cast<std::size_t>((lines.IndexOf(line) + n - 1) % n)]; };
    const auto isFirst = [&](Line* line) { return lines.IndexOf(line) == 0; };
    const auto isLast = [&](Line* line) { return lines.IndexOf(line) == n - 1; };

    // A line that is not the shape's has no neighbours to move to.
    if (m_StartLine && lines.IndexOf(m_StartLine) >= 0) {
        if (m_Forward && m_StartParameter == 1.0f) {
            if (closed || !isLast(m_StartLine)) {
                m_StartLine = next(m_StartLine);
                m_StartParameter = 0.0f;
            }
        } else if (!m_Forward && m_StartParameter == 0.0f) {
            if (closed || !isFirst(m_StartLine)) {
                m_StartLine = previous(m_StartLine);
                m_StartParameter = 1.0f;
            }
        }
    }
    if (m_EndLine && lines.IndexOf(m_EndLine) >= 0) {
        if (m_Forward && m_EndParameter == 0.0f) {
            if (closed || !isFirst(m_EndLine)) {
                m_EndLine = previous(m_EndLine);
                m_EndParameter = 1.0f;
            }
        } else if (!m_Forward && m_EndParameter == 1.0f) {
            if (closed || !isLast(m_EndLine)) {
                m_EndLine = next(m_EndLine);
                m_EndParameter = 0.0f;
            }
        }
    }
}

float SeamLine::GetStartPosition(bool cached) const
{
    if (cached)
        return m_CachedStart;
    return m_StartLine ? m_StartLine->ToOutlineParameter(m_StartParameter) : 0.0f;
}

float SeamLine::GetEndPosition(bool cached) const
{
    if (cached)
        return m_CachedEnd;
    return m_EndLine ? m_EndLine->ToOutlineParameter(m_EndParameter) : 0.0f;
}

vec2 SeamLine::GetStartPoint() const
{
    return m_StartLine ? m_StartLine->PointAtParameter(m_StartParameter) : vec2(0.0f, 0.0f);
}

vec2 SeamLine::GetEndPoint() const
{
    return m_EndLine ? m_EndLine->PointAtParameter(m_EndParameter) : vec2(0.0f, 0.0f);
}

int SeamLine::GetStartLineIndex() const
{
    return m_Shape ? m_Shape->GetLineList().IndexOf(m_StartLine) : -1;
}

int SeamLine::GetEndLineIndex() const
{
    return m_Shape ? m_Shape->GetLineList().IndexOf(m_EndLine) : -1;
}

bool SeamLine::IsClosedOutline() const
{
    return m_Shape && !m_Shape->GetLineList().IsEmpty() && m_Shape->GetLineList().IsClosed();
}

float SeamLine::CurrentOutlineLength(bool cached) const
{
    if (!m_Shape)
        return 0.0f;
    const LineList& lines = m_Shape->GetLineList();
    return cached ? lines.GetMeshOutlineLength() : lines.GetTotalLength();
}

bool SeamLine::HasParametersInRange() const
{
    return InUnitRange(m_StartParameter) && InUnitRange(m_EndParameter);
}

bool SeamLine::CheckParameters(bool report) const
{
    if (HasParametersInRange())
        return true;
    if (report)
        ShowMessage(QObject::tr("A seam ends outside of its line. Please remove the seam."));
    return false;
}

bool SeamLine::IsValid(bool cached) const
{
    if (!m_Shape || !m_Pattern || !m_StartLine || !m_EndLine)
        return false;
    if (!HasParametersInRange())
        return false;
    const float a = GetStartPosition(cached);
    const float b = GetEndPosition(cached);
    if (a == b && !m_WholeLoop)
        return false;
    if (IsClosedOutline())
        return m_WholeLoop || !IsOutlineSeamPair(a, b);
    return a != b;
}

bool SeamLine::IsWholeLoop(bool cached) const
{
    if (!IsClosedOutline())
        return false;
    const float a = GetStartPosition(cached);
    const float b = GetEndPosition(cached);
    if (a == b || IsOutlineSeamPair(a, b))
        return m_WholeLoop;
    return false;
}

float SeamLine::WrappedSpan(float a, float b, bool forward)
{
    float s = forward ? b - a : a - b;
    if (s < 0.0f)
        s += 1.0f;
    TD_CHECK(s >= 0.0f && s <= 1.0f);
    return s;
}

float SeamLine::GetSpanFraction(bool cached) const
{
    if (!IsValid(cached))
        return 0.0f;
    if (IsWholeLoop(cached))
        return 1.0f;
    return WrappedSpan(GetStartPosition(cached), GetEndPosition(cached), m_Forward);
}

float SeamLine::GetLength(bool cached) const
{
    return GetSpanFraction(cached) * CurrentOutlineLength(cached);
}

float SeamLine::GetPositionAt(float fraction, bool cached) const
{
    if (fraction == 0.0f)
        return GetStartPosition(cached);
    if (fraction == 1.0f)
        return GetEndPosition(cached);
    const float d = GetSpanFraction(cached) * fraction;
    float p = m_Forward ? GetStartPosition(cached) + d : GetStartPosition(cached) - d;
    if (p < 0.0f)
        p += 1.0f;
    else if (p > 1.0f)
        p -= 1.0f;
    return p;
}

vec2 SeamLine::GetPointAt(float fraction) const
{
    if (!m_Shape || m_Shape->GetLineList().IsEmpty())
        return vec2(0.0f, 0.0f);
    return m_Shape->GetLineList().PointAtOutlineParameter(GetPositionAt(fraction, false));
}

bool SeamLine::ContainsPosition(float x, bool inclusive, bool cached) const
{
    if (IsWholeLoop(cached))
        return true;
    const float c = GetStartPosition(cached);
    const float e = GetEndPosition(cached);
    const auto contains = [&](float p) {
        if (m_Forward) {
            if (c > e)
                return inclusive ? (p >= c || p <= e) : (p > c || p < e);
            return inclusive ? (c <= p && p <= e) : (c < p && p < e);
        }
        if (c < e)
            return inclusive ? (p >= e || p <= c) : (p > e || p < c);
        return inclusive ? (e <= p && p <= c) : (e < p && p < c);
    };
    if (contains(x))
        return true;
    if (!inclusive || !IsClosedOutline())
        return false;
    if (x == 0.0f)
        return contains(1.0f);
    if (x == 1.0f)
        return contains(0.0f);
    return false;
}

bool SeamLine::Overlaps(const SeamLine* other, bool cached) const
{
    if (!other || !IsValid(cached) || !other->IsValid(cached) || m_Shape != other->m_Shape)
        return false;
    const auto anyInside = [cached](const SeamLine& run, const SeamLine& probe) {
        return run.ContainsPosition(probe.GetStartPosition(cached), false, cached)
            || run.ContainsPosition(probe.GetEndPosition(cached), false, cached)
            || run.ContainsPosition(probe.GetPositionAt(0.5f, cached), false, cached);
    };
    return anyInside(*this, *other) || anyInside(*other, *this);
}

bool SeamLine::LiesWithin(const SeamLine* other) const
{
    if (!other || other->m_Shape != m_Shape)
        return false;
    const float a = GetStartPosition(false);
    const float b = GetEndPosition(false);
    return other->ContainsPosition(a, true, false) && other->ContainsPosition(b, true, false)
        && other->ContainsPosition((a + b) * 0.5f, true, false);
}

bool SeamLine::TouchesLine(const Shape2D* shape, const Line* line) const
{
    if (!line || !IsValid(false) || shape != m_Shape)
        return false;
    const float a = line->GetSpanStart();
    const float b = line->GetSpanEnd();
    return ContainsPosition(a, false, false) || ContainsPosition(b, false, false)
        || ContainsPosition((a + b) * 0.5f, false, false);
}

std::int32_t SeamLine::HitTest(const vec2& point, float x, float tolerance, bool cached) const
{
    if (!m_Shape)
        return SELECT_NONE;
    const mat3 world = m_Shape->GetWorldMatrix();
    if (m_StartLine && Distance2D(LineGeometry::Transform(world, GetStartPoint()), point) < tolerance)
        return SELECT_START;
    if (m_EndLine && Distance2D(LineGeometry::Transform(world, GetEndPoint()), point) < tolerance)
        return SELECT_END;
    if (ContainsPosition(x, true, cached))
        return SELECT_ALL;
    return SELECT_NONE;
}

void SeamLine::SetCachedStartPosition(float position)
{
    if (IsClosedOutline()) {
        if (m_Forward && position == 1.0f)
            position = 0.0f;
        else if (!m_Forward && position == 0.0f)
            position = 1.0f;
    }
    m_CachedStart = position;
}

void SeamLine::SetCachedEndPosition(float position)
{
    if (IsClosedOutline()) {
        if (m_Forward && position == 0.0f)
            position = 1.0f;
        else if (!m_Forward && position == 1.0f)
            position = 0.0f;
    }
    m_CachedEnd = position;
}

void SeamLine::UpdateCachedPositions()
{
    TD_CHECK(!m_Segments.empty() && m_Shape);
    if (m_Forward) {
        SetCachedStartPosition(m_Segments.front()->GetStartParameter(true));
        SetCachedEndPosition(m_Segments.back()->GetEndParameter(true));
    } else {
        SetCachedStartPosition(m_Segments.front()->GetEndParameter(true));
        SetCachedEndPosition(m_Segments.back()->GetStartParameter(true));
    }
    const float lower = m_Forward ? m_CachedStart : m_CachedEnd;
    bool found = false;
    for (const Segment* segment : m_Shape->GetSegments())
        found = found || segment->GetStartParameter(true) == lower;
    TD_CHECK(found);
}

void SeamLine::RegisterWithLines()
{
    if (!m_Shape || m_Shape->GetLineList().IsEmpty())
        return;
    const bool closed = IsClosedOutline();
    const bool wholeLoop = IsWholeLoop(false);
    const auto inside = [&](float p) {
        if (ContainsPosition(p, true, false))
            return true;
        return closed && (p == 0.0f || p == 1.0f) && ContainsPosition(1.0f - p, true, false);
    };
    for (Line* line : m_Shape->GetLineList()) {
        if ((closed && wholeLoop) || inside(line->ToOutlineParameter(0.0f)) || inside(line->ToOutlineParameter(1.0f)))
            line->GetSeamLines().push_back(this);
    }
}

SeamLine::SeamLine(const SeamLine& source, const PatternList& oldPatterns, const PatternList& newPatterns)
{
    Init();
    const int i = oldPatterns.IndexOf(source.m_Pattern);
    if (i < 0 || static_cast<std::size_t>(i) >= newPatterns.Size())
        return;
    Pattern* newPattern = newPatterns[static_cast<std::size_t>(i)];
    Shape2D* shape = newPattern;
    if (source.m_Shape != source.m_Pattern) {
        const int j = source.m_Pattern->GetInternalShapes().IndexOf(source.m_Shape);
        if (j < 0 || static_cast<std::size_t>(j) >= newPattern->GetInternalShapes().Size())
            return;
        shape = newPattern->GetInternalShapes()[static_cast<std::size_t>(j)];
    }
    for (Pattern* pattern : oldPatterns)
        pattern->UpdateChildIndices();
    m_Pattern = newPattern;
    m_Shape = shape;
    TakeLinesOf(source);
}

SeamLine::SeamLine(
    const SeamLine& source, const Shape2DList& oldShapes, Pattern* newPattern, const Shape2DList& newShapes)
{
    Init();
    TD_CHECK(!oldShapes.IsEmpty() && oldShapes.Size() == newShapes.Size());
    const int i = oldShapes.IndexOf(source.m_Shape);
    if (i < 0)
        return;
    for (Shape2D* shape : oldShapes)
        shape->UpdateChildIndices();
    m_Pattern = newPattern;
    m_Shape = newShapes[static_cast<std::size_t>(i)];
    TakeLinesOf(source);
}

void SeamLine::TakeLinesOf(const SeamLine& source)
{
    TD_CHECK(source.m_StartLine && source.m_EndLine);
    const LineList& lines = m_Shape->GetLineList();
    const std::int32_t start = source.m_StartLine->GetIndex();
    const std::int32_t end = source.m_EndLine->GetIndex();
    TD_CHECK(start >= 0 && end >= 0 && static_cast<std::size_t>(start) < lines.Size()
        && static_cast<std::size_t>(end) < lines.Size());
    m_StartLine = lines[static_cast<std::size_t>(start)];
    m_EndLine = lines[static_cast<std::size_t>(end)];
    m_Colour = source.m_Colour;
    m_StartParameter = source.m_StartParameter;
    m_EndParameter = source.m_EndParameter;
    m_Forward = source.m_Forward;
}

} // namespace Tandrel
