// Holds one cloth-mesh vertex in place during simulation: fixed in space, or
// attached to a triangle of an avatar collider. A line pin sits at a line
// parameter, a pattern pin at a 2D position. Owned by the PinList of its
// line or pattern.
#pragma once

#include "Common/Vector.h"

#include <cstdint>
#include <cstdio>

namespace Tandrel {

class Pin {
public:
    // Size of the pin record in garment files.
    static constexpr long long RECORD_SIZE = 45;

    Pin(float parameter, std::int32_t vertex);
    Pin(const vec2& position, std::int32_t vertex);
    // Reads the record; a short file leaves every field zero.
    explicit Pin(FILE* file);
    virtual ~Pin() = default;

    void Activate(std::int32_t collider, std::int32_t triangle, const vec3& barycentric,
        std::int32_t colliderTriangleCount, std::int32_t colliderVertexCount);
    // Detaches; the collider values stay for a later re-attachment.
    void Deactivate() { m_attached = false; }

    void Write(FILE* file) const;
    // Zeroes every field, run-time ones included, then reads the record;
    // false (all fields zero) when the file ends inside it.
    bool Read(FILE* file);

    float GetParameter() const { return m_parameter; }
    void SetParameter(float parameter) { m_parameter = parameter; }
    const vec2& GetPosition() const { return m_position; }
    void SetPosition(const vec2& position) { m_position = position; }
    // Vertex of the owning pattern's 2D mesh.
    std::int32_t GetVertex() const { return m_vertex; }
    void SetVertex(std::int32_t vertex) { m_vertex = vertex; }
    bool IsAttached() const { return m_attached; }
    std::int32_t GetCollider() const { return m_collider; }
    std::int32_t GetTriangle() const { return m_triangle; }
    const vec3& GetBarycentric() const { return m_barycentric; }
    // The collider's counts when attached: a re-attachment is valid only
    // while the collider still has exactly these counts.
    std::int32_t GetColliderTriangleCount() const { return m_colliderTriangleCount; }
    std::int32_t GetColliderVertexCount() const { return m_colliderVertexCount; }

    // Run-time only: where the cloth controller moves the particle before
    // pinning it.
    bool HasStoredPosition() const { return m_hasStoredPosition != 0; }
    const vec3& GetStoredPosition() const { return m_storedPosition; }
    void SetStoredPosition(const vec3& position);
    void ClearStoredPosition();

private:
    void ZeroFields();

    float m_parameter;
    vec2 m_position;
    std::int32_t m_vertex;
    bool m_attached;
    std::int32_t m_collider;
    std::int32_t m_triangle;
    vec3 m_barycentric;
    std::int32_t m_colliderTriangleCount;
    std::int32_t m_colliderVertexCount;
    std::int32_t m_hasStoredPosition;
    vec3 m_storedPosition;
};

} // namespace Tandrel
