// The temporary lookup of a pattern mesh: a copy of its 2D mesh points, one
// record per triangle with its grown box and a visit stamp, and a hashed 2D
// grid of the boxes. Meshing builds one of the old mesh to carry the cloth's
// 3D positions over to the new vertices, and one of the new mesh to clip the
// print textures; the caller owns it for the length of that work.
#pragma once

#include "Common/Vector.h"
#include "Simulation/Collision/Voxel.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

struct MeshLookupTriangle {
    std::uint32_t m_A = 0;
    std::uint32_t m_B = 0;
    std::uint32_t m_C = 0;
    // Min x, min y, max x, max y of the three 2D mesh points, grown by 1 on
    // every side.
    float m_Box[4] {0.0f, 0.0f, 0.0f, 0.0f};
    // The last query that looked at the triangle, so that no query tests it
    // twice although it sits in several cells.
    std::int32_t m_VisitStamp = 0;
};

// The three parts of one lookup, kept together by the callers.
struct MeshLookup {
    std::vector<vec2> m_Points;
    std::vector<MeshLookupTriangle> m_Triangles;
    Voxel m_Grid;
};

// Visits the element indices of every grid cell from the cell of the box's
// minimum to the cell of its maximum (min x, min y, max x, max y), x outer
// and y inner. Cells share buckets: elements repeat and include elements of
// other cells. A box of more cells than the table has buckets visits every
// bucket once instead, which reaches the same elements.
template <typename Visit> void WalkGridCells2D(const Voxel& grid, const vec2& minimum, const vec2& maximum, Visit visit)
{
    const std::uint32_t buckets = grid.GetTableSize();
    if (buckets == 0)
        return;
    std::int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    grid.GetCell2D(minimum, x0, y0);
    grid.GetCell2D(maximum, x1, y1);
    const std::int64_t columns = std::int64_t(x1) - x0 + 1;
    const std::int64_t rows = std::int64_t(y1) - y0 + 1;
    if (columns > 0 && rows > 0 && columns * rows > static_cast<std::int64_t>(buckets)) {
        for (std::uint32_t bucket = 0; bucket < buckets; ++bucket) {
            const std::uint32_t* entries = grid.GetBucketEntries(bucket);
            const std::uint32_t count = grid.GetBucketCount(bucket);
            for (std::uint32_t i = 0; i < count; ++i)
                visit(entries[i]);
        }
        return;
    }
    for (std::int32_t x = x0; x <= x1; ++x)
        for (std::int32_t y = y0; y <= y1; ++y) {
            const std::uint32_t bucket = grid.GetBucket2D(x, y);
            const std::uint32_t* entries = grid.GetBucketEntries(bucket);
            const std::uint32_t count = grid.GetBucketCount(bucket);
            for (std::uint32_t i = 0; i < count; ++i)
                visit(entries[i]);
        }
}

} // namespace Tandrel
