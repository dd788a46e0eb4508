#include "PatternEditor/Undo/UnReSelection.h"

#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/SceneObject.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Undo/UndoRefresh.h"

#include <utility>

namespace Tandrel {

UnReSelection::UnReSelection(
    PatternEditor* editor, std::vector<ObjectSelectionState> before, std::vector<ObjectSelectionState> after)
    : m_Before(std::move(before))
    , m_After(std::move(after))
{
    Refresh(editor, m_After);
}

void UnReSelection::Undo(PatternEditor* editor)
{
    Restore(editor, m_Before);
}

void UnReSelection::Redo(PatternEditor* editor)
{
    Restore(editor, m_After);
}

void UnReSelection::Restore(PatternEditor* editor, const std::vector<ObjectSelectionState>& states)
{
    RestoreSceneSelection(editor, states);
    ShowInTrees(editor, FirstRecordedObject(states));
}

void UnReSelection::Refresh(PatternEditor* editor, const std::vector<ObjectSelectionState>& states)
{
    if (editor)
        editor->UpdatePickIn3DView();
    ShowInTrees(editor, FirstRecordedObject(states));
}

std::vector<ObjectSelectionState> SaveSceneSelection()
{
    std::vector<ObjectSelectionState> states;
    g_Library.SaveSelectionState(states);
    return states;
}

bool PushSelectionChange(PatternEditor& editor, std::vector<ObjectSelectionState> before)
{
    std::vector<ObjectSelectionState> after = SaveSceneSelection();
    if (SelectionStatesEqual(before, after))
        return false;
    editor.PushUndo(new UnReSelection(&editor, std::move(before), std::move(after)));
    return true;
}

} // namespace Tandrel
