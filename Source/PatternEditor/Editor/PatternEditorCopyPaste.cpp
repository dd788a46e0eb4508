// The copy buffer and the paste tool (tool 17): the three copy commands
// fill the buffer with copies that belong to no document, the pair mapping
// carries seam-line pairs from originals to copies and from the buffer to
// what a paste adds, and the paste places the buffer as new patterns or as
// inner shapes of the pattern under the click, with one undo record.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/ErrorReport.h"
#include "Common/InputState.h"

#include <QCoreApplication>

#include <memory>

namespace Tandrel {

namespace {

constexpr int PICK_LINES_AND_INSIDE = Shape2D::PICK_LINES | Shape2D::PICK_INSIDE;
const vec2 NO_OFFSET(0.0f, 0.0f);

QString Tr(const char* text)
{
    return QCoreApplication::translate("PatternEditor", text);
}

// An inner shape travels with a copy of its own when all its lines or all
// its points are selected.
bool QualifiesAsInnerShapeCopy(const Shape2D& shape)
{
    return shape.GetLineList().AllSelected() || shape.GetPointList().AllSelected();
}

// A copy of the shape with no parent, its points in pattern-window
// coordinates and an identity matrix, so that the matrix is never applied
// twice.
Shape2D* WorldCopy(Shape2D& shape)
{
    auto* copy = new Shape2D(shape, false, NO_OFFSET, nullptr);
    copy->TransformPoints(shape.GetWorldMatrix());
    copy->SetLocalMatrix(mat3::Identity());
    copy->UpdateGeometry();
    return copy;
}

// Both seam lines of a mapped pair found their copies.
bool IsMapped(const SeamLinePair& pair)
{
    return pair.GetFirst().GetShape() != nullptr && pair.GetSecond().GetShape() != nullptr;
}

// Adds the mapped pair to out, or deletes it when a side found nothing.
void AppendMapped(SeamLinePair* pair, SeamLinePairList& out)
{
    if (IsMapped(*pair))
        out.PushBack(pair);
    else
        delete pair;
}

} // namespace

// --- Filling the buffer ---

void PatternEditor::EmptyCopyBuffer()
{
    // The pairs name the copies: they go first.
    m_CopySeamLinePairList.Clear();
    m_CopyShapeList.Clear();
    m_CopyPatternList.Clear();
}

void PatternEditor::CopySelection()
{
    EmptyCopyBuffer();
    PatternList whole;
    for (Pattern* pattern : m_PatternList) {
        if (pattern->IsFullySelected(true))
            whole.PushBack(pattern);
    }
    for (Pattern* pattern : whole)
        m_CopyPatternList.PushBack(new Pattern(*pattern, false, NO_OFFSET, Pattern::CopyKind::Full));
    SeamLinePairList inside;
    CollectSeamPairsInside(whole, inside);
    CopySeamPairsOfSelectionB(whole, inside, m_CopyPatternList, m_CopySeamLinePairList);

    for (Pattern* pattern : m_PatternList) {
        if (!pattern->IsAnySelected() || pattern->IsFullySelected(false))
            continue;
        Shape2DList originals;
        for (Shape2D* shape : pattern->GetInternalShapes()) {
            if (QualifiesAsInnerShapeCopy(*shape))
                originals.PushBack(shape);
        }
        if (originals.IsEmpty())
            continue;
        for (Shape2D* shape : originals)
            m_CopyShapeList.PushBack(WorldCopy(*shape));
        // A paste of patterns never uses the shapes, so their pairs only
        // take the buffer when no pattern was copied. The pairs name no
        // pattern: the shape paste supplies its target.
        if (whole.IsEmpty()) {
            SeamLinePairList sewn;
            CollectSeamPairsOfPatterns(originals, sewn);
            CopySeamPairsOfSelection(originals, sewn, nullptr, m_CopyShapeList, m_CopySeamLinePairList);
        }
        break;
    }
}

void PatternEditor::CopyAsInnerShape()
{
    EmptyCopyBuffer();
    for (Pattern* pattern : m_PatternList) {
        if (pattern->IsFullySelected(false)) {
            m_CopyShapeList.PushBack(WorldCopy(*pattern));
            continue;
        }
        for (Transformer* child : pattern->GetChildren()) {
            auto* shape = dynamic_cast<Shape2D*>(child);
            if (shape && shape->IsFullySelected(false))
                m_CopyShapeList.PushBack(WorldCopy(*shape));
        }
    }
}

void PatternEditor::CopyAsPattern()
{
    EmptyCopyBuffer();
    for (Pattern* pattern : m_PatternList) {
        if (pattern->IsFullySelected(false)) {
            m_CopyPatternList.PushBack(new Pattern(*pattern, false, NO_OFFSET, Pattern::CopyKind::Full));
            continue;
        }
        for (Transformer* child : pattern->GetChildren()) {
            auto* shape = dynamic_cast<Shape2D*>(child);
            if (!shape || shape->GetLineList().IsEmpty() || !shape->IsFullySelected(false)
                || !shape->GetLineList().IsClosed())
                continue;
            auto* copy = new Pattern(*shape);
            copy->TransformPoints(shape->GetWorldMatrix());
            copy->SetLocalMatrix(mat3::Identity());
            copy->UpdateGeometry();
            m_CopyPatternList.PushBack(copy);
        }
    }
}

// --- Pairs between the copied objects ---

void PatternEditor::CollectSeamPairsInside(const PatternList& patterns, SeamLinePairList& out) const
{
    out.Clear();
    for (SeamLinePair* pair : m_SeamLinePairList) {
        if (patterns.Contains(pair->GetFirst().GetPattern()) && patterns.Contains(pair->GetSecond().GetPattern()))
            out.PushBack(pair);
    }
}

void PatternEditor::CollectSeamPairsOfPatterns(const Shape2DList& shapes, SeamLinePairList& out) const
{
    out.Clear();
    for (SeamLinePair* pair : m_SeamLinePairList) {
        if (shapes.Contains(pair->GetFirst().GetShape()) && shapes.Contains(pair->GetSecond().GetShape()))
            out.PushBack(pair);
    }
}

void PatternEditor::CopySeamPairsOfSelectionB(
    const PatternList& sources, const SeamLinePairList& pairs, const PatternList& targets, SeamLinePairList& out) const
{
    out.Clear();
    for (SeamLinePair* pair : pairs)
        AppendMapped(new SeamLinePair(*pair, sources, targets), out);
}

void PatternEditor::CopySeamPairsOfSelection(const Shape2DList& sources, const SeamLinePairList& pairs,
    Pattern* pattern, const Shape2DList& targets, SeamLinePairList& out) const
{
    out.Clear();
    if (sources.IsEmpty() || sources.Size() != targets.Size())
        return;
    for (SeamLinePair* pair : pairs)
        AppendMapped(new SeamLinePair(*pair, sources, pattern, targets), out);
}

// --- Tool 17 ---

bool PatternEditor::MovePaste()
{
    const bool patterns = !m_CopyPatternList.IsEmpty();
    if (!patterns && m_CopyShapeList.IsEmpty())
        return true;
    const vec2 centre
        = patterns ? m_CopyPatternList.GetBoundingBoxCenter() : m_CopyShapeList.GetBoundingBoxCenter();
    if (IsModifierHeld(KEY_MODIFIER_SHIFT))
        m_PasteOffset = ConstrainDragOffset(centre);
    else
        m_PasteOffset = m_CursorPosition - centre;
    return true;
}

void PatternEditor::ReleasePaste()
{
    if (!m_CopyPatternList.IsEmpty())
        PastePatterns();
    else if (!m_CopyShapeList.IsEmpty())
        PasteShapes();
    SetMode(MODE_EDIT_PATTERN);
}

void PatternEditor::PastePatterns()
{
    const vec2 centre = m_CopyPatternList.GetBoundingBoxCenter();
    PatternList added;
    for (Pattern* source : m_CopyPatternList) {
        Pattern* copy = nullptr;
        if (m_MirrorPaste) {
            copy = new Pattern(*source, false, NO_OFFSET, Pattern::CopyKind::Full);
            copy->ScaleInWorld(vec2(-1.0f, 1.0f), centre);
            copy->TranslateInWorld(m_PasteOffset);
        } else {
            copy = new Pattern(*source, false, m_PasteOffset, Pattern::CopyKind::Full);
        }
        copy->UpdateAll();
        copy->SelectNode(false, false, true);
        added.PushBack(copy);
    }
    SeamLinePairList pairs;
    CopySeamPairsOfSelectionB(m_CopyPatternList, m_CopySeamLinePairList, added, pairs);
    AddPatternsAndSeamLinePairs(added, pairs);
}

void PatternEditor::PasteShapes()
{
    Shape2D* hit = PickShape(this, m_CursorPosition, PickPixels(), false, PICK_LINES_AND_INSIDE);
    Pattern* target = hit ? FindParentPattern(hit) : nullptr;
    if (!target) {
        Tandrel::ShowMessage(Tr("Please click inside of Pattern."));
        return;
    }
    const vec2 centre = m_CopyShapeList.GetBoundingBoxCenter();
    const auto place = [&](Shape2D& shape) {
        if (m_MirrorPaste)
            shape.ScaleInWorld(vec2(-1.0f, 1.0f), centre);
        shape.TranslateInWorld(m_PasteOffset);
        shape.UpdateGeometry();
    };
    // Each shape is tried alone on a copy of the target; the first that
    // would make it invalid ends the paste with nothing added.
    for (Shape2D* source : m_CopyShapeList) {
        auto trial = std::make_unique<Pattern>(*target, false, NO_OFFSET, Pattern::CopyKind::Full);
        auto copy = std::make_unique<Shape2D>(*source, false, NO_OFFSET, trial.get());
        trial->AddChild(copy.get());
        trial->GetInternalShapes().PushBack(copy.get());
        place(*copy);
        const bool valid = trial->Validate(true);
        trial->RemoveChild(copy.get());
        trial->GetInternalShapes().Remove(copy.get());
        if (!valid)
            return;
    }
    Shape2DList added;
    for (Shape2D* source : m_CopyShapeList) {
        auto* shape = new Shape2D(*source, false, NO_OFFSET, target);
        target->AddChild(shape);
        place(*shape);
        shape->SelectNode(false, false, true);
        target->RemoveChild(shape);
        added.PushBack(shape);
    }
    SeamLinePairList pairs;
    CopySeamPairsOfSelection(m_CopyShapeList, m_CopySeamLinePairList, target, added, pairs);
    AddInnerShapesAndSeamLinePairs(target, added, pairs);
}

} // namespace Tandrel
