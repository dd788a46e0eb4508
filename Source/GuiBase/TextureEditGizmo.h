// The screen-space handle set with which the 3D view places a cloth piece's
// print texture: a ring of fixed pixel radius centred on the window position
// of an anchor point on the cloth, turned so that it follows the texture's
// own axes, with eight stretch handles on it. The 3D view base holds one;
// the view's press places it and its drag code turns, stretches and moves
// the textures. The names of the eight handles and the ring are taken from
// the program-wide element id counter at construction, so they never
// collide with element ids. The target is a cloth piece it does not own.
#pragma once

#include "Common/Vector.h"

#include <array>

namespace Tandrel {

class Element;

class TextureEditGizmo {
public:
    // Handle order of the handle names and points.
    enum Handle { Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, TopLeft, HandleCount };
    static constexpr int kHandleCount = HandleCount;
    static constexpr float kDefaultSize = 90.0f; // pixels

    TextureEditGizmo();

    // Names from the counter, size 90, stretches 1, angles 0, no target;
    // then the handle points from the size.
    void BuildGeometry();

    // Stores the anchor, the texture's world axes and the orientation sign
    // (only its sign counts) and turns the gizmo to follow the first axis on
    // the screen; returns that angle in degrees.
    float Place(const vec3& centre, const vec3& axisU, const vec3& axisV, float orientationSign);
    void SetAxes(const vec3& axisU, const vec3& axisV);
    void SetCenter(const vec3& centre) { m_Centre = centre; }
    void SetTarget(Element* target) { m_Target = target; }
    void SetTriangle(int triangle) { m_Triangle = triangle; }

    // Degrees: the direction from a to b, both taken as world points
    // (x, y, 0) projected with the scene root's camera.
    float ScreenDragAngle(const vec2& a, const vec2& b) const;
    // The resize cursor (5 to 8) of a handle at the current angle.
    int HandleCursor(int name) const;
    // The stretch factors of a handle held at a mouse point (GL pixels, y
    // upwards) for a gizmo centred on the given world point.
    void Drag(int name, const vec2& mouse, const vec3& centre);
    // Only with the edit-texture tool; in pick form under an 8 x 8 pixel
    // region centred on the GL pixel (x, y).
    void Draw(bool pick, int x, int y) const;
    // A line strip of trunc(degrees / 5) + 2 vertices on the circle.
    static void DrawCircleXY(float radius, float degrees);

    // One of the nine names of this gizmo.
    bool OwnsName(int name) const;
    // The handle of a name, -1 for the ring and any other name.
    int HandleOf(int name) const;
    int GetHandleName(int handle) const { return m_HandleNames[static_cast<std::size_t>(handle)]; }
    int GetRingName() const { return m_RingName; }
    const vec3& GetHandlePoint(int handle) const { return m_HandlePoints[static_cast<std::size_t>(handle)]; }

    float GetSize() const { return m_Size; }
    float GetAngle() const { return m_Angle; }
    void SetAngle(float degrees) { m_Angle = degrees; }
    float GetStartAngle() const { return m_StartAngle; }
    void SetStartAngle(float degrees) { m_StartAngle = degrees; }
    float GetStartScreenAngle() const { return m_StartScreenAngle; }
    void SetStartScreenAngle(float degrees) { m_StartScreenAngle = degrees; }
    const vec3& GetAxisU() const { return m_AxisU; }
    const vec3& GetAxisV() const { return m_AxisV; }
    float GetOrientationSign() const { return m_OrientationSign; }
    int GetTriangle() const { return m_Triangle; }
    vec2 GetStretch() const { return {m_StretchX, m_StretchY}; }
    Element* GetTarget() const { return m_Target; }
    const vec3& GetCenter() const { return m_Centre; }

private:
    void Init();
    // The dashed yellow lines and the red line to the top handle.
    void DrawGuideLines() const;

    float m_Size = kDefaultSize;
    std::array<vec3, kHandleCount> m_HandlePoints {};
    float m_Angle = 0.0f;
    float m_StartAngle = 0.0f;
    vec3 m_AxisU;
    vec3 m_AxisV;
    float m_OrientationSign = 0.0f;
    int m_Triangle = 0;
    float m_StretchX = 1.0f;
    float m_StretchY = 1.0f;
    float m_StartScreenAngle = 0.0f;
    Element* m_Target = nullptr;
    vec3 m_Centre {0.0f, 0.0f, 0.0f};
    std::array<int, kHandleCount> m_HandleNames {};
    int m_RingName = 0;
};

} // namespace Tandrel
