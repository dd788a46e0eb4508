// The undo record of a change of the editor's seam-line pair list as a
// whole, as deleting the selected pairs makes it: the list (pairs, owning
// flag and pick state) as it is on the side of the edit that is not shown,
// exchanged with the live list on undo and redo, and the selection of each
// side. An optional pair is one whose reference the record holds and gives
// back when it is destroyed.
#pragma once

#include "Ingredient/Scene/ObjectSelectionState.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <vector>

namespace Tandrel {

class UnReAddSeamLinePair : public UnReFunction {
public:
    // After the edit; rebuilds the scene tree showing the first selected
    // object after it.
    UnReAddSeamLinePair(PatternEditor* editor, const SeamLinePairList& otherList, SeamLinePair* pair,
        std::vector<ObjectSelectionState> selectionBefore, std::vector<ObjectSelectionState> selectionAfter);
    ~UnReAddSeamLinePair() override;

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override;
    int GetUpdateLevel() override { return LEVEL_TOPOLOGY; }
    int MarkUpdateLevel() override;

    const SeamLinePairList& GetStoredList() const { return m_StoredList; }

private:
    SeamLinePairList m_StoredList;
    SeamLinePair* m_Pair;
    std::vector<ObjectSelectionState> m_SelectionBefore;
    std::vector<ObjectSelectionState> m_SelectionAfter;
};

} // namespace Tandrel
