// One straight piece of pattern geometry with its padded bounding box, as
// hashed into an EdgeVoxel grid for snapping and crossing tests. Edges are
// plain records kept by value in the collector's vectors.
#pragma once

#include "Common/Vector.h"

#include <algorithm>
#include <cstdint>

namespace Tandrel {

class Edge {
public:
    // The box of the two end points, each side pushed out by margin + 1e-5.
    virtual vec2 GetStart() const { return m_start; }
    virtual vec2 GetEnd() const { return m_end; }
    virtual void UpdateBounds(float margin) { SetBounds(m_start, m_end, margin); }

    std::int32_t GetId() const { return m_id; }
    std::int32_t GetTag() const { return m_tag; }
    void SetTag(std::int32_t tag) { m_tag = tag; }
    // min x, min y, max x, max y.
    const float* GetBox() const { return m_box; }
    float GetBoxExtent() const { return (m_box[2] - m_box[0]) + (m_box[3] - m_box[1]); }
    void ResetVisit() { m_visitStamp = -1; }
    // A query numbered n tests the edge only while its stamp is below n,
    // so an edge listed in several cells is tested once per query.
    bool Visit(std::int32_t query)
    {
        if (m_visitStamp >= query)
            return false;
        m_visitStamp = query;
        return true;
    }

protected:
    Edge(std::int32_t id, std::int32_t tag)
        : m_id(id)
        , m_tag(tag)
    {
    }
    void SetBounds(const vec2& a, const vec2& b, float margin)
    {
        const float pad = margin + BOX_PADDING;
        m_box[0] = std::min(a.x, b.x) - pad;
        m_box[1] = std::min(a.y, b.y) - pad;
        m_box[2] = std::max(a.x, b.x) + pad;
        m_box[3] = std::max(a.y, b.y) + pad;
    }

    static constexpr float BOX_PADDING = 1e-5f;

    vec2 m_start {0.0f, 0.0f};
    vec2 m_end {0.0f, 0.0f};
    std::int32_t m_id;
    float m_box[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    std::int32_t m_visitStamp = -1;
    std::int32_t m_tag;
};

} // namespace Tandrel
