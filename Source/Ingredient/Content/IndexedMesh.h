// One primitive set of a 3D mesh: a graphics primitive kind and, for every
// corner, one index per attribute into the owning shape's sources. Owned by
// the shape's mesh list. A mesh read with separate index arrays per
// attribute draws in immediate mode; once every attribute shares the
// position indices it is unified and draws with vertex arrays.
#pragma once

#include "Ingredient/Scene/ArrayVector.h"

#include "Common/Vector.h"

#include <QString>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace cwc {
class glShader;
}

namespace Tandrel {

class Material;
class ObjMesh;
class Shape;
class StlMesh;

// Graphics primitive codes of a mesh's kind.
enum PrimitiveKind : uint32_t {
    PrimitiveLines = 1,
    PrimitiveLineStrip = 3,
    PrimitiveTriangles = 4,
    PrimitiveTriangleStrip = 5,
    PrimitiveTriangleFan = 6,
    PrimitivePolygon = 9,
};

// Maps texture unit i to the texture-coordinate set it reads.
using TextureUnitList = std::vector<uint32_t>;

class IndexedMesh {
public:
    IndexedMesh(Shape* owner, uint32_t kind);
    // A polygon mesh of the solid's faces; normals share the positions.
    IndexedMesh(Shape* owner, const StlMesh& solid);
    // A unified mesh over the given corners; normals (source 1) and, with
    // withTexCoords, one texture-coordinate set (source 2) share them.
    IndexedMesh(Shape* owner, uint32_t kind, uint32_t count, const uint32_t* indices, bool withTexCoords);
    // A polygon mesh of the group's faces; normals share the positions and
    // the group's texture-coordinate indices become set 0 on source 2.
    IndexedMesh(Shape* owner, const ObjMesh& group);
    IndexedMesh(const IndexedMesh&) = delete;
    IndexedMesh& operator=(const IndexedMesh&) = delete;
    virtual ~IndexedMesh();

    // Each binding is made once per attribute on a fresh mesh: an array
    // already bound is not freed. A null pointer leaves the new array for the
    // caller to fill. Binding while the index count is 0 is fatal.
    void SetIndexCount(uint32_t count) { m_IndexCount = count; }
    void SetPositionIndices(int32_t source, const uint32_t* indices);
    void SetPositionIndicesFromList(int32_t source, std::vector<uint32_t>& list);
    void SetNormalIndices(int32_t source, const uint32_t* indices);
    void ShareNormalIndices(int32_t source);
    void SetColorIndices(int32_t source, const uint32_t* indices);
    void ShareColorIndices(int32_t source);
    // Converts the source to (u, v) pairs; returns the new index array.
    uint32_t* AddAttributeIndices(int32_t source, int32_t setNumber, const uint32_t* indices);
    uint32_t* AddAttributeIndicesFromList(int32_t source, std::vector<uint32_t>& list);
    void ShareAttributeIndices(int32_t source, int32_t setNumber);
    // Every attribute takes the position indices, which hold unified vertex
    // numbers by then; the last step of index unification.
    void ShareAllIndices();

    // Turns polygons, fans and strips into a triangle list in place. False
    // and unchanged for lines, line strips and a polygon of fewer than 3
    // corners (which only a broken file gives).
    bool Triangulate();
    // A polygon run of fewer than 3 corners, which cannot be triangulated.
    bool HasBrokenPolygon() const;

    QString GetKindName() const;
    uint32_t GetPrimitiveCount() const;
    // Nearest triangle hit by the ray (triangle lists only), or -1; hit is
    // (wb, wc, t). Equal distances keep the lower triangle.
    int RayPick(const vec3& origin, const vec3& direction, vec3& hit) const;

    // Positions only, for picking passes.
    void DrawGeometry() const;
    // The caller has enabled the shape's vertex, normal and colour arrays.
    void Draw(Material* material, bool useTextures, const TextureUnitList& units, cwc::glShader* shader) const;
    void EmitVertex(uint32_t corner, const TextureUnitList& units) const;
    void DrawImmediate(uint32_t kind, uint32_t count, const TextureUnitList& units) const;

    uint32_t GetKind() const { return m_Kind; }
    const QString& GetMaterialSymbol() const { return m_MaterialSymbol; }
    void SetMaterialSymbol(const QString& symbol) { m_MaterialSymbol = symbol; }
    bool AreNormalsShared() const { return m_NormalsShared; }
    bool AreColorsShared() const { return m_ColorsShared; }
    bool AreTexCoordsShared() const { return m_TexCoordsShared; }
    uint32_t GetIndexCount() const { return m_IndexCount; }
    uint32_t* GetPositionIndices() const { return m_PositionIndices; }
    uint32_t* GetNormalIndices() const { return m_NormalIndices; }
    uint32_t* GetColorIndices() const { return m_ColorIndices; }
    int32_t GetPositionSource() const { return m_PositionSource; }
    int32_t GetNormalSource() const { return m_NormalSource; }
    int32_t GetColorSource() const { return m_ColorSource; }
    const float* GetPositionData() const { return m_PositionData; }
    const float* GetNormalData() const { return m_NormalData; }
    size_t GetTexCoordSetCount() const { return m_TexCoordSources.size(); }
    int32_t GetTexCoordSource(size_t set) const { return m_TexCoordSources[set]; }
    int32_t GetTexCoordSetNumber(size_t set) const { return m_TexCoordSetNumbers[set]; }
    uint32_t* GetTexCoordIndices(size_t set) const { return m_TexCoordIndices[set]; }
    const float* GetTexCoordData(size_t set) const { return m_TexCoordData[set]; }
    // Corners per primitive run, for strips, fans and polygons.
    std::vector<uint32_t>& RunLengths() { return m_RunLengths; }
    const std::vector<uint32_t>& RunLengths() const { return m_RunLengths; }
    Shape* GetOwner() const { return m_Owner; }
    bool IsUnified() const { return m_Unified; }

private:
    void FreeOwnArrays();
    const float* SourceData(int32_t source) const;
    uint32_t* NewIndexArray(const uint32_t* indices) const;
    uint32_t CountTriangles() const;
    void FillTriangles(const uint32_t* from, uint32_t* to) const;
    void DrawRunsWithArrays() const;

    uint32_t m_Kind;
    QString m_MaterialSymbol;
    bool m_NormalsShared = false;
    bool m_ColorsShared = false;
    bool m_TexCoordsShared = false;
    uint32_t m_IndexCount = 0;
    uint32_t* m_PositionIndices = nullptr;
    const float* m_PositionData = nullptr;
    int32_t m_PositionSource = -1;
    int32_t m_NormalSource = -1;
    int32_t m_ColorSource = -1;
    std::vector<int32_t> m_TexCoordSources;
    uint32_t* m_NormalIndices = nullptr;
    const float* m_NormalData = nullptr;
    uint32_t* m_ColorIndices = nullptr;
    const float* m_ColorData = nullptr;
    // Freed by the mesh itself: every array but the position array is its
    // own, also sets added before a shared one.
    ArrayVector<uint32_t*> m_TexCoordIndices {false};
    std::vector<const float*> m_TexCoordData;
    std::vector<int32_t> m_TexCoordSetNumbers;
    std::vector<uint32_t> m_RunLengths;
    Shape* m_Owner;
    bool m_Unified = false;
};

} // namespace Tandrel
