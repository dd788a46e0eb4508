// Selection by rubber band with undo, the editor's selection snapshot, and
// the transforms of the selection: previewed on working copies of the
// selected shapes, validated on the copies and applied to the document once
// through one UnReTransform.
#include "PatternEditor/Editor/PatternEditor.h"

#include "Common/ErrorReport.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Undo/UnReSelection.h"
#include "PatternEditor/Undo/UnReTransform.h"

#include <cfloat>

namespace Tandrel {

namespace {

// A rubber band shorter than this selects nothing new.
constexpr float MINIMUM_BAND_DIAGONAL = 0.1f;
// The band test of whole patterns grows their boxes by 4 + 2 pixels.
constexpr float BAND_PIXELS = 4.0f;
constexpr float BAND_EXTRA_PIXELS = 2.0f;
// The anchor of handle 1 and 10 is the centre of the box.
constexpr int CENTRE_ANCHOR = 1;

} // namespace

void PatternEditor::BoxSelectWithUndo(bool additive)
{
    std::vector<ObjectSelectionState> before = SaveSceneSelection();
    if (!additive)
        g_Library.DeselectAll();
    const float tolerance = m_Camera->PixelsToWorld(BAND_PIXELS) + m_Camera->PixelsToWorld(BAND_EXTRA_PIXELS);
    for (Pattern* pattern : m_PatternList) {
        if (!pattern->IsBoxInsideRect(m_BoxStart, m_BoxEnd, tolerance))
            continue;
        if (additive && pattern->IsSelected())
            pattern->DeselectAll();
        else
            pattern->SelectNode(false, false, true);
    }
    PushSelectionChange(*this, std::move(before));
}

void PatternEditor::BoxSelectElementsWithUndo(bool additive)
{
    if (!m_BoxSelecting)
        return;
    std::vector<ObjectSelectionState> before = SaveSceneSelection();
    if (!additive)
        g_Library.DeselectAll();
    if (Distance2D(m_BoxStart, m_BoxEnd) >= MINIMUM_BAND_DIAGONAL) {
        if (m_Mode == MODE_EDIT_SEAM_LINE) {
            std::vector<SeamLine*> seamLines;
            m_SeamLinePairList.CollectSeamLinesInRect(m_BoxStart, m_BoxEnd, seamLines);
            for (SeamLinePair* pair : m_SeamLinePairList) {
                for (SeamLine* seamLine : seamLines) {
                    if (seamLine == &pair->GetFirst() || seamLine == &pair->GetSecond())
                        pair->Select();
                }
            }
        } else {
            const bool wholeOnly = m_Mode == MODE_TRANSFORM_SHAPE;
            const auto selectInBand = [&](Shape2D& shape) {
                std::vector<Point*> points;
                std::vector<Line*> lines;
                if (!shape.CollectItemsInRect(m_BoxStart, m_BoxEnd, points, lines, wholeOnly))
                    return;
                // In addition to the shape's current selection.
                for (Point* point : points)
                    point->SetSelected(true);
                for (Line* line : lines)
                    line->Select();
            };
            for (Pattern* pattern : m_PatternList) {
                selectInBand(*pattern);
                for (Transformer* child : pattern->GetChildren()) {
                    if (auto* shape = dynamic_cast<Shape2D*>(child))
                        selectInBand(*shape);
                }
            }
        }
    }
    PushSelectionChange(*this, std::move(before));
}

void PatternEditor::SaveSelectionState(std::vector<ObjectSelectionState>& states)
{
    for (Shape2D* shape : m_BaseShapeList)
        shape->SaveSelectionState(states);
    // A pattern records its inner shapes and print textures too: they are
    // its child nodes.
    for (Pattern* pattern : m_PatternList)
        pattern->SaveSelectionState(states);
    for (SeamLinePair* pair : m_SeamLinePairList) {
        if (pair->IsSelected())
            states.emplace_back(pair);
    }
}

void PatternEditor::CollectSelectedPatterns(TransformerList& out)
{
    UpdateChildIndices();
    for (Pattern* pattern : m_PatternList) {
        if (pattern->IsSelected())
            out.push_back(pattern);
        if (pattern->IsFullySelected(true))
            continue;
        for (Transformer* child : pattern->GetChildren()) {
            if (auto* shape = dynamic_cast<Shape2D*>(child); shape && shape->IsSelected())
                out.push_back(shape);
        }
    }
}

void PatternEditor::RebuildSelectedShapeList()
{
    ClearSelectedShapeList();
    TransformerList selection;
    CollectSelectedPatterns(selection);
    m_PickedShapeIndex = -1;
    const auto copyPattern = [this](Pattern* pattern) {
        auto* copy = new Pattern(*pattern, false, vec2(0.0f, 0.0f), Pattern::CopyKind::Full);
        copy->SetSourceId(pattern->GetId());
        m_SelectedShapeCopyList.PushBack(copy);
        return copy;
    };
    for (Transformer* entry : selection) {
        Shape2D* copy = nullptr;
        if (auto* pattern = dynamic_cast<Pattern*>(entry)) {
            copy = copyPattern(pattern);
        } else if (auto* shape = dynamic_cast<Shape2D*>(entry)) {
            Pattern* owner = FindParentPattern(shape->GetParent());
            if (!owner)
                continue;
            owner->UpdateChildIndices();
            Pattern* holder = nullptr;
            for (Pattern* candidate : m_SelectedShapeCopyList) {
                if (candidate->GetSourceId() == owner->GetId())
                    holder = candidate;
            }
            if (!holder)
                holder = copyPattern(owner);
            const auto position = static_cast<std::size_t>(shape->GetIndex());
            if (position < holder->GetChildren().Size())
                copy = dynamic_cast<Shape2D*>(holder->GetChildren()[position]);
        }
        if (!copy)
            continue;
        if (entry == m_PickedShape)
            m_PickedShapeIndex = static_cast<int>(m_SelectedShapeList.Size());
        m_SelectedShapeList.PushBack(copy);
    }
}

void PatternEditor::ResetWorkingCopies(int kind)
{
    m_SelectionScratch.clear();
    CollectSelectedPatterns(m_SelectionScratch);
    const std::size_t count = std::min(m_SelectionScratch.size(), m_SelectedShapeList.Size());
    const bool shapeKind = kind >= UnReTransform::KIND_ROTATE && kind <= UnReTransform::KIND_LAST_SCALE;
    for (std::size_t i = 0; i < count; ++i) {
        auto* source = dynamic_cast<Shape2D*>(m_SelectionScratch[i]);
        Shape2D* copy = m_SelectedShapeList[i];
        if (!source)
            continue;
        if (shapeKind || source->IsFullySelected(true)) {
            copy->SetLocalMatrix(source->GetLocalMatrix());
            copy->UpdateBoundingBox(true);
        } else {
            copy->CopyPointPositions(*source);
        }
    }
}

void PatternEditor::TransformSelectedPatterns(int kind, int pointMode, vec2 value)
{
    ResetWorkingCopies(kind);
    const vec2 pivot = m_SelectedShapeList.GetHandleAnchor(kind);
    const float amounts[2] = {value.x, value.y};
    m_SelectedShapeList.Transform(kind, amounts, pointMode, pivot);
}

void PatternEditor::MoveWorkingCopies(vec2 offset)
{
    ResetWorkingCopies(UnReTransform::KIND_MOVE);
    const float amounts[2] = {offset.x, offset.y};
    m_SelectedShapeList.Transform(UnReTransform::KIND_MOVE, amounts, PointMoveMode(), vec2(0.0f, 0.0f));
}

std::unique_ptr<ShapePointLine> PatternEditor::MakeTransformSnapshot(Shape2D* shape, vec2 value, int pointMode)
{
    PointList endPoints;
    if (pointMode != POINT_MODE_CURVE)
        endPoints.CollectLineEndPoints(shape->GetLineList());
    PointList controlPoints;
    if (pointMode != POINT_MODE_PICKED || endPoints.IsEmpty())
        controlPoints.CollectPointsOfKind(shape->GetLineList(), pointMode);
    LineList lines;
    lines.CopySelected(shape->GetLineList());
    std::vector<vec2> offsets;
    shape->TransformSelection(endPoints, offsets, value, pointMode);
    // One picked item moves every collected end point by its one offset.
    if (pointMode == POINT_MODE_PICKED && offsets.size() == 1 && endPoints.Size() > 1)
        offsets.resize(endPoints.Size(), offsets.front());
    return std::make_unique<ShapePointLine>(shape, &endPoints, &controlPoints, &lines, offsets);
}

void PatternEditor::TransformSelection(std::vector<std::unique_ptr<ShapePointLine>>& records, vec2 value, int pointMode)
{
    UpdateChildIndices();
    for (Pattern* pattern : m_PatternList) {
        if (pattern->IsSelected())
            records.push_back(MakeTransformSnapshot(pattern, value, pointMode));
        if (pattern->IsFullySelected(true))
            continue;
        for (Transformer* child : pattern->GetChildren()) {
            if (auto* shape = dynamic_cast<Shape2D*>(child); shape && shape->IsSelected())
                records.push_back(MakeTransformSnapshot(shape, value, pointMode));
        }
    }
}

bool PatternEditor::ApplyTransform(int kind, vec2 value, int pointMode, vec2 pivot)
{
    if (!m_SelectedShapeCopyList.ValidateAll(true))
        return false;
    std::vector<std::unique_ptr<ShapePointLine>> records;
    TransformSelection(records, value, pointMode);
    if (records.empty())
        return true;
    std::vector<ShapePointLine*> shapes;
    for (const std::unique_ptr<ShapePointLine>& record : records)
        shapes.push_back(record.get());
    auto* transform = new UnReTransform(this, kind, std::move(records));
    const float amounts[2] = {value.x, value.y};
    for (ShapePointLine* shape : shapes)
        shape->Transform(kind, amounts, pointMode, pivot);
    PushUndo(transform);
    return true;
}

void PatternEditor::TranslateSelection(vec2 direction, float distance, float previewed)
{
    if (!HasPartialPointSelection() || m_PickedShapeIndex < 0
        || m_PickedShapeIndex >= static_cast<int>(m_SelectedShapeList.Size()))
        return;
    const int pointMode = PointMoveMode();
    // The copies already show the previewed part of the distance.
    const vec2 rest = direction * (distance - previewed);
    const float amounts[2] = {rest.x, rest.y};
    m_SelectedShapeList.Transform(UnReTransform::KIND_MOVE, amounts, pointMode, vec2(0.0f, 0.0f));
    if (!ApplyTransform(UnReTransform::KIND_MOVE, direction * distance, pointMode, vec2(0.0f, 0.0f))) {
        if (MainFrameBase* mainFrame = GetMainFrame())
            mainFrame->StartSimulationTimer();
        StartOverOperation();
    }
}

Shape2D* PatternEditor::DeepestSelectedShape()
{
    return dynamic_cast<Shape2D*>(FindDeepestSelectedNode());
}

void PatternEditor::FinishKeyboardMove(vec2 offset)
{
    if (!DeepestSelectedShape())
        return;
    std::vector<std::unique_ptr<ShapePointLine>> records;
    TransformSelection(records, offset, POINT_MODE_SELECTION);
    if (records.empty())
        return;
    std::vector<ShapePointLine*> shapes;
    for (const std::unique_ptr<ShapePointLine>& record : records)
        shapes.push_back(record.get());
    auto* transform = new UnReTransform(this, UnReTransform::KIND_MOVE, std::move(records));
    const float amounts[2] = {offset.x, offset.y};
    for (ShapePointLine* shape : shapes)
        shape->Transform(UnReTransform::KIND_MOVE, amounts, POINT_MODE_SELECTION, vec2(0.0f, 0.0f));
    PushUndo(transform);
}

void PatternEditor::RotateSelection(float degrees)
{
    Shape2D* deepest = DeepestSelectedShape();
    if (!deepest)
        return;
    RebuildSelectedShapeList();
    const float amounts[2] = {degrees, 0.0f};
    m_SelectedShapeList.Transform(
        UnReTransform::KIND_ROTATE, amounts, POINT_MODE_SELECTION, m_SelectedShapeList.GetHandleAnchor(CENTRE_ANCHOR));
    ApplyTransform(UnReTransform::KIND_ROTATE, vec2(degrees, 0.0f), POINT_MODE_SELECTION,
        deepest->GetSelectionAnchor(CENTRE_ANCHOR));
    ClearSelectedShapeList();
}

void PatternEditor::ReflectSelection(int kind, vec2 scale)
{
    if (!DeepestSelectedShape())
        return;
    RebuildSelectedShapeList();
    const float amounts[2] = {scale.x, scale.y};
    m_SelectedShapeList.Transform(kind, amounts, POINT_MODE_SELECTION, m_SelectedShapeList.GetHandleAnchor(kind));
    // The live pivot: the anchor of the box of every recorded shape's
    // points in the window.
    BoundingRectangle box;
    box.SetEmpty();
    TransformerList selection;
    CollectSelectedPatterns(selection);
    for (Transformer* node : selection) {
        if (auto* shape = dynamic_cast<Shape2D*>(node)) {
            const mat3 world = shape->GetWorldMatrix();
            for (const Point* point : shape->GetPointList())
                box.Expand(LineGeometry::Transform(world, point->GetPosition()));
        }
    }
    const vec2 pivot
        = BoundingRectangle::GetHandleAnchorPoint(kind, vec2(box.m_MinX, box.m_MinY), vec2(box.m_MaxX, box.m_MaxY));
    ApplyTransform(kind, scale, POINT_MODE_SELECTION, pivot);
    ClearSelectedShapeList();
}

bool PatternEditor::GetDragOffset(vec2& out)
{
    if (!HasPartialPointSelection() || m_PickedShapeIndex < 0
        || m_PickedShapeIndex >= static_cast<int>(m_SelectedShapeList.Size()))
        return false;
    m_PickedShape->FlagSelectedPoints();
    const Shape2D* copy = m_SelectedShapeList[static_cast<std::size_t>(m_PickedShapeIndex)];
    const PointList& points = m_PickedShape->GetPointList();
    for (std::size_t i = 0; i < points.Size() && i < copy->GetPointList().Size(); ++i) {
        if (points[i]->GetIndex() != 1)
            continue;
        out = LineGeometry::Transform(copy->GetWorldMatrix(), copy->GetPointList()[i]->GetPosition())
            - LineGeometry::Transform(m_PickedShape->GetWorldMatrix(), points[i]->GetPosition());
        m_PickedShape->GetPointList().Renumber();
        return true;
    }
    m_PickedShape->GetPointList().Renumber();
    return false;
}

} // namespace Tandrel
