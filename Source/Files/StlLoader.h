// What the ASCII STL reader hands to the shape builder: one position list
// shared by every solid, and per solid its faces as corner counts and
// position indices. Owned by whoever runs the import; the reading itself
// belongs here too.
#pragma once

#include "Common/Vector.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace Tandrel {

// One solid: face i has faceSizes[i] corners, taken in order from the
// position index list.
class StlMesh {
public:
    std::vector<uint32_t>& FaceSizes() { return m_FaceSizes; }
    const std::vector<uint32_t>& FaceSizes() const { return m_FaceSizes; }
    std::vector<uint32_t>& PositionIndices() { return m_PositionIndices; }
    const std::vector<uint32_t>& PositionIndices() const { return m_PositionIndices; }

private:
    std::vector<uint32_t> m_FaceSizes;
    std::vector<uint32_t> m_PositionIndices;
};

class StlLoader {
public:
    StlLoader() = default;
    // Reads the file with the eight values of ModelParameters; IsLoaded
    // tells whether it was read.
    StlLoader(const QString& path, float scale, bool autoScale, int fromX, int fromY, int fromZ, bool invertX,
        bool invertY, bool invertZ);
    virtual ~StlLoader() = default;
    StlLoader(const StlLoader&) = default;
    StlLoader& operator=(const StlLoader&) = default;

    bool IsLoaded() const { return m_Loaded; }
    std::vector<vec3>& Positions() { return m_Positions; }
    const std::vector<vec3>& Positions() const { return m_Positions; }
    std::vector<StlMesh>& Meshes() { return m_Meshes; }
    const std::vector<StlMesh>& Meshes() const { return m_Meshes; }

private:
    bool m_Loaded = false;
    std::vector<vec3> m_Positions;
    std::vector<StlMesh> m_Meshes;
};

} // namespace Tandrel
