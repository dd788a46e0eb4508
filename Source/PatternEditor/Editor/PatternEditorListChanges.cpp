// The edits that add or remove whole garment parts, each one undo step:
// the delete key with its meanings inside the drawing and sewing tools,
// the removal of one pattern, one inner shape or pairs named by id, and the
// commit of new patterns, inner shapes and seam-line pairs. Removed objects
// are only taken out of the editor's lists and tree: the undo record keeps
// them reachable, and their owners keep them alive.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/InputState.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "PatternEditor/Undo/Lists/HierarchyDeposit.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/Lists/UnReChangeInnerShapeAndSeamList.h"
#include "PatternEditor/Undo/Lists/UnReChangePatternAndSeamList.h"
#include "PatternEditor/Undo/Lists/UnReDelete.h"
#include "PatternEditor/Undo/Seams/UnReAddSeamLinePair.h"
#include "PatternEditor/Undo/UnReSelection.h"
#include "PatternEditor/Undo/UndoPatternAndShape.h"

#include <algorithm>
#include <memory>

namespace Tandrel {

namespace {

bool AnySelected(const SeamLinePairList& pairs)
{
    return std::any_of(pairs.begin(), pairs.end(), [](const SeamLinePair* pair) { return pair->IsSelected(); });
}

// The removals of a delete on the listed patterns: inner shapes and print
// textures that go, then the selected points and lines of each recorded
// outline, whose joining lines each copy keeps in its extra slot.
void ApplyRemovals(std::vector<UndoPatternAndShape>& snapshots, std::vector<ShapeOutlineCopy>& outlineCopies)
{
    for (UndoPatternAndShape& snapshot : snapshots) {
        snapshot.m_Pattern->RemoveDeletedInternalShapes();
        snapshot.m_Pattern->UpdatePrintTextures();
    }
    for (ShapeOutlineCopy& copy : outlineCopies) {
        LineList* joining = nullptr;
        copy.GetShape()->DeleteSelectedItems(joining);
        copy.SetExtra(joining);
    }
}

// What a delete record keeps from before the edit: the selection, a tree
// snapshot and views of the editor's pattern and pair lists.
struct DeleteStart {
    explicit DeleteStart(PatternEditor& editor)
        : selection(SaveSceneSelection())
        , deposit(new HierarchyDeposit(&editor))
    {
        AssignView(patterns, editor.GetPatternList());
        AssignView(pairs, editor.GetSeamLinePairList());
    }
    // The record of the edit done since; it takes the snapshot.
    void Push(PatternEditor& editor, const PatternList& removed, const std::vector<UndoPatternAndShape>& snapshots)
    {
        editor.PushUndo(new UnReDelete(&editor, deposit, new HierarchyDeposit(&editor), patterns, pairs, removed,
            snapshots, {}, std::move(selection), SaveSceneSelection()));
    }

