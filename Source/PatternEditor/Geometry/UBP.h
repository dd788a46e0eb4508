// A shared pattern vertex: a place on a pattern outline, hole or internal
// line where the pattern mesh must have a vertex. Vertices that must become
// one mesh vertex are merged by union-find; the root of a group stands for
// the whole group (position, mesh index, flags). Owned by the pattern's
// UBPList; segments refer to them through UBPOnSegment entries.
#pragma once

#include "Common/Vector.h"
#include "Ingredient/Scene/SuperVector.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Tandrel {

class SeamLine;
class Segment;
class Shape2D;
class UBPOnSegmentList;

class UBP {
public:
    // Boundary is set when the shape is a pattern or a hole shape.
    UBP(const vec2& position, Shape2D* shape);
    UBP(const UBP&) = delete;
    UBP& operator=(const UBP&) = delete;

    // --- Union-find ---
    // Compresses the path on the way, so repeated finds stay short; the
    // root itself is never changed by a find.
    UBP* FindRoot();
    const UBP* FindRoot() const;
    bool IsRoot() const { return m_parent == this || m_parent == nullptr; }
    std::int32_t GetRootIndex() const { return FindRoot()->m_index; }
    const vec2& GetRootPosition() const { return FindRoot()->m_position; }
    // Adjacent on an outline: some member of one group has a neighbour in
    // the other group.
    bool IsConnectedTo(const UBP* other) const;
    // This vertex goes under other's root; the caller chooses the side.
    void MergeInto(UBP* other);
    // Merge for seams: refused for adjacent vertices and for two outline
    // vertices; the outline vertex becomes the root side.
    bool TryMerge(UBP* other);
    // The second seam line runs on the chord between this root and the
    // other (within 0.1) and, when the first lies on a pattern or hole
    // outline, meets no other outline vertex (Shape2DMeshLinks.cpp).
    bool IsStraightSeamBetween(const UBP* other, const SeamLine& first, SeamLine& second) const;
    // Leaves its group: the vertex becomes its own root again.
    void Detach();

    // Stores the ends of the span of the segment nearest to the root
    // position as neighbours; returns the next neighbour.
    UBP* AttachToSegment(Segment& segment);

    // True for a root in use that is on the boundary or not excluded.
    bool IsMeshVertex() const;
    // The owning shape is a pattern or a hole shape.
    bool IsOnPatternOutline() const;

    // --- Fields ---
    bool IsExcluded() const { return m_excluded; }
    void SetExcluded(bool excluded) { m_excluded = excluded; }
    bool IsOnBoundary() const { return m_boundary; }
    void SetOnBoundary(bool boundary) { m_boundary = boundary; }
    std::int32_t GetIndex() const { return m_index; }
    void SetIndex(std::int32_t index) { m_index = index; }
    Shape2D* GetShape() const { return m_shape; }
    const vec2& GetPosition() const { return m_position; }
    bool IsFixed() const { return m_fixed; }
    void SetFixed(bool fixed) { m_fixed = fixed; }
    bool IsSewn() const { return m_sewn; }
    void SetSewn(bool sewn) { m_sewn = sewn; }
    std::vector<std::uint64_t>& GetAuxiliary() { return m_auxiliary; }
    // Normalised position along a seam; -1 when unset.
    float GetSeamPosition() const { return m_seamPosition; }
    void SetSeamPosition(float position) { m_seamPosition = position; }
    // Outline check: examined or attached already (linked), merged at a
    // crossing of an outline or hole line (merged).
    bool IsLinked() const { return m_linked; }
    void SetLinked(bool linked) { m_linked = linked; }
    bool IsMerged() const { return m_merged; }
    void SetMerged(bool merged) { m_merged = merged; }
    bool IsInUse() const { return m_inUse; }
    void SetInUse(bool inUse) { m_inUse = inUse; }
    UBP* GetPrevious() const { return m_previous; }
    void SetPrevious(UBP* previous) { m_previous = previous; }
    UBP* GetNext() const { return m_next; }
    void SetNext(UBP* next) { m_next = next; }
    // Members merged into this vertex, itself included; kept on roots.
    const std::set<UBP*>& GetConnected() const { return m_connected; }

private:
    bool m_excluded = false;
    bool m_boundary = false;
    std::int32_t m_index = 0;
    Shape2D* m_shape;
    vec2 m_position;
    // Mutable so that a const find can compress the path: the group and its
    // root stay the same.
    mutable UBP* m_parent;
    bool m_fixed = false;
    bool m_sewn = false;
    std::vector<std::uint64_t> m_auxiliary;
    float m_seamPosition = -1.0f;
    bool m_inUse = false;
    bool m_linked = false;
    bool m_merged = false;
    UBP* m_previous = nullptr;
    UBP* m_next = nullptr;
    std::set<UBP*> m_connected;
};

inline bool GetLeadingBool(const UBP& vertex)
{
    return vertex.IsExcluded();
}

} // namespace Tandrel
