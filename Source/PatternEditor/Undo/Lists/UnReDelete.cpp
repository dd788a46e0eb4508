/*
 * Replays a delete by swapping every changed list with its stored counterpart: patterns and seam
 * pairs in the editor, inner shapes and prints in each pattern, points and lines in each outline.
 * Undo and Redo share this swap and pass a flag that says who owns the joining lines afterwards.
 * Redo also saves the particle positions before the patterns leave, and Undo drops cloth links
 * that have gone stale. The calls must alternate, Undo first, because the delete is already done
 * at construction.
 */
#include "PatternEditor/Undo/Lists/UnReDelete.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Undo/Lists/HierarchyDeposit.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/UndoRefresh.h"

#include <utility>

namespace Tandrel {

UnReDelete::UnReDelete(PatternEditor* editor, HierarchyDeposit* before, HierarchyDeposit* after,
    const PatternList& patternsBefore, const SeamLinePairList& pairsBefore, const PatternList& removedPatterns,
    const std::vector<UndoPatternAndShape>& patternSnapshots, const std::vector<ShapeOutlineCopy>& outlineCopies,
    std::vector<ObjectSelectionState> selectionBefore, std::vector<ObjectSelectionState> selectionAfter)
    : m_DepositBefore(before)
    , m_DepositAfter(after)
    , m_SelectionBefore(std::move(selectionBefore))
    , m_SelectionAfter(std::move(selectionAfter))
    , m_PatternSnapshots(patternSnapshots)
    , m_OutlineCopies(outlineCopies)
{
    AssignView(m_StoredPatternList, patternsBefore);
    AssignView(m_StoredSeamLinePairList, pairsBefore);
    AssignView(m_RemovedPatterns, removedPatterns);
    for (ShapeOutlineCopy& copy : m_OutlineCopies) {
        // Made even when the copy has no joining lines, so that m_JoiningLines[i] always belongs
        // to m_OutlineCopies[i]; Exchange relies on the shared index.
        auto joining = std::make_unique<CreatedObjects<LineList>>();
        if (auto* lines = static_cast<LineList*>(copy.GetExtra())) {
            // Ownership is switched off first, so that deleting the list below frees the list and
            // not the lines just taken over.
            lines->SetOwns(false);
            joining->Take(lines->Items(), copy.GetShape() ? &copy.GetShape()->GetOwnedLines() : nullptr);
            delete lines;
            // The copy lives on in this record and must not keep a pointer to the deleted list.
            copy.SetExtra(nullptr);
        }
        m_JoiningLines.push_back(std::move(joining));
    }
    for (Pattern* pattern : m_RemovedPatterns)
        pattern->FetchParticlePositions();
    RebuildSceneTree(editor, FirstRecordedObject(m_SelectionAfter));
}

UnReDelete::~UnReDelete()
{
    TD_CHECK(m_DepositBefore != nullptr && m_DepositAfter != nullptr);
    delete m_DepositBefore;
    delete m_DepositAfter;
}

void UnReDelete::Undo(PatternEditor* editor)
{
    m_DepositBefore->Restore();
    for (Pattern* pattern : m_RemovedPatterns) {
        // The scene's cloth may have been replaced while the patterns were out, and a new one does
        // not simulate them. Patterns whose cloth is still the current one keep their link.
        if (pattern->GetClothController() != g_Library.GetClothController())
            pattern->SetClothController(nullptr);
    }
    Exchange(editor, false);
    RestoreSelectionAndRebuildTree(editor, m_SelectionBefore);
}

void UnReDelete::Redo(PatternEditor* editor)
{
    m_DepositAfter->Restore();
    // Copied again on each redo, as the cloth may have moved the patterns since the undo, and done
    // before the exchange takes them out of the editor.
    for (Pattern* pattern : m_RemovedPatterns)
        pattern->FetchParticlePositions();
    Exchange(editor, true);
    RestoreSelectionAndRebuildTree(editor, m_SelectionAfter);
}

void UnReDelete::Exchange(PatternEditor* editor, bool inEffect)
{
    ExchangeLists(editor->GetPatternList(), m_StoredPatternList);
    ExchangeLists(editor->GetSeamLinePairList(), m_StoredSeamLinePairList);
    for (UndoPatternAndShape& snapshot : m_PatternSnapshots) {
        // Lists the delete did not touch are skipped, so a snapshot that removes only prints
        // leaves the pattern's inner shapes alone.
        if (snapshot.RemovesInnerShapes())
            ExchangeLists(snapshot.m_Pattern->GetInternalShapes(), snapshot.m_ShapesBefore);
        if (snapshot.RemovesPrintTextures())
            ExchangeLists(snapshot.m_Pattern->GetPrintTextures(), snapshot.m_PrintTexturesBefore);
    }
    for (std::size_t i = 0; i < m_OutlineCopies.size(); ++i) {
        ShapeOutlineCopy& copy = m_OutlineCopies[i];
        Shape2D* shape = copy.GetShape();
        ExchangeLists(shape->GetLineList(), copy.GetLines());
        ExchangeLists(shape->GetPointList(), copy.GetPoints());
        m_JoiningLines[i]->SetInEffect(inEffect);
        // Numbering and geometry are refreshed only after both outline lists have been swapped, so
        // that they are worked out from points and lines of the same side.
        shape->GetPointList().Renumber();
        shape->UpdateGeometry();
    }
}

} // namespace Tandrel
