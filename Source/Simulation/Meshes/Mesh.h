// The triangle mesh at the bottom of every body in the cloth simulation (the
// cloth solver, the avatar skins, the ground) and the collider interface
// through which the solver treats the other bodies: the solver keeps Mesh
// pointers as colliders and calls only the virtual operations below on them
// during a step. Positions are in millimetres. The mesh owns its arrays.
#pragma once

#include "Common/Vector.h"
#include "Simulation/Collision/VertexSolidTriangleCollision.h"
#include "Simulation/Solver/ThreadChoice.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace Tandrel {

class DeforZelm;

class Mesh {
public:
    static constexpr float DefaultStaticFriction = 0.8f;
    static constexpr float DefaultKineticFriction = 0.05f;
    // The distance of a degenerate triangle.
    static constexpr float NoDistance = 3.4028235e38f;

    Mesh() = default;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;
    virtual ~Mesh();

    // The collider interface, in the order of the virtual table.
    virtual void PrepareCollision(bool force);
    virtual void ClearMovedFlag();
    virtual void LatchMovedFlag();
    virtual void SavePreviousState();
    virtual void AdvanceMotion(float dt);
    // Distance from the point to the triangle and (s, t) of the closest point
    // P0 + s (P1 - P0) + t (P2 - P0); NoDistance, s and t unset, for a
    // degenerate triangle. Needs current triangle normals.
    virtual float DistanceToTriangle(uint32_t triangle, const vec3& point, float& s, float& t) const;
    // The same for a triangle given by its corners and unit normal.
    static float PointTriangleDistance(
        const vec3& p0, const vec3& p1, const vec3& p2, const vec3& normal, const vec3& point, float& s, float& t);
    virtual void DetectCollisions(DeforZelm& solver, bool triangleVertex, bool vertexTriangle, bool forceContact);
    virtual void GetVertexFrame(uint32_t vertex, vec3& tangent, vec3& normal, vec3& bitangent) const;
    virtual void CollideVertex(uint32_t vertex, const vec3& current, const vec3& previous, bool inContact,
        float thickness, std::vector<VertexSolidTriangleCollision>& contacts);
    virtual void ResetCollisionState();
    // w0 P0 + w1 P1 + w2 P2 + offset * triangle normal.
    virtual void GetPointOnTriangle(vec3& point, uint32_t triangle, const vec3& weights, float offset) const;
    virtual void GetVertexPosition(uint32_t vertex, vec3& position) const;
    virtual void GetVertexDisplacement(uint32_t vertex, vec3& displacement) const;
    // Remove the normal part of v (sliding along a static collider).
    virtual void ConstrainAtTriangle(vec3& v, uint32_t triangle, const vec3& weights) const;
    virtual void ConstrainAtVertex(vec3& v, uint32_t vertex) const;

    // Replaces the mesh by the arrays: dimension 3 reads (x, y, z), 2 reads
    // (x, y) with z = 0, 1 reads x with y = z = 0; then computes normals.
    void Build(uint32_t vertexCount, const float* coordinates, uint32_t dimension, uint32_t triangleCount,
        const uint32_t* indices);
    void AllocateNormals();
    // Area-weighted vertex normals and unit triangle normals from the
    // current positions; a zero normal becomes (1, 0, 0).
    void UpdateNormals();
    // Keeps the vertices whose mask bit is clear, in order, and rewrites the
    // indices through map. The caller removes the triangles first.
    void RemoveMarkedVertices(const std::vector<bool>& removed, const std::vector<int32_t>& map);
    // Appends the other mesh's arrays; the caller offsets its indices first.
    void Append(const Mesh& other);

    void WriteBinary(FILE* file) const;
    // The mesh record of a garment file of the given version (binary from
    // 50, text before). False, with the mesh unchanged, when the record is
    // short or names a vertex it does not hold.
    bool Read(FILE* file, int version);

    uint32_t GetVertexCount() const { return static_cast<uint32_t>(m_Positions.size()); }
    uint32_t GetTriangleCount() const { return static_cast<uint32_t>(m_TriangleNormals.size()); }
    uint32_t GetIndexCount() const { return static_cast<uint32_t>(m_Indices.size()); }
    const vec3& GetCorner(uint32_t triangle, int corner) const { return m_Positions[m_Indices[3 * triangle + corner]]; }

    std::vector<vec3> m_Positions;
    std::vector<vec3> m_VertexNormals;
    // Three per triangle (P0, P1, P2).
    std::vector<uint32_t> m_Indices;
    // Unit normal of (P1 - P0) x (P2 - P0).
    std::vector<vec3> m_TriangleNormals;
    // The body's collision structures have been prepared.
    bool m_Prepared = false;
    float m_StaticFriction = DefaultStaticFriction;
    float m_KineticFriction = DefaultKineticFriction;
    // The thread count of the normal update, chosen from its times.
    ThreadChoice m_NormalThreads;

private:
    bool ReadBinary(FILE* file, std::vector<vec3>& positions, std::vector<uint32_t>& indices);
    bool ReadText(FILE* file, std::vector<vec3>& positions, std::vector<uint32_t>& indices);
};

} // namespace Tandrel
