// The press, move and release cases of the sewing tools: segment sewing
// (whole lines to whole lines, one to many with Shift), free sewing
// (stretches between clicks, its state machine in the seam commands) and
// the seam-line edit tool that drags seam ends along the outline.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/InputState.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/Library.h"

#include <QPoint>

#include <algorithm>

namespace Tandrel {

namespace {

constexpr float MINIMUM_SEAM_PIECE = 0.1f;

bool IsPrintTexture(const Shape2D* shape)
{
    return shape && shape->GetType() == ElementTypePrintTexture;
}

// A seam over the whole line, running away from the end nearest t.
void SetWholeLine(SeamLine& seamLine, Shape2D* shape, const vec3& colour, Line* line, float t)
{
    if (t < 0.5f)
        seamLine.Setup(shape, colour, line, line, 0.0f, 1.0f, true);
    else
        seamLine.Setup(shape, colour, line, line, 1.0f, 0.0f, false);
}

void SetDirection(SeamLine& seamLine, bool forward)
{
    seamLine.Set(seamLine.GetShape(), seamLine.GetStartLine(), seamLine.GetEndLine(), seamLine.GetStartParameter(),
        seamLine.GetEndParameter(), forward);
}

} // namespace

// --- Shared by both sewing tools ---

vec3 PatternEditor::SeamColour(int offset) const
{
    const int count = Library::kSeamColourCount;
    return Library::SeamColour(((offset + m_SeamColorIndex) % count + count) % count);
}

float PatternEditor::SeamPickTolerance() const
{
    return std::max(PickPixels(), MINIMUM_SEAM_PIECE);
}

Shape2D* PatternEditor::PickSeamShape(vec2 point)
{
    const float tolerance = m_Camera ? m_Camera->PixelsToWorld(SEAM_PICK_PIXELS) : SEAM_PICK_PIXELS;
    float distance = 0.0f;
    return dynamic_cast<Shape2D*>(PickNearest(point, tolerance, &distance));
}

SeamLine PatternEditor::CombinedFirstSide(bool endFromValid) const
{
    SeamLine combined;
    if (m_NewSeamLinePairList.IsEmpty())
        return combined;
    const SeamLine& first = m_NewSeamLinePairList[0]->GetFirst();
    const SeamLine* last = &m_NewSeamLinePairList.Back()->GetFirst();
    const std::size_t n = m_NewSeamLinePairList.Size();
    if (endFromValid && n >= 2 && !last->IsValid(false))
        last = &m_NewSeamLinePairList[n - 2]->GetFirst();
    combined.Setup(first.GetShape(), vec3(0.0f, 0.0f, 0.0f), first.GetStartLine(), last->GetEndLine(),
        first.GetStartParameter(), last->GetEndParameter(), first.IsForward());
    return combined;
}

void PatternEditor::DropLastWorkingPair()
{
    if (m_NewSeamLinePairList.IsEmpty())
        return;
    const SeamLine combined = CombinedFirstSide(false);
    const std::size_t n = m_NewSeamLinePairList.Size();
    if (n >= 3) {
        m_NewSeamLinePairList.DistributeSeam(m_SeamLinePairList, combined, true, 0.0f);
    } else if (n == 2) {
        // The one pair left takes the whole first side back.
        m_NewSeamLinePairList[0]->GetFirst().Set(combined.GetShape(), combined.GetStartLine(), combined.GetEndLine(),
            combined.GetStartParameter(), combined.GetEndParameter(), combined.IsForward());
    }
    m_NewSeamLinePairList.EraseAt(n - 1);
}

void PatternEditor::CommitNewSeamLinePairs()
{
    SeamLinePairList pairs(false);
    for (const SeamLinePair* working : m_NewSeamLinePairList) {
        auto* pair = new SeamLinePair(working->GetFirst(), working->GetSecond());
        pair->Select();
        pairs.PushBack(pair);
    }
    if (!CheckSeamPairs(pairs)) {
        for (SeamLinePair* pair : pairs)
            delete pair;
    }
    StartOverOperation();
}

void PatternEditor::EndOneToManySewing()
{
    if (m_SeamLineIndex < 2)
        return;
    const std::size_t n = m_NewSeamLinePairList.Size();
    const bool previewOpen = n == static_cast<std::size_t>(m_SeamLineIndex);
    if (m_Mode == MODE_FREE_SEWING) {
        if (n > 0 && (previewOpen || !m_NewSeamLinePairList.Back()->IsValid(false)))
            DropLastWorkingPair();
    } else if (previewOpen) {
        DropLastWorkingPair();
    }
    if (m_NewSeamLinePairList.AreAllValid() && !m_NewSeamLinePairList.HasMarkedSeam())
        CommitNewSeamLinePairs();
    else
        StartOverOperation();
}

// --- Segment sewing (tool 5) ---

void PatternEditor::MoveSegmentSewingOneToMany(Line* line, float t)
{
    const std::size_t n = m_NewSeamLinePairList.Size();
    const bool previewOpen = n == static_cast<std::size_t>(m_SeamLineIndex);
    const SeamLine combined = CombinedFirstSide(false);
    bool forward = true;
    const bool hasDirection = m_NewSeamLinePairList.FindDirectionOnShape(m_HoverShape, forward, previewOpen);
    SeamLinePair& last = *m_NewSeamLinePairList.Back();
    if (last.GetFirst().TouchesLine(m_HoverShape, line))
        return;
    if (last.GetSecond().TouchesLine(m_HoverShape, line)) {
        if (!hasDirection) {
            if (t < 0.5f)
                last.GetSecond().Set(m_HoverShape, line, line, 0.0f, 1.0f, true);
            else
                last.GetSecond().Set(m_HoverShape, line, line, 1.0f, 0.0f, false);
        }
        return;
    }
    if (m_NewSeamLinePairList.AnyTouchesLine(m_HoverShape, line, previewOpen)) {
        if (previewOpen)
            DropLastWorkingPair();
        return;
    }
    const int entry = previewOpen ? static_cast<int>(n) - 1 : static_cast<int>(n);
    SeamLine seamLine;
    if (hasDirection) {
        if (forward)
            seamLine.Setup(m_HoverShape, SeamColour(entry), line, line, 0.0f, 1.0f, true);
        else
            seamLine.Setup(m_HoverShape, SeamColour(entry), line, line, 1.0f, 0.0f, false);
    } else {
        SetWholeLine(seamLine, m_HoverShape, SeamColour(entry), line, t);
    }
    if (n < static_cast<std::size_t>(m_SeamLineIndex))
        m_NewSeamLinePairList.PushBack(new SeamLinePair);
    m_NewSeamLinePairList.Back()->GetSecond() = seamLine;
    m_NewSeamLinePairList.DistributeSeam(m_SeamLinePairList, combined, false, SeamPickTolerance());
}

bool PatternEditor::MoveSegmentSewing()
{
    if (m_NewSeamLinePairList.IsEmpty())
        m_NewSeamLinePairList.PushBack(new SeamLinePair);
    const bool shift = IsModifierHeld(KEY_MODIFIER_SHIFT);
    Line* line = m_HoverShape ? m_HoverShape->GetPickedLine() : nullptr;
    if (line && !IsPrintTexture(m_HoverShape)) {
        const float t = m_HoverShape->GetPickedParameter();
        if (shift && m_SeamLineIndex > 1) {
            MoveSegmentSewingOneToMany(line, t);
        } else if (m_SeamLineIndex <= 1) {
            SeamLinePair& first = *m_NewSeamLinePairList[0];
            SeamLine& seamLine = m_SeamLineIndex == 0 ? first.GetFirst() : first.GetSecond();
            SetWholeLine(seamLine, m_HoverShape, SeamColour(0), line, t);
        }
        return true;
    }
    if (m_SeamLineIndex == 0) {
        m_NewSeamLinePairList.Clear();
    } else if (m_SeamLineIndex == 1) {
        m_NewSeamLinePairList.Back()->GetSecond() = SeamLine();
    } else if (shift && m_NewSeamLinePairList.Size() == static_cast<std::size_t>(m_SeamLineIndex)) {
        DropLastWorkingPair();
    } else {
        return false;
    }
    return true;
}

bool PatternEditor::PressSegmentSewing()
{
    if (!m_HoverShape || !m_HoverShape->GetPickedLine() || IsPrintTexture(m_HoverShape)) {
        StartOverOperation();
        return true;
    }
    if (m_NewSeamLinePairList.IsEmpty())
        m_NewSeamLinePairList.PushBack(new SeamLinePair);
    ++m_SeamLineIndex;
    m_HoverShape = nullptr;
    if (IsModifierHeld(KEY_MODIFIER_SHIFT)) {
        if (m_SeamLineIndex == 2 && !m_NewSeamLinePairList.AreAllValid()) {
            StartOverOperation();
        } else if (m_SeamLineIndex >= 3
            && (!m_NewSeamLinePairList.AreAllValid() || m_NewSeamLinePairList.HasMarkedSeam())) {
            DropLastWorkingPair();
            --m_SeamLineIndex;
        }
        return true;
    }
    if (m_SeamLineIndex >= 2) {
        if (m_NewSeamLinePairList.AreAllValid())
            CommitNewSeamLinePairs();
        else
            StartOverOperation();
    }
    return true;
}

// --- Free sewing (tool 6) ---

bool PatternEditor::MoveFreeSewing()
{
    if (m_NewSeamLinePairList.IsEmpty())
        m_NewSeamLinePairList.PushBack(new SeamLinePair);
    m_HoverShape = PickSeamShape(m_CursorPosition);
    Line* line = m_HoverShape ? m_HoverShape->GetPickedLine() : nullptr;
    if (!line || IsPrintTexture(m_HoverShape))
        return true;
    float t = m_HoverShape->GetPickedParameter();

    // Snap candidates: the ends of the pairs on the shape and of the
    // working pairs, without those of the seam line being drawn.
    std::vector<Line*> snapLines;
    std::vector<float> snapPositions;
    const auto addEnds = [&](const SeamLine& seamLine) {
        if (seamLine.GetShape() != m_HoverShape || !seamLine.GetStartLine() || !seamLine.GetEndLine())
            return;
        snapLines.push_back(seamLine.GetStartLine());
        snapPositions.push_back(seamLine.GetStartParameter());
        snapLines.push_back(seamLine.GetEndLine());
        snapPositions.push_back(seamLine.GetEndParameter());
    };
    for (const SeamLinePair* pair : m_SeamLinePairList) {
        addEnds(pair->GetFirst());
        addEnds(pair->GetSecond());
    }
    const std::size_t fixed = snapLines.size();
    for (const SeamLinePair* pair : m_NewSeamLinePairList) {
        addEnds(pair->GetFirst());
        addEnds(pair->GetSecond());
    }
    const std::size_t leaveOut = m_ClickPoints.size() % 2 == 1 ? 1 : 2;
    if (snapLines.size() >= fixed + leaveOut) {
        snapLines.resize(snapLines.size() - leaveOut);
        snapPositions.resize(snapLines.size());
    }
    m_HoverShape->GetLineList().SnapParameter(snapLines, snapPositions, *line, t, SeamPickTolerance(), true);

    if (m_SeamLineIndex > 1 && m_NewSeamLinePairList.Size() < static_cast<std::size_t>(m_SeamLineIndex))
        m_NewSeamLinePairList.PushBack(new SeamLinePair);
    SeamLinePair& lastPair = *m_NewSeamLinePairList.Back();
    SeamLinePair& firstPair = *m_NewSeamLinePairList[0];
    SeamLine& source = m_SeamLineIndex > 1 ? lastPair.GetSecond()
        : m_SeamLineIndex == 0           ? firstPair.GetFirst()
                                         : firstPair.GetSecond();
    SeamLine edited = source;
    const vec3 colour = SeamColour(static_cast<int>(m_NewSeamLinePairList.Size()) - 1);
    if (m_ClickPoints.size() % 2 == 1) {
        if (m_HoverShape == edited.GetShape()) {
            edited.SetEndPoint(false, line, t);
            const LineList& lines = m_HoverShape->GetLineList();
            if (lines.IsClosed()) {
                if (!m_SeamDirectionSet) {
                    const float arc = edited.GetStartLine() ? lines.ArcLengthBetween(*edited.GetStartLine(), edited.GetStartParameter(), *line, t) : 0.0f;
                    if (arc != 0.0f) {
                        m_SeamDirectionSet = true;
                        SetDirection(edited, arc > 0.0f);
                    }
                }
            } else {
                SetDirection(edited, edited.GetStartPosition(false) <= edited.GetEndPosition(false));
            }
        }
    } else {
        m_SeamDirectionSet = false;
        edited.Setup(m_HoverShape, colour, line, line, t, t, true);
        edited.SetWholeLoopFlag(false);
    }
    if (m_SeamLineIndex <= 1) {
        source = edited;
    } else if (IsModifierHeld(KEY_MODIFIER_SHIFT)) {
        const SeamLine combined = CombinedFirstSide(true);
        lastPair.GetSecond() = edited;
        m_NewSeamLinePairList.DistributeSeam(m_SeamLinePairList, combined, false, MINIMUM_SEAM_PIECE);
        const bool mark = !lastPair.IsValid(false) || m_NewSeamLinePairList.AnyOverlaps(&lastPair.GetSecond(), true);
        lastPair.GetFirst().SetErrorMark(mark);
        lastPair.GetSecond().SetErrorMark(mark);
    }
    return true;
}

bool PatternEditor::PressFreeSewing(vec2 point)
{
    m_HoverShape = PickSeamShape(point);
    if (!m_HoverShape || !m_HoverShape->GetPickedLine() || IsPrintTexture(m_HoverShape)) {
        StartOverOperation();
        return true;
    }
    if (m_DoubleClick && m_ClickPoints.size() % 2 == 0 && !m_ClickPoints.empty())
        return true;
    if (m_NewSeamLinePairList.IsEmpty())
        m_NewSeamLinePairList.PushBack(new SeamLinePair);
    m_ClickPoints.push_back(point);
    FreeSewingClick(IsModifierHeld(KEY_MODIFIER_SHIFT));
    return true;
}

// --- Seam-line edit (tool 9) ---

bool PatternEditor::PressEditSeamLine(vec2 point)
{
    m_PickedShape = PickSeamShape(point);
    const bool shift = IsModifierHeld(KEY_MODIFIER_SHIFT);
    if (!shift)
        g_Library.DeselectAll();
    Line* line = m_PickedShape ? m_PickedShape->GetPickedLine() : nullptr;
    if (line) {
        const float outline = line->ToOutlineParameter(m_PickedShape->GetPickedParameter());
        const QPoint screen(static_cast<int>(m_PressScreenPoint.x), static_cast<int>(m_PressScreenPoint.y));
        if (m_SeamLinePairList.PickSeamLine(m_PickedShape, point, outline, PickPixels(), screen)) {
            SeamLine* seamLine = m_SeamLinePairList.GetPickedSeamLine();
            if (shift && seamLine->GetSelectionState() != 0)
                seamLine->SetSelectionState(0);
            else
                seamLine->SetSelectionState(m_SeamLinePairList.GetPickResult());
            m_BoxSelecting = false;
            return true;
        }
    }
    m_SeamLinePairList.SetPickedSeamLine(nullptr);
    m_BoxSelecting = true;
    m_BoxStart = m_BoxEnd = point;
    return true;
}

bool PatternEditor::MoveEditSeamLine(bool firstDrag)
{
    SeamLine* picked = m_SeamLinePairList.GetPickedSeamLine();
    if (m_LeftDragBinding && firstDrag && m_PickedShape && picked && m_PickedShape->GetPickedLine()) {
        m_TempSeamLines[0].Setup(m_PickedShape, picked->GetColour(), picked->GetStartLine(), picked->GetEndLine(),
            picked->GetStartParameter(), picked->GetEndParameter(), picked->IsForward());
        m_SeamStartParameter
            = m_PickedShape->GetPickedLine()->ToOutlineParameter(m_PickedShape->GetPickedParameter());
        m_SeamLineIndex = 1;
    }
    if (m_SeamLineIndex == 1 && m_PickedShape && picked) {
        if (m_PickedShape->PickLine(m_CursorPosition, SeamPickTolerance()) && m_PickedShape->GetPickedLine()) {
            const float n = m_PickedShape->GetPickedLine()->ToOutlineParameter(m_PickedShape->GetPickedParameter());
            const float d = n - m_SeamStartParameter;
            SeamLine& edited = m_TempSeamLines[0];
            edited.Set(m_PickedShape, picked->GetStartLine(), picked->GetEndLine(), picked->GetStartParameter(),
                picked->GetEndParameter(), picked->IsForward());
            const std::int32_t part = m_SeamLinePairList.GetPickResult();
            edited.ShiftEndPoints(part != SeamLine::SELECT_END, part != SeamLine::SELECT_START, d);
            if (!m_PickedShape->GetLineList().IsClosed())
                SetDirection(edited, edited.GetStartPosition(false) <= edited.GetEndPosition(false));
            m_SeamLinePairList.SnapSeamEnds(edited, SeamPickTolerance());
        }
        return true;
    }
    if (!m_BoxSelecting)
        return false;
    m_BoxEnd = m_CursorPosition;
    return true;
}

void PatternEditor::ReleaseEditSeamLine()
{
    const vec2 drag = m_SeamLineIndex == 1 ? m_CursorPosition - m_ButtonDownPosition : vec2(0.0f, 0.0f);
    if (!TranslateSeamLine(drag) && m_BoxSelecting)
        BoxSelectElementsWithUndo(IsModifierHeld(KEY_MODIFIER_SHIFT));
}

} // namespace Tandrel
