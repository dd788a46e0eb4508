#include "PatternEditor/Shapes/Shape2D.h"

#include "Common/ErrorReport.h"
#include "Ingredient/Scene/ObjectSelectionState.h"
#include "PatternEditor/Geometry/Segment.h"
#include "PatternEditor/Lines/LineGeometry.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <cmath>
#include <utility>

namespace Tandrel {

namespace {

constexpr float HALF_PI = 1.5707964f;
constexpr float DEGREES_PER_HALF_RADIAN = 114.59155f;
constexpr float PI = 3.1415927f;
// The pattern editor node at the top of the 2D tree.
constexpr int EDITOR_TYPE_CODE = 1;

ShapeDisplayColours& Colours()
{
    static ShapeDisplayColours colours;
    return colours;
}

ShapeSceneHooks& Hooks()
{
    static ShapeSceneHooks hooks;
    return hooks;
}

ClothController* CurrentController()
{
    return Hooks().currentClothController ? Hooks().currentClothController() : nullptr;
}

bool IsWingInTable(ClothController* controller, std::uint32_t wing)
{
    return !Hooks().bendingWingCount || wing < Hooks().bendingWingCount(controller);
}

bool IsInCurrentCloth(Pattern* pattern)
{
    return Hooks().isPatternInCurrentCloth && Hooks().isPatternInCurrentCloth(pattern);
}

} // namespace

Shape2D::Shape2D()
{
    Reset(false);
}

Shape2D::Shape2D(const Shape2D& source, bool mirror, const vec2& offset, Shape2D* newParent)
{
    Reset(false);
    CopyFrom(source, mirror, offset, newParent);
}

Shape2D::~Shape2D()
{
    // The segments the cloth build cut the outline into belong to the shape;
    // each internal shape frees its own.
    for (Segment* segment : m_Segments)
        delete segment;
    m_Segments.clear();
    ReleaseLists();
}

void Shape2D::SetDisplayColours(const ShapeDisplayColours& colours)
{
    Colours() = colours;
}

const ShapeDisplayColours& Shape2D::DisplayColours()
{
    return Colours();
}

void Shape2D::SetSceneHooks(ShapeSceneHooks hooks)
{
    Hooks() = std::move(hooks);
}

const ShapeSceneHooks& Shape2D::SceneHooks()
{
    return Hooks();
}

void Shape2D::UpdateChildIndices()
{
    Transformer::UpdateChildIndices();
    m_PointList.Renumber();
    m_LineList.Renumber();
}

void Shape2D::UpdateAll()
{
    UpdateGeometry();
    for (Transformer* child : m_Children)
        child->UpdateAll();
}

void Shape2D::UpdateGeometry()
{
    m_LineList.UpdateAllSamples();
    UpdateLineParameters(false);
    UpdateBoundingBox(true);
}

void Shape2D::Transform(int kind, const float* amounts, int option, const vec2& pivot)
{
    // A move or turn of the whole node leaves the local samples valid: only
    // the world box changes.
    if (kind == 0) {
        const vec2 offset(amounts[0], amounts[1]);
        if (IsFullySelected(true)) {
            TranslateInWorld(offset);
            UpdateBoundingBox(true);
        } else {
            MoveSelectedPoints(offset, option);
        }
    } else if (kind == 1) {
        RotateInWorld(amounts[0], pivot);
        UpdateBoundingBox(true);
    } else {
        ScaleInWorld(vec2(amounts[0], amounts[1]), pivot);
        UpdateGeometry();
    }
}

void Shape2D::MoveSelectedPoints(const vec2& worldOffset, int mode)
{
    const mat3 inverse = GetInverseWorldMatrix();
    const vec2 local(inverse[0] * worldOffset.x + inverse[3] * worldOffset.y,
        inverse[1] * worldOffset.x + inverse[4] * worldOffset.y);
    PointList endPoints;
    if (mode != 1)
        endPoints.CollectLineEndPoints(m_LineList);
    PointList controls;
    if (mode != 2 || endPoints.IsEmpty())
        controls.CollectPointsOfKind(m_LineList, mode);
    std::vector<vec2> offsets;
    ComputeMoveOffsets(endPoints, offsets, local, mode);
    if (mode == 2 && !endPoints.IsEmpty() && !offsets.empty()) {
        // One picked item: its one offset moves every collected end point.
        for (Point* point : endPoints)
            point->SetPosition(point->GetPosition() + offsets[0]);
        UpdateGeometry();
        return;
    }
    std::size_t i = 0;
    for (PointList* list : {&endPoints, &controls}) {
        for (Point* point : *list) {
            if (i < offsets.size())
                point->SetPosition(point->GetPosition() + offsets[i]);
            ++i;
        }
    }
    UpdateGeometry();
}

void Shape2D::SaveSelectionState(std::vector<ObjectSelectionState>& states)
{
    if (IsSelected()) {
        std::vector<bool> pointFlags;
        for (const Point* point : m_PointList)
            pointFlags.push_back(point->IsSelected());
        std::vector<bool> lineFlags;
        std::vector<std::vector<bool>> controlFlags;
        for (const Line* line : m_LineList) {
            lineFlags.push_back(line->IsSelected());
            if (line->GetKind() != Line::STRAIGHT) {
                std::vector<bool> flags;
                for (const Point* control : line->GetControlPoints())
                    flags.push_back(control->IsSelected());
                controlFlags.push_back(std::move(flags));
            }
        }
        states.emplace_back(this, std::move(pointFlags), std::move(lineFlags), std::move(controlFlags));
    }
    for (Transformer* child : m_Children)
        child->SaveSelectionState(states);
}

void Shape2D::RestoreSelectionState(const ObjectSelectionState& state)
{
    const std::vector<bool>& pointFlags = state.GetPointFlags();
    for (std::size_t i = 0; i < m_PointList.Size() && i < pointFlags.size(); ++i)
        m_PointList[i]->SetSelected(pointFlags[i]);
    const std::vector<bool>& lineFlags = state.GetLineFlags();
    const std::vector<std::vector<bool>>& controlFlags = state.GetControlPointFlags();
    std::size_t curve = 0;
    for (std::size_t i = 0; i < m_LineList.Size(); ++i) {
        Line* line = m_LineList[i];
        if (i < lineFlags.size())
            line->SetSelectedFlag(lineFlags[i]);
        if (line->GetKind() == Line::STRAIGHT)
            continue;
        if (curve < controlFlags.size()) {
            const std::vector<bool>& flags = controlFlags[curve];
            PointList& controls = line->GetControlPoints();
            for (std::size_t k = 0; k < controls.Size() && k < flags.size(); ++k)
                controls[k]->SetSelected(flags[k]);
        }
        ++curve;
    }
}

void Shape2D::SetFolded(bool folded)
{
    m_Folded = folded;
    if (m_EditState == EDIT_STATE_NEW)
        return;
    Pattern* pattern = FindParentPattern(this);
    if (pattern && IsInCurrentCloth(pattern) && Hooks().buildThickBorder)
        Hooks().buildThickBorder(CurrentController());
}

void Shape2D::ResetColor()
{
    if (GetType() == ElementType2DPattern)
        m_Colour = Colours().pattern;
    else if (m_IsHole)
        m_Colour = Colours().hole;
    else
        m_Colour = Colours().internalShape;
}

void Shape2D::SetInnerBendingScale(float scale)
{
    m_InnerBendingScale = scale;
    Pattern* pattern = FindParentPattern(this);
    TD_CHECK(pattern);
    if (IsInCurrentCloth(pattern))
        ApplyInnerBendingScale(CurrentController());
}

void Shape2D::ApplyInnerBendingScale(ClothController* controller)
{
    if (!controller)
        return;
    TD_CHECK(FindParentPattern(this));
    if (!Hooks().setBendingWingScale)
        return;
    for (const std::uint32_t wing : m_BendingWingIndices) {
        if (IsWingInTable(controller, wing))
            Hooks().setBendingWingScale(controller, wing, m_InnerBendingScale);
    }
}

void Shape2D::SetFoldValue(float value)
{
    m_FoldValue = value;
    Pattern* pattern = FindParentPattern(this);
    TD_CHECK(pattern);
    if (!IsInCurrentCloth(pattern) || !Hooks().setBendingWingFold)
        return;
    ClothController* controller = CurrentController();
    for (const std::uint32_t wing : m_BendingWingIndices) {
        if (IsWingInTable(controller, wing))
            Hooks().setBendingWingFold(controller, wing, value);
    }
}

int Shape2D::FoldValueToAngle(float value)
{
    return static_cast<int>(std::ceil((std::asin(value) + HALF_PI) * DEGREES_PER_HALF_RADIAN));
}

float Shape2D::FoldAngleToValue(float degrees)
{
    return std::sin((degrees - 180.0f) / 360.0f * PI);
}

std::vector<float> Shape2D::GetRubberBandStrengths() const
{
    std::vector<float> values;
    for (const Line* line : m_LineList)
        values.push_back(line->GetRubberBandStiffness());
    return values;
}

std::vector<float> Shape2D::GetRubberBandRatios() const
{
    std::vector<float> values;
    for (const Line* line : m_LineList)
        values.push_back(line->GetRubberBandRatio());
    return values;
}

void Shape2D::SetSelectedRubberBandStrength(float stiffness)
{
    std::vector<float> values;
    for (const Line* line : m_LineList)
        values.push_back(line->IsSelected() ? stiffness : line->GetRubberBandStiffness());
    SetRubberBandStrengths(values);
}

void Shape2D::SetSelectedRubberBandRatio(float ratio)
{
    std::vector<float> values;
    for (const Line* line : m_LineList)
        values.push_back(line->IsSelected() ? ratio : line->GetRubberBandRatio());
    SetRubberBandRatios(values);
}

void Shape2D::SetRubberBandStrengths(const std::vector<float>& values)
{
    TD_CHECK(values.size() == m_LineList.Size());
    for (std::size_t i = 0; i < values.size(); ++i)
        m_LineList[i]->SetRubberBandStiffness(values[i]);
}

void Shape2D::SetRubberBandRatios(const std::vector<float>& values)
{
    TD_CHECK(values.size() == m_LineList.Size());
    for (std::size_t i = 0; i < values.size(); ++i)
        m_LineList[i]->SetRubberBandRatio(values[i]);
}

void Shape2D::DrawMemos()
{
    m_Memos.Draw(GetWorldMatrix());
}

int Shape2D::GetNodeDepth() const
{
    int depth = 1;
    for (const Transformer* node = GetParent(); node && node->GetType() != EDITOR_TYPE_CODE && node->GetParent();
         node = node->GetParent())
        ++depth;
    return depth;
}

int Shape2D::GetIndexInPattern() const
{
    auto* pattern = dynamic_cast<Pattern*>(GetParent());
    if (!pattern || !Hooks().internalShapes)
        return -1;
    const Shape2DList* shapes = Hooks().internalShapes(pattern);
    if (!shapes)
        return -1;
    return shapes->IndexOf(const_cast<Shape2D*>(this));
}

Line* Shape2D::FindLineById(int id) const
{
    for (Line* line : m_LineList) {
        if (line->GetGid() == id)
            return line;
    }
    return nullptr;
}

void Shape2D::SetModeFlag(bool flag)
{
    m_ModeFlag = flag;
    ForEachChildShape([&](Shape2D& child) { child.m_ModeFlag = flag; });
}

float Shape2D::GetOutlineLength() const
{
    return m_LineList.LengthTransformed(GetWorldMatrix());
}

float Shape2D::GetSelectedLinesLength() const
{
    const mat3 world = GetWorldMatrix();
    float length = 0.0f;
    for (const Line* line : m_LineList) {
        if (line->IsSelected())
            length += line->LengthTransformed(world);
    }
    return length;
}

vec2 Shape2D::GetBoundingBoxCenter()
{
    UpdateBoundingBox(true);
    return m_BoundingRect.GetCenter();
}

void Shape2D::ReleaseLists()
{
    m_PointList.SetOwns(false);
    m_PointList.Clear();
    m_LineList.SetOwns(false);
    m_LineList.Clear();
    // Lines replaced by an exchange rebuild are owned here until the next
    // rebuild; other previous-line lists only refer.
    m_PreviousLines.Clear();
    // Lines before points: a line's owned control points go with the line.
    if (m_OwnedLines.Owns())
        m_OwnedLines.Clear(true);
    m_OwnedLines.Clear();
    if (m_OwnedPoints.Owns())
        m_OwnedPoints.Clear(true);
    m_OwnedPoints.Clear();
    m_RetiredPoints.Clear(true);
}

void Shape2D::AdoptOutlineLists()
{
    m_OwnedPoints.SetOwns(false);
    m_OwnedPoints.Clear();
    m_OwnedLines.SetOwns(false);
    m_OwnedLines.Clear();
    m_PointList.SetOwns(false);
    m_LineList.SetOwns(false);
    m_OwnedPoints.Items() = m_PointList.Items();
    m_OwnedLines.Items() = m_LineList.Items();
    m_OwnedPoints.SetOwns(true);
    m_OwnedLines.SetOwns(true);
}

bool IsPatternOrHole(const Shape2D& shape)
{
    return shape.GetType() == ElementType2DPattern || shape.IsHole();
}

vec2 Shape2DList::GetBoundingBoxCenter() const
{
    return UnionBoxCentre(*this);
}

Shape2D* Shape2DList::FindByGid(int gid) const
{
    for (Shape2D* shape : *this) {
        if (shape->GetFileId() == gid)
            return shape;
    }
    return nullptr;
}

void Shape2DList::Transform(int kind, const float* amounts, int option, const vec2& pivot)
{
    for (Shape2D* shape : *this)
        shape->Transform(kind, amounts, option, pivot);
}

void Shape2DList::RemoveDeletedShapes()
{
    for (;;) {
        Shape2D* found = nullptr;
        for (Shape2D* shape : *this) {
            const bool whole = shape->GetPointList().AllSelected() && shape->GetLineList().AllSelected();
            if (whole || (shape->IsSelected() && shape->DeleteLeavesTooFewPoints())) {
                found = shape;
                break;
            }
        }
        if (!found)
            return;
        found->DetachFromParent();
        Remove(found);
    }
}

} // namespace Tandrel
