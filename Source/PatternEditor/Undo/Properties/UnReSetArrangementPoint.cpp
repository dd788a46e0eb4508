/*
 * Swaps each pattern's arrangement with the stored one at the same index, so one function serves
 * both directions.
 */
#include "PatternEditor/Undo/Properties/UnReSetArrangementPoint.h"

#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/UndoRefresh.h"

namespace Tandrel {

UnReSetArrangementPoint::UnReSetArrangementPoint(
    PatternEditor*, const PatternList& patterns, const std::vector<Arrangement>& arrangements)
    : m_Arrangements(arrangements)
{
    AssignView(m_Patterns, patterns);
    // Guarantees an arrangement for every index Undo visits; missing ones are default-constructed.
    m_Arrangements.resize(m_Patterns.Size());
}

void UnReSetArrangementPoint::Undo(PatternEditor* editor)
{
    if (m_Patterns.IsEmpty())
        return;
    for (std::size_t i = 0; i < m_Patterns.Size(); ++i) {
        Pattern* pattern = m_Patterns[i];
        // Copied by value, because SetArrangement replaces the pattern's arrangement before this
        // one is stored.
        Arrangement current = pattern->GetArrangement();
        pattern->SetArrangement(m_Arrangements[i]);
        m_Arrangements[i] = current;
    }
    ShowInSceneTree(editor, m_Patterns.Front());
}

} // namespace Tandrel
