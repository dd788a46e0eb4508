#include "Simulation/Collision/HashTable.h"

#include "Common/ErrorReport.h"

#include <algorithm>

namespace Tandrel {

void HashTable::Resize(uint32_t bucketCount)
{
    m_Buckets.clear();
    m_Buckets.resize(bucketCount);
}

uint32_t HashTable::BucketOf(uint32_t lo, uint32_t hi) const
{
    return (33u * lo + hi + 5859909u) % static_cast<uint32_t>(m_Buckets.size());
}

void HashTable::Build(uint32_t triangleCount, const uint32_t* indices)
{
    Resize(3 * triangleCount);
    int32_t counter = 0;
    ElementInfo found;
    for (uint32_t t = 0; t < triangleCount; ++t) {
        const uint32_t* corner = indices + 3 * t;
        const uint32_t edges[3][2] = {{corner[0], corner[1]}, {corner[1], corner[2]}, {corner[0], corner[2]}};
        for (const auto& edge : edges) {
            if (!Find(edge[0], edge[1], found))
                Insert(edge[0], edge[1], counter++);
        }
    }
}

bool HashTable::Find(uint32_t a, uint32_t b, ElementInfo& out) const
{
    if (m_Buckets.empty())
        return false;
    const uint32_t lo = std::min(a, b);
    const uint32_t hi = std::max(a, b);
    for (const ElementInfo& entry : m_Buckets[BucketOf(lo, hi)]) {
        if (entry.m_First == lo && entry.m_Second == hi) {
            out.m_First = entry.m_First;
            out.m_Second = entry.m_Second;
            out.m_Value = entry.m_Value;
            return true;
        }
    }
    return false;
}

void HashTable::Insert(uint32_t a, uint32_t b, int32_t value)
{
    TD_CHECK(!m_Buckets.empty());
    const uint32_t lo = std::min(a, b);
    const uint32_t hi = std::max(a, b);
    m_Buckets[BucketOf(lo, hi)].emplace_back(lo, hi, value);
}

uint32_t HashTable::GetEntryCount() const
{
    size_t count = 0;
    for (const auto& bucket : m_Buckets)
        count += bucket.size();
    return static_cast<uint32_t>(count);
}

} // namespace Tandrel
