/*
 * Moves added patterns and seam pairs in and out of the editor by swapping its two lists with the
 * stored ones, and can move the cloth along with them. Undo saves particle positions, swaps the
 * lists and then takes the cloth out; Redo puts the cloth back before it checks the patterns'
 * cloth links, swaps the lists and builds a new render shape. The taken cloth, its parent node and
 * its recordings are kept in members between the two calls, so Undo and Redo must alternate, Undo
 * first.
 */
#include "PatternEditor/Undo/Lists/UnReChangePatternAndSeamList.h"

#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Content/MatShape.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Undo/Lists/HierarchyDeposit.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/UndoRefresh.h"

#include <utility>

namespace Tandrel {

UnReChangePatternAndSeamList::UnReChangePatternAndSeamList(PatternEditor* editor, HierarchyDeposit* before,
    HierarchyDeposit* after, const PatternList& patternsBefore, const SeamLinePairList& pairsBefore,
    const PatternList& addedPatterns, const SeamLinePairList& addedPairs,
    std::vector<ObjectSelectionState> selectionBefore, std::vector<ObjectSelectionState> selectionAfter,
    bool carriesCloth)
    : m_DepositBefore(before)
    , m_DepositAfter(after)
    , m_SelectionBefore(std::move(selectionBefore))
    , m_SelectionAfter(std::move(selectionAfter))
    , m_CarriesCloth(carriesCloth)
{
    AssignView(m_StoredPatternList, patternsBefore);
    AssignView(m_StoredSeamLinePairList, pairsBefore);
    AssignView(m_AddedPatterns, addedPatterns);
    AssignView(m_AddedSeamLinePairs, addedPairs);
    RebuildSceneTree(editor, FirstRecordedObject(m_SelectionAfter));
}

UnReChangePatternAndSeamList::~UnReChangePatternAndSeamList()
{
    // Both snapshots are required, since Undo and Redo restore them without a null test.
    TD_CHECK(m_DepositBefore != nullptr && m_DepositAfter != nullptr);
    delete m_DepositBefore;
    delete m_DepositAfter;
    // The recorded garments go before the cloth they replay.
    m_TakenAnimations.reset();
    // Non-null only when the record is destroyed while undone; after a redo the cloth belongs to
    // the scene again and this field is empty.
    if (m_TakenCloth != nullptr) {
        // The patterns may outlive the cloth that simulated them.
        for (Pattern* pattern : m_AddedPatterns) {
            // A pattern linked to some other cloth keeps its link; only pointers to the cloth
            // about to be deleted are cleared.
            if (pattern->GetClothController() == m_TakenCloth)
                pattern->SetClothController(nullptr);
        }
        m_TakenCloth->ReleaseReference();
        delete m_TakenCloth;
    }
    // Released after the cloth block, which still reads these patterns; a release may delete a
    // pattern that nothing else holds.
    for (Pattern* pattern : m_AddedPatterns)
        g_Library.ReleasePattern(pattern);
    for (SeamLinePair* pair : m_AddedSeamLinePairs)
        g_Library.ReleaseSeamLinePair(pair);
}

void UnReChangePatternAndSeamList::Undo(PatternEditor* editor)
{
    m_DepositBefore->Restore();
    // The positions are copied out while the cloth is still in the scene, before TakeCloth removes
    // it.
    for (Pattern* pattern : m_AddedPatterns)
        pattern->FetchParticlePositions();
    Exchange(editor);
    if (m_CarriesCloth)
        TakeCloth(editor);
    RestoreSelectionAndRebuildTree(editor, m_SelectionBefore);
}

void UnReChangePatternAndSeamList::Redo(PatternEditor* editor)
{
    m_DepositAfter->Restore();
    // Must come before the loop that compares each pattern's cloth with the library's. Compared
    // earlier, patterns that still point to the taken cloth would not match and would lose their
    // link.
    ClothController* returned = m_CarriesCloth ? GiveClothBack() : nullptr;
    // Reading the flag also clears it, so one undo of an unsaved recording leads to one mark. If
    // no cloth came back, the flag is not touched.
    if (returned != nullptr && std::exchange(m_TakenRecordingUnsaved, false)) {
        if (MainFrameBase* frame = editor->GetMainFrame())
            frame->MarkSceneChanged(MainFrameBase::SceneChangeRecording);
    }
    // A cloth built while the patterns were out of the editor does not
    // simulate them.
    for (Pattern* pattern : m_AddedPatterns) {
        if (pattern->GetClothController() != g_Library.GetClothController())
            pattern->SetClothController(nullptr);
    }
    Exchange(editor);
    if (returned != nullptr) {
        editor->AttachClothController(returned);
        ClothControllerDisplayState display;
        // Undo's removal deleted the old render shape, so a new one is made with the cloth's own
        // display mode and the editor's present hidden patterns.
        display.m_DisplayMode = returned->m_DisplayMode;
        editor->CollectShownPatterns(display.m_HiddenPatterns, display.m_HiddenPatternShownFlags);
        MatShape* shape = returned->CreateClothShape(true, display);
        if (shape != nullptr && m_ClothParent != nullptr)
            m_ClothParent->AddSceneObject(shape);
    }
    RestoreSelectionAndRebuildTree(editor, m_SelectionAfter);
}

void UnReChangePatternAndSeamList::TakeCloth(PatternEditor* editor)
{
    ClothController* cloth = g_Library.GetClothController();
    // Decides UpdateLevel: with a cloth found here it is LEVEL_NONE, without one LEVEL_TOPOLOGY.
    // The value stays after Redo and is set anew by the next undo that carries cloth.
    m_ClothCarried = cloth != nullptr;
    if (cloth == nullptr)
        return;
    // Read before the removal. It is null when the parent is not a Transformer3D, and
    // GiveClothBack then adds the cloth to the library alone.
    m_ClothParent = dynamic_cast<Transformer3D*>(cloth->GetParent());
    // Held here through the removal, which deletes its render shape, and
    // then out of the scene root's list, which would delete it.
    cloth->AddReference();
    // Kept from the removal, which deletes the cloth's recordings; the
    // window forgets the recording's mark once it is out of the scene.
    m_TakenAnimations = std::make_unique<HeldAnimationRecords>(g_Library.TakeAnimationRecords());
    MainFrameBase* frame = editor->GetMainFrame();
    // True only if there are cloth animations and the window has the recording bit set among its
    // unsaved changes; with no main frame it stays false.
    m_TakenRecordingUnsaved = frame != nullptr && !m_TakenAnimations->m_ClothAnimations.IsEmpty()
        && (frame->GetUnsavedSceneChanges() & MainFrameBase::SceneChangeRecording) != 0;
    if (View3DBase* view = frame != nullptr ? frame->GetView3D() : nullptr)
        view->ClearCloth();
    else
        g_Library.RemoveClothController(cloth);
    g_Library.GetControllers().Remove(cloth);
    m_TakenCloth = cloth;
}

ClothController* UnReChangePatternAndSeamList::GiveClothBack()
{
    // Emptied at once, so that the destructor does not delete a cloth that is back in the scene.
    ClothController* cloth = std::exchange(m_TakenCloth, nullptr);
    if (cloth == nullptr)
        return nullptr;
    // A cloth built while the edit was undone makes way for the one that comes back.
    g_Library.RemoveClothController(g_Library.GetClothController());
    g_Library.AddController(cloth);
    if (m_ClothParent != nullptr)
        m_ClothParent->AddController(cloth);
    // The reference from TakeCloth is given up only once the cloth is in the library again, so it
    // is held for the whole time between.
    cloth->ReleaseReference();
    if (m_TakenAnimations != nullptr) {
        g_Library.RestoreAnimationRecords(*m_TakenAnimations);
        m_TakenAnimations.reset();
    }
    return cloth;
}

void UnReChangePatternAndSeamList::Exchange(PatternEditor* editor)
{
    ExchangeLists(editor->GetPatternList(), m_StoredPatternList);
    ExchangeLists(editor->GetSeamLinePairList(), m_StoredSeamLinePairList);
}

} // namespace Tandrel
