#include "PatternEditor/Undo/UndoRefresh.h"

#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/SceneObject.h"
#include "PatternEditor/Editor/PatternEditor.h"

namespace Tandrel {

void RestoreSceneSelection(PatternEditor* editor, const std::vector<ObjectSelectionState>& states)
{
    g_Library.DeselectAll();
    for (const ObjectSelectionState& state : states)
        state.Restore();
    if (editor)
        editor->UpdatePickIn3DView();
}

Element* FirstRecordedObject(const std::vector<ObjectSelectionState>& states)
{
    return states.empty() ? nullptr : states.front().GetObject();
}

void ShowInSceneTree(PatternEditor* editor, Element* element)
{
    if (MainFrameBase* mainFrame = editor ? editor->GetMainFrame() : nullptr)
        mainFrame->SelectInSceneTree(element);
}

void ShowInTrees(PatternEditor* editor, Element* element)
{
    if (MainFrameBase* mainFrame = editor ? editor->GetMainFrame() : nullptr)
        mainFrame->SelectInTrees(element);
}

} // namespace Tandrel
