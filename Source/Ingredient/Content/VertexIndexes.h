// One corner's attribute tuple during index unification: the element it
// uses in each source, and the unified vertex number it was given. Owned by
// the unification pass for its duration.
#pragma once

#include <cstdint>
#include <map>

namespace Tandrel {

class VertexIndexes {
public:
    virtual ~VertexIndexes() = default;

    // Source number -> element index, ordered by source number.
    std::map<int32_t, int32_t> m_Entries;
    int32_t m_Number = 0;
};

// The order of the set of unique tuples: the first source both tuples have
// whose elements differ decides. Tuples of meshes with different attribute
// sets are the same vertex when they agree on every source they share.
struct VertexIndexesLess {
    bool operator()(const VertexIndexes* a, const VertexIndexes* b) const
    {
        for (const auto& [source, element] : a->m_Entries) {
            const auto other = b->m_Entries.find(source);
            if (other != b->m_Entries.end() && other->second != element)
                return element < other->second;
        }
        return false;
    }
};

} // namespace Tandrel
