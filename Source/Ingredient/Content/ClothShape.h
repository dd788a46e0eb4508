// The drawable geometry of the simulated garment and of the print-texture
// overlay on it: one unified triangle mesh per pattern over sources 0
// positions, 1 normals and 2 texture coordinates. Built and fed every step
// by the cloth controller, owned by the scene root's shape list. With the
// offset mode on, vertices are pushed along their normals and every mesh
// draws its longer, thick index range (back faces and border strips).
#pragma once

#include "Ingredient/Content/Shape.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

class ClothShape : public Shape {
public:
    // The garment: the index map (null for the identity) names the solver
    // vertex each shape vertex copies. Meshes are built with the thick
    // counts. Without normals they are computed.
    ClothShape(uint32_t vertexCount, const vec3* positions, const vec3* normals, const vec2* texCoords,
        const int32_t* indexMap, const std::vector<uint32_t>& thickCounts, const std::vector<uint32_t>& plainCounts,
        const std::vector<const uint32_t*>& indexArrays);
    // The overlay: vertices follow the garment through the bindings (one
    // per vertex, null for none); the index map stays the identity.
    ClothShape(uint32_t vertexCount, const vec3* positions, const vec3* normals, const vec2* texCoords,
        const std::vector<uint32_t>& thickCounts, const std::vector<uint32_t>& plainCounts,
        const std::vector<const uint32_t*>& indexArrays, const BoundVertex* bindings);
    ~ClothShape() override;

    // One signed distance per vertex (millimetres); the array is allocated
    // on first use and reused after.
    void SetVertexOffsets(const float* offsets);
    const float* GetVertexOffsets() const { return m_Offsets; }
    void SetOffsetMode(bool on);
    bool GetOffsetMode() const { return m_OffsetMode; }
    // Pushes every vertex along its normal by its offset; offsets must be set.
    void OffsetAlongNormals();
    // Copies the solver's arrays, pushes along the copied normals in offset
    // mode and recomputes the normals. Allocates nothing.
    void UpdateVertices(const vec3* positions, const vec3* normals) override;

private:
    void Build(uint32_t vertexCount, const vec3* positions, const vec3* normals, const vec2* texCoords,
        const std::vector<uint32_t>& thickCounts, const std::vector<const uint32_t*>& indexArrays);

    bool m_OffsetMode = false;
    float* m_Offsets = nullptr;
    std::vector<uint32_t> m_PlainCounts;
    std::vector<uint32_t> m_ThickCounts;
};

} // namespace Tandrel
