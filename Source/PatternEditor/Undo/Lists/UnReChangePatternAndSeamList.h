// The undo record of patterns and seam-line pairs added to the pattern
// editor: a drawn or traced pattern, new pairs accepted by the seam check,
// a loaded garment or an imported pattern file. It keeps the editor's two
// lists as they are on the side of the edit that is not shown and two tree
// snapshots; undo and redo exchange the lists and restore a snapshot and a
// selection. The record holds the one reference the adding operation took
// on each added pattern and pair and gives them back when it is destroyed,
// so the scene root deletes what nothing else holds. The record of a load
// that replaced the garment also carries its cloth: undo takes the current
// cloth out of the scene with the patterns, and its recorded animations
// out of the time line; redo puts them back, so the pattern window and the
// 3D scene never disagree and a recording survives the round trip.
#pragma once

#include "Ingredient/Scene/ObjectSelectionState.h"
#include "PatternEditor/Patterns/PatternList.h"
#include "PatternEditor/Seams/SeamLinePairList.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <memory>
#include <vector>

namespace Tandrel {

class ClothController;
class HierarchyDeposit;
struct HeldAnimationRecords;
class Transformer3D;

class UnReChangePatternAndSeamList : public UnReFunction {
public:
    // After the edit; takes both deposits. Rebuilds the scene tree showing
    // the first selected object after the edit.
    UnReChangePatternAndSeamList(PatternEditor* editor, HierarchyDeposit* before, HierarchyDeposit* after,
        const PatternList& patternsBefore, const SeamLinePairList& pairsBefore, const PatternList& addedPatterns,
        const SeamLinePairList& addedPairs, std::vector<ObjectSelectionState> selectionBefore,
        std::vector<ObjectSelectionState> selectionAfter, bool carriesCloth = false);
    ~UnReChangePatternAndSeamList() override;

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override;
    int GetUpdateLevel() override { return UpdateLevel(); }
    int MarkUpdateLevel() override { return UpdateLevel(); }

    const PatternList& GetAddedPatterns() const { return m_AddedPatterns; }
    const SeamLinePairList& GetAddedSeamLinePairs() const { return m_AddedSeamLinePairs; }
    const PatternList& GetStoredPatternList() const { return m_StoredPatternList; }

private:
    void Exchange(PatternEditor* editor);
    // Once a cloth went and came with the patterns, both sides match and
    // the cloth needs no rebuild.
    int UpdateLevel() const { return m_ClothCarried ? LEVEL_NONE : LEVEL_TOPOLOGY; }
    // The current cloth out of the scene and into this record; back into
    // the scene (the cloth given back, or null when none was taken).
    void TakeCloth(PatternEditor* editor);
    ClothController* GiveClothBack();

    HierarchyDeposit* m_DepositBefore;
    HierarchyDeposit* m_DepositAfter;
    std::vector<ObjectSelectionState> m_SelectionBefore;
    std::vector<ObjectSelectionState> m_SelectionAfter;
    PatternList m_StoredPatternList;
    SeamLinePairList m_StoredSeamLinePairList;
    PatternList m_AddedPatterns;
    SeamLinePairList m_AddedSeamLinePairs;
    bool m_CarriesCloth;
    bool m_ClothCarried = false;
    // While undone: the cloth taken out of the scene, owned here with one
    // reference, and the node it hung from.
    ClothController* m_TakenCloth = nullptr;
    Transformer3D* m_ClothParent = nullptr;
    std::unique_ptr<HeldAnimationRecords> m_TakenAnimations;
    // The taken recording was unsaved: given back, it is again.
    bool m_TakenRecordingUnsaved = false;
};

} // namespace Tandrel
