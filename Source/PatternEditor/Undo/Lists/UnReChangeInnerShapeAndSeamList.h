// The undo record of inner shapes (holes, inner outlines and inner lines)
// added to one pattern, with the seam-line pairs made at the same time. It
// keeps the pattern's inner-shape list and the editor's seam-pair list as
// they are on the side of the edit that is not shown, and two tree
// snapshots; undo and redo exchange the lists and restore a snapshot and a
// selection. The added shapes belong to the pattern while the edit is in
// effect and to the record while it is undone; the record gives back the
// reference it holds on each added pair when it is destroyed.
#pragma once

#include "Ingredient/Scene/ObjectSelectionState.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Shapes/Shape2D.h"
#include "PatternEditor/Undo/Lists/CreatedObjects.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <vector>

namespace Tandrel {

class HierarchyDeposit;
class Pattern;

class UnReChangeInnerShapeAndSeamList : public UnReFunction {
public:
    // After the edit; takes both deposits and the added shapes.
    UnReChangeInnerShapeAndSeamList(PatternEditor* editor, HierarchyDeposit* before, HierarchyDeposit* after,
        Pattern* pattern, const Shape2DList& innerShapesBefore, const SeamLinePairList& pairsBefore,
        const Shape2DList& addedInnerShapes, const SeamLinePairList& addedPairs,
        std::vector<ObjectSelectionState> selectionBefore, std::vector<ObjectSelectionState> selectionAfter);
    ~UnReChangeInnerShapeAndSeamList() override;

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override;
    int GetUpdateLevel() override { return LEVEL_TOPOLOGY; }
    int MarkUpdateLevel() override { return LEVEL_TOPOLOGY; }

    Pattern* GetPattern() const { return m_Pattern; }
    const std::vector<Shape2D*>& GetAddedInnerShapes() const { return m_AddedInnerShapes.Objects(); }

private:
    void Exchange(PatternEditor* editor);

    HierarchyDeposit* m_DepositBefore;
    HierarchyDeposit* m_DepositAfter;
    std::vector<ObjectSelectionState> m_SelectionBefore;
    std::vector<ObjectSelectionState> m_SelectionAfter;
    Pattern* m_Pattern;
    Shape2DList m_StoredInnerShapeList;
    CreatedObjects<Shape2DList> m_AddedInnerShapes;
    SeamLinePairList m_StoredSeamLinePairList;
    SeamLinePairList m_AddedSeamLinePairs;
};

} // namespace Tandrel
