// A uniform grid of cubic (or, in 2D, square) cells hashed into a fixed
// table of buckets sized from the element count. Every element is entered
// in each cell its box touches; a query walks the cells of its own box and
// filters the bucket entries by box and visit stamp (cells share buckets,
// and an element can come up several times). The owner (a collision-aware
// mesh, the pattern mesh lookup) keeps the grid and rebuilds it whenever the
// elements move; rebuilds keep the bucket memory.
#pragma once

#include "Common/Vector.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

class InteractiveEdge;
class InteractiveTriangle;
class InteractiveVertex;

// Table sizing: the candidate nearest to n (a tie goes to the larger one).
uint32_t NearestPrime(int32_t n);
// False for even numbers and multiples of 3; otherwise true unless a
// divisor 5, 7, 11, 13, ... up to the square root divides x. 1 counts.
bool IsPrimeCandidate(uint32_t x);

class Voxel {
public:
    static constexpr int32_t VertexContent = 0;
    static constexpr int32_t EdgeContent = 1;
    static constexpr int32_t TriangleContent = 2;

    Voxel() = default;
    Voxel(const Voxel&) = delete;
    Voxel& operator=(const Voxel&) = delete;
    virtual ~Voxel();

    // Forgets the table without freeing it (it is not kept either: the
    // memory goes with the emptied containers).
    void ResetFields();
    // Frees the table; kind, cell size and origin stay.
    void Release();
    // Table size NearestPrime(requestedBuckets), every bucket with room for
    // capacityStep entries. Callers Release first.
    void Initialize(int32_t requestedBuckets, uint32_t capacityStep);

    void SetCellSize(float cellSize) { m_CellSize = cellSize; }
    float GetCellSize() const { return m_CellSize; }
    int32_t GetContentKind() const { return m_ContentKind; }
    uint32_t GetTableSize() const { return m_TableSize; }
    uint32_t GetCapacityStep() const { return m_CapacityStep; }
    void GetOrigin(int32_t& x, int32_t& y, int32_t& z) const
    {
        x = m_OriginX;
        y = m_OriginY;
        z = m_OriginZ;
    }

    // Cell coordinates: trunc(v / cell size) - origin cell, per axis.
    void GetCell2D(const vec2& point, int32_t& x, int32_t& y) const;
    void GetCell3D(const vec3& point, int32_t& x, int32_t& y, int32_t& z) const;
    uint32_t GetBucket2D(int32_t x, int32_t y) const;
    uint32_t GetBucket3D(int32_t x, int32_t y, int32_t z) const;

    // The element indices entered in a bucket (cells of other elements
    // included).
    const uint32_t* GetBucketEntries(uint32_t bucket) const { return m_Lists[bucket].data(); }
    uint32_t GetBucketCount(uint32_t bucket) const { return m_Counts[bucket]; }
    // Entries the bucket has room for before it grows.
    uint32_t GetBucketCapacity(uint32_t bucket) const { return static_cast<uint32_t>(m_Lists[bucket].size()); }

    // Registers every element by the box boxOf(element) returns: four floats
    // min x, min y, max x, max y. Kind 2.
    template <typename Elements, typename BoxOf> void Build2D(const Elements& elements, BoxOf boxOf)
    {
        m_ContentKind = TriangleContent;
        if (m_TableSize == 0)
            return;
        float minimum[2] = {MaxFloat, MaxFloat};
        for (const auto& element : elements)
            GrowMinimum(minimum, boxOf(element), 2);
        BeginBuild(minimum, 2);
        uint32_t index = 0;
        for (const auto& element : elements)
            Register2D(index++, boxOf(element));
    }

    // Registers every element by the six floats min x, y, z, max x, y, z
    // boxOf(element) returns. Keeps the kind; the table must be initialised.
    template <typename Elements, typename BoxOf> void Build3D(const Elements& elements, BoxOf boxOf)
    {
        CheckInitialized();
        float minimum[3] = {MaxFloat, MaxFloat, MaxFloat};
        for (const auto& element : elements)
            GrowMinimum(minimum, boxOf(element), 3);
        BeginBuild(minimum, 3);
        uint32_t index = 0;
        for (const auto& element : elements)
            Register3D(index++, boxOf(element));
    }

    // The collision builds, by the boxes of the collision records. Triangle
    // i is entered when no flags are given or flags[i] > 0.
    void BuildTriangles(uint32_t count, const InteractiveTriangle* triangles, const int32_t* flags);
    // Every active or frozen triangle.
    void BuildMovingTriangles(uint32_t count, const InteractiveTriangle* triangles);
    // Edge j is entered when no flags are given or flags[j] != 0.
    void BuildEdges(uint32_t count, const InteractiveEdge* edges, const uint8_t* flags);
    // Every active or frozen vertex.
    void BuildVertices(uint32_t count, const InteractiveVertex* vertices);

private:
    static constexpr float MaxFloat = 3.4028235e38f;

    static void GrowMinimum(float* minimum, const float* box, int axes);
    void CheckInitialized() const;
    // Sets the origin from the smallest box minimum and empties the buckets.
    void BeginBuild(const float* minimum, int axes);
    void Register2D(uint32_t element, const float* box);
    void Register3D(uint32_t element, const float* box);
    void Append(uint32_t bucket, uint32_t element);
    int32_t CellOf(float value) const;

    int32_t m_ContentKind = VertexContent;
    float m_CellSize = 1.0f;
    uint32_t m_CapacityStep = 0;
    // Each list's size is its capacity; the counts say how much is in use.
    std::vector<std::vector<uint32_t>> m_Lists;
    std::vector<uint32_t> m_Counts;
    uint32_t m_TableSize = 0;
    int32_t m_OriginX = 0;
    int32_t m_OriginY = 0;
    int32_t m_OriginZ = 0;
};

} // namespace Tandrel
