// The avatar's skinned body as a collider of the cloth solver: a collision
// surface pushed out along the skin normals by the skin offset, its
// velocity from step to step, a grid of its triangles and the parallel
// contact search against the cloth. The avatar's skin controller derives
// from it, writes the skinned positions and normals and owns it; the solver
// only keeps a pointer in its collider list.
#pragma once

#include "Simulation/Meshes/InteractiveMesh.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

class SkinMesh : public InteractiveMesh {
public:
    static constexpr float DefaultSkinOffset = 3.0f;
    // The time step of a reset motion update, s.
    static constexpr float ResetTimeStep = 0.0333f;

    SkinMesh() = default;
    ~SkinMesh() override;

    void PrepareCollision(bool force) override;
    void SavePreviousState() override;
    void AdvanceMotion(float dt) override;
    float DistanceToTriangle(uint32_t triangle, const vec3& point, float& s, float& t) const override;
    void DetectCollisions(DeforZelm& solver, bool triangleVertex, bool vertexTriangle, bool forceContact) override;
    void CollideVertex(uint32_t vertex, const vec3& current, const vec3& previous, bool inContact, float thickness,
        std::vector<VertexSolidTriangleCollision>& contacts) override;
    void GetPointOnTriangle(vec3& point, uint32_t triangle, const vec3& weights, float offset) const override;
    void GetVertexPosition(uint32_t vertex, vec3& position) const override;
    void GetVertexDisplacement(uint32_t vertex, vec3& displacement) const override;
    // The skin's tangential velocity with the normal part relative to the
    // moving skin kept.
    void ConstrainAtTriangle(vec3& v, uint32_t triangle, const vec3& weights) const override;
    void ConstrainAtVertex(vec3& v, uint32_t vertex) const override;

    // Replaces the body; every collision thickness becomes 0.
    void Build(uint32_t vertexCount, const vec3* positions, uint32_t triangleCount, const uint32_t* indices);
    float GetSkinOffset() const { return m_SkinOffset; }
    // Takes effect at the next motion update, mm.
    virtual void SetSkinOffset(float offset) { m_SkinOffset = offset; }
    // The collision surface, its velocity, normals, boxes and grid; with
    // reset the surface has no motion within the step.
    void UpdateMotion(bool reset, float dt);

    // A cloth vertex moving from previous to current against skin triangle
    // k: the contact point's weights (u, v) and the contact time.
    bool TestVertexTriangle(uint32_t triangle, const vec3& current, const vec3& previous, bool inContact,
        float thickness, float& u, float& v, float& time) const;
    // A skin vertex moving from previous to current (normal N) against the
    // cloth triangle moving from P to C.
    static bool TestPointTriangle(const vec3& current, const vec3& previous, const vec3& normal, const vec3* corners,
        const vec3* previousCorners, bool inContact, float thickness, float& u, float& v, float& time);

    // 1 while the triangle may enter the grid.
    std::vector<int32_t> m_TriangleInclusion;
    std::vector<vec3> m_OffsetPositions;
    std::vector<vec3> m_PreviousOffsetPositions;

private:
    // A contact one thread found while testing cloth triangle
    // clothTriangle, for the cloth vertex or triangle `element`.
    template <typename Contact> struct FoundContact {
        uint32_t clothTriangle;
        uint32_t element;
        Contact contact;
    };

    // Where the contacts of one run of cloth triangles lie: in the lists
    // of the thread that searched it.
    struct SearchRun {
        uint32_t thread = 0;
        size_t vertexBegin = 0;
        size_t vertexEnd = 0;
        size_t triangleBegin = 0;
        size_t triangleEnd = 0;
    };

    void ComputeOffsetPositions();
    // Files the contacts the threads found in the order of the cloth
    // triangles, as one thread sweeping them files them, so that the lists
    // do not depend on the thread count or timing.
    void FileFoundContacts(DeforZelm& solver, int threads, size_t runCount);

    // Indexed by OpenMP thread number; each ascends by cloth triangle
    // within a run and keeps its capacity between steps.
    std::vector<std::vector<FoundContact<VertexSolidTriangleCollision>>> m_ThreadVertexContacts;
    std::vector<std::vector<FoundContact<TriangleSolidVertexCollision>>> m_ThreadTriangleContacts;
    std::vector<SearchRun> m_SearchRuns;

    // mm outside the skin.
    float m_SkinOffset = DefaultSkinOffset;
    // The number of the latest CollideVertex walk, its stamp of the
    // triangles it met.
    int32_t m_VertexWalk = -1;
};

} // namespace Tandrel
