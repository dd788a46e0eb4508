// The geometry of one 3D mesh: its attribute arrays (sources) and the
        const vec3* positions, const vec3* normals, const std::vector<int32_t>& gate, const float* offsets);
        uint32_t*& indices, bool createNormals);
    // (computed, never read from the file) and for OBJ 2 texture
    // A triangle soup for a controller: new position and index arrays that
    // Accumulation buffers of threads 1.. (thread 0 writes the normals
    // Appends a mesh (the list owns it).
    // Appends a source (the list owns it) and returns its number.
    // Area-weighted vertex normals; a vertex of no face gets (1, 0, 0).
    // Each is set once per shape; a missing source or a wrong component
    // Follows the driving mesh through the bindings; an empty gate list
    // For vertex i, the element of the driving arrays it copies.
    // Null for a number outside the list.
    // Once per step: positions (and normals when given) copied through the
    // Positions only.
    // Positions projectively, normals as directions (renormalised).
    // Shapes of imported data, or null with the reason shown to the user
    // The identity map over count vertices, replacing any earlier map.
    // The shapes of the STL and OBJ data: sources 0 positions, 1 normals
    // Triangle lists accumulate in parallel into per-thread buffers that are
    // Triangulates every mesh. False when a mesh holds a polygon of fewer
    // Turns multi-index meshes into single-index ones, numbering the unique
    // attribute tuples in first-use order. False, the shape unchanged and the
    // coordinates; one polygon mesh per solid or group. The data must have
    // count is fatal. The position source gets the identity index map.
    // count. The buffers are kept between calls.
    // directly), zero between calls, and the normal range each thread
    // index map. Parallel over the vertices; allocates nothing.
    // index outside its list.
    // leaves the shape alone.
    // names a missing source or an index lies outside its source.
    // outputs untouched, when a mesh cannot be triangulated.
    // passed IsValidImport.
    // positions and shared by every mesh (the caller computes them). False,
    // reason shown, when a source has a component count outside 1..4, a mesh
    // summed in thread order, so the result depends only on the thread
    // than 3 corners (shown to the user; such a mesh stays as it is).
    // the caller owns; with createNormals the normals are resized to the
    // touched in the last call.
    // when the file holds no vertices, a face of fewer than 3 corners or an
    BoundVertex* m_Bindings = nullptr;
    Controller* GetOwnerController() const { return m_OwnerController; }
    Controller* m_OwnerController = nullptr;
    Shape& operator=(const Shape&) = delete;
    Shape() { SetType(ElementTypeShape); }
    Shape();
    Shape(const Shape&) = delete;
    Source* GetSource(int32_t source) const;
    SuperVector<IndexedMesh*> m_Meshes {true};
    SuperVector<Source*> m_Sources {true};
    bool AreAllMeshesUnified() const;
    bool CheckUnifiable() const;
    bool ExtractTriangleMesh(Controller* owner, uint32_t& vertexCount, vec3*& positions, uint32_t& triangleCount,
    bool Triangulate();
    bool UnifyIndices();
    const BoundVertex* GetBindings() const { return m_Bindings; }
    const SuperVector<IndexedMesh*>& Meshes() const { return m_Meshes; }
    const SuperVector<Source*>& Sources() const { return m_Sources; }
    const int32_t* GetIndexMap() const { return m_IndexMap; }
    explicit Shape(const ObjLoader& reader);
    explicit Shape(const StlLoader& reader);
    float weights[3];
    float* GetColorArray() const;
    float* GetNormalArray() const;
    float* GetPositionArray() const;
    int GetColorComponents() const;
    int m_ThreadNormalThreads = 0;
    int32_t AddSource(Source* source);
    int32_t GetColorSource() const { return m_ColorSource; }
    int32_t GetNormalSource() const { return m_NormalSource; }
    int32_t GetPositionSource() const { return m_PositionSource; }
    int32_t m_ColorSource = -1;
    int32_t m_NormalSource = -1;
    int32_t m_PositionSource = -1;
    int32_t* m_IndexMap = nullptr;
    static Shape* CreateFromObj(const ObjLoader& reader);
    static Shape* CreateFromStl(const StlLoader& reader);
    std::vector<uint32_t> m_ThreadHigh;
    std::vector<uint32_t> m_ThreadLow;
    uint32_t GetNormalCount() const;
    uint32_t GetVertexCount() const;
    uint32_t m_ThreadNormalCount = 0;
    uint32_t normalVertex;
    uint32_t triangle[3];
    uint32_t unused;
    using Element::Scale;
    vec3* m_ThreadNormals = nullptr;
    virtual void FollowBoundMesh(
    virtual void UpdateVertices(const vec3* positions, const vec3* normals);
    void AddMesh(IndexedMesh* mesh) { m_Meshes.PushBack(mesh); }
    void ComputeNormals();
    void PrepareNormalBuffers(int threads, uint32_t normalCount);
    void ReleaseNormalBuffers();
    void ReplaceBindings(const BoundVertex* bindings, uint32_t count);
    void ReplaceIndexMap(const int32_t* map, uint32_t count);
    void ResetIndexMap(uint32_t count);
    void Scale(float factor);
    void SetColorSource(uint32_t source);
    void SetNormalSource(uint32_t source);
    void SetOwnerController(Controller* owner) { m_OwnerController = owner; }
    void SetPositionSource(uint32_t source);
    void Transform(const mat4& matrix);
    ~Shape() override = default;
    ~Shape() override;
#include "Ingredient/Element.h"
#include "Ingredient/IndexedMesh.h"
#include "Ingredient/Source.h"
#include "Ingredient/SuperVector.h"
#include <cstdint>
#include <vector>
#pragma once
// A 3D mesh with its vertex sources and index lists. Owned by the scene
// Where a vertex of a bound mesh lies on the driving mesh: the vertex whose
// counted by the render shapes that draw it. Static shapes are transformed
// normal it takes and the weights of the triangle it lies on.
// once; driven shapes take new positions every step from their controller
// primitive sets that index them. Owned by the scene root's shape list and
// reference count.
// root's shape list; render shapes and skins count themselves in its
// through the index map, or follow the simulated cloth through bindings.
class Controller;
class ObjLoader;
class Shape : public Element {
class StlLoader;
namespace Tandrel {
private:
protected:
public:
static_assert(sizeof(BoundVertex) == 32);
struct BoundVertex {
};
} // namespace Tandrel
