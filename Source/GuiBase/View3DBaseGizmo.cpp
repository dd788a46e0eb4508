// The transform gizmo of the 3D view: which picked element shows it, its
// frame on the screen, its handles in the scene and pick passes, and the
// drags of its handles.
#include "Common/TDGL.h"

#include "GuiBase/View3DBase.h"

#include "Cloth/ClothController.h"
#include "GuiBase/TransformGizmo.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Light.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Content/PatternMatMesh.h"
#include "Ingredient/Content/WindController.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "PatternEditor/Editor/PatternEditor.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <algorithm>
#include <cmath>

namespace Tandrel {

namespace {

// Radians of turn per pixel of the screen-mode rings.
constexpr float kRingTurnPerPixel = 0.007f;
// The scale handles change the factor by this per pixel.
constexpr float kScalePerPixel = 1.0f / 1000.0f;

bool IsSewingTool(int tool)
{
    return tool == PatternEditor::MODE_SEGMENT_SEWING || tool == PatternEditor::MODE_FREE_SEWING
        || tool == PatternEditor::MODE_EDIT_SEAM_LINE;
}

const vec3 kWorldAxes[3] = {vec3(1, 0, 0), vec3(0, 1, 0), vec3(0, 0, 1)};

} // namespace

int View3DBase::GizmoHandleOf(int name) const
{
    const auto it = std::find(m_GizmoNames.begin(), m_GizmoNames.end(), name);
    return it == m_GizmoNames.end() ? -1 : static_cast<int>(it - m_GizmoNames.begin());
}

bool View3DBase::ShowsGizmoFor(Element& element) const
{
    // A cloth piece is moved through its cloth, which the simulation owns
    // while it runs.
    if (dynamic_cast<PatternMatMesh*>(&element))
        return !IsSimulating();
    return dynamic_cast<Transformer3D*>(&element) || dynamic_cast<Light*>(&element) || dynamic_cast<Pan*>(&element)
        || dynamic_cast<WindController*>(&element);
}

void View3DBase::DrawGizmo(bool pick, int x, int y)
{
    if (!m_Camera || m_PickedId == 0)
        return;
    Element* element = Element::FindElement(m_PickedId);
    if (!element)
        return;
    const PatternEditor* editor = FindPatternEditor();
    const int tool = editor ? editor->GetMode() : -1;
    if (g_RunMode == 2 && tool == PatternEditor::MODE_EDIT_TEXTURE) {
        ClothController* cloth = g_Library.GetClothController();
        const Pattern* pattern = cloth ? cloth->GetPatternOfMatMesh(dynamic_cast<MatMesh*>(element)) : nullptr;
        if (pattern && pattern->GetTexture())
            m_TextureGizmo.Draw(pick, x, y);
        return;
    }
    if ((g_RunMode == 2 && IsSewingTool(tool)) || !ShowsGizmoFor(*element))
        return;

    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glUseProgram(0);
    glPushAttrib(GL_ENABLE_BIT | GL_LINE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const Camera& camera = *m_Camera;
    TransformGizmo::PushPixelProjection(camera, pick, x, y);
    const vec2 s = camera.WorldToScreen(m_PickedPosition);
    if (m_GizmoMode == GizmoScreen || m_GizmoMode == GizmoScale) {
        glTranslatef(s.x, s.y, 0.0f);
    } else {
        // The world (or local) axes as the camera sees them, at the
        // picked position's pixel and a constant size.
        mat4 frame = camera.GetLocalMatrix();
        if (m_GizmoMode == GizmoLocal)
            frame = frame * element->GetWorldMatrix();
        frame[12] = s.x;
        frame[13] = s.y;
        frame[14] = 0.0f;
        glMultMatrixf(frame.Data());
    }
    TransformGizmo::DrawHandles(m_GizmoMode, m_GizmoNames, m_PickedName);
    TransformGizmo::PopPixelProjection();
    glPopAttrib();
    glUseProgram(static_cast<GLuint>(program));
}

vec3 View3DBase::ViewRay(const vec2& position) const
{
    const vec3 eye = m_Camera->GetEyePosition();
    vec3 ray
        = m_Camera->NdcToWorld(m_Camera->ScreenToNdc(position.x, static_cast<float>(m_ViewHeight) - position.y)) - eye;
    ray.Normalize();
    return ray;
}

vec3 View3DBase::DragOnAxis(const vec2& position, const vec2& previous, const vec3& pivot, const vec3& axis) const
{
    if (!m_Camera)
        return vec3(0, 0, 0);
    return TransformGizmo::DisplacementAlongAxis(
        m_Camera->GetEyePosition(), ViewRay(position), ViewRay(previous), pivot, axis);
}

vec3 View3DBase::DragInPlane(const vec2& position, const vec2& previous, const vec3& pivot, const vec3& normal) const
{
    if (!m_Camera)
        return vec3(0, 0, 0);
    return TransformGizmo::DisplacementInPlane(
        m_Camera->GetEyePosition(), ViewRay(position), ViewRay(previous), pivot, normal);
}

float View3DBase::DragRotationAngle(
    const vec2& position, const vec2& previous, const vec3& pivot, const vec3& axis) const
{
    if (!m_Camera)
        return 0.0f;
    return TransformGizmo::RotationAboutAxis(
        m_Camera->GetEyePosition(), ViewRay(position), ViewRay(previous), pivot, axis);
}

float View3DBase::EdgeOnRotationAngle(const vec2& position, const vec2& previous, const vec3&, const vec3& axis) const
{
    if (!m_Camera)
        return 0.0f;
    const float height = static_cast<float>(m_ViewHeight);
    const vec3 near1 = m_Camera->NdcToWorld(m_Camera->ScreenToNdc(position.x, height - position.y));
    const vec3 near2 = m_Camera->NdcToWorld(m_Camera->ScreenToNdc(previous.x, height - previous.y));
    return TransformGizmo::EdgeOnRotation(near1, near2, axis, m_Camera->GetViewDirection());
}

void View3DBase::DragGizmoHandle(Element& element, int handle, const vec2& position)
{
    const Camera& camera = *m_Camera;
    const float dx = position.x - m_LastPos.x;
    const float dy = position.y - m_LastPos.y;
    const float ndx = dx / static_cast<float>(std::max(m_ViewWidth, 1)) * 2.0f;
    const float ndy = dy / static_cast<float>(std::max(m_ViewHeight, 1)) * -2.0f;
    vec3& pivot = m_PickedPosition;
    const float nearScale = camera.DistanceToEye(pivot) / camera.GetNear();
    const auto translate = [&](const vec3& offset) {
        element.Translate(offset);
        pivot += offset;
        m_InteractionMode = InteractionGizmoTranslate;
    };
    const auto rotate = [&](vec3 axis, float angle) {
        axis.Normalize();
        element.Rotate(axis, angle, pivot);
        m_InteractionMode = InteractionRotate;
    };
    const auto scale = [&](float factor, int axis, int cursor) {
        element.Scale(factor, camera.GetLocalMatrix().RigidInverse().GetRotationPart(), axis);
        m_InteractionMode = cursor;
    };

    switch (handle) {
    case GizmoXScale:
        scale(1.0f + dx * kScalePerPixel, 0, InteractionResizeHorizontal);
        return;
    case GizmoYScale:
        scale(1.0f - dy * kScalePerPixel, 1, InteractionResizeVertical);
        return;
    case GizmoZScale:
        scale(1.0f - dy * kScalePerPixel, 2, InteractionResizeVertical);
        return;
    case GizmoXYScale:
        scale(1.0f + (dx - dy) * kScalePerPixel, 3, InteractionResizeRising);
        return;
    default:
        break;
    }

    if (m_GizmoMode == GizmoScreen) {
        const float halfWidth = camera.GetHalfWidth();
        const float halfHeight = camera.GetHalfHeight();
        switch (handle) {
        case GizmoXAxis:
            translate(camera.EyeToWorldDirection(vec3(ndx * halfWidth, 0, 0)) * nearScale);
            return;
        case GizmoYAxis:
            translate(camera.EyeToWorldDirection(vec3(0, ndy * halfHeight, 0)) * nearScale);
            return;
        case GizmoZAxis:
            translate(camera.EyeToWorldDirection(vec3(0, 0, -ndy * halfHeight)) * nearScale);
            return;
        case GizmoXYPlane:
            translate(camera.NdcToWorldOffset(vec2(ndx, ndy)) * nearScale);
            return;
        case GizmoXRing:
            rotate(camera.EyeToWorldDirection(vec3(1, 0, 0)), dy * kRingTurnPerPixel);
            return;
        case GizmoYRing:
            rotate(camera.EyeToWorldDirection(vec3(0, 1, 0)), dx * kRingTurnPerPixel);
            return;
        case GizmoZRing: {
            const float height = static_cast<float>(m_ViewHeight);
            const vec2 centre = camera.WorldToScreen(pivot);
            vec2 u = vec2(m_LastPos.x, height - m_LastPos.y) - centre;
            vec2 v = vec2(position.x, height - position.y) - centre;
            Normalize2D(u);
            Normalize2D(v);
            float angle = std::acos(std::clamp(u.Dot(v), -1.0f, 1.0f));
            if (u.x * v.y - u.y * v.x < 0.0f)
                angle = -angle;
            rotate(camera.EyeToWorldDirection(vec3(0, 0, 1)), angle);
            return;
        }
        default:
            break;
        }
    }

    // World and local modes (and the planes the screen mode does not draw).
    const auto axisOf = [&](int index) {
        const vec3& world = kWorldAxes[index];
        return m_GizmoMode == GizmoLocal ? element.TransformDirection(world) : world;
    };
    switch (handle) {
    case GizmoXAxis:
    case GizmoYAxis:
    case GizmoZAxis:
        translate(DragOnAxis(position, m_LastPos, pivot, axisOf(handle - GizmoXAxis)));
        return;
    case GizmoXYPlane:
        translate(DragInPlane(position, m_LastPos, pivot, axisOf(2)));
        return;
    case GizmoXZPlane:
        translate(DragInPlane(position, m_LastPos, pivot, axisOf(1)));
        return;
    case GizmoYZPlane:
        translate(DragInPlane(position, m_LastPos, pivot, axisOf(0)));
        return;
    case GizmoXRing:
    case GizmoYRing:
    case GizmoZRing: {
        const vec3 axis = axisOf(handle - GizmoXRing);
        rotate(axis,
            m_RingEdgeOn ? EdgeOnRotationAngle(position, m_LastPos, pivot, axis)
                         : DragRotationAngle(position, m_LastPos, pivot, axis));
        return;
    }
    default:
        return;
    }
}

} // namespace Tandrel
