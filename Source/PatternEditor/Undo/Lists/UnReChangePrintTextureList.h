// The undo record of a print texture placed on a pattern: the pattern's
// print-texture list as it is on the side of the edit that is not shown
// and two tree snapshots; undo and redo exchange the list and restore a
// snapshot and a selection. The added prints belong to the pattern while
// the edit is in effect and to the record while it is undone.
#pragma once

#include "Ingredient/Scene/ObjectSelectionState.h"
#include "PatternEditor/Shapes/PrintTextureList.h"
#include "PatternEditor/Undo/Lists/CreatedObjects.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <vector>

namespace Tandrel {

class HierarchyDeposit;
class Pattern;

class UnReChangePrintTextureList : public UnReFunction {
public:
    UnReChangePrintTextureList(PatternEditor* editor, HierarchyDeposit* before, HierarchyDeposit* after,
        Pattern* pattern, const PrintTextureList& printTexturesBefore, const PrintTextureList& addedPrintTextures,
        std::vector<ObjectSelectionState> selectionBefore, std::vector<ObjectSelectionState> selectionAfter);
    ~UnReChangePrintTextureList() override;

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override;
    int GetUpdateLevel() override { return LEVEL_TOPOLOGY; }
    int MarkUpdateLevel() override { return LEVEL_TOPOLOGY; }

private:
    void Exchange();

    HierarchyDeposit* m_DepositBefore;
    HierarchyDeposit* m_DepositAfter;
    std::vector<ObjectSelectionState> m_SelectionBefore;
    std::vector<ObjectSelectionState> m_SelectionAfter;
    Pattern* m_Pattern;
    PrintTextureList m_StoredPrintTextureList;
    CreatedObjects<PrintTextureList> m_AddedPrintTextures;
};

} // namespace Tandrel
