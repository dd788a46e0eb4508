// The walk over the grid cells a box covers: x outermost, then y, then z,
// each ascending, visiting every element index in each cell's bucket.
// Elements can come up more than once; callers filter with visit stamps.
#pragma once

#include "Common/Vector.h"
#include "Simulation/Collision/Voxel.h"

#include <cstdint>

namespace Tandrel {

template <typename Visit> void WalkGridCells(const Voxel& grid, const float* box, Visit visit)
{
    if (grid.GetTableSize() == 0)
        return;
    int32_t x0 = 0, y0 = 0, z0 = 0, x1 = 0, y1 = 0, z1 = 0;
    grid.GetCell3D(vec3(box[0], box[1], box[2]), x0, y0, z0);
    grid.GetCell3D(vec3(box[3], box[4], box[5]), x1, y1, z1);
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t z = z0; z <= z1; ++z) {
                const uint32_t bucket = grid.GetBucket3D(x, y, z);
                const uint32_t* entries = grid.GetBucketEntries(bucket);
                const uint32_t count = grid.GetBucketCount(bucket);
                for (uint32_t i = 0; i < count; ++i)
                    visit(entries[i]);
            }
}

} // namespace Tandrel
