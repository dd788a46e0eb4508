#include "PatternEditor/Geometry/UBPList.h"

#include "Common/GeometricTests.h"
#include "PatternEditor/Geometry/UBPOnSegment.h"

#include <algorithm>
#include <cfloat>
#include <utility>

namespace Tandrel {

namespace {

// Appended vertices are scanned one by one; past this share of the list the
// x index is rebuilt.
constexpr std::size_t UNSORTED_TAIL_DIVISOR = 8;
constexpr std::size_t MIN_UNSORTED_TAIL = 32;

PatternVertexListLookup& VertexListLookup()
{
    static PatternVertexListLookup lookup;
    return lookup;
}

} // namespace

void SetPatternVertexListLookup(PatternVertexListLookup lookup)
{
    VertexListLookup() = std::move(lookup);
}

UBPList* PatternVertexList(Pattern* pattern)
{
    const PatternVertexListLookup& lookup = VertexListLookup();
    return lookup && pattern ? lookup(pattern) : nullptr;
}

UBP* UBPList::CreateUBP(const vec2& position, Shape2D* shape)
{
    UBP* vertex = new UBP(position, shape);
    vertex->SetIndex(Count());
    PushBack(vertex);
    return vertex;
}

UBP* UBPList::FindNearest(const UBPOnSegmentList& entries, const vec2& p, float radius, UBP*& found)
{
    found = nullptr;
    float best = FLT_MAX;
    UBP* result = nullptr;
    for (const UBPOnSegment* entry : entries) {
        const float d = Distance2D(p, entry->GetPosition());
        if (d <= radius && d < best) {
            result = entry->GetRootUBP();
            found = entry->GetVertex();
            best = d;
        }
    }
    if (result)
        return result;
    result = FindNearestRoot(p, radius, best);
    found = result;
    return result;
}

UBP* UBPList::FindNearestRoot(const vec2& p, float radius, float& best)
{
    RefreshSearchIndex();
    const std::vector<UBP*>& items = Items();
    UBP* result = nullptr;
    std::size_t resultIndex = 0;
    // Equal distances keep the earlier list position, as a scan in list
    // order would.
    const auto consider = [&](std::size_t i) {
        UBP* vertex = items[i];
        if (!vertex->IsRoot())
            return;
        const float d = Distance2D(p, vertex->GetPosition());
        if (d <= radius && (d < best || (d == best && result && i < resultIndex))) {
            result = vertex;
            resultIndex = i;
            best = d;
        }
    };
    const auto xOf = [&](std::size_t i) { return items[i]->GetPosition().x; };
    auto first = std::lower_bound(
        m_byX.begin(), m_byX.end(), p.x - radius, [&](std::size_t i, float x) { return xOf(i) < x; });
    for (auto it = first; it != m_byX.end() && xOf(*it) <= p.x + radius; ++it)
        consider(*it);
    for (std::size_t i = m_sortedCount; i < items.size(); ++i)
        consider(i);
    return result;
}

void UBPList::RefreshSearchIndex()
{
    const std::size_t size = Size();
    const std::size_t tail = size - std::min(m_sortedCount, size);
    if (m_sortedCount <= size && tail <= std::max(MIN_UNSORTED_TAIL, size / UNSORTED_TAIL_DIVISOR))
        return;
    m_byX.resize(size);
    for (std::size_t i = 0; i < size; ++i)
        m_byX[i] = i;
    const std::vector<UBP*>& items = Items();
    std::stable_sort(m_byX.begin(), m_byX.end(),
        [&](std::size_t a, std::size_t b) { return items[a]->GetPosition().x < items[b]->GetPosition().x; });
    m_sortedCount = size;
}

void UBPList::Clear(bool deleteElements)
{
    SuperVector<UBP*>::Clear(deleteElements);
    m_byX.clear();
    m_sortedCount = 0;
}

void UBPList::EraseAt(std::size_t index)
{
    SuperVector<UBP*>::EraseAt(index);
    m_byX.clear();
    m_sortedCount = 0;
}

void UBPList::Erase(UBP* item)
{
    SuperVector<UBP*>::Erase(item);
    m_byX.clear();
    m_sortedCount = 0;
}

void UBPList::RemoveAt(std::size_t index)
{
    SuperVector<UBP*>::RemoveAt(index);
    m_byX.clear();
    m_sortedCount = 0;
}

bool UBPList::Remove(UBP* item)
{
    m_byX.clear();
    m_sortedCount = 0;
    return SuperVector<UBP*>::Remove(item);
}

void UBPList::Insert(std::size_t index, UBP* item)
{
    SuperVector<UBP*>::Insert(index, item);
    m_byX.clear();
    m_sortedCount = 0;
}

} // namespace Tandrel
