#include "Common/TDGL.h"

#include "Ingredient/Content/Camera.h"

#include "Common/TransformMatrices.h"

#include <algorithm>
#include <cmath>

namespace Tandrel {

namespace {

constexpr float kPi = 3.1415927f;
constexpr double kDegreesToRadians = 0.0174532925;
constexpr float kOrthoNear = -1;
constexpr float kMaxOrthoHalfWidth = 5000;
constexpr float kMinOrthoHalfWidth = 50;
// World units added on each side of an area fitted into the view.
constexpr float kFitMargin = 100;
// Pan and dolly: world units for a drag across the whole view.
constexpr float kNavigateTravel = 4000;
// Orbit and turn: radians for a drag across the whole view.
constexpr float kNavigateTurn = 6;
// Keeps NdcToWorld's point clear of the near clip plane.
constexpr float kBehindNearPlane = 1e-4f;

// A minimised view reports 0 pixels; counting it as one keeps every ratio
// finite, so no NaN reaches the half extents or the view matrix.
float Pixels(int size)
{
    return static_cast<float>(std::max(size, 1));
}

} // namespace

Camera::Camera()
{
    Init(ElementTypeCamera, "Camera", mat4::Identity());
}

mat4 Camera::Pose() const
{
    return GetLocalMatrix().RigidInverse();
}

void Camera::SetPose(const mat4& pose)
{
    SetLocalMatrix(pose.RigidInverse());
}

void Camera::SetViewport(
    bool orthographic, int x, int y, int width, int height, float orthoHalfWidth, bool stereo, bool leftEye)
{
    m_Orthographic = orthographic;
    m_ViewportX = x;
    m_ViewportY = y;
    m_ViewportWidth = width;
    m_ViewportHeight = height;
    if (orthographic) {
        m_HalfWidth = orthoHalfWidth;
        m_HalfHeight = Pixels(height) * m_HalfWidth / Pixels(width);
    } else {
        m_HalfHeight = std::tan(m_FieldOfView * kPi / 180 * 0.5f) * m_Near;
        m_HalfWidth = Pixels(width) * m_HalfHeight / Pixels(height);
    }
    glViewport(x, y, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    ApplyProjection(stereo, leftEye);
}

void Camera::ApplyProjection(bool stereo, bool leftEye) const
{
    if (m_Orthographic) {
        glOrtho(-m_HalfWidth, m_HalfWidth, -m_HalfHeight, m_HalfHeight, kOrthoNear, m_Far);
        return;
    }
    const double aspect = Pixels(m_ViewportWidth) / Pixels(m_ViewportHeight);
    if (!stereo) {
        gluPerspective(m_FieldOfView, aspect, m_Near, m_Far);
        return;
    }
    // Parallel eyes (GetEyeMatrix) with asymmetric frusta that meet at the
    // focal length.
    const double top = m_Near * std::tan(m_FieldOfView * kDegreesToRadians * 0.5);
    const double right = aspect * top;
    const double shift = m_EyeSeparation * 0.5 * m_Near / m_FocalLength;
    if (leftEye)
        glFrustum(shift - right, shift + right, -top, top, m_Near, m_Far);
    else
        glFrustum(-right - shift, right - shift, -top, top, m_Near, m_Far);
}

void Camera::ApplyViewMatrix(bool stereo, bool leftEye) const
{
    if (stereo)
        glMultMatrixf(GetEyeMatrix(leftEye).RigidInverse().Data());
    else
        glMultMatrixf(GetLocalMatrix().Data());
}

mat4 Camera::GetEyeMatrix(bool leftEye) const
{
    mat4 pose = Pose();
    vec3 side(pose[0], pose[1], pose[2]);
    side.Normalize();
    const float offset = (leftEye ? -0.5f : 0.5f) * m_EyeSeparation;
    pose[12] += side.x * offset;
    pose[13] += side.y * offset;
    pose[14] += side.z * offset;
    return pose;
}

void Camera::ZoomOrtho(int16_t direction, float step)
{
    // Whatever the step, the width stays within its bounds.
    if (!std::isfinite(step))
        return;
    const float halfWidth = std::clamp(
        direction > 0 ? m_HalfWidth + step : m_HalfWidth - step, kMinOrthoHalfWidth, kMaxOrthoHalfWidth);
    m_HalfHeight *= halfWidth / m_HalfWidth;
    m_HalfWidth = halfWidth;
}

float Camera::FitOrtho(float width, float height)
{
    const float aspect = m_HalfHeight / m_HalfWidth;
    const float areaAspect = height / width;
    if (areaAspect > aspect)
        m_HalfWidth = height * 0.5f / aspect + kFitMargin;
    else
        m_HalfWidth = width * 0.5f + kFitMargin;
    m_HalfHeight = aspect * m_HalfWidth;
    return areaAspect;
}

void Camera::Dolly(float distance)
{
    mat4 view = GetLocalMatrix();
    view[14] += distance;
    SetLocalMatrix(view);
}

void Camera::Navigate(int mode, int width, int height, const vec2& delta, const vec3& pivot, const vec3& axis)
{
    mat4 view = GetLocalMatrix();
    switch (mode) {
    case NavigatePan:
        view[12] += delta.x * kNavigateTravel / Pixels(width);
        view[13] -= delta.y * kNavigateTravel / Pixels(height);
        break;
    case NavigateDolly:
        view[14] += delta.y * kNavigateTravel / Pixels(height);
        break;
    case NavigateOrbit: {
        const float angle = delta.x * kNavigateTurn / Pixels(width);
        view = (TranslationMatrix(pivot) * RotationMatrix(angle, axis) * TranslationMatrix(-pivot) * Pose())
                   .RigidInverse();
        break;
    }
    case NavigateTurn: {
        const float angle = delta.y * kNavigateTurn / Pixels(height);
        view = (Pose() * RotationMatrix(angle, axis)).RigidInverse();
        break;
    }
    default:
        break;
    }
    SetLocalMatrix(view);
}

void Camera::RotateAbout(float angle, const vec3& pivot, const vec3& axis)
{
    SetPose(TranslationMatrix(pivot) * RotationMatrix(angle, axis) * TranslationMatrix(-pivot) * Pose());
}

void Camera::SetEyePosition(const vec3& position)
{
    mat4 pose = Pose();
    pose[12] = position.x;
    pose[13] = position.y;
    pose[14] = position.z;
    SetPose(pose);
}

void Camera::MoveEye(const vec3& offset)
{
    SetEyePosition(GetEyePosition() + offset);
}

void Camera::SetRotation(const vec3& axis, float angle)
{
    mat4 pose = Pose();
    pose.SetRotation(angle, axis);
    SetPose(pose);
}

vec3 Camera::GetEyePosition() const
{
    return Pose().GetTranslation();
}

vec3 Camera::GetViewDirection() const
{
    const mat4 pose = Pose();
    vec3 direction(-pose[8], -pose[9], -pose[10]);
    direction.Normalize();
    return direction;
}

vec3 Camera::EyeToWorldDirection(const vec3& direction) const
{
    return TransformVector(Pose(), direction);
}

float Camera::DistanceToEye(const vec3& point) const
{
    return (point - GetEyePosition()).Length();
}

vec2 Camera::ScreenToNdc(float x, float y) const
{
    const float halfWidth = Pixels(m_ViewportWidth) * 0.5f;
    const float halfHeight = Pixels(m_ViewportHeight) * 0.5f;
    return {(x - (m_ViewportX + halfWidth)) / halfWidth, (y - (m_ViewportY + halfHeight)) / halfHeight};
}

vec2 Camera::NdcToPlane(const vec2& ndc) const
{
    const vec3 eye = GetEyePosition();
    return {m_HalfWidth * ndc.x + eye.x, m_HalfHeight * ndc.y + eye.y};
}

vec3 Camera::NdcToWorld(const vec2& ndc) const
{
    return TransformPoint(Pose(), {m_HalfWidth * ndc.x, m_HalfHeight * ndc.y, -m_Near - kBehindNearPlane});
}

vec3 Camera::NdcToWorldOffset(const vec2& ndcOffset) const
{
    return TransformVector(Pose(), {m_HalfWidth * ndcOffset.x, m_HalfHeight * ndcOffset.y, 0});
}

bool Camera::ProjectToNearPlane(vec3& point) const
{
    point = TransformPoint(GetLocalMatrix(), point);
    if (!(point.z < -m_Near))
        return false;
    if (!m_Orthographic) {
        point.x = -point.x / point.z * m_Near;
        point.y = -point.y / point.z * m_Near;
    }
    point.z = -m_Near;
    return true;
}

vec2 Camera::WorldToNdc(const vec3& point) const
{
    vec3 projected = point;
    ProjectToNearPlane(projected);
    return {projected.x / m_HalfWidth, projected.y / m_HalfHeight};
}

vec2 Camera::WorldToScreen(const vec3& point) const
{
    const vec2 ndc = WorldToNdc(point);
    return {
        (ndc.x * 0.5f + 0.5f) * m_ViewportWidth + m_ViewportX, (ndc.y * 0.5f + 0.5f) * m_ViewportHeight + m_ViewportY};
}

float Camera::PixelsToWorld(float pixelCount) const
{
    return pixelCount * 2 * m_HalfWidth / Pixels(m_ViewportWidth);
}

} // namespace Tandrel
