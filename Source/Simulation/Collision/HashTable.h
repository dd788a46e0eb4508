// Maps an undirected edge, given by its two vertex indices in either order,
// to an integer (usually the edge number). The pattern meshing numbers the
// edges of a new mesh with it; the collision-aware mesh, the seam weld and
// the cloth controller look edges up in it. Owned by value by its user.
#pragma once

#include "Simulation/Collision/ElementInfo.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

class HashTable {
public:
    HashTable() = default;
    virtual ~HashTable() = default;

    // Replaces the table by bucketCount empty buckets.
    void Resize(uint32_t bucketCount);
    // Numbers the distinct undirected edges of the triangles 0 .. E - 1 in
    // the order in which they first appear, the edges of triangle (a, b, c)
    // taken as {a, b}, {b, c}, {a, c}.
    void Build(uint32_t triangleCount, const uint32_t* indices);
    // The first entry of {a, b}; out is left as it was when there is none.
    bool Find(uint32_t a, uint32_t b, ElementInfo& out) const;
    // Appends an entry without looking for an existing one.
    void Insert(uint32_t a, uint32_t b, int32_t value);
    uint32_t GetEntryCount() const;
    uint32_t GetBucketCount() const { return static_cast<uint32_t>(m_Buckets.size()); }

private:
    uint32_t BucketOf(uint32_t lo, uint32_t hi) const;

    std::vector<std::vector<ElementInfo>> m_Buckets;
};

} // namespace Tandrel
