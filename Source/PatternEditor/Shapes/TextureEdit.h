// The texture tool's on-screen gizmo: a ring of fixed pixel size around a
// centre in the pattern plane, with eight handles, a pointer to the top
// handle and a dashed cross. It keeps its centre, angle and scale, finds the
// handle under the cursor and turns a handle drag into a scale; the editor
// applies the texture edits. The pattern editor owns its two gizmos (the
// main one and the ghost shown during a drag) for its whole life.
#pragma once

#include "Common/Vector.h"
#include "PatternEditor/Shapes/Shape2D.h"

#include <array>

namespace Tandrel {

class PatternEditor;

class TextureEdit : public Shape2D {
public:
    static constexpr int HANDLE_COUNT = 8;
    // PickHandle results beyond the handles 0 (top) to 7 (clockwise).
    static constexpr int PICKED_RING = 8;
    static constexpr int PICKED_NONE = 9;
    static constexpr float DEFAULT_RADIUS = 90.0f; // pixels

    TextureEdit();
    ~TextureEdit() override = default;

    // Builds the ring and the handles and hides the gizmo.
    void Setup(PatternEditor* editor);
    // Point in the pattern plane; also stored as the picked handle.
    int PickHandle(const vec2& point);
    // Degrees in [0, 360) of the point around the centre, on screen.
    float GetAngleToPoint(const vec2& point) const;
    void SetAngleAndCenter(const vec2& centre, float degrees);
    void SetAngle(float degrees) { m_Angle = degrees; }
    // Handle 0 to 7 dragged to the point: the scale along the handle's
    // axis (both axes for a corner) becomes its distance over the radius.
    void DragHandle(int handle, const vec2& point);
    // Ghost colours for the drag gizmo. Nothing while hidden.
    using Shape2D::DrawGL;
    void DrawGL(bool ghost);

    float GetRadius() const { return m_Radius; }
    float GetAngle() const { return m_Angle; }
    const vec2& GetScale() const { return m_Scale; }
    void SetScale(const vec2& scale) { m_Scale = scale; }
    // The ring is centred on its node's origin, so this is also the centre
    // of its box.
    vec2 GetCenter() const { return vec2(m_LocalMatrix[6], m_LocalMatrix[7]); }
    // Degrees from the centre to the press that began a rotate or scale
    // drag.
    float GetDragStartAngle() const { return m_DragStartAngle; }
    void SetDragStartAngle(float degrees) { m_DragStartAngle = degrees; }
    int GetLastPickedHandle() const { return m_PickedHandle; }
    void SetPickedHandle(int handle) { m_PickedHandle = handle; }
    const vec2& GetHandleOffset(int handle) const { return m_HandleOffsets[static_cast<std::size_t>(handle)]; }

private:
    // The editor camera's window pixels; one pixel per world unit without
    // a camera.
    vec2 ToScreen(const vec2& point) const;
    vec2 ScreenCentre() const;
    // The handle's offset turned by the gizmo angle, unscaled.
    vec2 RotatedOffset(int handle) const;

    float m_Radius = DEFAULT_RADIUS;
    std::array<vec2, HANDLE_COUNT> m_HandleOffsets {};
    float m_Angle = 0.0f; // degrees
    vec2 m_Scale {1.0f, 1.0f};
    int m_PickedHandle = PICKED_NONE;
    float m_DragStartAngle = 0.0f; // degrees
};

} // namespace Tandrel
