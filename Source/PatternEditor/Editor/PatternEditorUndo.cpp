// The undo stack and the synchronisation of the simulated cloth with the
// patterns: every push, undo and redo with auto-synchronisation on brings
// the cloth up to date, re-meshing and rebuilding it for edits of level 3
// and 4.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <QObject>

#include <algorithm>

namespace Tandrel {

namespace {

constexpr int PROGRESS_START = 0;
constexpr int PROGRESS_LEVELS_TAKEN = 20;
constexpr int PROGRESS_RECREATE = 70;
constexpr int PROGRESS_COMPLETE = 90;

// Levels are ordered, so one comparison covers LEVEL_OUTLINE and the higher LEVEL_TOPOLOGY.
bool NeedsRebuild(int level)
{
    return level >= UnReFunction::LEVEL_OUTLINE;
}

bool HasClothAnimation()
{
    return g_Library.GetClothRecording().HasClothAnimation() || g_Library.GetMotion().HasClothAnimation();
}

} // namespace

// Takes a record whose edit has already been applied; nothing is redone here. The stack owns it
// from now on and deletes it when a later push discards it. m_CurrentUndoIndex names the last
// applied record and is negative when there is none.
void PatternEditor::PushUndo(UnReFunction* record)
{
    if (record == nullptr)
        return;
    // The cloth was built from a state about to be discarded: a pending
    // rebuild is done now, or the discarded records leave their levels in
    // the shapes.
    if (m_SyncUndoIndex > m_CurrentUndoIndex) {
        // A record of outline level or above brings its own rebuild, so the pending level need
        // only be taken. A lighter one would not cause any, so the rebuild must happen before it
        // goes on the stack.
        if (record->GetUpdateLevel() < UnReFunction::LEVEL_OUTLINE && NeedsRebuild(PeekChangeLevel(m_CurrentUndoIndex)))
            Synchronize(true, true);
        else
            TakeChangeLevel(m_CurrentUndoIndex);
    }
    // With the save at index 4 and the current index at 2, the saved state lies among the records
    // deleted next and no undo or redo can reach it again.
    if (m_SavedUndoIndex > m_CurrentUndoIndex)
        m_SavedUndoIndex = SAVED_STATE_DISCARDED;
    // With the last index at 5 and the current one at 2, the records 5, 4 and 3 are deleted from
    // the top, and the new record becomes both current and last at index 3.
    for (int i = m_LastUndoIndex; i > m_CurrentUndoIndex; --i) {
        delete m_UndoStack.back();
        m_UndoStack.pop_back();
    }
    m_UndoStack.push_back(record);
    ++m_CurrentUndoIndex;
    m_LastUndoIndex = m_CurrentUndoIndex;
    if (!m_AutoSync)
        return;
    // A refusal returns false, which also switches automatic synchronisation off, so the UndoStep
    // below does not ask again. The refused record stays above the current index and can be redone
    // until the next push deletes it.
    m_AutoSync = Synchronize(false, true);
    // Reverted even when the push came from inside a press: the edit the
    // user refused to synchronise must not stay applied.
    if (!m_AutoSync)
        UndoStep();
}

void PatternEditor::Undo()
{
    if (m_LeftDragBinding || m_PanBinding || m_PopupMenuBinding || m_CurrentUndoIndex < 0)
        return;
    UndoStep();
}

// Has no check for a running press or an empty stack: Undo makes those checks, while PushUndo
// calls this directly with a record just pushed.
void PatternEditor::UndoStep()
{
    UnReFunction* record = m_UndoStack[static_cast<std::size_t>(m_CurrentUndoIndex)];
    record->Undo(this);
    RefreshAfterUndoStep(*record);
    --m_CurrentUndoIndex;
    FinishUndoStep();
}

// The index moves up before the record is used and, in UndoStep, down after it, so both act on the
// same record.
void PatternEditor::Redo()
{
    if (m_LeftDragBinding || m_PanBinding || m_PopupMenuBinding || m_CurrentUndoIndex + 1 > m_LastUndoIndex)
        return;
    ++m_CurrentUndoIndex;
    UnReFunction* record = m_UndoStack[static_cast<std::size_t>(m_CurrentUndoIndex)];
    record->Redo(this);
    RefreshAfterUndoStep(*record);
    FinishUndoStep();
}

// Runs after the index has moved, as Synchronize reads the change level for the current index. A
// refusal here only turns automatic synchronisation off; the undo or redo itself stays.
void PatternEditor::FinishUndoStep()
{
    if (m_AutoSync)
        m_AutoSync = Synchronize(false, true);
    StartOverOperation();
}

void PatternEditor::RefreshAfterUndoStep(const UnReFunction& record)
{
    if (!record.NeedsSceneTreeRefresh())
        return;
    if (MainFrameBase* mainFrame = GetMainFrame())
        mainFrame->RefreshSceneTree();
}

bool PatternEditor::SynchronizeRebuildsCloth()
{
    return NeedsRebuild(PeekChangeLevel(m_CurrentUndoIndex));
}

// Returns false when the user declines or the meshing fails. Callers store the result in
// m_AutoSync, so either case ends automatic synchronisation.
bool PatternEditor::Synchronize(bool noQuestion, bool showProgress)
{
    const bool rebuild = SynchronizeRebuildsCloth();
    if (!noQuestion && rebuild && HasClothAnimation()) {
        const QString question = QObject::tr("The existing cloth animation will be deleted if you proceed to "
                                             "synchronize. Are you going to proceed? (Yes: Sync ON, NO: Sync OFF)");
        if (ShowMessageBox(question, MessageBoxYesNo) != MessageBoxYes)
            return false;
    }
    const bool progress = showProgress && rebuild;
    if (progress)
        ShowProgressBar(true);
    SetProgress(QObject::tr("Synchronization: Start"), PROGRESS_START);
    // The level is taken only once the question is settled, so declining leaves it to be found by
    // a later synchronisation.
    const int take = TakeChangeLevel(m_CurrentUndoIndex);
    SetProgressValue(PROGRESS_LEVELS_TAKEN);
    if (NeedsRebuild(take) && !RebuildClothForLevel(take)) {
        ShowProgressBar(false);
        return false;
    }
    SetProgress(QObject::tr("Synchronization: Complete"), PROGRESS_COMPLETE);
    if (progress)
        ShowProgressBar(false);
    ClearChangeFlags();
    MainFrameBase* mainFrame = GetMainFrame();
    if (View3DBase* view = mainFrame ? mainFrame->GetView3D() : nullptr)
        view->Redraw(false);
    return true;
}

bool PatternEditor::RebuildClothForLevel(int level)
{
    if (!BuildClothMeshes(true, false))
        return false;
    SetProgress(QObject::tr("Synchronization: Recreate Cloth"), PROGRESS_RECREATE);
    // Decided from the cloth that still exists.
    const ClothController* cloth = g_Library.GetClothController();
    const bool simulating = cloth && cloth->IsActive();
    const bool weldedSeams = cloth && cloth->HasActiveSeamSpring();
    const bool anyWings = std::any_of(m_SeamLinePairList.begin(), m_SeamLinePairList.end(),
        [](const SeamLinePair* pair) { return pair->HasSolverBendingWings(); });
    // Without a cloth controller, simulating and weldedSeams are both false: the simulation is not
    // resumed, and the rest shape depends on the wings alone.
    bool resume = simulating;
    bool restShape = anyWings && !weldedSeams;
    // A topology edit sets stricter terms. One pattern without mesh vertices keeps the simulation
    // from resuming; one outline-to-outline pair without bending wings does that and drops the
    // rest shape too.
    if (level == UnReFunction::LEVEL_TOPOLOGY) {
        const bool wingless = std::any_of(m_SeamLinePairList.begin(), m_SeamLinePairList.end(),
            [](const SeamLinePair* pair) { return pair->IsOutlineToOutline() && pair->GetBendingWings().empty(); });
        const bool allMeshed = std::all_of(m_PatternList.begin(), m_PatternList.end(),
            [](const Pattern* pattern) { return pattern->GetMeshVertexCount() != 0; });
        resume = simulating && allMeshed && !wingless;
        restShape = restShape && !wingless;
    }
    // A window-less editor meshes all the same; only the 3D view builds.
    MainFrameBase* mainFrame = GetMainFrame();
    if (View3DBase* view = mainFrame ? mainFrame->GetView3D() : nullptr) {
        view->RebuildCloth(*this, restShape);
        view->SetSimulating(resume);
    }
    return true;
}

} // namespace Tandrel
