// The viewpoint of a 3D or 2D view: the view matrix (the node's local
// matrix, world to eye), the viewport, the orthographic or perspective (mono
// or stereo) projection and the conversions between pixels, normalised device
// coordinates, the near plane and the world. Owned by the scene root's camera
// list or by the pattern editor.
#pragma once

#include "Ingredient/Scene/Transformer3D.h"

#include <cstdint>

namespace Tandrel {

class Camera : public Transformer3D {
public:
    // Mouse navigation modes of Navigate.
    enum NavigateMode { NavigatePan = 0, NavigateDolly = 1, NavigateOrbit = 2, NavigateTurn = 3 };

    // Identity view matrix: the eye at the origin looking down -z.
    Camera();
    ~Camera() override = default;

    // Stores the projection kind and the viewport (window pixels, lower-left
    // corner), derives the half extents, sets the GL viewport and loads the
    // projection; the matrix mode is left at GL_PROJECTION. orthoHalfWidth is
    // used only by the orthographic projection.
    void SetViewport(
        bool orthographic, int x, int y, int width, int height, float orthoHalfWidth, bool stereo, bool leftEye);
    // Multiplies the current GL matrix by the projection.
    void ApplyProjection(bool stereo, bool leftEye) const;
    // Multiplies the current GL matrix by the view matrix of the eye.
    void ApplyViewMatrix(bool stereo, bool leftEye) const;
    // The pose shifted along its own x axis by half the eye separation.
    mat4 GetEyeMatrix(bool leftEye) const;

    // Widens (direction > 0) or narrows the orthographic view by step world
    // units within [50, 5000], keeping the aspect.
    void ZoomOrtho(int16_t direction, float step);
    // Sizes the orthographic view to show a width x height area with a
    // margin, keeping the aspect; returns height / width of the area.
    float FitOrtho(float width, float height);
    // Moves the camera along its viewing axis.
    void Dolly(float distance);
    // width and height are the view's pixels; delta is the mouse movement in
    // pixels; pivot and axis (world) are used by orbiting and turning.
    void Navigate(int mode, int width, int height, const vec2& delta, const vec3& pivot, const vec3& axis);
    // Radians, about the world axis through the pivot.
    void RotateAbout(float angle, const vec3& pivot, const vec3& axis);

    void SetEyePosition(const vec3& position);
    void MoveEye(const vec3& offset);
    // Radians about a unit axis; the eye position is kept.
    void SetRotation(const vec3& axis, float angle);
    vec3 GetEyePosition() const;
    vec3 GetViewDirection() const;
    vec3 EyeToWorldDirection(const vec3& direction) const;
    float DistanceToEye(const vec3& point) const;

    // Window pixels (y up) to normalised device coordinates of the viewport.
    vec2 ScreenToNdc(float x, float y) const;
    // The 2D point under the cursor for a camera looking down its z axis.
    vec2 NdcToPlane(const vec2& ndc) const;
    // The world point just behind the near plane.
    vec3 NdcToWorld(const vec2& ndc) const;
    vec3 NdcToWorldOffset(const vec2& ndcOffset) const;
    // In: a world point; out: the point in eye space, put on the near plane
    // when it lies in front of it. False (the eye-space point kept) when the
    // point is not in front of the near plane.
    bool ProjectToNearPlane(vec3& point) const;
    vec2 WorldToNdc(const vec3& point) const;
    vec2 WorldToScreen(const vec3& point) const;
    // The world length of pixelCount pixels: the base of every 2D pick and
    // snap tolerance.
    float PixelsToWorld(float pixelCount) const;

    bool IsOrthographic() const { return m_Orthographic; }
    int GetViewportX() const { return m_ViewportX; }
    int GetViewportY() const { return m_ViewportY; }
    int GetViewportWidth() const { return m_ViewportWidth; }
    int GetViewportHeight() const { return m_ViewportHeight; }
    float GetHalfWidth() const { return m_HalfWidth; }
    float GetHalfHeight() const { return m_HalfHeight; }
    float GetFieldOfView() const { return m_FieldOfView; }
    void SetFieldOfView(float degrees) { m_FieldOfView = degrees; }
    float GetNear() const { return m_Near; }
    float GetFar() const { return m_Far; }
    void SetClipDistances(float nearDistance, float farDistance)
    {
        m_Near = nearDistance;
        m_Far = farDistance;
    }
    float GetFocalLength() const { return m_FocalLength; }
    void SetFocalLength(float length) { m_FocalLength = length; }
    float GetEyeSeparation() const { return m_EyeSeparation; }
    void SetEyeSeparation(float separation) { m_EyeSeparation = separation; }

private:
    // Eye to world: the rigid inverse of the view matrix.
    mat4 Pose() const;
    void SetPose(const mat4& pose);

    bool m_Orthographic = false;
    int m_ViewportWidth = 0;
    int m_ViewportHeight = 0;
    int m_ViewportX = 0;
    int m_ViewportY = 0;
    // Orthographic: half extents of the view volume in world units;
    // perspective: of the window on the near plane. Valid after SetViewport.
    float m_HalfWidth = 0;
    float m_HalfHeight = 0;
    // Vertical, degrees.
    float m_FieldOfView = 40;
    float m_Near = 10;
    float m_Far = 100000;
    // Stereo: the distance at which the eyes' frusta converge.
    float m_FocalLength = 2000;
    float m_EyeSeparation = 30;
};

} // namespace Tandrel
