/*
 * Works out how much of the cloth mesh pending pattern edits affect, and runs passes over all
 * patterns for mesh counts, segment sets and the cloth controller. Undo records between the last
 * synced index and a requested one are marked first, then the edit states of patterns and their
 * child shapes are folded into one maximum level. Peeking leaves the sync mark alone, taking moves
 * it, and clearing resets both mark and flags.
 */
#include "Cloth/ClothController.h"
#include "Common/ErrorReport.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "PatternEditor/Undo/UnReFunction.h"

#include <algorithm>

namespace Tandrel {

namespace {
// A moved or turned child changes its pattern's mesh all the same.
int PropagatedLevel(int patternLevel, int childLevel)
{
    // Without this case the child's own level would go up unchanged; a moved child instead lifts a
    // LEVEL_NONE pattern to at least LEVEL_OUTLINE.
    if (childLevel == UnReFunction::LEVEL_MOVED || childLevel == UnReFunction::LEVEL_ROTATED)
        return std::max(patternLevel, UnReFunction::LEVEL_OUTLINE);
    return std::max(patternLevel, childLevel);
}

// Visits the internal shapes, then the print textures, of the pattern.
template <typename Visit> void ForEachChildShape(Pattern* pattern, Visit visit)
{
    for (Shape2D* shape : pattern->GetInternalShapes())
        visit(*shape);
    for (PrintTexture* print : pattern->GetPrintTextures())
        visit(*print);
}
} // namespace

int PatternEditor::MarkPendingRecords(int index)
{
    // The range runs either way: done edits above the mark, undone below.
    int result = UnReFunction::LEVEL_NONE;
    // The lower index is excluded and the higher included, so mark 3 with index 5, or mark 5 with
    // index 3, both visit records 4 and 5. Equal indices visit none.
    const int first = std::min(index, m_SyncUndoIndex) + 1;
    // The cast precedes the subtraction so that an empty stack gives -1, and the loop does not
    // run.
    const int last = std::min(std::max(index, m_SyncUndoIndex), static_cast<int>(m_UndoStack.size()) - 1);
    for (int i = std::max(first, 0); i <= last; ++i) {
        // Only topology is reported from here; callers get lower levels from the edit states.
        if (m_UndoStack[static_cast<std::size_t>(i)]->MarkUpdateLevel() == UnReFunction::LEVEL_TOPOLOGY)
            result = UnReFunction::LEVEL_TOPOLOGY;
    }
    return result;
}

int PatternEditor::PeekChangeLevel(int index)
{
    int result = MarkPendingRecords(index);
    for (Pattern* pattern : m_PatternList) {
        int level = pattern->GetEditState();
        ForEachChildShape(pattern, [&level](Shape2D& child) { level = PropagatedLevel(level, child.GetEditState()); });
        result = std::max(result, level);
    }
    return result;
}

int PatternEditor::TakeChangeLevel(int index, bool* textureChanged)
{
    // Must run before m_SyncUndoIndex moves below, or the range would be empty.
    int result = MarkPendingRecords(index);
    bool changed = false;
    for (Pattern* pattern : m_PatternList) {
        int level = pattern->GetEditState();
        changed = changed || pattern->IsChanged();
        ForEachChildShape(pattern, [&](Shape2D& child) {
            level = PropagatedLevel(level, child.GetEditState());
            changed = changed || child.IsChanged();
        });
        // Stores the level including the children's share. Nothing is reset, so levels persist
        // until ClearChangeFlags.
        pattern->SetEditState(level);
        result = std::max(result, level);
    }
    if (textureChanged)
        *textureChanged = changed;
    m_SyncUndoIndex = index;
    return result;
}

void PatternEditor::ClearChangeFlags()
{
    // Uses the current undo index, so records up to it no longer count as pending.
    m_SyncUndoIndex = m_CurrentUndoIndex;
    for (Pattern* pattern : m_PatternList) {
        pattern->SetEditState(UnReFunction::LEVEL_NONE);
        pattern->SetChanged(false);
        ForEachChildShape(pattern, [](Shape2D& child) {
            child.SetEditState(UnReFunction::LEVEL_NONE);
            child.SetChanged(false);
        });
    }
}

bool PatternEditor::HasCloseSuccessivePoints()
{
    UpdateChildIndices();
    for (Pattern* pattern : m_PatternList) {
        if (pattern->FindCloseSuccessivePoints(true))
            return true;
    }
    return false;
}

void PatternEditor::UpdateMeshPointCounts()
{
    // Every pattern is computed before any set unifies, so sets work on this pass's counts.
    for (Pattern* pattern : m_PatternList)
        pattern->ComputeSegmentMeshPointCounts();
    for (SegmentSet* set : m_SegmentSetList)
        set->UnifyDivisionCounts();
}

void PatternEditor::RebuildSegmentSets()
{
    // Each segment gets a set of its own, dropping earlier groupings: four outline segments plus a
    // three-segment internal shape give seven sets. Print textures contribute none.
    m_SegmentSetList.Clear();
    for (Pattern* pattern : m_PatternList) {
        for (Segment* segment : pattern->GetSegments())
            m_SegmentSetList.PushBack(new SegmentSet(segment));
        for (Shape2D* shape : pattern->GetInternalShapes()) {
            for (Segment* segment : shape->GetSegments())
                m_SegmentSetList.PushBack(new SegmentSet(segment));
        }
    }
}

void PatternEditor::AttachClothController(ClothController* controller)
{
    TD_CHECK(controller != nullptr);
    for (Pattern* pattern : m_PatternList) {
        pattern->SetClothController(controller);
        pattern->ApplyAllProperties(controller);
    }
}

} // namespace Tandrel
