// One step of an intersection path: a triangle and the index of a crossing
// in that triangle's intersection list.
#pragma once

#include <cstdint>

namespace Tandrel {

class Intersection {
public:
    Intersection() = default;
    Intersection(uint32_t triangle, uint32_t index)
        : m_Triangle(triangle)
        , m_Index(index)
    {
    }
    Intersection(const Intersection&) = default;
    Intersection& operator=(const Intersection&) = default;
    virtual ~Intersection() = default;

    uint32_t m_Triangle = 0;
    uint32_t m_Index = 0;
};

} // namespace Tandrel
