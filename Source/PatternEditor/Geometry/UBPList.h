// The shared vertices of one pattern: its outline, its holes and its
// internal shapes. Owns its vertices; the pattern keeps one list.
#pragma once

#include "Common/Vector.h"
#include "Ingredient/Scene/SuperVector.h"
#include "PatternEditor/Geometry/UBP.h"

#include <cstddef>
#include <functional>
#include <vector>

namespace Tandrel {

class Pattern;
class Shape2D;
class UBPOnSegmentList;

class UBPList : public SuperVector<UBP*> {
public:
    explicit UBPList(bool owns = true)
        : SuperVector<UBP*>(owns)
    {
    }
    UBPList(const UBPList&) = delete;
    UBPList& operator=(const UBPList&) = delete;

    // A new vertex whose index is its position in the list.
    UBP* CreateUBP(const vec2& position, Shape2D* shape);

    // The root nearest to p within the radius: first among the entries'
    // vertices, then among the roots of the whole list; ties keep the
    // earlier candidate. found is the vertex of the winning entry (or the
    // root itself). Null when nothing lies within the radius.
    UBP* FindNearest(const UBPOnSegmentList& entries, const vec2& p, float radius, UBP*& found);

    // These change which vertex sits where and so drop the search index.
    void Clear(bool deleteElements = false);
    void EraseAt(std::size_t index);
    void Erase(UBP* item);
    void RemoveAt(std::size_t index);
    bool Remove(UBP* item);
    void Insert(std::size_t index, UBP* item);

private:
    UBP* FindNearestRoot(const vec2& p, float radius, float& best);
    void RefreshSearchIndex();

    // List positions of the first m_sortedCount vertices ordered by x, so
    // that a search only visits the x range of its radius; vertices
    // appended later are scanned one by one until the index is rebuilt.
    std::vector<std::size_t> m_byX;
    std::size_t m_sortedCount = 0;
};

// The vertex list a pattern keeps. The pattern code installs the lookup at
// start-up; without it no pattern has a list.
using PatternVertexListLookup = std::function<UBPList*(Pattern*)>;
void SetPatternVertexListLookup(PatternVertexListLookup lookup);
UBPList* PatternVertexList(Pattern* pattern);

} // namespace Tandrel
