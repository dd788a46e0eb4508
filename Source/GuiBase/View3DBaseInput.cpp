// The 3D view's mouse: the navigation bindings choose between panning,
// orbiting and zooming the camera, and a click of the pop-up binding opens
// the context menu.
#include "GuiBase/View3DBase.h"

#include "Cloth/ClothController.h"
#include "Common/SettingsStore.h"
#include "GuiBase/MainFrameBase.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/Library.h"

namespace Tandrel {

namespace {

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
    zoom.increment = settings.value(QStringLiteral("ZoomIncrement"), 0.0).toDouble();
    zoom.direction = settings.value(QStringLiteral("ZoomDirection"), 0).toInt();
    return zoom;
}

vec3 OrbitPivot()
{
    const Transformer3D* skinRoot = g_Library.GetAvatar().GetSkinRoot();
    if (!skinRoot || skinRoot->GetChildren().IsEmpty())
        return vec3(0, 0, 0);
    return skinRoot->GetChildren()[0]->GetPosition();
}

} // namespace

void View3DBase::ButtonDown(const vec2& position, const vec2&)
{
    if (ClothController* cloth = g_Library.GetClothController())
        cloth->ReleaseDraggedVertex();
    m_ButtonDown = true;
    m_LastPos = position;
    m_PressPos = position;
    if (m_MainFrame) {
        if (m_MainFrame->IsLeftDragWithoutAlt())
            m_InteractionMode = InteractionNone;
        else if (m_MainFrame->IsPanBinding())
            m_InteractionMode = InteractionPan;
        else if (m_MainFrame->IsRotateBinding())
            m_InteractionMode = InteractionRotate;
    }
    Redraw(false);
    UpdateCursor();
    AfterButtonDown();
}

void View3DBase::MouseMove(const vec2& position)
{
    if (m_MainFrame) {
        const bool navigating = !m_MainFrame->IsLeftDragWithoutAlt() || m_MainFrame->IsPanBinding()
            || m_MainFrame->IsRotateBinding() || m_MainFrame->IsZoomBinding();
        if (navigating)
            Navigate(position);
    }
    UpdateCursor();
    m_LastPos = position;
}

void View3DBase::Navigate(const vec2& position)
{
    const float dx = position.x - m_LastPos.x;
    const float dy = position.y - m_LastPos.y;
    if (m_MainFrame->IsZoomBinding()) {
        if (m_Camera) {
            const ZoomSettings zoom = ReadZoomSettings();
            double factor = zoom.increment * kZoomDragFactor;
            if (zoom.direction == 0)
                factor = -factor;
            m_Camera->Dolly(dy * static_cast<float>(factor));
            m_InteractionMode = InteractionZoom;
        }
        Redraw(false);
    } else if (m_MainFrame->IsPanBinding()) {
        if (m_Camera)
            m_Camera->Navigate(Camera::NavigatePan, m_ViewWidth, m_ViewHeight, vec2(dx, dy), vec3(0, 0, 0),
                vec3(0, 1, 0));
        m_InteractionMode = InteractionPan;
        Redraw(false);
    } else if (m_MainFrame->IsRotateBinding()) {
        if (m_Camera) {
            const vec3 pivot = OrbitPivot();
            m_Camera->RotateAbout(dx * kOrbitPerPixel, pivot, vec3(0, 1, 0));
            vec3 side = m_Camera->EyeToWorldDirection(vec3(1, 0, 0));
            side.Normalize();
            m_Camera->RotateAbout(dy * kOrbitPerPixel, pivot, side);
        }
        m_InteractionMode = InteractionRotate;
        Redraw(false);
    }
}

void View3DBase::ButtonUp(const vec2& position, const vec2& screenPosition)
{
    if (!m_ButtonDown)
        return;
    m_ButtonDown = false;
    if (m_MainFrame && m_MainFrame->IsLeftDragWithoutAlt()) {
        Redraw(false);
    } else if (m_MainFrame && m_MainFrame->IsPopupMenuBinding() && position.x == m_PressPos.x
        && position.y == m_PressPos.y) {
        if (ClothController* cloth = g_Library.GetClothController())
            cloth->ReleaseDraggedVertex();
        Redraw(false);
        ShowContextMenu(screenPosition);
    }
    AfterButtonUp();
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
