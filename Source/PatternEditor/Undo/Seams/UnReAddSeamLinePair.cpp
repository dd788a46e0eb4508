/*
 * Exchanges the editor's whole seam-line pair list with the stored one, then restores the
 * selection of the side entered and rebuilds the scene tree. Because both directions run the same
 * exchange, undo and redo must alternate, and both need a non-null editor.
 */
#include "PatternEditor/Undo/Seams/UnReAddSeamLinePair.h"

#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/UndoRefresh.h"

#include <utility>

namespace Tandrel {

UnReAddSeamLinePair::UnReAddSeamLinePair(PatternEditor* editor, const SeamLinePairList& otherList, SeamLinePair* pair,
    std::vector<ObjectSelectionState> selectionBefore, std::vector<ObjectSelectionState> selectionAfter)
    : m_Pair(pair)
    , m_SelectionBefore(std::move(selectionBefore))
    , m_SelectionAfter(std::move(selectionAfter))
{
    AssignView(m_StoredList, otherList);
    // Reads the member, as the parameter has been moved from by now.
    RebuildSceneTree(editor, FirstRecordedObject(m_SelectionAfter));
}

UnReAddSeamLinePair::~UnReAddSeamLinePair()
{
    if (m_Pair)
        g_Library.ReleaseSeamLinePair(m_Pair);
}

void UnReAddSeamLinePair::Undo(PatternEditor* editor)
{
    ExchangeLists(editor->GetSeamLinePairList(), m_StoredList);
    RestoreSelectionAndRebuildTree(editor, m_SelectionBefore);
}

void UnReAddSeamLinePair::Redo(PatternEditor* editor)
{
    ExchangeLists(editor->GetSeamLinePairList(), m_StoredList);
    RestoreSelectionAndRebuildTree(editor, m_SelectionAfter);
}

int UnReAddSeamLinePair::MarkUpdateLevel()
{
    // The pair is optional; with one, the shapes of both its seam lines are marked, otherwise only
    // the level is returned.
    if (m_Pair) {
        MarkShape(m_Pair->GetFirst().GetShape(), LEVEL_TOPOLOGY);
        MarkShape(m_Pair->GetSecond().GetShape(), LEVEL_TOPOLOGY);
    }
    return LEVEL_TOPOLOGY;
}

} // namespace Tandrel
