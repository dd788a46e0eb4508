// The two virtual seam points of one crossing of lines of different shapes.
// Both lines list the pair among their seam links without owning it.
#pragma once

#include "Ingredient/Scene/SuperVector.h"
#include "PatternEditor/Geometry/VirtualSeamPoint.h"

namespace Tandrel {

class VirtualSeamPointPair {
public:
    VirtualSeamPointPair() = default;
    VirtualSeamPointPair(const VirtualSeamPoint& first, const VirtualSeamPoint& second)
        : m_first(first)
        , m_second(second)
    {
    }

    const VirtualSeamPoint& GetFirst() const { return m_first; }
    const VirtualSeamPoint& GetSecond() const { return m_second; }
    // Makes the vertices at the two points one mesh vertex, unless they are
    // neighbours on an outline or both lie on outlines.
    void MergeUBPs() const;

    bool IsUsed() const { return m_used; }
    void SetUsed(bool used) { m_used = used; }

private:
    VirtualSeamPoint m_first;
    VirtualSeamPoint m_second;
    bool m_used = false;
};

// The pairs of a pattern; owning or not as the pattern chooses.
class VirtualSeamPointPairList : public SuperVector<VirtualSeamPointPair*> {
public:
    explicit VirtualSeamPointPairList(bool owns = false)
        : SuperVector<VirtualSeamPointPair*>(owns)
    {
    }
    VirtualSeamPointPairList(const VirtualSeamPointPairList&) = delete;
    VirtualSeamPointPairList& operator=(const VirtualSeamPointPairList&) = delete;
};

} // namespace Tandrel
