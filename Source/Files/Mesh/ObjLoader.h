// The Wavefront OBJ reader: positions, normals and texture coordinates in
// file order, and the faces as runs (ObjMesh) that share one "usemtl" name,
// with the MTL libraries the file names read into its MtlLoader. Reading
// happens in the constructor, which also applies the import conversion the
// caller chose: a scale or a unit guessed from the model's size, the axis
// conversion, an optional transform, and reversed windings when the
// conversion mirrors. The caller checks IsLoaded, builds a render shape
// from the loader (MatShape) or takes the positions, and destroys it.
//
// Faces that name index 0, an index past the list it points into, or fewer
// than three corners are dropped; a file with a number that is not finite,
// or axes outside 0..2, is refused. A library ("mtllib") is read where the
// file says, else by its name beside the file; the libraries and maps found
// nowhere are named in one message after a load.
#pragma once

#include "Common/Vector.h"
#include "Files/Mesh/MtlLoader.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tandrel {

// One run of faces: face i has FaceSizes()[i] corners, taken in order from
// the index lists. Each index list holds only the corners that named that
// attribute, so the texture-coordinate list runs parallel to the position
// list exactly when every corner named one (else the loader empties it).
class ObjMesh {
public:
    ObjMesh() = default;
    ObjMesh(const ObjMesh&) = default;
    ObjMesh(ObjMesh&&) noexcept = default;
    ObjMesh& operator=(const ObjMesh&) = default;
    ObjMesh& operator=(ObjMesh&&) noexcept = default;
    virtual ~ObjMesh() = default;

    // The "usemtl" name in force when the run began; empty without one.
    const QString& GetMaterialName() const { return m_MaterialName; }
    void SetMaterialName(const QString& name) { m_MaterialName = name; }
    // Index into the MTL reader's materials; -1 for none.
    int32_t GetMaterialIndex() const { return m_MaterialIndex; }
    void SetMaterialIndex(int32_t index) { m_MaterialIndex = index; }

    std::vector<uint32_t>& FaceSizes() { return m_FaceSizes; }
    const std::vector<uint32_t>& FaceSizes() const { return m_FaceSizes; }
    std::vector<uint32_t>& PositionIndices() { return m_PositionIndices; }
    const std::vector<uint32_t>& PositionIndices() const { return m_PositionIndices; }
    std::vector<uint32_t>& NormalIndices() { return m_NormalIndices; }
    const std::vector<uint32_t>& NormalIndices() const { return m_NormalIndices; }
    std::vector<uint32_t>& TexCoordIndices() { return m_TexCoordIndices; }
    const std::vector<uint32_t>& TexCoordIndices() const { return m_TexCoordIndices; }

private:
    QString m_MaterialName;
    int32_t m_MaterialIndex = -1;
    std::vector<uint32_t> m_FaceSizes;
    std::vector<uint32_t> m_PositionIndices;
    std::vector<uint32_t> m_NormalIndices;
    std::vector<uint32_t> m_TexCoordIndices;
};

class ObjLoader {
public:
    enum Keyword {
        KeywordComment = 0,
        KeywordPosition = 1,
        KeywordNormal = 2,
        KeywordTexCoord = 3,
        KeywordFace = 4,
        KeywordGroup = 5,
        KeywordMaterialLibrary = 6,
        KeywordMaterialUse = 7,
        KeywordNothing = 8,
        KeywordUnknown = 9,
    };

    // An empty loader (not loaded) whose lists the caller fills.
    ObjLoader() = default;
    // Reads the file at path. scale multiplies positions unless autoScale,
    // which guesses the unit from the largest extent instead; fromX, fromY,
    // fromZ name the source axis of the new x, y, z, and the inversions
    // negate them; transform, when given, moves every position last.
    // refusal, when given, receives the message of a refused file in place
    // of its message box.
    ObjLoader(const QString& path, float scale, bool readMaterials, bool autoScale, int fromX, int fromY, int fromZ,
        bool invertX, bool invertY, bool invertZ, const mat4* transform, QString* refusal = nullptr);
    ObjLoader(const ObjLoader&) = delete;
    ObjLoader& operator=(const ObjLoader&) = delete;
    ObjLoader(ObjLoader&&) = default;
    ObjLoader& operator=(ObjLoader&&) = default;
    virtual ~ObjLoader() = default;

    // The next statement's keyword (the table above). Blanks and line ends
    // before it are skipped; digits, signs, points, slashes and the blanks
    // after them are passed over; a line end met then is KeywordNothing.
    static int ReadKeyword(FILE* file);

    // The unit factor autoScale applies for a largest extent (mm per unit).
    static float AutoScaleFactor(float largestExtent);

    bool IsLoaded() const { return m_Loaded; }
    const MtlLoader& GetMaterialsReader() const { return m_Materials; }
    std::vector<vec3>& Positions() { return m_Positions; }
    const std::vector<vec3>& Positions() const { return m_Positions; }
    std::vector<vec3>& Normals() { return m_Normals; }
    const std::vector<vec3>& Normals() const { return m_Normals; }
    std::vector<vec2>& TexCoords() { return m_TexCoords; }
    const std::vector<vec2>& TexCoords() const { return m_TexCoords; }
    std::vector<ObjMesh>& Meshes() { return m_Meshes; }
    const std::vector<ObjMesh>& Meshes() const { return m_Meshes; }

private:
    class Reading;

    bool m_Loaded = false;
    MtlLoader m_Materials;
    std::vector<vec3> m_Positions;
    std::vector<vec3> m_Normals;
    std::vector<vec2> m_TexCoords;
    std::vector<ObjMesh> m_Meshes;
};

} // namespace Tandrel