    std::vector<ObjectSelectionState> selection;
    HierarchyDeposit* deposit;
    PatternList patterns;
    SeamLinePairList pairs;
};

} // namespace

// --- Delete key ---

void PatternEditor::DeleteSelection()
{
    if (m_Mode == MODE_EDIT_CURVE_POINT) {
        DeleteSelectedCurvePoints();
        return;
    }
    std::vector<ObjectSelectionState> before = SaveSceneSelection();
    if ((m_Mode == MODE_POLYGON || m_Mode == MODE_INNER_POLYGON) && !m_ClickPoints.empty()) {
        m_ClickPoints.pop_back();
        if (!m_ClickPointKinds.empty())
            m_ClickPointKinds.pop_back();
        return;
    }
    if (m_Mode == MODE_SEGMENT_SEWING || m_Mode == MODE_FREE_SEWING) {
        DeleteWorkingPairForKey();
        return;
    }
    if (AnySelected(m_SeamLinePairList))
        DeleteSelectedPairs(std::move(before));
    else
        DeleteSelectedElements(std::move(before));
}

void PatternEditor::DeleteSelectedCurvePoints()
{
    // The list may lose the pattern on the way.
    const std::vector<Pattern*> patterns = m_PatternList.Items();
    for (Pattern* pattern : patterns) {
        if (pattern->HasSelection()) {
            const int result = DeleteCurvePoint(pattern);
            if (result == 3)
                DeletePatternWithUndo(pattern);
            if (result != 0)
                return;
        }
        const std::vector<Shape2D*> shapes = pattern->GetInternalShapes().Items();
        for (Shape2D* shape : shapes) {
            const int result = DeleteCurvePoint(shape);
            if (result == 3)
                RemoveInnerShapeWithUndo(pattern, shape);
            if (result != 0)
                return;
        }
    }
}

void PatternEditor::DeleteWorkingPairForKey()
{
    if ((g_KeyModifiers & KEY_MODIFIER_SHIFT) == 0 || m_NewSeamLinePairList.Size() < 2) {
        StartOverOperation();
        return;
    }
    DropLastWorkingPair();
    m_SeamLineIndex = static_cast<int>(m_NewSeamLinePairList.Size()) + 1;
    m_HoverShape = nullptr;
    // The click count the free sewing state machine expects for the
    // pairs that are left.
    if (m_Mode == MODE_FREE_SEWING)
        m_ClickPoints.assign(2 * m_NewSeamLinePairList.Size(), vec2(0.0f, 0.0f));
}

void PatternEditor::DeleteSelectedPairs(std::vector<ObjectSelectionState> before)
{
    SeamLinePairList pairsBefore;
    AssignView(pairsBefore, m_SeamLinePairList);
    auto& items = m_SeamLinePairList.Items();
    items.erase(std::remove_if(items.begin(), items.end(), [](const SeamLinePair* pair) { return pair->IsSelected(); }),
        items.end());
    PushUndo(new UnReAddSeamLinePair(this, pairsBefore, nullptr, std::move(before), SaveSceneSelection()));
}

void PatternEditor::DeleteSelectedElements(std::vector<ObjectSelectionState> before)
{
    UpdateChildIndices();
    RebuildSelectedShapeList();
    // The trial on the working copies: a delete that would leave a pattern
    // invalid is refused as a whole (the validation tells why).
    {
        std::vector<UndoPatternAndShape> snapshots;
        std::vector<ShapeOutlineCopy> outlineCopies;
        for (Pattern* copy : m_SelectedShapeCopyList)
            DuplicateSelectedPatterns(copy, snapshots, outlineCopies);
        ApplyRemovals(snapshots, outlineCopies);
        std::vector<std::unique_ptr<LineList>> joining;
        for (ShapeOutlineCopy& copy : outlineCopies)
            joining.emplace_back(static_cast<LineList*>(copy.GetExtra()));
        const bool refused = !outlineCopies.empty() && !m_SelectedShapeCopyList.ValidateAll(true);
        ClearSelectedShapeList();
        if (refused)
            return;
    }

    PatternList patternsBefore;
    AssignView(patternsBefore, m_PatternList);
    SeamLinePairList pairsBefore;
    AssignView(pairsBefore, m_SeamLinePairList);
    auto* depositBefore = new HierarchyDeposit(this);
    PatternList removed;
    for (Pattern* pattern : m_PatternList) {
        if (pattern->IsDeletedAsWhole())
            removed.PushBack(pattern);
    }
    m_PatternList.RemoveDeletedPatterns();
    std::vector<UndoPatternAndShape> snapshots;
    std::vector<ShapeOutlineCopy> outlineCopies;
    for (Pattern* pattern : m_PatternList)
        DuplicateSelectedPatterns(pattern, snapshots, outlineCopies);
    ApplyRemovals(snapshots, outlineCopies);
    RemoveDanglingSeamLinePairs();
    auto* depositAfter = new HierarchyDeposit(this);
    std::vector<ObjectSelectionState> after = SaveSceneSelection();
    if (removed.IsEmpty() && snapshots.empty() && outlineCopies.empty()) {
        delete depositBefore;
        delete depositAfter;
        return;
    }
    PushUndo(new UnReDelete(this, depositBefore, depositAfter, patternsBefore, pairsBefore, removed, snapshots,
        outlineCopies, std::move(before), std::move(after)));
}

// --- Removing one part ---

void PatternEditor::DeletePatternWithUndo(Pattern* pattern)
{
    DeleteStart start(*this);
    PatternList removed;
    removed.PushBack(pattern);
    pattern->DetachFromParent();
    m_PatternList.Remove(pattern);
    RemoveDanglingSeamLinePairs();
    start.Push(*this, removed, {});
}

void PatternEditor::RemoveInnerShapeWithUndo(Pattern* pattern, Shape2D* shape)
{
    DeleteStart start(*this);
    std::vector<UndoPatternAndShape> snapshots(1);
    UndoPatternAndShape& snapshot = snapshots.front();
    snapshot.m_Pattern = pattern;
    AssignView(snapshot.m_ShapesBefore, pattern->GetInternalShapes());
    snapshot.m_ShapesToRemove.PushBack(shape);
    pattern->RemoveChild(shape);
    pattern->GetInternalShapes().Remove(shape);
    RemoveDanglingSeamLinePairs();
    start.Push(*this, PatternList(), snapshots);
}

void PatternEditor::DeleteSeamLinePairsById(const std::vector<std::int32_t>& serialIds)
{
    DeleteStart start(*this);
    auto& items = m_SeamLinePairList.Items();
    items.erase(std::remove_if(items.begin(), items.end(),
                    [&](const SeamLinePair* pair) {
                        return std::find(serialIds.begin(), serialIds.end(), pair->GetSerialId()) != serialIds.end();
                    }),
        items.end());
    start.Push(*this, PatternList(), {});
}

// --- Adding ---

void PatternEditor::AddPatternsAndSeamLinePairs(const PatternList& patterns, const SeamLinePairList& pairs)
{
    std::vector<ObjectSelectionState> before = SaveSceneSelection();
    g_Library.DeselectAll();
    PatternList patternsBefore;
    AssignView(patternsBefore, m_PatternList);
    SeamLinePairList pairsBefore;
    AssignView(pairsBefore, m_SeamLinePairList);
    auto* depositBefore = new HierarchyDeposit(this);
    for (Pattern* pattern : patterns) {
        m_PatternList.PushBack(pattern);
        g_Library.AddPattern(pattern);
        pattern->AddReference();
        AddChild(pattern);
        pattern->Select();
    }
    for (SeamLinePair* pair : pairs)
        m_SeamLinePairList.Add(pair);
    auto* depositAfter = new HierarchyDeposit(this);
    PushUndo(new UnReChangePatternAndSeamList(this, depositBefore, depositAfter, patternsBefore, pairsBefore, patterns,
        pairs, std::move(before), SaveSceneSelection()));
}

void PatternEditor::AddInnerShapesAndSeamLinePairs(
    Pattern* pattern, const Shape2DList& shapes, const SeamLinePairList& pairs)
{
    std::vector<ObjectSelectionState> before = SaveSceneSelection();
    g_Library.DeselectAll();
    Shape2DList shapesBefore;
    AssignView(shapesBefore, pattern->GetInternalShapes());
    SeamLinePairList pairsBefore;
    AssignView(pairsBefore, m_SeamLinePairList);
    auto* depositBefore = new HierarchyDeposit(this);
    for (Shape2D* shape : shapes) {
        pattern->GetInternalShapes().PushBack(shape);
        pattern->AddChild(shape);
        shape->Select();
    }
    for (SeamLinePair* pair : pairs)
        m_SeamLinePairList.Add(pair);
    auto* depositAfter = new HierarchyDeposit(this);
    PushUndo(new UnReChangeInnerShapeAndSeamList(this, depositBefore, depositAfter, pattern, shapesBefore,
        pairsBefore, shapes, pairs, std::move(before), SaveSceneSelection()));
}

void PatternEditor::AddInnerShapes(Pattern* pattern, const Shape2DList& shapes)
{
    AddInnerShapesAndSeamLinePairs(pattern, shapes, SeamLinePairList());
}

} // namespace Tandrel
