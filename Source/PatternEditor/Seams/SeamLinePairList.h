// A list of seam-line pairs: the scene root's owning library and the
// non-owning lists of the editor and the cloth controller, with the
// queries the sewing tools ask of all pairs at once. The flag skipLast
// leaves out the last pair, the one the editor is drawing.
#pragma once

#include "Ingredient/Scene/ElementVector.h"
#include "PatternEditor/Seams/SeamLinePair.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

namespace Tandrel {

class Line;
class LineList;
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

    // This list becomes a view of the other: the same pairs in order, its
    // owning flag and its pick state and cloth flag.
    void AssignView(const SeamLinePairList& other);
    // The two lists change places whole: pairs, owning flags, pick state
    // and cloth flag. Nothing is created or deleted.
    void ExchangeWith(SeamLinePairList& other);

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
    // SeamLinePair::Draw2D on every pair in list order.
    void Draw2D(int style, bool showLength) const;

    // --- Sewing one side onto several (SeamLineDistribution.cpp) ---
    // Cuts source into consecutive pieces, one per pair of this list (all
    // but the last with excludeLast), in proportion to the lengths of the
    // pairs' second seam lines, and makes each piece the first seam line of
    // its pair. Inner piece boundaries snap within snapDistance (outline
    // length; 0 for none) onto the ends of the seam lines of allPairs on the
    // source's shape, then onto line ends; a piece shorter than
    // snapDistance marks both seam lines of its pair. Needs at least two
    // pairs and a source on a shape.
    void DistributeSeam(const SeamLinePairList& allPairs, const SeamLine& source, bool excludeLast, float snapDistance);
    // Moves t on line onto a line end within distance, else onto the
    // nearest end of another seam line of this list on the seam line's
    // shape (or the seam line's own other end).
    void SnapSeamEnd(const SeamLine& seamLine, const LineList& lines, const Line& line, float& t, float distance,
        bool isStart) const;
    // Both ends, then the ends are normalised.
    void SnapSeamEnds(SeamLine& seamLine, float distance);
    // Both seam lines of every pair in order.
    void SnapAllSeamEnds(float distance);

    // --- Picking and selection (SeamLinePicking.cpp) ---
    // One entry of the menu that asks which of overlapping seam lines the
    // user meant: the pair's name and the seam line's colour.
    struct PickMenuEntry {
        QString text;
        vec3 colour;
    };
    // Shows the entries at the screen position and returns the index of
    // the chosen one, -1 when the menu is dismissed.
    using PickMenu = std::function<int(const std::vector<PickMenuEntry>& entries, const QPoint& screenPosition)>;
    // The editor's popup menu is the default; tests install their own.
    // An empty function restores the default.
    static void SetPickMenu(PickMenu menu);
    // Picks the seam line of a visible pair on the shape that point (pattern
    // window) or outline position x hits within tolerance, and records
    // pair, seam line and hit kind. Overlapping seam lines are resolved by
    // the pick flags of an earlier choice or else by asking the user.
    // False when nothing is picked.
    bool PickSeamLine(const Shape2D* shape, const vec2& point, float x, float tolerance, const QPoint& screenPosition);
    // Appends the seam lines of visible pairs whose ends lie in the
    // rectangle (world coordinates, edges included); true when any was.
    bool CollectSeamLinesInRect(const vec2& a, const vec2& b, std::vector<SeamLine*>& seamLines) const;
    // Without toggle the listed seam lines become wholly selected (the
    // scene selection cleared first when asked or when one of them was not
    // selected); with toggle each flips between unselected and selected.
    void SelectSeamLines(const std::vector<SeamLine*>& seamLines, bool toggle, bool clearFirst);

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
