// One entry of the edge hash table: an undirected edge (smaller vertex
// first) and the number the caller stores with it.
#pragma once

#include <cstdint>

namespace Tandrel {

class ElementInfo {
public:
    ElementInfo() = default;
    ElementInfo(uint32_t first, uint32_t second, int32_t value)
        : m_First(first)
        , m_Second(second)
        , m_Value(value)
    {
    }
    ElementInfo(const ElementInfo&) = default;
    ElementInfo& operator=(const ElementInfo&) = default;
    virtual ~ElementInfo() = default;

    uint32_t m_First = 0;
    uint32_t m_Second = 0;
    int32_t m_Value = 0;
};

} // namespace Tandrel
