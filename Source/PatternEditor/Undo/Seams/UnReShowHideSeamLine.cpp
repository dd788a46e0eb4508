/*
 * Inverts the visible flag of each listed pair, so a pair that was hidden is shown and the next
 * call hides it again.
 */
#include "PatternEditor/Undo/Seams/UnReShowHideSeamLine.h"

#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/UndoRefresh.h"

namespace Tandrel {

UnReShowHideSeamLine::UnReShowHideSeamLine(PatternEditor* editor, const SeamLinePairList& pairs)
{
    AssignView(m_Pairs, pairs);
    SelectPairs(editor);
}

void UnReShowHideSeamLine::Undo(PatternEditor* editor)
{
    for (SeamLinePair* pair : m_Pairs)
        pair->SetVisible(!pair->IsVisible());
    SelectPairs(editor);
}

void UnReShowHideSeamLine::SelectPairs(PatternEditor* editor) const
{
    // With no pairs the current selection stays as it is.
    if (m_Pairs.IsEmpty())
        return;
    SelectElementsInTrees(editor, std::vector<Element*>(m_Pairs.begin(), m_Pairs.end()));
}

} // namespace Tandrel
