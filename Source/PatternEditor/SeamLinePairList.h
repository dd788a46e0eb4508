// A list of seam-line pairs: the scene root's owning library and the
// non-owning lists of the editor and the cloth controller, with the
// queries the sewing tools ask of all pairs at once. The flag skipLast
// leaves out the last pair, the one the editor is drawing.
#pragma once

#include "Ingredient/ElementVector.h"
#include "PatternEditor/SeamLinePair.h"

#include <cstdint>
#include <cstdio>

namespace Tandrel {

class Line;
class Pattern;
class SeamLine;
class Shape2D;
class Transformer;

class SeamLinePairList : public ElementVector<SeamLinePair*> {
public:
    explicit SeamLinePairList(bool owns = false)
        : ElementVector<SeamLinePair*>(owns)
    {
    }

    // False for an empty list.
    bool AreAllValid() const;
    bool AnyTouchesLine(const Shape2D* shape, const Line* line, bool skipLast) const;
    bool AnyOverlaps(const SeamLine* seamLine, bool skipLast) const;
    // The direction of the first pair whose second seam line is valid and
    // lies on the shape.
    bool FindDirectionOnShape(const Shape2D* shape, bool& forward, bool skipLast) const;
    bool HasMarkedSeam() const;
    // Sets the active flag of every pair with a seam line on the pattern or
    // on one of its internal shapes.
    void SetPatternPairsFlag(const Pattern* pattern, bool active);
    void ClearPickFlagsExcept(const SeamLine* seamLine);
    // Appends, registers the pair with the scene root and counts it.
    void Add(SeamLinePair* pair);

    // --- Garment-file record (SeamLinePairRecord.cpp) ---
    void WriteBinary(FILE* file) const;
    // Adds the stored pairs (see SeamLinePair::Read) only when every one of
    // them reads; otherwise false and the list is unchanged.
    bool Read(FILE* file, std::uint32_t version, Transformer* parent, int baseIndex, int baseWingIndex);

    SeamLinePair* GetPickedPair() const { return m_PickedPair; }
    void SetPickedPair(SeamLinePair* pair) { m_PickedPair = pair; }
    SeamLine* GetPickedSeamLine() const { return m_PickedSeamLine; }
    void SetPickedSeamLine(SeamLine* seamLine) { m_PickedSeamLine = seamLine; }
    // Set by the garment reader from version 69 and by the cloth
    // controller on its copy once it has built its seams.
    bool AreSeamsBuilt() const { return m_SeamsBuilt; }
    void SetSeamsBuilt(bool built) { m_SeamsBuilt = built; }
    // 1 start point, 2 end point, 3 the seam line.
    std::int32_t GetPickResult() const { return m_PickResult; }
    void SetPickResult(std::int32_t result) { m_PickResult = result; }

private:
    // The pairs the queries look at.
    std::size_t QueriedCount(bool skipLast) const { return skipLast && !IsEmpty() ? Size() - 1 : Size(); }

    SeamLinePair* m_PickedPair = nullptr;
    SeamLine* m_PickedSeamLine = nullptr;
    bool m_SeamsBuilt = false;
    std::int32_t m_PickResult = 0;
};

} // namespace Tandrel
