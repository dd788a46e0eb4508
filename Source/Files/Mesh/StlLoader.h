// The ASCII STL reader: a keyword scanner that reacts to "vertex", "normal"
// and "endloop" and passes over everything else, welding corners at equal
// positions (0 and -0 are one position; there is no tolerance) into one
// position list and one StlMesh of every solid's facets. Reading happens in
// the constructor, which applies the scale (unless autoScale, which here
// means no scaling at all), the axis conversion, and reversed windings when
// the conversion mirrors. The caller checks IsLoaded and builds a render
// shape (MatShape) or takes the positions.
//
// Binary STL files, files without a facet, files with a number that is not
// finite and axes outside 0..2 are refused with a message. Facets of fewer
// than three corners, and corners after the last "endloop", are dropped.
#pragma once

#include "Common/Vector.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tandrel {

struct MeshAxes;

// The facets of every solid: face i has FaceSizes()[i] corners, taken in
// order from the position index list.
class StlMesh {
public:
    StlMesh() = default;
    StlMesh(const StlMesh&) = default;
    StlMesh(StlMesh&&) noexcept = default;
    StlMesh& operator=(const StlMesh&) = default;
    StlMesh& operator=(StlMesh&&) noexcept = default;
    virtual ~StlMesh() = default;

    std::vector<uint32_t>& FaceSizes() { return m_FaceSizes; }
    const std::vector<uint32_t>& FaceSizes() const { return m_FaceSizes; }
    std::vector<uint32_t>& PositionIndices() { return m_PositionIndices; }
    const std::vector<uint32_t>& PositionIndices() const { return m_PositionIndices; }

private:
    std::vector<uint32_t> m_FaceSizes;
    std::vector<uint32_t> m_PositionIndices;
};

enum StlKeyword {
    StlKeywordVertex = 0,
    StlKeywordFacetNormal = 1,
    StlKeywordEndLoop = 2,
    StlKeywordOther = 3,
    StlKeywordLineEnd = 4,
};

class StlLoader {
public:
    // An empty loader (not loaded) whose lists the caller fills.
    StlLoader() = default;
    // refusal, when given, receives the message of a file that is refused
    // or cannot be opened in place of its message box.
    StlLoader(const QString& path, float scale, bool autoScale, int fromX, int fromY, int fromZ, bool invertX,
        bool invertY, bool invertZ, QString* refusal = nullptr);
    StlLoader(const StlLoader&) = delete;
    StlLoader& operator=(const StlLoader&) = delete;
    StlLoader(StlLoader&&) = default;
    StlLoader& operator=(StlLoader&&) = default;
    virtual ~StlLoader() = default;

    // The next keyword; every other letter is StlKeywordOther one at a time,
    // and the end of the file is StlKeywordLineEnd.
    static StlKeyword ReadKeyword(FILE* file);
    // Whether the first bytes of a file (at least 84 when there are) and its
    // size say that it is a binary STL file: a zero byte, or a size of
    // exactly 84 + 50 x the facet count its header gives.
    static bool LooksBinary(const unsigned char* head, size_t headSize, int64_t fileSize);

    bool IsLoaded() const { return m_Loaded; }
    std::vector<vec3>& Positions() { return m_Positions; }
    const std::vector<vec3>& Positions() const { return m_Positions; }
    // One per facet normal read, converted but not scaled, in file order.
    const std::vector<vec3>& FacetNormals() const { return m_FacetNormals; }
    std::vector<StlMesh>& Meshes() { return m_Meshes; }
    const std::vector<StlMesh>& Meshes() const { return m_Meshes; }

private:
    // False, with a message shown, when the file is refused.
    bool Read(FILE* file, float scale, bool autoScale, const MeshAxes& axes);
    void Refuse(const char* message);
    void Report(const QString& message);

    bool m_Loaded = false;
    // Where the message of a refusal goes; null: a message box.
    QString* m_Refusal = nullptr;
    std::vector<vec3> m_Positions;
    std::vector<vec3> m_FacetNormals;
    std::vector<StlMesh> m_Meshes;
};

} // namespace Tandrel
