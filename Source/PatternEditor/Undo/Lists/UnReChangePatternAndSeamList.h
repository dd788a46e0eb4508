// The undo record of patterns and seam-line pairs added to the pattern
// editor: a drawn or traced pattern, new pairs accepted by the seam check,
// a loaded garment or an imported pattern file. It keeps the editor's two
// lists as they are on the side of the edit that is not shown and two tree
// snapshots; undo and redo exchange the lists and restore a snapshot and a
// selection. The record holds the one reference the adding operation took
// on each added pattern and pair and gives them back when it is destroyed,
// so the scene root deletes what nothing else holds.
#pragma once

#include "Ingredient/Scene/ObjectSelectionState.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <vector>

namespace Tandrel {

class HierarchyDeposit;

class UnReChangePatternAndSeamList : public UnReFunction {
public:
    // After the edit; takes both deposits. Rebuilds the scene tree showing
    // the first selected object after the edit.
    UnReChangePatternAndSeamList(PatternEditor* editor, HierarchyDeposit* before, HierarchyDeposit* after,
        const PatternList& patternsBefore, const SeamLinePairList& pairsBefore, const PatternList& addedPatterns,
        const SeamLinePairList& addedPairs, std::vector<ObjectSelectionState> selectionBefore,
        std::vector<ObjectSelectionState> selectionAfter);
    ~UnReChangePatternAndSeamList() override;

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override;
    int GetUpdateLevel() override { return LEVEL_TOPOLOGY; }
    int MarkUpdateLevel() override { return LEVEL_TOPOLOGY; }

    const PatternList& GetAddedPatterns() const { return m_AddedPatterns; }
    const SeamLinePairList& GetAddedSeamLinePairs() const { return m_AddedSeamLinePairs; }
    const PatternList& GetStoredPatternList() const { return m_StoredPatternList; }

private:
    void Exchange(PatternEditor* editor);

    HierarchyDeposit* m_DepositBefore;
    HierarchyDeposit* m_DepositAfter;
    std::vector<ObjectSelectionState> m_SelectionBefore;
    std::vector<ObjectSelectionState> m_SelectionAfter;
    PatternList m_StoredPatternList;
    SeamLinePairList m_StoredSeamLinePairList;
    PatternList m_AddedPatterns;
    SeamLinePairList m_AddedSeamLinePairs;
};

} // namespace Tandrel
