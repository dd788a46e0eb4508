// The segments that are sewn together and so are meshed with the same
// number of vertices at matching relative positions. Ordered by pointer
// value: stable while the set lives, with no geometric meaning. The set
// does not own its segments (their shapes' segment lists do); the pattern
// editor's SegmentSetList owns the sets.
#pragma once

#include <set>
#include <vector>

namespace Tandrel {

class Pattern;
class Segment;
class UBP;

class SegmentSet : public std::set<Segment*> {
public:
    // The set holds the segment and the segment links to the set.
    explicit SegmentSet(Segment* first);
    SegmentSet(const SegmentSet&) = delete;
    SegmentSet& operator=(const SegmentSet&) = delete;
    virtual ~SegmentSet();

    // Every member gets the largest count, unless that would put the
    // points of the shortest member less than one unit apart; then the
    // shortest length, truncated.
    void UnifyDivisionCounts();
    // A member belongs to the pattern and lies on a pattern or hole outline.
    bool HasOutlineSegmentOf(const Pattern* pattern) const;

    // Moves the source's members into the target (flipping their direction
    // unless kept); the source then lists the same members.
    static void Merge(SegmentSet& target, SegmentSet& source, bool keepDirections);

    // Cuts every member at the same relative place and returns the set of
    // the cut-off pieces. Null, with every member as it was, when a start
    // vertex on a pattern or hole outline would go onto a member that lies
    // on one too.
    SegmentSet* Split(float fraction, float chainPosition, bool referenceDirection, bool pointDefined, bool search,
        bool entryOrientation, const std::vector<float>& chainPositions, UBP* startVertex);

private:
    SegmentSet() = default;
    // Refused when a start vertex on an outline would go onto an outline
    // member; known before anything is cut.
    bool IsSplitRefused(bool pointDefined, bool search, const UBP* startVertex) const;
};

} // namespace Tandrel
