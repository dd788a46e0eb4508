// A vertex order for locality: reverse Cuthill-McKee over a graph given as
// edge end pairs. Each connected part is numbered by breadth-first search
// from a vertex far from the rest of it, neighbours of low degree first, so
// the neighbours of a vertex lie close to it in the order. Pattern meshes
// come out of the triangulator in no such order; the solver sweeps its rows
// in this one.
#pragma once

#include <cstdint>
#include <vector>

namespace Tandrel {

// order[k] is the vertex placed k-th; ends holds 2 x edgeCount vertex
// indices below vertexCount. Deterministic: ties go to the lower index.
void CuthillMcKeeOrder(uint32_t vertexCount, const uint32_t* ends, uint32_t edgeCount, std::vector<uint32_t>& order);

} // namespace Tandrel
