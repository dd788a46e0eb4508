/*
 * Swaps the whole outline of a shape, and for an unfold also the pattern's inner lists and the
 * seam pairs, with the stored versions. Undo and Redo both go through Exchange, which notes where
 * the seam lines lie, swaps points and lines, and then sets the seam lines on the new lines at the
 * noted positions. Objects made by the edit change owner in the same pass. The calls must
 * alternate, Undo first, since each one only trades the two sides.
 */
#include "PatternEditor/Undo/Lists/UnReSplitLine.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Scene/Element.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Seams/SeamLine.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "PatternEditor/Undo/Lists/HierarchyDeposit.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/UndoRefresh.h"

#include <utility>

namespace Tandrel {

// Copies the object pointers out, then turns ownership off so that deleting the list does not
// delete the objects. A null list gives an empty vector, which lets the constructor pass its
// optional lists without a test.
template <typename List> std::vector<typename List::value_type> UnReSplitLine::Release(List* list)
{
    if (list == nullptr)
        return {};
    std::vector<typename List::value_type> objects = list->Items();
    list->SetOwns(false);
    delete list;
    return objects;
}

UnReSplitLine::UnReSplitLine(PatternEditor* editor, Shape2D* shape, const PointList& pointsBefore,
    const LineList& linesBefore, PointList* newPoints, LineList* newLines, const std::vector<SeamLine*>& seamLines,
    const SeamLinePairList& pairsBefore, const Shape2DList& innerShapesBefore,
    const PrintTextureList& printTexturesBefore, const DummyShape2DList& baseLinesBefore,
    Shape2DList* newInnerShapes, PrintTextureList* newPrintTextures, DummyShape2DList* newBaseLines,
    HierarchyDeposit* before, HierarchyDeposit* after, std::vector<ObjectSelectionState> selectionBefore,
    std::vector<ObjectSelectionState> selectionAfter)
    : m_Shape(shape)
    , m_SeamLines(seamLines)
    , m_HasNewInnerShapes(newInnerShapes != nullptr)
    , m_HasNewPrintTextures(newPrintTextures != nullptr)
    , m_HasNewBaseLines(newBaseLines != nullptr)
    , m_DepositBefore(before)
    , m_DepositAfter(after)
    , m_SelectionBefore(std::move(selectionBefore))
    , m_SelectionAfter(std::move(selectionAfter))
{
    TD_CHECK(newPoints != nullptr && newLines != nullptr);
    AssignView(m_StoredPointList, pointsBefore);
    AssignView(m_StoredLineList, linesBefore);
    AssignView(m_StoredSeamLinePairList, pairsBefore);
    // Fixed here, because after an exchange the stored list holds the other side and its being
    // empty would no longer tell whether the edit touched the pairs.
    m_ExchangesSeamLinePairs = !pairsBefore.IsEmpty();
    AssignView(m_StoredInnerShapeList, innerShapesBefore);
    AssignView(m_StoredPrintTextureList, printTexturesBefore);
    AssignView(m_StoredBaseLineList, baseLinesBefore);
    m_NewPoints.Take(Release(newPoints), &shape->GetOwnedPoints());
    m_NewLines.Take(Release(newLines), &shape->GetOwnedLines());
    // Null when the shape is an inner shape rather than a pattern; the three holders below then
    // get no owner list.
    auto* pattern = dynamic_cast<Pattern*>(shape);
    m_NewInnerShapes.Take(Release(newInnerShapes), pattern ? &pattern->GetInternalShapeOwners() : nullptr);
    m_NewPrintTextures.Take(Release(newPrintTextures), pattern ? &pattern->GetPrintTextureOwners() : nullptr);
    m_NewBaseLines.Take(Release(newBaseLines), pattern ? &pattern->GetBaseLineOwners() : nullptr);
    ShowInSceneTree(editor, m_Shape);
}

UnReSplitLine::~UnReSplitLine()
{
    delete m_DepositBefore;
    delete m_DepositAfter;
    m_SeamLines.clear();
}

int UnReSplitLine::MarkUpdateLevel()
{
    // Besides returning the level, this marks the one shape the record changes.
    MarkShape(m_Shape, LEVEL_TOPOLOGY);
    return LEVEL_TOPOLOGY;
}

void UnReSplitLine::Undo(PatternEditor* editor)
{
    Exchange(editor, m_DepositBefore, false);
    RestoreSceneSelection(editor, m_SelectionBefore);
    ShowInSceneTree(editor, FirstRecordedObject(m_SelectionBefore));
}

void UnReSplitLine::Redo(PatternEditor* editor)
{
    Exchange(editor, m_DepositAfter, true);
    RestoreSceneSelection(editor, m_SelectionAfter);
    ShowInSceneTree(editor, FirstRecordedObject(m_SelectionAfter));
}

void UnReSplitLine::Exchange(PatternEditor* editor, HierarchyDeposit* deposit, bool inEffect)
{
    // Either deposit may be null in this record, and the tree then keeps its present state.
    if (deposit)
        deposit->Restore();
    if (m_ExchangesSeamLinePairs)
        ExchangeLists(editor->GetSeamLinePairList(), m_StoredSeamLinePairList);
    // Read before the swap, while the seam lines still refer to lines of the old outline. A seam
    // line from 0.2 to 0.5 is kept as the pair (0.2, 0.5), and each number is looked up by itself
    // in the new line list.
    std::vector<std::pair<float, float>> positions;
    positions.reserve(m_SeamLines.size());
    for (const SeamLine* seamLine : m_SeamLines)
        positions.emplace_back(seamLine->GetStartPosition(false), seamLine->GetEndPosition(false));

    ExchangeLists(m_Shape->GetPointList(), m_StoredPointList);
    ExchangeLists(m_Shape->GetLineList(), m_StoredLineList);
    // Numbers and line parameters must be brought up to date before the lookups below, which
    // search the line list by outline parameter.
    m_Shape->GetPointList().Renumber();
    m_Shape->GetLineList().Renumber();
    m_Shape->UpdateLineParameters(false);
    m_NewPoints.SetInEffect(inEffect);
    m_NewLines.SetInEffect(inEffect);

    const LineList& lines = m_Shape->GetLineList();
    for (std::size_t i = 0; i < m_SeamLines.size(); ++i) {
        SeamLine& seamLine = *m_SeamLines[i];
        float startT = 0.0f;
        float endT = 0.0f;
        Line* startLine = lines.LineAtOutlineParameter(positions[i].first, startT);
        Line* endLine = lines.LineAtOutlineParameter(positions[i].second, endT);
        // If either end finds no line, the seam line is left as it was. Otherwise it keeps its
        // shape and direction and gets only new lines and new positions on them.
        if (startLine && endLine)
            seamLine.Set(seamLine.GetShape(), startLine, endLine, startT, endT, seamLine.IsForward());
    }

    // The type test guards the cast; for any other shape there are no pattern lists to swap.
    if (m_Shape->GetType() == ElementType2DPattern) {
        auto* pattern = static_cast<Pattern*>(m_Shape);
        // The flag records that a list was passed, not that it had objects in it. A plain split
        // passes none, and the pattern's inner shapes stay untouched.
        if (m_HasNewInnerShapes) {
            ExchangeLists(pattern->GetInternalShapes(), m_StoredInnerShapeList);
            m_NewInnerShapes.SetInEffect(inEffect);
        }
        if (m_HasNewPrintTextures) {
            ExchangeLists(pattern->GetPrintTextures(), m_StoredPrintTextureList);
            m_NewPrintTextures.SetInEffect(inEffect);
        }
        if (m_HasNewBaseLines) {
            ExchangeLists(pattern->GetBaseLines(), m_StoredBaseLineList);
            m_NewBaseLines.SetInEffect(inEffect);
        }
    }
    // Left until last, when the outline, the seam lines and the pattern's lists are all on the
    // same side of the edit.
    m_Shape->UpdateGeometry();
}

} // namespace Tandrel
