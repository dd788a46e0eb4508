#include "PatternEditor/Lines/LineList.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Geometry/PointList.h"

#include <cfloat>
#include <cmath>
#include <utility>

namespace Tandrel {

namespace {

constexpr float SHORT_LINE_LENGTH = 0.1f;

// Lines that contribute their samples (all but the last) to the polygon.
bool ContributesSamples(const Line& line)
{
    const std::int32_t kind = line.GetKind();
    return kind >= Line::QUADRATIC_CURVE && kind <= Line::CIRCULAR_ARC && !line.GetSamples().empty();
}

} // namespace

LineList::~LineList()
{
    Clear();
}

void LineList::AssignView(const LineList& other)
{
    if (this == &other)
        return;
    AssignViewOf(other);
    m_pointList = other.m_pointList;
    m_totalLength = other.m_totalLength;
    m_meshOutlineLength = other.m_meshOutlineLength;
}

void LineList::ExchangeWith(LineList& other)
{
    ExchangeItemsWith(other);
    std::swap(m_pointList, other.m_pointList);
    std::swap(m_totalLength, other.m_totalLength);
    std::swap(m_meshOutlineLength, other.m_meshOutlineLength);
}

bool LineList::IsClosed() const
{
    TD_CHECK(!IsEmpty());
    if (IsEmpty())
        return false;
    return Front()->GetStart() == Back()->GetEnd();
}

void LineList::Renumber()
{
    for (std::size_t i = 0; i < Size(); ++i)
        (*this)[i]->SetIndex(static_cast<std::int32_t>(i));
}

int LineList::IndexOf(Line* const& line) const
{
    if (!line)
        return -1;
    return SelectionVector<Line*>::IndexOf(line);
}

Line* LineList::PreviousLine(std::uint32_t i) const
{
    if (Size() == 1)
        return nullptr;
    if (i > 0)
        return (*this)[i - 1];
    return IsClosed() ? Back() : nullptr;
}

Line* LineList::NextLine(std::uint32_t i) const
{
    if (Size() == 1)
        return nullptr;
    if (i + 1 != Size())
        return (*this)[i + 1];
    return IsClosed() ? Front() : nullptr;
}

bool LineList::AllSelected() const
{
    for (const Line* line : *this) {
        if (!line->IsSelected() && !line->IsPicked())
            return false;
    }
    return true;
}

Line* LineList::FindLineWithSelectedControlPoint() const
{
    for (Line* line : *this) {
        if (line->HasSelectedControlPoint())
            return line;
    }
    return nullptr;
}

bool LineList::FindShortLine(std::int64_t& position) const
{
    if (Size() == 1 && IsClosed() && Front()->GetKind() != Line::STRAIGHT)
        return false;
    for (std::size_t i = 0; i < Size(); ++i) {
        const Line* line = (*this)[i];
        if ((line->GetEnd()->GetPosition() - line->GetStart()->GetPosition()).Length() < SHORT_LINE_LENGTH) {
            position = static_cast<std::int64_t>(i);
            return true;
        }
    }
    return false;
}

unsigned LineList::CountOutlinePoints() const
{
    unsigned count = 0;
    for (const Line* line : *this)
        count += ContributesSamples(*line) ? static_cast<unsigned>(line->GetSamples().size() - 1) : 1;
    if (!IsEmpty() && !IsClosed())
        ++count;
    return count;
}

void LineList::ToPolygon(std::span<QPointF> polygon) const
{
    TD_CHECK(polygon.size() >= CountOutlinePoints());
    std::size_t next = 0;
    const auto append = [&](const vec2& p) { polygon[next++] = QPointF(p.x, p.y); };
    for (const Line* line : *this) {
        if (ContributesSamples(*line)) {
            const auto& samples = line->GetSamples();
            for (std::size_t k = 0; k + 1 < samples.size(); ++k)
                append(samples[k].GetPosition());
        } else {
            append(line->GetStart()->GetPosition());
        }
    }
    if (!IsEmpty() && !IsClosed())
        append(Back()->GetEnd()->GetPosition());
}

void LineList::CopySelected(const LineList& other)
{
    SetOwns(false);
    Clear();
    for (Line* line : other) {
        if (line->IsSelected())
            PushBack(line);
    }
}

void LineList::CopyWithPoints(const LineList& other, PointList* points)
{
    Clear();
    for (const Line* source : other) {
        Line* copy = new Line();
        *copy = *source;
        PushBack(copy);
    }
    m_pointList = points;
    for (std::size_t i = 0; i < Size(); ++i) {
        const Line* source = other[i];
        const std::int32_t startIndex = source->GetStart()->GetIndex();
        const std::int32_t endIndex = source->GetEnd()->GetIndex();
        TD_CHECK(points && startIndex >= 0 && endIndex >= 0 && static_cast<std::size_t>(startIndex) < points->Size()
            && static_cast<std::size_t>(endIndex) < points->Size());
        (*this)[i]->SetStart((*points)[static_cast<std::size_t>(startIndex)]);
        (*this)[i]->SetEnd((*points)[static_cast<std::size_t>(endIndex)]);
    }
}

void LineList::UpdateAllSamples()
{
    for (Line* line : *this)
        line->UpdateSamples();
}

void LineList::ClearSeamLinks()
{
    for (Line* line : *this) {
        line->GetMarkPositions().clear();
        line->GetSeamLinks().clear();
        line->GetSeamLines().clear();
    }
}

bool LineList::TestParticleFlag(std::uint32_t lineIndex, std::uint32_t pathIndex) const
{
    TD_CHECK(lineIndex < Size());
    const Line& line = *(*this)[lineIndex];
    const Line& next = *(*this)[(lineIndex + 1) % Size()];
    const auto& path = line.GetParticlePath();
    TD_CHECK(pathIndex < path.size() && line.GetParticleFlags().size() == path.size());
    if (pathIndex + 1 < path.size())
        return !line.GetParticleFlags()[pathIndex + 1];
    // At the last path position the edge continues on the next line: it is
    // open unless that line starts at the particle both lines share.
    const auto& nextPath = next.GetParticlePath();
    return nextPath.empty() || nextPath.front() != path[pathIndex];
}

void LineList::UpdateParameters(const mat3& world)
{
    m_totalLength = 0.0f;
    std::vector<float> lengths;
    lengths.reserve(Size());
    for (const Line* line : *this) {
        lengths.push_back(line->LengthTransformed(world));
        m_totalLength += lengths.back();
    }
    // An outline of zero length is spread evenly over its lines.
    const bool byCount = !(m_totalLength > 0.0f);
    float acc = 0.0f;
    for (std::size_t i = 0; i < Size(); ++i) {
        Line* line = (*this)[i];
        const float spanStart = byCount ? static_cast<float>(i) / static_cast<float>(Size()) : acc / m_totalLength;
        acc += lengths[i];
        const float spanEnd = byCount ? static_cast<float>(i + 1) / static_cast<float>(Size()) : acc / m_totalLength;
        line->SetSpan(spanStart, spanEnd);
        if (line->GetKind() != Line::STRAIGHT)
            line->UpdateSampleParameters(world);
    }
    if (!IsEmpty())
        Back()->SetSpan(Back()->GetSpanStart(), 1.0f);
}

Line* LineList::LineAtOutlineParameter(float s, float& t) const
{
    for (Line* line : *this) {
        if (s <= line->GetSpanEnd()) {
            const float width = line->GetSpanEnd() - line->GetSpanStart();
            t = width > 0.0f ? (s - line->GetSpanStart()) / width : 0.0f;
            TD_CHECK(t >= 0.0f && t <= 1.0f);
            return line;
        }
    }
    TD_CHECK(false);
    return nullptr;
}

vec2 LineList::PointAtOutlineParameter(float s) const
{
    float t = 0.0f;
    const Line* line = LineAtOutlineParameter(s, t);
    return line ? line->PointAtParameter(t) : vec2(0.0f, 0.0f);
}

float LineList::ParameterDelta(float a, float b) const
{
    const float d = b - a;
    if (!IsClosed() || std::fabs(d) < 0.5f)
        return d;
    return d > 0.0f ? d - 1.0f : d + 1.0f;
}

float LineList::ArcLengthBetween(float a, float b) const
{
    return ParameterDelta(a, b) * m_totalLength;
}

float LineList::ArcLengthBetween(const Line& lineA, float tA, const Line& lineB, float tB) const
{
    return ArcLengthBetween(lineA.ToOutlineParameter(tA), lineB.ToOutlineParameter(tB));
}

float LineList::SpanLength(float a, float b, bool useMeshLength) const
{
    return std::fabs(a - b) * (useMeshLength ? m_meshOutlineLength : m_totalLength);
}

float LineList::DirectedArcLength(float a, float b, bool forward, bool useMeshLength) const
{
    const float length = useMeshLength ? m_meshOutlineLength : m_totalLength;
    const bool closed = IsClosed();
    if (closed) {
        // The outline's seam: going forward it starts at 0 and ends at 1.
        if (forward) {
            if (a == 1.0f)
                a = 0.0f;
            if (b == 0.0f)
                b = 1.0f;
        } else {
            if (a == 0.0f)
                a = 1.0f;
            if (b == 1.0f)
                b = 0.0f;
        }
    }
    const bool ahead = forward ? b >= a : a >= b;
    if (ahead)
        return std::fabs(a - b) * length;
    return closed ? length - std::fabs(a - b) * length : -1.0f;
}

float LineList::PlaceDistance(const Line& lineA, float tA, const Line& lineB, float tB) const
{
    return std::fabs(ArcLengthBetween(lineA, tA, lineB, tB));
}

void LineList::SnapParameter(std::span<Line* const> snapLines, std::span<const float> snapPositions, const Line& line,
    float& t, float tolerance, bool endsFirst) const
{
    float best = FLT_MAX;
    float candidate = t;
    const auto consider = [&](float position) {
        const float distance = PlaceDistance(line, position, line, t);
        if (distance < best) {
            best = distance;
            candidate = position;
        }
    };
    const auto takeEnds = [&] {
        consider(0.0f);
        consider(1.0f);
    };
    const auto takeSnapPositions = [&] {
        const std::size_t count = std::min(snapLines.size(), snapPositions.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (snapLines[i] == &line)
                consider(snapPositions[i]);
        }
    };
    if (endsFirst) {
        takeEnds();
        if (best >= tolerance)
            takeSnapPositions();
    } else {
        takeSnapPositions();
        if (best >= tolerance)
            takeEnds();
    }
    if (best < tolerance)
        t = candidate;
}

Line* LineList::NearestLine(const vec2& p, vec2& nearest, float& t) const
{
    Line* result = nullptr;
    float best = FLT_MAX;
    for (Line* line : *this) {
        vec2 point = line->GetStart()->GetPosition();
        float parameter = 0.0f;
        line->NearestPoint(p, point, parameter);
        const float distance = (point - p).Length();
        if (distance < best) {
            best = distance;
            result = line;
            nearest = point;
            t = parameter;
        }
    }
    return result;
}

Line* LineList::NearestControlPoint(const vec2& p)
{
    Line* result = nullptr;
    float best = FLT_MAX;
    for (Line* line : *this) {
        if (line->GetKind() == Line::STRAIGHT)
            continue;
        line->SetControlPointHovered(false);
        for (const Point* control : line->GetControlPoints()) {
            const float distance = (control->GetPosition() - p).Length();
            if (distance < best) {
                best = distance;
                result = line;
            }
        }
    }
    return result;
}

float LineList::LengthTransformed(const mat3& m) const
{
    float length = 0.0f;
    for (const Line* line : *this)
        length += line->LengthTransformed(m);
    return length;
}

} // namespace Tandrel
