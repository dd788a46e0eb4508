// A render shape: what the 3D window draws, picks and selects for one shape,
// with one render mesh (material, texture units, pick results) per indexed
// mesh of the shape and an optional print-texture overlay shape drawn on
// top. Owned by the scene root's render-shape list; holds one reference on
// its shape and one on its overlay; the nodes it is attached to count
// themselves in its reference count.
#pragma once

#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Scene/SceneObject.h"
#include "Ingredient/Scene/SuperVector.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tandrel {

class IndexedMesh;
class ObjLoader;
class Shape;
class StlLoader;

class MatShape : public SceneObject {
public:
    // An empty render shape; the shape constructors start from it.
    MatShape();
    // Pattern meshes for the garment, plain meshes otherwise; materials, when
    // given, hold one entry (or null for the default) per mesh of the shape.
    MatShape(bool patternMeshes, Shape* shape, const std::vector<Material*>* materials);
    // A new shape of the file's data, listed in the scene root's shapes.
    explicit MatShape(const StlLoader& reader);
    // Group material index i takes mtlMaterials[i]; no index, or one past the
    // list, takes the default material.
    MatShape(const ObjLoader& reader, const std::vector<Material*>& mtlMaterials);
    // The same with a new material of the scene root for each material the
    // reader's libraries gave, when the last library read whole.
    explicit MatShape(const ObjLoader& reader);
    MatShape(const MatShape&) = delete;
    MatShape& operator=(const MatShape&) = delete;
    ~MatShape() override;

    Element* Find(int id) override;
    void Deselect() override;
    void CollectSelected(std::vector<Element*>& selected) override;
    void SaveSelectionState(std::vector<ObjectSelectionState>& states) override;
    void Draw(unsigned pass, cwc::glShader* shader) override;
    void DrawOverlay() override;
    void DrawForPicking() override;

    uint32_t GetPrimitiveCount() const;
    // MatMesh::RebuildTextureUnits on every mesh, in order.
    void RebuildMeshTextureUnits();
    // Overlay mesh i is drawn over mesh owners[i]; materials, when given,
    // hold one entry per overlay mesh.
    void SetPrintTextureShape(
        Shape* overlay, const std::vector<Material*>* materials, const std::vector<uint32_t>& owners);

    Shape* GetShape() const { return m_Shape; }
    Shape* GetPrintTextureShape() const { return m_PrintTextureShape; }
    SuperVector<MatMesh*>& Meshes() { return m_Meshes; }
    const SuperVector<MatMesh*>& Meshes() const { return m_Meshes; }
    // GL_FILL, GL_LINE or GL_POINT; 0 hides the shape.
    uint32_t GetPolygonMode() const { return m_PolygonMode; }
    void SetPolygonMode(uint32_t mode) { m_PolygonMode = mode; }
    bool GetUseTextures() const { return m_UseTextures; }
    void SetUseTextures(bool use) { m_UseTextures = use; }

    // The OBJ export's four sweeps; each of the first three returns its line
    // count, which the exporter sums into the offsets of the next shapes.
    int32_t WriteObjVertices(FILE* file, const vec3* overridePositions, float scale, int axisX, int axisY, int axisZ,
        bool negX, bool negY, bool negZ) const;
    int32_t WriteObjNormals(FILE* file, int axisX, int axisY, int axisZ, bool negX, bool negY, bool negZ) const;
    int32_t WriteObjTexCoords(FILE* file, bool patternLayout) const;
    void WriteObjFaces(FILE* file, int32_t vertexOffset, int32_t normalOffset, int32_t textureOffset, bool weldSeams,
        bool reverseWinding, bool skipDegenerate) const;

private:
    void AddMeshes(bool patternMeshes, const std::vector<Material*>* materials);
    // Undoes the caller's parent matrix for driven shapes, whose arrays are
    // in world coordinates; true when a matrix was pushed.
    bool PushDrivenMatrix();
    ClothController* GetClothController() const;
    // The garment's sweeps: pattern by pattern, the weld by the solver's
    // seam map, the faces' materials by their export representatives.
    int32_t WriteClothTexCoords(FILE* file, const ClothController& cloth, bool patternLayout) const;
    void WriteClothFaces(FILE* file, const ClothController& cloth, int32_t vertexOffset, int32_t normalOffset,
        int32_t textureOffset, bool weldSeams, bool reverseWinding, bool skipDegenerate) const;

    Shape* m_Shape = nullptr;
    Shape* m_PrintTextureShape = nullptr;
    SuperVector<MatMesh*> m_Meshes {true};
    uint32_t m_PolygonMode = 0x1B02; // GL_FILL
    bool m_UseTextures = true;
};

// The face lines of one indexed mesh, 1-based with the offsets added.
void WriteObjFaces(
    FILE* file, const IndexedMesh& mesh, int32_t vertexOffset, int32_t normalOffset, int32_t textureOffset);

// One entry per mesh of the reader, in order: the scene root's material
// made from the MTL material its group names, or null for the default; every
// material of the libraries is made (Library::CreateMaterialFromMtl) when the
// last library read whole.
std::vector<Material*> CreateObjMeshMaterials(const ObjLoader& reader);

} // namespace Tandrel
