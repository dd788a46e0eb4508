/*
 * Swaps the pattern's print-texture list with the stored one on each undo and redo, then hands the
 * added prints to the side that now owns them. The tree snapshot is restored before the swap and
 * the selection after it. The swap is its own inverse, so the calls must alternate, beginning with
 * Undo.
 */
#include "PatternEditor/Undo/Lists/UnReChangePrintTextureList.h"

#include "Common/ErrorReport.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "PatternEditor/Undo/Lists/HierarchyDeposit.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/UndoRefresh.h"

#include <utility>

namespace Tandrel {

UnReChangePrintTextureList::UnReChangePrintTextureList(PatternEditor* editor, HierarchyDeposit* before,
    HierarchyDeposit* after, Pattern* pattern, const PrintTextureList& printTexturesBefore,
    const PrintTextureList& addedPrintTextures, std::vector<ObjectSelectionState> selectionBefore,
    std::vector<ObjectSelectionState> selectionAfter)
    : m_DepositBefore(before)
    , m_DepositAfter(after)
    , m_SelectionBefore(std::move(selectionBefore))
    , m_SelectionAfter(std::move(selectionAfter))
    , m_Pattern(pattern)
{
    AssignView(m_StoredPrintTextureList, printTexturesBefore);
    m_AddedPrintTextures.Take(addedPrintTextures.Items(), &pattern->GetPrintTextureOwners());
    // The prints are taken over above in either case; a missing editor or main frame skips just
    // the display refresh.
    if (editor && editor->GetMainFrame()) {
        editor->UpdatePickIn3DView();
        RebuildSceneTree(editor, FirstRecordedObject(m_SelectionAfter));
    }
}

UnReChangePrintTextureList::~UnReChangePrintTextureList()
{
    delete m_DepositBefore;
    delete m_DepositAfter;
}

void UnReChangePrintTextureList::Undo(PatternEditor* editor)
{
    m_DepositBefore->Restore();
    Exchange();
    // From here the record owns the added prints, so destroying it while undone disposes of them,
    // and destroying it after a redo leaves them to the pattern.
    m_AddedPrintTextures.SetInEffect(false);
    RestoreSelectionAndRebuildTree(editor, m_SelectionBefore);
}

void UnReChangePrintTextureList::Redo(PatternEditor* editor)
{
    m_DepositAfter->Restore();
    Exchange();
    m_AddedPrintTextures.SetInEffect(true);
    RestoreSelectionAndRebuildTree(editor, m_SelectionAfter);
}

void UnReChangePrintTextureList::Exchange()
{
    PrintTextureList& prints = m_Pattern->GetPrintTextures();
    // Ownership of the prints lies in the pattern's separate owner list. If this list owned them
    // too, prints handed to the record would have two owners.
    TD_CHECK(!prints.Owns());
    ExchangeLists(prints, m_StoredPrintTextureList);
}

} // namespace Tandrel
