// The geometry of one 3D mesh: its attribute arrays (sources) and the
// primitive sets that index them. Owned by the scene root's shape list and
// counted by the render shapes that draw it. Static shapes are transformed
// once; driven shapes take new positions every step from their controller
// through the index map, or follow the simulated cloth through bindings.
#pragma once

#include "Ingredient/Scene/Element.h"
#include "Ingredient/Content/IndexedMesh.h"
#include "Ingredient/Content/Source.h"
#include "Ingredient/Scene/SuperVector.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

class Controller;
class ObjLoader;
class StlLoader;

// Where a vertex of a bound mesh lies on the driving mesh: the vertex whose
// normal it takes and the weights of the triangle it lies on.
struct BoundVertex {
    uint32_t normalVertex;
    uint32_t triangle[3];
    float weights[3];
    uint32_t unused;
};
static_assert(sizeof(BoundVertex) == 32);

class Shape : public Element {
public:
    Shape();
    // The shapes of the STL and OBJ data: sources 0 positions, 1 normals
    // (computed, never read from the file) and for OBJ 2 texture
    // coordinates; one polygon mesh per solid or group. The data must have
    // passed IsValidImport.
    explicit Shape(const StlLoader& reader);
    explicit Shape(const ObjLoader& reader);
    Shape(const Shape&) = delete;
    Shape& operator=(const Shape&) = delete;
    ~Shape() override;

    // Shapes of imported data, or null with the reason shown to the user
    // when the file holds no vertices, a face of fewer than 3 corners or an
    // index outside its list.
    static Shape* CreateFromStl(const StlLoader& reader);
    static Shape* CreateFromObj(const ObjLoader& reader);

    // Each is set once per shape; a missing source or a wrong component
    // count is fatal. The position source gets the identity index map.
    void SetPositionSource(uint32_t source);
    void SetNormalSource(uint32_t source);
    void SetColorSource(uint32_t source);

    // Appends a source (the list owns it) and returns its number.
    int32_t AddSource(Source* source);
    // Null for a number outside the list.
    Source* GetSource(int32_t source) const;
    const SuperVector<Source*>& Sources() const { return m_Sources; }
    // Appends a mesh (the list owns it).
    void AddMesh(IndexedMesh* mesh) { m_Meshes.PushBack(mesh); }
    const SuperVector<IndexedMesh*>& Meshes() const { return m_Meshes; }
    // Position of the mesh in the mesh list, -1 when the shape does not hold
    // it.
    int32_t IndexOfMesh(const IndexedMesh* mesh) const;

    int32_t GetPositionSource() const { return m_PositionSource; }
    int32_t GetNormalSource() const { return m_NormalSource; }
    int32_t GetColorSource() const { return m_ColorSource; }
    uint32_t GetVertexCount() const;
    float* GetPositionArray() const;
    float* GetNormalArray() const;
    uint32_t GetNormalCount() const;
    float* GetColorArray() const;
    int GetColorComponents() const;
    bool AreAllMeshesUnified() const;
    // For vertex i, the element of the driving arrays it copies.
    const int32_t* GetIndexMap() const { return m_IndexMap; }
    const BoundVertex* GetBindings() const { return m_Bindings; }
    Controller* GetOwnerController() const { return m_OwnerController; }
    void SetOwnerController(Controller* owner) { m_OwnerController = owner; }

    // Copies as many positions as the position source holds; nothing
    // without a position source.
    void SetPositionArray(const vec3* positions);
    // Positions projectively, normals as directions (renormalised).
    void Transform(const mat4& matrix);
    using Element::Scale;
    // Positions only.
    void Scale(float factor);

    // Once per step: positions (and normals when given) copied through the
    // index map. Parallel over the vertices; allocates nothing.
    virtual void UpdateVertices(const vec3* positions, const vec3* normals);
    // Area-weighted vertex normals; a vertex of no face gets (1, 0, 0).
    // Triangle lists accumulate in parallel into per-thread buffers that are
    // summed in thread order, so the result depends only on the thread
    // count. The buffers are kept between calls.
    void ComputeNormals();
    // Follows the driving mesh through the bindings; an empty gate list
    // leaves the shape alone.
    virtual void FollowBoundMesh(
        const vec3* positions, const vec3* normals, const std::vector<int32_t>& gate, const float* offsets);

    // Triangulates every mesh. False when a mesh holds a polygon of fewer
    // than 3 corners (shown to the user; such a mesh stays as it is).
    bool Triangulate();
    // A triangle soup for a controller: new position and index arrays that
    // the caller owns; with createNormals the normals are resized to the
    // positions and shared by every mesh (the caller computes them). False,
    // outputs untouched, when a mesh cannot be triangulated.
    bool ExtractTriangleMesh(Controller* owner, uint32_t& vertexCount, vec3*& positions, uint32_t& triangleCount,
        uint32_t*& indices, bool createNormals);
    // Turns multi-index meshes into single-index ones, numbering the unique
    // attribute tuples in first-use order. False, the shape unchanged and the
    // reason shown, when a source has a component count outside 1..4, a mesh
    // names a missing source or an index lies outside its source.
    bool UnifyIndices();

protected:
    // The identity map over count vertices, replacing any earlier map.
    void ResetIndexMap(uint32_t count);
    void ReplaceIndexMap(const int32_t* map, uint32_t count);
    void ReplaceBindings(const BoundVertex* bindings, uint32_t count);

private:
    bool CheckUnifiable() const;
    void PrepareNormalBuffers(int threads, uint32_t normalCount);
    void ReleaseNormalBuffers();

    SuperVector<Source*> m_Sources {true};
    int32_t* m_IndexMap = nullptr;
    BoundVertex* m_Bindings = nullptr;
    Controller* m_OwnerController = nullptr;
    int32_t m_PositionSource = -1;
    int32_t m_NormalSource = -1;
    int32_t m_ColorSource = -1;
    SuperVector<IndexedMesh*> m_Meshes {true};

    // Accumulation buffers of threads 1.. (thread 0 writes the normals
    // directly), zero between calls, and the normal range each thread
    // touched in the last call.
    vec3* m_ThreadNormals = nullptr;
    uint32_t m_ThreadNormalCount = 0;
    int m_ThreadNormalThreads = 0;
    std::vector<uint32_t> m_ThreadLow;
    std::vector<uint32_t> m_ThreadHigh;
};

} // namespace Tandrel
