/*
 * Reverses the first seam line of each listed pair; a second reversal cancels the first, so no old
 * state is stored.
 */
#include "PatternEditor/Undo/Seams/UnReReverseSeamLine.h"

#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/UndoRefresh.h"

namespace Tandrel {

UnReReverseSeamLine::UnReReverseSeamLine(PatternEditor* editor, const SeamLinePairList& pairs)
{
    AssignView(m_Pairs, pairs);
    ShowInSceneTree(editor, m_Pairs.IsEmpty() ? nullptr : m_Pairs.Front());
}

void UnReReverseSeamLine::Undo(PatternEditor* editor)
{
    for (SeamLinePair* pair : m_Pairs)
        pair->GetFirst().Reverse();
    ShowInSceneTree(editor, m_Pairs.IsEmpty() ? nullptr : m_Pairs.Front());
}

int UnReReverseSeamLine::MarkUpdateLevel()
{
    // The shapes on both sides of the seam are marked, although only the first seam line was
    // reversed.
    for (SeamLinePair* pair : m_Pairs) {
        MarkShape(pair->GetFirst().GetShape(), LEVEL_TOPOLOGY);
        MarkShape(pair->GetSecond().GetShape(), LEVEL_TOPOLOGY);
    }
    return LEVEL_TOPOLOGY;
}

} // namespace Tandrel
