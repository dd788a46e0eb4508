// The undo record of a delete in the pattern window: whole patterns taken
// out of the editor, seam-line pairs dropped with them, inner shapes and
// print textures removed from patterns, selected points and lines removed
// from outlines. It keeps every changed list as it is on the side of the
// edit that is not shown and two tree snapshots; undo and redo run the same
// exchanges and restore one snapshot and one selection. What the delete
// removed is never deleted here: it stays alive with its owners (the
// scene root, the patterns, the shapes) and is reachable from the stored
// lists. The lines the delete made to join the remaining points belong to
// their shape while the delete is in effect and to the record while it is
// undone.
#pragma once

#include "Ingredient/Scene/ObjectSelectionState.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Shapes/ShapeOutlineCopy.h"
#include "PatternEditor/Undo/Lists/CreatedObjects.h"
#include "PatternEditor/Undo/UnReFunction.h"
#include "PatternEditor/Undo/UndoPatternAndShape.h"

#include <memory>
#include <vector>

namespace Tandrel {

class HierarchyDeposit;

class UnReDelete : public UnReFunction {
public:
    // After the delete; takes both deposits and, from each outline copy,
    // the owning list of joining lines in its extra slot. Copies the
    // removed patterns' particle positions out of the cloth and rebuilds
    // the scene tree showing the first selected object after the delete.
    UnReDelete(PatternEditor* editor, HierarchyDeposit* before, HierarchyDeposit* after,
        const PatternList& patternsBefore, const SeamLinePairList& pairsBefore, const PatternList& removedPatterns,
        const std::vector<UndoPatternAndShape>& patternSnapshots, const std::vector<ShapeOutlineCopy>& outlineCopies,
        std::vector<ObjectSelectionState> selectionBefore, std::vector<ObjectSelectionState> selectionAfter);
    ~UnReDelete() override;

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override;
    int GetUpdateLevel() override { return LEVEL_TOPOLOGY; }
    int MarkUpdateLevel() override { return LEVEL_TOPOLOGY; }

    const PatternList& GetRemovedPatterns() const { return m_RemovedPatterns; }
    const std::vector<UndoPatternAndShape>& GetPatternSnapshots() const { return m_PatternSnapshots; }
    const std::vector<ShapeOutlineCopy>& GetOutlineCopies() const { return m_OutlineCopies; }
    // The joining lines of outline copy i.
    const std::vector<Line*>& GetJoiningLines(std::size_t i) const { return m_JoiningLines[i]->Objects(); }

private:
    void Exchange(PatternEditor* editor, bool inEffect);

    HierarchyDeposit* m_DepositBefore;
    HierarchyDeposit* m_DepositAfter;
    std::vector<ObjectSelectionState> m_SelectionBefore;
    std::vector<ObjectSelectionState> m_SelectionAfter;
    PatternList m_StoredPatternList;
    SeamLinePairList m_StoredSeamLinePairList;
    PatternList m_RemovedPatterns;
    std::vector<UndoPatternAndShape> m_PatternSnapshots;
    std::vector<ShapeOutlineCopy> m_OutlineCopies;
    // One per outline copy, in order.
    std::vector<std::unique_ptr<CreatedObjects<LineList>>> m_JoiningLines;
};

} // namespace Tandrel
