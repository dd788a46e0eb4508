// Per-vertex flags and collider attachment of the cloth solver; one per
// solver vertex in the solver's vertex array.
#pragma once

#include "Common/Vector.h"

#include <cstdint>
#include <limits>

namespace Tandrel {

class Mesh;

class DeforZelmVertex {
public:
    DeforZelmVertex() = default;
    DeforZelmVertex(const DeforZelmVertex&) = default;
    DeforZelmVertex& operator=(const DeforZelmVertex&) = default;
    virtual ~DeforZelmVertex() = default;

    bool m_Active = true;
    // A frozen vertex keeps its place and counts as immovable in collisions.
    bool m_Frozen = false;
    int32_t m_Layer = 0;
    // Not owned; the scene owns its colliders.
    Mesh* m_AttachedCollider = nullptr;

    // The fields below mean something only while a collider is attached or
    // while the collision phases of a step use them.
    // True: follow the first solid-triangle contact; false: follow a
    // collider vertex frame.
    bool m_FollowContact = false;
    // Collider triangle (attachment, contact following) or collider vertex
    // (frame following).
    int32_t m_ColliderElement = 0;
    int32_t m_ClothTriangle = 0;
    // Relative to the collider vertex frame.
    vec3 m_LocalOffset {0.0f, 0.0f, 0.0f};
    vec3 m_LocalNormal {0.0f, 0.0f, 0.0f};
    float m_EarliestContactTime = std::numeric_limits<float>::max();
};

} // namespace Tandrel
