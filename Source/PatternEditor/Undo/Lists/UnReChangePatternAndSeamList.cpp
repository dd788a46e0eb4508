#include "PatternEditor/Undo/Lists/UnReChangePatternAndSeamList.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Undo/Lists/HierarchyDeposit.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/UndoRefresh.h"

#include <utility>

namespace Tandrel {

UnReChangePatternAndSeamList::UnReChangePatternAndSeamList(PatternEditor* editor, HierarchyDeposit* before,
    HierarchyDeposit* after, const PatternList& patternsBefore, const SeamLinePairList& pairsBefore,
    const PatternList& addedPatterns, const SeamLinePairList& addedPairs,
    std::vector<ObjectSelectionState> selectionBefore, std::vector<ObjectSelectionState> selectionAfter)
    : m_DepositBefore(before)
    , m_DepositAfter(after)
    , m_SelectionBefore(std::move(selectionBefore))
    , m_SelectionAfter(std::move(selectionAfter))
{
    AssignView(m_StoredPatternList, patternsBefore);
    AssignView(m_StoredSeamLinePairList, pairsBefore);
    AssignView(m_AddedPatterns, addedPatterns);
    AssignView(m_AddedSeamLinePairs, addedPairs);
    RebuildSceneTree(editor, FirstRecordedObject(m_SelectionAfter));
}

UnReChangePatternAndSeamList::~UnReChangePatternAndSeamList()
{
    TD_CHECK(m_DepositBefore != nullptr && m_DepositAfter != nullptr);
    delete m_DepositBefore;
    delete m_DepositAfter;
    for (Pattern* pattern : m_AddedPatterns)
        g_Library.ReleasePattern(pattern);
    for (SeamLinePair* pair : m_AddedSeamLinePairs)
        g_Library.ReleaseSeamLinePair(pair);
}

void UnReChangePatternAndSeamList::Undo(PatternEditor* editor)
{
    m_DepositBefore->Restore();
    for (Pattern* pattern : m_AddedPatterns)
        pattern->FetchParticlePositions();
    Exchange(editor);
    RestoreSelectionAndRebuildTree(editor, m_SelectionBefore);
}

void UnReChangePatternAndSeamList::Redo(PatternEditor* editor)
{
    m_DepositAfter->Restore();
    // A cloth built while the patterns were out of the editor does not
    // simulate them.
    for (Pattern* pattern : m_AddedPatterns) {
        if (pattern->GetClothController() != g_Library.GetClothController())
            pattern->SetClothController(nullptr);
    }
    Exchange(editor);
    RestoreSelectionAndRebuildTree(editor, m_SelectionAfter);
}

void UnReChangePatternAndSeamList::Exchange(PatternEditor* editor)
{
    ExchangeLists(editor->GetPatternList(), m_StoredPatternList);
    ExchangeLists(editor->GetSeamLinePairList(), m_StoredSeamLinePairList);
}

} // namespace Tandrel
