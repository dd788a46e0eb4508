// The editor's commands on the lines of one shape and the line pick the
// tools share. Each command tries its change on a full copy of the
// pattern, validates the copy (its messages shown) and only then changes
// the document with one undo record.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Content/Camera.h"
#include "PatternEditor/Geometry/DummyShape2D.h"
#include "PatternEditor/Lines/LineEdge.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Shapes/PrintTexture.h"
#include "PatternEditor/Undo/Lists/HierarchyDeposit.h"
#include "PatternEditor/Undo/Lists/ListExchange.h"
#include "PatternEditor/Undo/Lists/UnReSplitLine.h"
#include "PatternEditor/Undo/Properties/UnReConvertToHole.h"
#include "PatternEditor/Undo/UnReChangeToCurve.h"
#include "PatternEditor/Undo/UnReDeleteCubicControlPoint.h"
#include "PatternEditor/Undo/UnReSelection.h"

#include <QCoreApplication>

#include <memory>

namespace Tandrel {

namespace {

float Distance(vec2 a, vec2 b)
{
    return (a - b).Length();
}

QString Tr(const char* text)
{
    return QCoreApplication::translate("PatternEditor", text);
}

std::unique_ptr<Pattern> FullCopy(const Pattern& pattern)
{
    return std::make_unique<Pattern>(pattern, false, vec2(0.0f, 0.0f), Pattern::CopyKind::Full);
}

// The node of the copy that stands where the shape stands in its pattern.
Shape2D* CounterpartIn(Pattern& copy, Pattern& pattern, Shape2D& shape)
{
    if (&shape == &pattern)
        return &copy;
    const unsigned index = shape.GetIndexInParent();
    if (shape.GetParent() != &pattern || index >= copy.GetChildren().Size())
        return nullptr;
    return dynamic_cast<Shape2D*>(copy.GetChildren()[index]);
}

// A seam line that ended on a rebuilt line, with its outline positions.
struct MovedSeamLine {
    SeamLine* seamLine;
    float start;
    float end;
};

} // namespace

Shape2D* PatternEditor::PickLineAtCursor(vec2 point)
{
    const float tolerance = PickPixels();
    for (Shape2D* shape : m_BaseShapeList) {
        if (shape->PickLine(point, tolerance))
            return shape;
    }
    m_PickedShape = PickShape(this, point, tolerance, false, Shape2D::PICK_LINES);
    if (m_PickedShape)
        return m_PickedShape;
    for (Pattern* pattern : m_PatternList) {
        for (DummyShape2D* baseLine : pattern->GetBaseLines())
            baseLine->UpdateBoundingBox(true);
    }
    for (Pattern* pattern : m_PatternList) {
        for (DummyShape2D* baseLine : pattern->GetBaseLines()) {
            if (baseLine->PickLine(point, tolerance))
                return baseLine;
        }
    }
    return nullptr;
}

// --- Split ---

void PatternEditor::SetPickedLineLength(float t)
{
    Line* line = m_PickedShape ? m_PickedShape->GetPickedLine() : nullptr;
    if (!line)
        return;
    m_PickedShape->GetSplitPositions().clear();
    m_PickedShape->SetSplitParameter(t);
    m_PickedShape->SetPickedPosition(line->PointAtParameter(t));
}

bool PatternEditor::SetEqualSplitPoints(unsigned n)
{
    Line* line = m_PickedShape ? m_PickedShape->GetPickedLine() : nullptr;
    if (!line || n <= 1)
        return false;
    const float length = line->LengthTransformed(m_PickedShape->GetWorldMatrix());
    const float step = 1.0f / static_cast<float>(n);
    if (length * step < TOO_CLOSE)
        return false;
    std::vector<vec2>& positions = m_PickedShape->GetSplitPositions();
    positions.clear();
    // Keeps rounding from adding a position at the very end.
    const float eps = std::max(0.2f * step, TOO_CLOSE / length);
    for (float t = step; 1.0f - t > eps; t += step)
        positions.push_back(line->PointAtParameter(t));
    m_PickedShape->SetSplitParameter(step);
    return true;
}

bool PatternEditor::SetRepeatedSplitPoints(float x, bool reverse)
{
    Line* line = m_PickedShape ? m_PickedShape->GetPickedLine() : nullptr;
    if (!line || x >= 1.0f || !(x > 0.0f))
        return false;
    const float length = line->LengthTransformed(m_PickedShape->GetWorldMatrix());
    if (length * x < TOO_CLOSE)
        return false;
    std::vector<vec2>& positions = m_PickedShape->GetSplitPositions();
    positions.clear();
    float t = x;
    if (reverse) {
        float c = x;
        while (1.0f - c > x)
            c += x;
        t = 1.0f - c;
    }
    positions.push_back(line->PointAtParameter(t));
    // The remainder at the end is never shorter than the too-close distance.
    const float limit = 1.0f - TOO_CLOSE / length;
    for (t += x; t < limit; t += x)
        positions.push_back(line->PointAtParameter(t));
    m_PickedShape->SetSplitParameter(x);
    return true;
}

bool PatternEditor::SplitLine()
{
    Shape2D* shape = m_PickedShape;
    Line* line = shape ? shape->GetPickedLine() : nullptr;
    if (!line)
        return false;
    if (shape->GetType() == ElementTypePrintTexture || line->GetKind() == Line::CUBIC_BEZIER)
        return true;
    const vec2 picked = shape->GetPickedPosition();
    if (line->GetKind() == Line::CUBIC_CURVE) {
        if (Distance(picked, line->GetStart()->GetPosition()) < TOO_CLOSE
            || Distance(picked, line->GetEnd()->GetPosition()) < TOO_CLOSE)
            return true;
    } else {
        for (const Point* point : shape->GetPointList()) {
            if (Distance(picked, point->GetPosition()) < TOO_CLOSE)
                return true;
        }
    }
    if (!shape->CanSplitPickedLine())
        return true;
    std::vector<ObjectSelectionState> before = SaveSceneSelection();
    shape->UpdateChildIndices();
    Pattern* pattern = FindParentPattern(shape);
    if (!pattern)
        return true;
    const int lineIndex = shape->GetLineList().IndexOf(line);
    {
        PointList trialPoints(true);
        LineList trialLines(true);
        const std::unique_ptr<Pattern> copy = FullCopy(*pattern);
        Shape2D* trial = CounterpartIn(*copy, *pattern, *shape);
        if (!trial || lineIndex < 0 || static_cast<std::size_t>(lineIndex) >= trial->GetLineList().Size())
            return true;
        trial->SetPickedLine(trial->GetLineList()[static_cast<std::size_t>(lineIndex)]);
        trial->SetPickedPosition(picked);
        trial->GetSplitPositions() = shape->GetSplitPositions();
        trial->SplitPickedLine(trialPoints, trialLines);
        if (!copy->Validate(true))
            return true;
    }

    shape->GetLineList().Renumber();
    PointList pointsBefore;
    AssignView(pointsBefore, shape->GetPointList());
    LineList linesBefore;
    AssignView(linesBefore, shape->GetLineList());
    std::vector<MovedSeamLine> moved;
    for (SeamLinePair* pair : m_SeamLinePairList) {
        for (SeamLine* seamLine : {&pair->GetFirst(), &pair->GetSecond()}) {
            if (seamLine->GetStartLine() == line || seamLine->GetEndLine() == line)
                moved.push_back({seamLine, seamLine->GetStartPosition(false), seamLine->GetEndPosition(false)});
        }
    }
    auto* newPoints = new PointList(true);
    auto* newLines = new LineList(true);
    shape->SplitPickedLine(*newPoints, *newLines);
    shape->UpdateLineParameters(false);
    std::vector<SeamLine*> seamLines;
    for (const MovedSeamLine& entry : moved) {
        float startT = 0.0f;
        float endT = 0.0f;
        Line* startLine = shape->GetLineList().LineAtOutlineParameter(entry.start, startT);
        Line* endLine = shape->GetLineList().LineAtOutlineParameter(entry.end, endT);
        if (startLine && endLine)
            entry.seamLine->Set(entry.seamLine->GetShape(), startLine, endLine, startT, endT, entry.seamLine->IsForward());
        seamLines.push_back(entry.seamLine);
    }
    PushUndo(new UnReSplitLine(this, shape, pointsBefore, linesBefore, newPoints, newLines, seamLines,
        SeamLinePairList(), Shape2DList(), PrintTextureList(), DummyShape2DList(), nullptr, nullptr, nullptr, nullptr,
        nullptr, std::move(before), SaveSceneSelection()));
    return false;
}

// --- Unfold ---

void PatternEditor::UnfoldOnLine(Shape2D* shape, Line* line, bool keepSeamPairs)
{
    if (!shape)
        shape = dynamic_cast<Shape2D*>(FindDeepestSelectedNode());
    if (!shape)
        return;
    if (!line)
        line = shape->GetPickedLine();
    if (!line)
        return;
    if (!line->IsNearlyStraight()) {
        Tandrel::ShowMessage(Tr("It is impossible to unfold the shape on the selected line."));
        return;
    }
    shape->UpdateChildIndices();
    const int type = shape->GetType();
    Pattern* pattern = FindParentPattern(shape);
    const int lineIndex = shape->GetLineList().IndexOf(line);
    bool valid = false;
    if (pattern && lineIndex >= 0 && (type == ElementType2DPattern || type == ElementType2DShape)) {
        pattern->UpdateChildIndices();
        // Declared before the copy: the copy goes first, then what the
        // trial made for it.
        PointList trialPoints(true);
        LineList trialLines(true);
        Shape2DList trialShapes(true);
        PrintTextureList trialPrints(true);
        DummyShape2DList trialBaseLines(true);
        const std::unique_ptr<Pattern> copy = FullCopy(*pattern);
        Shape2D* trial = CounterpartIn(*copy, *pattern, *shape);
        if (type == ElementType2DShape && !trial)
            return;
        bool unfolded = false;
        if (type == ElementType2DPattern) {
            Line* axis = copy->GetLineList()[static_cast<std::size_t>(lineIndex)];
            unfolded = copy->UnfoldAboutLine(trialPoints, trialLines, axis, trialShapes, &trialPrints, &trialBaseLines);
        } else if (trial) {
            Line* axis = nullptr;
            for (Line* candidate : trial->GetLineList()) {
                if (candidate->IsSelected() || candidate->IsPicked()) {
                    axis = candidate;
                    break;
                }
            }
            if (!axis && !trial->GetLineList().IsEmpty())
                axis = trial->GetLineList()[0];
            unfolded = axis && trial->UnfoldAboutLine(trialPoints, trialLines, axis);
        }
        valid = unfolded && copy->Validate(true);
    }
    if (!valid) {
        Tandrel::ShowMessage(Tr("It is impossible to mirror the shape on the selected line."));
        return;
    }

    std::vector<ObjectSelectionState> before = SaveSceneSelection();
    PointList pointsBefore;
    AssignView(pointsBefore, shape->GetPointList());
    LineList linesBefore;
    AssignView(linesBefore, shape->GetLineList());
    SeamLinePairList pairsBefore;
    AssignView(pairsBefore, m_SeamLinePairList);
    auto* newPoints = new PointList(true);
    auto* newLines = new LineList(true);
    auto* depositBefore = new HierarchyDeposit(this);
    Shape2DList shapesBefore;
    PrintTextureList printsBefore;
    DummyShape2DList baseLinesBefore;
    Shape2DList* newShapes = nullptr;
    PrintTextureList* newPrints = nullptr;
    DummyShape2DList* newBaseLines = nullptr;
    if (type == ElementType2DPattern) {
        AssignView(shapesBefore, pattern->GetInternalShapes());
        AssignView(printsBefore, pattern->GetPrintTextures());
        AssignView(baseLinesBefore, pattern->GetBaseLines());
        newShapes = new Shape2DList(true);
        newPrints = new PrintTextureList(true);
        newBaseLines = new DummyShape2DList(true);
        pattern->UnfoldAboutLine(*newPoints, *newLines, line, *newShapes, newPrints, newBaseLines);
    } else {
        shape->UnfoldAboutLine(*newPoints, *newLines, line);
    }
    auto* depositAfter = new HierarchyDeposit(this);
    if (!keepSeamPairs)
        RemoveDanglingSeamLinePairs();
    PushUndo(new UnReSplitLine(this, shape, pointsBefore, linesBefore, newPoints, newLines, {}, pairsBefore,
        shapesBefore, printsBefore, baseLinesBefore, newShapes, newPrints, newBaseLines, depositBefore, depositAfter,
        std::move(before), SaveSceneSelection()));
}

// --- Hole ---

void PatternEditor::ConvertToHole()
{
    auto* shape = dynamic_cast<Shape2D*>(FindDeepestSelectedNode());
    if (!shape || shape->GetType() != ElementType2DShape || shape->GetLineList().IsEmpty()
        || !shape->GetLineList().IsClosed())
        return;
    auto* pattern = dynamic_cast<Pattern*>(shape->GetParent());
    if (!pattern || pattern->GetParent() != this)
        return;
    const bool previous = shape->IsHole();
    shape->SetHole(!previous);
    if (!pattern->Validate(true)) {
        shape->SetHole(previous);
        return;
    }
    shape->ResetColor();
    PushUndo(new UnReConvertToHole(this, shape, previous));
}

// --- Curve points ---

int PatternEditor::DeleteCurvePoint(Shape2D* shape)
{
    Line* line = shape ? shape->GetLineList().FindLineWithSelectedControlPoint() : nullptr;
    if (!line)
        return 0;
    const std::int32_t kind = line->GetKind();
    if (kind != Line::QUADRATIC_CURVE && kind != Line::CUBIC_CURVE)
        return 0;
    RebuildSelectedShapeList();
    Line* test = nullptr;
    if (!m_SelectedShapeList.IsEmpty())
        test = m_SelectedShapeList[0]->GetLineList().FindLineWithSelectedControlPoint();
    TD_CHECK(test != nullptr);
    if (kind == Line::QUADRATIC_CURVE) {
        test->ClearCurve();
        if (!m_SelectedShapeCopyList.ValidateAll(true)) {
            ClearSelectedShapeList();
            return 2;
        }
        std::vector<ObjectSelectionState> before = SaveSceneSelection();
        Point* kept = line->GetControlPoints().IsEmpty() ? nullptr : line->GetControlPoints()[0];
        line->ClearCurve();
        shape->UpdateGeometry();
        PushUndo(new UnReChangeToCurve(this, shape, line, kept, true, std::move(before), SaveSceneSelection()));
        ClearSelectedShapeList();
        return 1;
    }
    test->RemoveSelectedControlPoints();
    const Shape2D& first = *m_SelectedShapeList[0];
    if (first.GetLineList().Size() == 1 && first.GetLineList()[0]->GetControlPoints().Size() == 1) {
        ClearSelectedShapeList();
        return 3;
    }
    if (!m_SelectedShapeCopyList.ValidateAll(true)) {
        ClearSelectedShapeList();
        return 2;
    }
    PointList controlsBefore;
    AssignView(controlsBefore, line->GetControlPoints());
    const auto lineIndex = static_cast<std::uint64_t>(shape->GetLineList().IndexOf(line));
    line->RemoveSelectedControlPoints();
    shape->UpdateGeometry();
    PushUndo(new UnReDeleteCubicControlPoint(this, shape, controlsBefore, lineIndex, kind));
    ClearSelectedShapeList();
    return 1;
}

// --- Snap of a drawn point ---

vec2 PatternEditor::GetDrawPointSnapOffset(Shape2D* shape, vec2 point)
{
    if (!shape)
        return vec2(0.0f, 0.0f);
    const vec2 local = LineGeometry::Transform(shape->GetInverseWorldMatrix(), point);
    Point sample(local, true);
    LineList lines(true);
    lines.PushBack(new Line(&sample, &sample, true, 0));
    m_SegmentEdges.clear();
    m_SegmentEdges.emplace_back(
        shape, &sample, &sample, 0.0f, 1.0f, true, true, &lines, 0, 0, shape->GetWorldMatrix(), 0);
    const vec2 offset = SnapPointToEdges(0, 0, point, false);
    m_SegmentEdges.clear();
    return offset;
}

} // namespace Tandrel
