// The stretch of a segment between two of its entries, following the
// current roots of their vertices, for the crossing and closeness checks of
// the cloth build. The segment owns the entries; the pattern the vertices.
#pragma once

#include "Common/Vector.h"
#include "PatternEditor/Geometry/Edge.h"

#include <cstdint>

namespace Tandrel {

class Segment;
class UBP;
class UBPOnSegment;

class SegmentEdge : public Edge {
public:
    SegmentEdge(UBPOnSegment* startEntry, UBPOnSegment* endEntry, Segment* segment, std::int32_t id,
        std::int32_t previous, std::int32_t next, std::int32_t tag);

    // Current root positions, so the edge follows merged vertices.
    vec2 GetStart() const override;
    vec2 GetEnd() const override;
    void UpdateBounds(float margin) override;

    // Exactly one end vertex shared (vertices as stored, not by root).
    bool IsAdjacent(const SegmentEdge& other) const;
    vec2 SharedPointPosition(const SegmentEdge& other) const;
    bool ContainsUBP(const UBP* vertex) const;
    bool SharesUBP(const SegmentEdge& other) const;
    // Over all entries of the segment: the root nearest to p within the
    // radius, the first of equals; null when none.
    UBP* NearestUBP(const vec2& p, float radius) const;
    // Inserts the vertex after the nearest span of the edge's range unless
    // the range already holds its root.
    void AddUBP(UBP* vertex);

    Segment* GetSegment() const { return m_segment; }
    UBPOnSegment* GetStartEntry() const { return m_startEntry; }
    UBPOnSegment* GetEndEntry() const { return m_endEntry; }
    UBP* GetStartVertex() const { return m_startVertex; }
    UBP* GetEndVertex() const { return m_endVertex; }
    std::int32_t GetPreviousEdge() const { return m_previous; }
    std::int32_t GetNextEdge() const { return m_next; }

private:
    // Entry positions of the edge's range after renumbering the segment.
    void Range(std::size_t& first, std::size_t& last) const;

    Segment* m_segment;
    UBPOnSegment* m_startEntry;
    UBPOnSegment* m_endEntry;
    UBP* m_startVertex;
    UBP* m_endVertex;
    std::int32_t m_previous;
    std::int32_t m_next;
};

} // namespace Tandrel
