// The axis conversion every mesh and vertex-cache reader and writer applies:
// the source axis (0 x, 1 y, 2 z) of each new axis and a negation per new
// axis. A plain value; the readers refuse a conversion whose axes lie
// outside 0..2 before they read anything.
#pragma once

#include "Common/Vector.h"

#include <QString>

#include <cstddef>
#include <utility>
#include <vector>

namespace Tandrel {

struct MeshAxes {
    int from[3] {0, 1, 2};
    bool invert[3] {false, false, false};

    MeshAxes() = default;
    MeshAxes(int fromX, int fromY, int fromZ, bool invertX, bool invertY, bool invertZ)
        : from {fromX, fromY, fromZ}
        , invert {invertX, invertY, invertZ}
    {
    }

    // Every source axis is 0, 1 or 2.
    bool IsValid() const;
    // (PickAxisComponent(from[0], v, invert[0]), ... [1] ..., ... [2] ...).
    vec3 Apply(const vec3& v) const;
    // The conversion mirrors the geometry (IsHandednessFlipped), so face
    // windings must be reversed.
    bool IsMirrored() const;
};

// The message of a conversion refused for its axes.
QString InvalidAxesMessage();

// Reverses the corner order of every face in place: face i is the run of
// faceSizes[i] indices after the runs of the faces before it. Runs past the
// end of the indices are left alone.
template <typename Size, typename Index>
void ReverseFaceCorners(const std::vector<Size>& faceSizes, std::vector<Index>& indices)
{
    size_t first = 0;
    for (const Size size : faceSizes) {
        const size_t count = static_cast<size_t>(size);
        if (first + count > indices.size())
            return;
        for (size_t a = first, b = first + count; a + 1 < b; ++a, --b)
            std::swap(indices[a], indices[b - 1]);
        first += count;
    }
}

} // namespace Tandrel
