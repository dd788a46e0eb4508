// A sewing segment: a stretch of a shape's outline between two outline
// parameters, with the shared pattern vertices on it in outline order and,
// after meshing, the mesh indices along it. Owned by its shape's segment
// list; lines and segment sets only refer to it.
#pragma once

#include "Common/Vector.h"
#include "Ingredient/Scene/SuperVector.h"
#include "PatternEditor/Geometry/UBPOnSegment.h"

#include <cstdint>
#include <vector>

namespace Tandrel {

class Line;
class Pattern;
class SegmentSet;
class Shape2D;

class Segment {
public:
    // Not point-defined: the span [start, end] with
    // trunc(length * density) inner division points. Point-defined: the
    // extent comes from the entries, so start and end stay 0 and 1.
    Segment(float start, float end, bool direction, Pattern* pattern, Shape2D* shape, SegmentSet* building,
        bool pointDefined, bool excluded, float density);
    Segment(float start, float end, Line* line, bool direction, Pattern* pattern, Shape2D* shape);
    // Same extent, direction, line, pattern and shape; no entries, no set.
    explicit Segment(const Segment& other);
    Segment& operator=(const Segment&) = delete;
    virtual ~Segment();

    // Point-defined: the mesh position of the first or last entry.
    float GetStartParameter(bool pointDefined) const;
    float GetEndParameter(bool pointDefined) const;
    void SetStartParameter(float value, bool pointDefined);
    void SetEndParameter(float value, bool pointDefined);
    // Outline length of the span; the second (mesh) length when asked.
    float GetLength(bool useSecondLength) const;
    float MinSpacing(bool pointDefined) const;
    // Division i of the count, strictly inside the span.
    vec2 DivisionPoint(unsigned i) const;
    std::int32_t GetParticleIndex(unsigned i) const;
    // The position at mesh position x, interpolated on the last span of
    // entries whose mesh positions contain x.
    vec2 PointAtParameter(float x) const;

    // --- Fields ---
    float GetStart() const { return m_start; }
    float GetEnd() const { return m_end; }
    bool GetDirection() const { return m_direction; }
    void SetDirection(bool direction) { m_direction = direction; }
    Line* GetLine() const { return m_line; }
    void SetLine(Line* line) { m_line = line; }
    SegmentSet* GetSet() const { return m_set; }
    void SetSet(SegmentSet* set) { m_set = set; }
    Pattern* GetPattern() const { return m_pattern; }
    Shape2D* GetShape() const { return m_shape; }
    std::int32_t GetDivisionCount() const { return m_divisionCount; }
    void SetDivisionCount(std::int32_t count) { m_divisionCount = count; }
    std::vector<std::int32_t>& GetMeshIndices() { return m_meshIndices; }
    const std::vector<std::int32_t>& GetMeshIndices() const { return m_meshIndices; }
    UBPOnSegmentList& GetEntries() { return m_entries; }
    const UBPOnSegmentList& GetEntries() const { return m_entries; }
    bool IsExcluded() const { return m_excluded; }
    void SetExcluded(bool excluded) { m_excluded = excluded; }

private:
    float m_start = 0.0f;
    float m_end = 1.0f;
    bool m_direction = true;
    Line* m_line = nullptr;
    SegmentSet* m_set = nullptr;
    Pattern* m_pattern = nullptr;
    Shape2D* m_shape = nullptr;
    std::int32_t m_divisionCount = 0;
    std::vector<std::int32_t> m_meshIndices;
    UBPOnSegmentList m_entries {true};
    bool m_excluded = false;
};

} // namespace Tandrel
