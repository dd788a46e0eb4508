#include "PatternEditor/Geometry/UBPOnSegment.h"

#include "Common/ErrorReport.h"
#include "Common/GeometricTests.h"

#include <cfloat>

namespace Tandrel {

UBPOnSegment::UBPOnSegment(UBP* vertex, bool mark)
    : m_vertex(vertex)
    , m_mark(mark)
{
    m_vertex->SetFixed(mark);
}

void UBPOnSegment::SetMark(bool mark)
{
    m_mark = mark;
    if (mark)
        SetFixed(true);
}

UBPOnSegmentList::~UBPOnSegmentList()
{
    Clear();
}

void UBPOnSegmentList::Renumber()
{
    for (std::size_t i = 0; i < Size(); ++i)
        (*this)[i]->SetListIndex(static_cast<std::int32_t>(i));
}

unsigned UBPOnSegmentList::NearestSpan(const UBP* vertex, unsigned firstSpan, unsigned endSpan) const
{
    TD_CHECK(Size() >= endSpan);
    const vec2 p = vertex->GetRootPosition();
    unsigned result = endSpan;
    float best = FLT_MAX;
    for (unsigned i = firstSpan; i < endSpan && i + 1 < Size(); ++i) {
        vec2 closest;
        float t = 0.0f;
        ClosestPointOnSegment2D(closest, (*this)[i]->GetPosition(), (*this)[i + 1]->GetPosition(), p, t);
        const float d = Distance2D(p, closest);
        if (d < best) {
            result = i;
            best = d;
        }
    }
    return result;
}

unsigned UBPOnSegmentList::InsertUBP(UBP* vertex, unsigned firstSpan, unsigned endSpan)
{
    const unsigned span = NearestSpan(vertex, firstSpan, endSpan);
    TD_CHECK(span < endSpan);
    Insert(span + 1, new UBPOnSegment(vertex, true));
    return span + 1;
}

void UBPOnSegmentList::Append(UBP* vertex, bool mark)
{
    PushBack(new UBPOnSegment(vertex, mark));
}

} // namespace Tandrel
