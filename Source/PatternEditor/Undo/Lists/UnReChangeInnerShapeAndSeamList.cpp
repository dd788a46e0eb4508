/*
 * Runs one exchange for both directions: the pattern's inner shapes and the editor's seam pairs
 * trade places with the stored lists. Around it, Undo and Redo restore their own tree snapshot
 * first, then tell the added shapes which side owns them, and restore the selection last. Since
 * the exchange only swaps, the calls must alternate and start with Undo, as the record is built
 * with the edit already in place.
 */
#include "PatternEditor/Undo/Lists/UnReChangeInnerShapeAndSeamList.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Undo/Lists/HierarchyDeposit.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/UndoRefresh.h"

#include <utility>

namespace Tandrel {

UnReChangeInnerShapeAndSeamList::UnReChangeInnerShapeAndSeamList(PatternEditor* editor, HierarchyDeposit* before,
    HierarchyDeposit* after, Pattern* pattern, const Shape2DList& innerShapesBefore,
    const SeamLinePairList& pairsBefore, const Shape2DList& addedInnerShapes, const SeamLinePairList& addedPairs,
    std::vector<ObjectSelectionState> selectionBefore, std::vector<ObjectSelectionState> selectionAfter)
    : m_DepositBefore(before)
    , m_DepositAfter(after)
    , m_SelectionBefore(std::move(selectionBefore))
    , m_SelectionAfter(std::move(selectionAfter))
    , m_Pattern(pattern)
{
    AssignView(m_StoredInnerShapeList, innerShapesBefore);
    AssignView(m_StoredSeamLinePairList, pairsBefore);
    AssignView(m_AddedSeamLinePairs, addedPairs);
    m_AddedInnerShapes.Take(addedInnerShapes.Items(), &pattern->GetInternalShapeOwners());
    // Without an editor or main frame the record is still complete; only the refresh of the 3D
    // pick and the tree is skipped.
    if (editor && editor->GetMainFrame()) {
        editor->UpdatePickIn3DView();
        RebuildSceneTree(editor, FirstRecordedObject(m_SelectionAfter));
    }
}

UnReChangeInnerShapeAndSeamList::~UnReChangeInnerShapeAndSeamList()
{
    // Only the added pairs are released. The stored list can also hold pairs older than the edit,
    // for which this record has no reference to give back.
    for (SeamLinePair* pair : m_AddedSeamLinePairs)
        g_Library.ReleaseSeamLinePair(pair);
    delete m_DepositBefore;
    delete m_DepositAfter;
}

void UnReChangeInnerShapeAndSeamList::Undo(PatternEditor* editor)
{
    m_DepositBefore->Restore();
    Exchange(editor);
    m_AddedInnerShapes.SetInEffect(false);
    RestoreSelectionAndRebuildTree(editor, m_SelectionBefore);
}

void UnReChangeInnerShapeAndSeamList::Redo(PatternEditor* editor)
{
    m_DepositAfter->Restore();
    Exchange(editor);
    m_AddedInnerShapes.SetInEffect(true);
    RestoreSelectionAndRebuildTree(editor, m_SelectionAfter);
}

void UnReChangeInnerShapeAndSeamList::Exchange(PatternEditor* editor)
{
    Shape2DList& shapes = m_Pattern->GetInternalShapes();
    // The pattern's list must be a plain view. The shapes are owned through the pattern's separate
    // owner list, and an owning view would be a second owner of shapes that pass to this record on
    // undo.
    TD_CHECK(!shapes.Owns());
    ExchangeLists(shapes, m_StoredInnerShapeList);
    ExchangeLists(editor->GetSeamLinePairList(), m_StoredSeamLinePairList);
}

} // namespace Tandrel
