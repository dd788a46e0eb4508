#include "PatternEditor/Geometry/SegmentEdge.h"

#include "Common/ErrorReport.h"
#include "Common/GeometricTests.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Geometry/UBPOnSegment.h"

#include <cfloat>
#include <unordered_set>

namespace Tandrel {

SegmentEdge::SegmentEdge(UBPOnSegment* startEntry, UBPOnSegment* endEntry, Segment* segment, std::int32_t id,
    std::int32_t previous, std::int32_t next, std::int32_t tag)
    : Edge(id, tag)
    , m_segment(segment)
    , m_startEntry(startEntry)
    , m_endEntry(endEntry)
    , m_startVertex(startEntry->GetVertex())
    , m_endVertex(endEntry->GetVertex())
    , m_previous(previous)
    , m_next(next)
{
    m_start = GetStart();
    m_end = GetEnd();
}

vec2 SegmentEdge::GetStart() const
{
    return m_startEntry->GetVertex()->GetRootPosition();
}

vec2 SegmentEdge::GetEnd() const
{
    return m_endEntry->GetVertex()->GetRootPosition();
}

void SegmentEdge::UpdateBounds(float margin)
{
    SetBounds(GetStart(), GetEnd(), margin);
}

bool SegmentEdge::IsAdjacent(const SegmentEdge& other) const
{
    const bool startShared = m_startVertex == other.m_startVertex || m_startVertex == other.m_endVertex;
    const bool endShared = m_endVertex == other.m_startVertex || m_endVertex == other.m_endVertex;
    return startShared != endShared;
}

vec2 SegmentEdge::SharedPointPosition(const SegmentEdge& other) const
{
    const bool startShared = m_startVertex == other.m_startVertex || m_startVertex == other.m_endVertex;
    return (startShared ? m_startVertex : m_endVertex)->GetRootPosition();
}

void SegmentEdge::Range(std::size_t& first, std::size_t& last) const
{
    UBPOnSegmentList& entries = m_segment->GetEntries();
    entries.Renumber();
    const std::int32_t a = m_startEntry->GetListIndex();
    const std::int32_t b = m_endEntry->GetListIndex();
    TD_CHECK(a >= 0 && a <= b && static_cast<std::size_t>(b) < entries.Size());
    TD_CHECK(
        entries[static_cast<std::size_t>(a)] == m_startEntry && entries[static_cast<std::size_t>(b)] == m_endEntry);
    first = static_cast<std::size_t>(a);
    last = static_cast<std::size_t>(b);
}

bool SegmentEdge::ContainsUBP(const UBP* vertex) const
{
    std::size_t first = 0, last = 0;
    Range(first, last);
    const UBP* root = vertex->FindRoot();
    const UBPOnSegmentList& entries = m_segment->GetEntries();
    for (std::size_t i = first; i <= last; ++i) {
        if (entries[i]->GetRootUBP() == root)
            return true;
    }
    return false;
}

bool SegmentEdge::SharesUBP(const SegmentEdge& other) const
{
    std::size_t first = 0, last = 0;
    Range(first, last);
    std::unordered_set<const UBP*> roots;
    for (std::size_t i = first; i <= last; ++i)
        roots.insert(m_segment->GetEntries()[i]->GetRootUBP());
    other.Range(first, last);
    for (std::size_t i = first; i <= last; ++i) {
        if (roots.count(other.m_segment->GetEntries()[i]->GetRootUBP()))
            return true;
    }
    return false;
}

UBP* SegmentEdge::NearestUBP(const vec2& p, float radius) const
{
    UBP* result = nullptr;
    float best = FLT_MAX;
    for (const UBPOnSegment* entry : m_segment->GetEntries()) {
        const float d = Distance2D(p, entry->GetPosition());
        if (d <= radius && d < best) {
            result = entry->GetRootUBP();
            best = d;
        }
    }
    return result;
}

void SegmentEdge::AddUBP(UBP* vertex)
{
    if (ContainsUBP(vertex))
        return;
    std::size_t first = 0, last = 0;
    Range(first, last);
    m_segment->GetEntries().InsertUBP(vertex, static_cast<unsigned>(first), static_cast<unsigned>(last));
}

} // namespace Tandrel
