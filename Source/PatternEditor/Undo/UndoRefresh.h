// What the undo records do to the window after they restored the scene:
// the selection put back, the 3D view re-picking the selected cloth piece,
// the trees showing an object. Every call works without a main frame (the
// window parts are then skipped).
#pragma once

#include "Ingredient/Scene/ObjectSelectionState.h"

#include <vector>

namespace Tandrel {

class Element;
class PatternEditor;

// Deselects the scene, restores every record of the snapshot and lets the
// 3D view re-pick.
void RestoreSceneSelection(PatternEditor* editor, const std::vector<ObjectSelectionState>& states);
// The object of the snapshot's first record; null when it is gone or the
// snapshot is empty.
Element* FirstRecordedObject(const std::vector<ObjectSelectionState>& states);
void ShowInSceneTree(PatternEditor* editor, Element* element);
void ShowInTrees(PatternEditor* editor, Element* element);

} // namespace Tandrel
