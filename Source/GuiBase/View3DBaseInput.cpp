// The 3D view's mouse: a press picks and starts a drag or chooses the
// camera movement of the navigation bindings; a move drags (objects, gizmo
// handles, patterns in 3D, print textures), navigates or hovers; a release
// ends the drag with its undo record or opens the context menu.
#include "GuiBase/View3DBase.h"

#include "Cloth/ClothController.h"
#include "Common/SettingsNumbers.h"
#include "Common/SettingsStore.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/PatternMatMesh.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "PatternEditor/Undo/Properties/UnReTransformTexture.h"

#include <cmath>

namespace Tandrel {

namespace {

// A texture drag shorter than this (pixels) writes no undo record.
constexpr float kShortestTextureDrag = 0.01f;

struct ZoomSettings {
    double increment = 0.0;
    int direction = 0;
};

// Read afresh at every zoom step; a missing key reads as 0.
ZoomSettings ReadZoomSettings()
{
    SettingsArea settings("preference");
    SettingsGroupScope groups(settings, {"View Control", "3D ViewControl"});
    ZoomSettings zoom;
    zoom.increment = ReadZoomIncrement(settings, 0.0);
    zoom.direction = settings.value(QStringLiteral("ZoomDirection"), 0).toInt();
    return zoom;
}

bool IsSewingTool(int tool)
{
    return tool == PatternEditor::MODE_SEGMENT_SEWING || tool == PatternEditor::MODE_FREE_SEWING
        || tool == PatternEditor::MODE_EDIT_SEAM_LINE;
}

// The hover cursors of the transform gizmo handles (GizmoHandle order).
constexpr int kHandleHoverModes[GizmoHandleCount]
    = {InteractionResizeHorizontal, InteractionResizeVertical, InteractionResizeVertical, InteractionMove,
        InteractionMove, InteractionMove, InteractionRotate, InteractionRotate, InteractionRotate,
        InteractionResizeHorizontal, InteractionResizeVertical, InteractionResizeVertical, InteractionResizeRising};

} // namespace

void View3DBase::ButtonDown(const vec2& position, const vec2& screenPosition)
{
    m_PieceMove.reset();
    if (ClothController* cloth = g_Library.GetClothController())
        cloth->ReleaseDraggedVertex();
    m_ButtonDown = true;
    m_LastPos = position;
    m_PressPos = position;
    if (MainFrameBase::IsLeftDragWithoutAlt()) {
        PickAndStartDrag(position, screenPosition);
        const int handle = GizmoHandleOf(m_PickedName);
        if (handle >= GizmoXAxis && handle <= GizmoXZPlane)
            m_InteractionMode = InteractionGizmoTranslate;
        else if (!m_TextureGizmo.OwnsName(m_PickedName))
            m_InteractionMode = InteractionNone;
    } else if (MainFrameBase::IsPanBinding()) {
        m_InteractionMode = InteractionPan;
    } else if (MainFrameBase::IsRotateBinding()) {
        m_InteractionMode = InteractionRotate;
    }
    Redraw(false);
    UpdateCursor();
    AfterButtonDown();
}

void View3DBase::MouseMove(const vec2& position)
{
    const bool pan = MainFrameBase::IsPanBinding();
    const bool rotate = MainFrameBase::IsRotateBinding();
    const bool zoom = MainFrameBase::IsZoomBinding();
    if (MainFrameBase::IsLeftDragWithoutAlt() && !pan && !rotate && !zoom) {
        if (!Drag(position))
            return;
    } else if (pan || rotate || zoom) {
        Navigate(position);
    } else {
        Hover(position);
    }
    UpdateCursor();
    m_LastPos = position;
}

void View3DBase::Navigate(const vec2& position)
{
    const float dx = position.x - m_LastPos.x;
    const float dy = position.y - m_LastPos.y;
    if (MainFrameBase::IsZoomBinding()) {
        if (m_Camera) {
            const ZoomSettings zoom = ReadZoomSettings();
            double factor = zoom.increment * kZoomDragFactor;
            if (zoom.direction == 0)
                factor = -factor;
            m_Camera->Dolly(dy * static_cast<float>(factor));
            m_InteractionMode = InteractionZoom;
        }
        Redraw(false);
    } else if (MainFrameBase::IsPanBinding()) {
        if (m_Camera)
            m_Camera->Navigate(
                Camera::NavigatePan, m_ViewWidth, m_ViewHeight, vec2(dx, dy), vec3(0, 0, 0), vec3(0, 1, 0));
        m_InteractionMode = InteractionPan;
        Redraw(false);
    } else if (MainFrameBase::IsRotateBinding()) {
        if (m_Camera) {
            const vec3 pivot = g_Library.GetAvatar().GetRootJointPosition();
            m_Camera->RotateAbout(dx * kOrbitPerPixel, pivot, vec3(0, 1, 0));
            vec3 side = m_Camera->EyeToWorldDirection(vec3(1, 0, 0));
            side.Normalize();
            m_Camera->RotateAbout(dy * kOrbitPerPixel, pivot, side);
        }
        m_InteractionMode = InteractionRotate;
        Redraw(false);
    }
}

int View3DBase::HandleHoverMode(int name) const
{
    if (const int handle = GizmoHandleOf(name); handle >= 0)
        return kHandleHoverModes[handle];
    if (name == m_TextureGizmo.GetRingName())
        return InteractionRotate;
    if (m_TextureGizmo.HandleOf(name) >= 0)
        return m_TextureGizmo.HandleCursor(name);
    return InteractionNone;
}

void View3DBase::Hover(const vec2& position)
{
    PatternEditor* editor = FindPatternEditor();
    const int tool = editor ? editor->GetMode() : -1;
    const bool ready = editor && editor->IsReadyFor3DEdit();
    const bool pickCloth = g_RunMode == 2 && ready
        && (tool == PatternEditor::MODE_SEGMENT_SEWING || tool == PatternEditor::MODE_FREE_SEWING);
    const int x = static_cast<int>(position.x);
    const int y = static_cast<int>(static_cast<float>(m_ViewHeight) - position.y);
    const int count = PickAt(x, y, pickCloth ? PickCloth : PickGizmo);
    if (count < 1) {
        m_PickedName = 0;
        m_InteractionMode = InteractionNone;
        Redraw(false);
        return;
    }
    const int name = NearestPickHit(count, m_SelectBuffer);
    ClothController* cloth = g_Library.GetClothController();
    if (cloth && g_RunMode == 2 && IsSewingTool(tool) && ready) {
        Element* element = name > 0 ? Element::FindElement(name) : nullptr;
        Pattern* pattern = cloth->GetPatternOfMatMesh(dynamic_cast<MatMesh*>(element));
        const vec2 point = cloth->PickPatternPoint2D(x, static_cast<int>(position.y), m_ViewHeight, pattern);
        int cursor = 0;
        editor->MouseMove(static_cast<int>(position.y), point, vec2(0, 0), false, &cursor);
        RedrawView2D();
    } else {
        m_InteractionMode = HandleHoverMode(name);
        m_PickedName = name;
    }
    Redraw(false);
}

bool View3DBase::Drag(const vec2& position)
{
    Element* element = m_PickedId != 0 ? Element::FindElement(m_PickedId) : nullptr;
    PatternEditor* editor = FindPatternEditor();
    const int tool = editor ? editor->GetMode() : -1;
    if (tool == PatternEditor::MODE_EDIT_TEXTURE && g_RunMode == 2)
        return DragTexture(position);
    if (!element)
        return true;
    if (const int handle = GizmoHandleOf(m_PickedName); handle >= 0 && m_Camera) {
        BeginPieceMove(*element);
        DragGizmoHandle(*element, handle, position);
        Redraw(false);
        return true;
    }
    ClothController* cloth = g_Library.GetClothController();
    Pattern* picked = cloth ? cloth->GetPickedPattern() : nullptr;
    if (cloth && tool == PatternEditor::MODE_EDIT_PATTERN && g_RunMode == 2 && editor->IsReadyFor3DEdit()
        && dynamic_cast<PatternMatMesh*>(element) && picked && !picked->IsFullySelected(true)) {
        DragPatternIn3D(position);
    } else if (m_Camera) {
        BeginPieceMove(*element);
        MoveInScreenPlane(*element, position);
    }
    Redraw(false);
    return true;
}

void View3DBase::DragPatternIn3D(const vec2& position)
{
    ClothController& cloth = *g_Library.GetClothController();
    PatternEditor* editor = FindPatternEditor();
    if (editor && m_Camera) {
        const vec2 ndc((position.x - m_PressPos.x) / static_cast<float>(std::max(m_ViewWidth, 1)) * 2.0f,
            -(position.y - m_PressPos.y) / static_cast<float>(std::max(m_ViewHeight, 1)) * 2.0f);
        m_SeamOverlayOffset
            = m_Camera->NdcToWorldOffset(ndc) * (m_Camera->DistanceToEye(cloth.GetPickedPoint()) / m_Camera->GetNear());
        const vec2 point
            = cloth.GetPickedPatternPoint2D() + vec2(position.x - m_PressPos.x, -(position.y - m_PressPos.y));
        int cursor = 0;
        editor->MouseMove(static_cast<int>(position.y), point, vec2(0, 0), true, &cursor);
        RedrawView2D();
    }
    m_InteractionMode = InteractionMove;
}

void View3DBase::BeginPieceMove(Element& element)
{
    // A simulating cloth is pulled at the grabbed vertex, not moved; what it
    // does then is the simulation's.
    ClothController* cloth = g_Library.GetClothController();
    if (m_PieceMove || !cloth || cloth->IsActive() || !dynamic_cast<PatternMatMesh*>(&element))
        return;
    std::vector<Pattern*> selected;
    cloth->CollectSelectedPatterns(selected);
    m_PieceMove = std::make_unique<UnReMovePatternsIn3D>(FindPatternEditor(), selected);
}

void View3DBase::FinishPieceMove()
{
    std::unique_ptr<UnReMovePatternsIn3D> move = std::move(m_PieceMove);
    PatternEditor* editor = FindPatternEditor();
    if (move && editor && move->HasChanged())
        editor->PushUndo(move.release());
}

void View3DBase::MoveInScreenPlane(Element& element, const vec2& position)
{
    const vec2 ndc((position.x - m_LastPos.x) / static_cast<float>(std::max(m_ViewWidth, 1)) * 2.0f,
        -(position.y - m_LastPos.y) / static_cast<float>(std::max(m_ViewHeight, 1)) * 2.0f);
    const vec3 offset
        = m_Camera->NdcToWorldOffset(ndc) * (m_Camera->DistanceToEye(m_PickedPosition) / m_Camera->GetNear());
    element.Translate(offset);
    m_PickedPosition += offset;
    m_InteractionMode = InteractionMove;
}

void View3DBase::ButtonUp(const vec2& position, const vec2& screenPosition)
{
    if (!m_ButtonDown)
        return;
    m_ButtonDown = false;
    Element* element = m_PickedId != 0 ? Element::FindElement(m_PickedId) : nullptr;
    if (MainFrameBase::IsLeftDragWithoutAlt()) {
        ReleaseLeftButton(element, position);
    } else if (MainFrameBase::IsPopupMenuBinding() && position.x == m_PressPos.x && position.y == m_PressPos.y) {
        // Picked first, so that the menu is that of what lies under the
        // cursor.
        PickAndStartDrag(position, screenPosition);
        if (ClothController* cloth = g_Library.GetClothController())
            cloth->ReleaseDraggedVertex();
        Redraw(false);
        ShowContextMenu(screenPosition);
    }
    // After the pattern editor's release, whose records belong before it.
    FinishPieceMove();
    AfterButtonUp();
}

void View3DBase::ReleaseLeftButton(Element* element, const vec2& position)
{
    PatternEditor* editor = FindPatternEditor();
    const int tool = editor ? editor->GetMode() : -1;
    const bool ready = editor && editor->IsReadyFor3DEdit();
    ClothController* cloth = g_Library.GetClothController();
    if (element) {
        element->ReleaseGrab();
        const bool clothPiece = dynamic_cast<PatternMatMesh*>(element) != nullptr;
        if (tool == PatternEditor::MODE_EDIT_PATTERN && g_RunMode == 2 && ready && clothPiece) {
            if (cloth) {
                m_SeamOverlayDrag = false;
                editor->ButtonUp(
                    cloth->GetPickedPatternPoint2D() + vec2(position.x - m_PressPos.x, -(position.y - m_PressPos.y)));
                RedrawView2D();
            }
        } else if (clothPiece) {
            Pattern* pattern = cloth ? cloth->GetPatternOfMatMesh(static_cast<MatMesh*>(element)) : nullptr;
            if (tool == PatternEditor::MODE_EDIT_TEXTURE && g_RunMode == 2 && ready && pattern && pattern->GetTexture()
                && (position - m_PressPos).Length() > kShortestTextureDrag) {
                std::vector<TextureShape2D*> collected;
                pattern->CollectSelectedSiblings(collected);
                std::vector<TextureShape2D*> shapes;
                for (TextureShape2D* shape : collected) {
                    if (!shape->GetTexture())
                        continue;
                    shape->UploadTextureCoordinates();
                    shapes.push_back(shape);
                }
                // The placements saved at the press are those of the same
                // shapes unless the selection changed in between.
                if (shapes.size() == m_SavedTextureAngles.size())
                    editor->PushUndo(new UnReTransformTexture(
                        editor, shapes, m_SavedTextureOffsets, m_SavedTextureScales, m_SavedTextureAngles));
            }
            RedrawView2D();
        }
    } else if (tool == PatternEditor::MODE_EDIT_SEAM_LINE && g_RunMode == 2) {
        editor->ClearOperationInProgress();
    }
    Redraw(false);
}

void View3DBase::WheelZoom(float delta)
{
    if (m_Camera) {
        const ZoomSettings zoom = ReadZoomSettings();
        const double d = zoom.direction != 0 ? -delta : delta;
        m_Camera->Dolly(static_cast<float>(zoom.increment * d));
        m_InteractionMode = InteractionZoom;
    }
    UpdateCursor();
    Redraw(false);
}

} // namespace Tandrel
