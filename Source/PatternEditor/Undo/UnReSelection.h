// The undo record of a change of what is selected, in the pattern window,
// the 3D window or the scene tree: the selection snapshots before and after
// the change. Undo and redo deselect everything and restore one of them.
// The record owns its snapshots; the objects they name are not kept alive
// (a deleted one is skipped).
#pragma once

#include "Ingredient/Scene/ObjectSelectionState.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <vector>

namespace Tandrel {

class UnReSelection : public UnReFunction {
public:
    // Shows the after-selection in the 3D pick and the trees at once.
    UnReSelection(
        PatternEditor* editor, std::vector<ObjectSelectionState> before, std::vector<ObjectSelectionState> after);

    void Undo(PatternEditor* editor) override;
    void Redo(PatternEditor* editor) override;

    const std::vector<ObjectSelectionState>& GetBefore() const { return m_Before; }
    const std::vector<ObjectSelectionState>& GetAfter() const { return m_After; }

private:
    // Deselects the scene and restores the snapshot, then shows it.
    static void Restore(PatternEditor* editor, const std::vector<ObjectSelectionState>& states);
    // The 3D view re-picks the selected cloth piece; the trees show the
    // first recorded object (nothing when it is gone or there is none).
    static void Refresh(PatternEditor* editor, const std::vector<ObjectSelectionState>& states);

    std::vector<ObjectSelectionState> m_Before;
    std::vector<ObjectSelectionState> m_After;
};

// The scene root's snapshot of every selected object.
std::vector<ObjectSelectionState> SaveSceneSelection();
// Pushes an UnReSelection from before to the current selection when the two
// differ; true when it pushed.
bool PushSelectionChange(PatternEditor& editor, std::vector<ObjectSelectionState> before);

} // namespace Tandrel
