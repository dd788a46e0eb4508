// What the OBJ reader hands to the shape builder: the file's position and
// texture-coordinate lists and its groups, each with its faces as corner
// counts and per-corner indices. Owned by whoever runs the import; the
// reading itself and the MTL materials belong here too.
#pragma once

#include "Common/Vector.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Tandrel {

// One group: face i has faceSizes[i] corners, taken in order from the index
// lists. The texture-coordinate index list is empty when the group has none,
// else it runs parallel to the position index list.
class ObjMesh {
public:
    // Index into the MTL reader's materials; -1 for none.
    int32_t GetMaterialIndex() const { return m_MaterialIndex; }
    void SetMaterialIndex(int32_t index) { m_MaterialIndex = index; }

    std::vector<uint32_t>& FaceSizes() { return m_FaceSizes; }
    const std::vector<uint32_t>& FaceSizes() const { return m_FaceSizes; }
    std::vector<uint32_t>& PositionIndices() { return m_PositionIndices; }
    const std::vector<uint32_t>& PositionIndices() const { return m_PositionIndices; }
    std::vector<uint32_t>& TexCoordIndices() { return m_TexCoordIndices; }
    const std::vector<uint32_t>& TexCoordIndices() const { return m_TexCoordIndices; }

private:
    int32_t m_MaterialIndex = -1;
    std::vector<uint32_t> m_FaceSizes;
    std::vector<uint32_t> m_PositionIndices;
    std::vector<uint32_t> m_TexCoordIndices;
};

class ObjLoader {
public:
    ObjLoader() = default;
    // Reads the file with the import settings (the eight values of
    // ModelParameters, with the materials flag after the scale and an
    // optional transform last); IsLoaded tells whether it was read.
    ObjLoader(const QString& path, float scale, bool readMaterials, bool autoScale, int fromX, int fromY, int fromZ,
        bool invertX, bool invertY, bool invertZ, const mat4* transform);
    virtual ~ObjLoader() = default;
    ObjLoader(const ObjLoader&) = default;
    ObjLoader& operator=(const ObjLoader&) = default;

    bool IsLoaded() const { return m_Loaded; }
    std::vector<vec3>& Positions() { return m_Positions; }
    const std::vector<vec3>& Positions() const { return m_Positions; }
    std::vector<vec2>& TexCoords() { return m_TexCoords; }
    const std::vector<vec2>& TexCoords() const { return m_TexCoords; }
    std::vector<ObjMesh>& Meshes() { return m_Meshes; }
    const std::vector<ObjMesh>& Meshes() const { return m_Meshes; }

private:
    bool m_Loaded = false;
    std::vector<vec3> m_Positions;
    std::vector<vec2> m_TexCoords;
    std::vector<ObjMesh> m_Meshes;
};

} // namespace Tandrel
