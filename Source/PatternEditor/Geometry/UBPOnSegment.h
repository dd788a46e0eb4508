// One shared vertex listed on a segment: where on the outline it sits and
// how far along the seam and the segment chain it is. Owned by its segment's
// UBPOnSegmentList; the vertex belongs to the pattern's UBPList.
#pragma once

#include "Common/Vector.h"
#include "Ingredient/Scene/SuperVector.h"
#include "PatternEditor/Geometry/UBP.h"

#include <cstdint>

namespace Tandrel {

class UBPOnSegment {
public:
    // Gives the vertex's own fixed flag the mark.
    UBPOnSegment(UBP* vertex, bool mark);
    UBPOnSegment(const UBPOnSegment& other) = default;
    UBPOnSegment& operator=(const UBPOnSegment&) = delete;

    // Vertex properties are those of the root.
    UBP* GetRootUBP() const { return m_vertex->FindRoot(); }
    std::int32_t GetIndex() const { return GetRootUBP()->GetIndex(); }
    const vec2& GetPosition() const { return GetRootUBP()->GetPosition(); }
    bool IsFixed() const { return GetRootUBP()->IsFixed(); }
    void SetFixed(bool fixed) { GetRootUBP()->SetFixed(fixed); }
    bool GetMark() const { return m_mark; }
    // A true mark also fixes the root.
    void SetMark(bool mark);

    // The entry's own vertex, which may have been merged under another.
    UBP* GetVertex() const { return m_vertex; }
    void SetVertex(UBP* vertex) { m_vertex = vertex; }
    // Position in the list, as of the last renumbering.
    std::int32_t GetListIndex() const { return m_index; }
    void SetListIndex(std::int32_t index) { m_index = index; }
    // Normalised position along the seam line over the entry; -1 unset.
    float GetChainPosition() const { return m_chainPosition; }
    void SetChainPosition(float position) { m_chainPosition = position; }
    // Normalised chord-length position along the shape's segment chains.
    float GetMeshPosition() const { return m_meshPosition; }
    void SetMeshPosition(float position) { m_meshPosition = position; }

private:
    UBP* m_vertex;
    bool m_mark;
    std::int32_t m_index = 0;
    float m_chainPosition = -1.0f;
    float m_meshPosition = 0.0f;
};

inline UBP* GetLeadingPointer(const UBPOnSegment& entry)
{
    return entry.GetVertex();
}

// The entries of one segment in outline order; span i joins entries i and
// i + 1. A segment's list owns its entries.
class UBPOnSegmentList : public SuperVector<UBPOnSegment*> {
public:
    explicit UBPOnSegmentList(bool owns = true)
        : SuperVector<UBPOnSegment*>(owns)
    {
    }
    UBPOnSegmentList(const UBPOnSegmentList&) = delete;
    UBPOnSegmentList& operator=(const UBPOnSegmentList&) = delete;
    ~UBPOnSegmentList() override;

    void Renumber();
    // The span in [firstSpan, endSpan) nearest to the vertex's root
    // position, the lower of equals; endSpan when the range is empty.
    unsigned NearestSpan(const UBP* vertex, unsigned firstSpan, unsigned endSpan) const;
    // A marked entry after the nearest span; returns its position.
    unsigned InsertUBP(UBP* vertex, unsigned firstSpan, unsigned endSpan);
    void Append(UBP* vertex, bool mark);
};

} // namespace Tandrel
