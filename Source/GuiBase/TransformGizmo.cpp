/*
 * Draws the transform gizmo with immediate-mode OpenGL and turns pairs of mouse rays into
 * movements. DrawHandles picks the set of handles for a mode and hands each to a HandleDrawer,
 * which loads its selection name before its geometry, so one routine serves both the visible pass
 * and a selection pass. PushPixelProjection and PopPixelProjection must bracket such drawing as a
 * pair, because they leave and restore entries on both matrix stacks. The ray functions touch no
 * GL state; they take the current ray first and the previous one second, so results point from the
 * old position to the new.
 */
#include "Common/TDGL.h"

#include "GuiBase/TransformGizmo.h"

#include "Common/GLHelpers.h"
#include "Common/TransformMatrices.h"
#include "GuiBase/View3DBase.h"
#include "Ingredient/Content/Camera.h"

#include <algorithm>
#include <cmath>

namespace Tandrel::TransformGizmo {

namespace {

constexpr float kDegreesPerRadian = 57.29577951308232f;
constexpr float kArcStepDegrees = 5.0f;
constexpr double kPixelDepth = 1000.0;
constexpr int kTipSlices = 10;
constexpr int kTipStacks = 5;
// The slanted z axis: 20 degrees about x after -14 degrees about y.
constexpr float kSlantAboutX = 20.0f;
constexpr float kSlantAboutY = -14.0f;
constexpr float kLineWidth = 1.0f;
constexpr float kHighlightedLineWidth = 3.0f;
constexpr float kPlaneAlpha = 0.3f;
constexpr float kHighlightedPlaneAlpha = 0.8f;
// A ray within this of the axis direction (|cos|) runs along it.
constexpr float kAlongAxisLow = 0.99999f;
constexpr float kAlongAxisHigh = 1.00001f;
constexpr float kParallel = 0.00001f;

const vec3 kRed(1, 0, 0);
const vec3 kGreen(0, 1, 0);
const vec3 kBlue(0, 0, 1);
const vec3 kYellow(1, 1, 0);

enum class Tip { Cone, Cylinder, ClosedCylinder };

mat4 SlantMatrix()
{
    return RotationMatrix(kSlantAboutX / kDegreesPerRadian, vec3(1, 0, 0))
        * RotationMatrix(kSlantAboutY / kDegreesPerRadian, vec3(0, 1, 0));
}

// The frame whose z axis is the handle's direction: the GLU primitives are
// drawn along z.
mat4 TipFrame(int axis, bool slanted)
{
    // A quarter turn about y carries z onto x; below, -90 degrees about x carries z onto y. The
    // slant is ignored for both.
    if (axis == 0)
        return RotationMatrix(90.0f / kDegreesPerRadian, vec3(0, 1, 0));
    if (axis == 1)
        return RotationMatrix(-90.0f / kDegreesPerRadian, vec3(1, 0, 0));
    return slanted ? SlantMatrix() : mat4::Identity();
}

// Keeps a reference to the names, so the array must outlive the drawer; DrawHandles uses one only
// for the length of its call.
class HandleDrawer {
public:
    HandleDrawer(const HandleNames& names, int highlightedName)
        : m_Names(names)
        , m_Highlighted(highlightedName)
    {
    }

    // Loads the handle's name and sets the line width; true when it is the
    // highlighted one.
    bool Begin(int handle) const
    {
        const int name = m_Names[static_cast<std::size_t>(handle)];
        // GL ignores this outside selection mode. In selection mode it replaces the top of the
        // name stack, so the caller must have pushed an entry first.
        glLoadName(static_cast<GLuint>(name));
        const bool highlighted = name == m_Highlighted;
        glLineWidth(highlighted ? kHighlightedLineWidth : kLineWidth);
        return highlighted;
    }

    void Axis(int handle, int axis, const vec3& colour, bool slanted, Tip tip) const
    {
        Begin(handle);
        glColor4f(colour.x, colour.y, colour.z, 1.0f);
        const mat4 frame = TipFrame(axis, slanted);
        // The shaft is drawn in the caller's frame, so its end is turned here; only the tip uses
        // the pushed matrix.
        const vec3 end = TransformVector(frame, vec3(0, 0, kAxisLength));
        glBegin(GL_LINES);
        glVertex3f(0, 0, 0);
        glVertex3f(end.x, end.y, end.z);
        glEnd();
        glPushMatrix();
        glMultMatrixf(frame.Data());
        // Applied after the frame, so it moves along the handle: the tip spans 70 to 80 and ends
        // level with the shaft.
        glTranslatef(0, 0, kTipStart);
        if (tip == Tip::Cone) {
            DrawGluCylinder(kTipRadius, 0.0f, kTipHeight, kTipSlices, kTipStacks, false);
        } else {
            DrawGluCylinder(kTipRadius, kTipRadius, kTipHeight, kTipSlices, kTipStacks, false);
            if (tip == Tip::ClosedCylinder) {
                // Adds to the earlier shift, 70 + 10 = 80, which puts the disk on the cylinder's
                // far end.
                glTranslatef(0, 0, kTipHeight);
                DrawGluDisk(kTipRadius, kTipSlices, false);
            }
        }
        glPopMatrix();
    }

    // A square from the origin spanned by two axes; its far edges end at
    // the corner u + v, the one from u in aColour, the one from v in bColour.
    void Plane(
        int handle, const vec3& u, const vec3& v, const vec3& colour, const vec3& aColour, const vec3& bColour) const
    {
        const bool highlighted = Begin(handle);
        const vec3 a = u * kPlaneSize;
        const vec3 b = v * kPlaneSize;
        const vec3 c = a + b;
        // The alpha shows only if the caller has blending enabled; nothing here switches it on.
        glColor4f(colour.x, colour.y, colour.z, highlighted ? kHighlightedPlaneAlpha : kPlaneAlpha);
        glBegin(GL_QUADS);
        glVertex3f(0, 0, 0);
        glVertex3f(a.x, a.y, a.z);
        glVertex3f(c.x, c.y, c.z);
        glVertex3f(b.x, b.y, b.z);
        glEnd();
        glBegin(GL_LINES);
        // Each edge takes the colour of the axis it starts on, though it runs parallel to the
        // other one.
        glColor4f(aColour.x, aColour.y, aColour.z, 1.0f);
        glVertex3f(a.x, a.y, a.z);
        glVertex3f(c.x, c.y, c.z);
        glColor4f(bColour.x, bColour.y, bColour.z, 1.0f);
        glVertex3f(b.x, b.y, b.z);
        glVertex3f(c.x, c.y, c.z);
        glEnd();
    }

    // A ring after turning the frame by the given rotations (degrees about
    // unit axes), in that order.
    void Ring(int handle, const vec3& colour, float degrees, std::initializer_list<std::pair<float, vec3>> turns) const
    {
        Begin(handle);
        glColor4f(colour.x, colour.y, colour.z, 1.0f);
        glPushMatrix();
        // Each glRotatef multiplies on the right, so the last turn listed reaches the vertices
        // first.
        for (const auto& [angle, axis] : turns)
            glRotatef(angle, axis.x, axis.y, axis.z);
        DrawArc(kRingRadius, degrees);
        glPopMatrix();
    }

    void ScaleTriangle(int handle) const
    {
        const bool highlighted = Begin(handle);
        glColor4f(0.8f, 0.8f, 0.0f, highlighted ? kHighlightedPlaneAlpha : kPlaneAlpha);
        glBegin(GL_TRIANGLES);
        glVertex3f(0, 0, 0);
        glVertex3f(kPlaneSize, 0, 0);
        glVertex3f(0, kPlaneSize, 0);
        glEnd();
        glColor4f(kYellow.x, kYellow.y, kYellow.z, 1.0f);
        glBegin(GL_LINES);
        glVertex3f(kPlaneSize, 0, 0);
        glVertex3f(0, kPlaneSize, 0);
        glEnd();
    }

private:
    const HandleNames& m_Names;
    int m_Highlighted;
};

} // namespace

// Makes one drawing unit one window pixel: with a viewport at x 100, 800 wide, a vertex at x = 300
// lands on window x 300. Calls should not nest, since GL guarantees a projection stack only two
// deep.
void PushPixelProjection(const Camera& camera, bool pick, int x, int y)
{
    GLint viewport[4]
        = {camera.GetViewportX(), camera.GetViewportY(), camera.GetViewportWidth(), camera.GetViewportHeight()};
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Must precede glOrtho: the pick matrix has to act on the already projected coordinates to
    // enlarge the region around the cursor.
    if (pick)
        gluPickMatrix(x, y, kPickRegion, kPickRegion, viewport);
    glOrtho(viewport[0], viewport[0] + viewport[2], viewport[1], viewport[1] + viewport[3], -kPixelDepth, kPixelDepth);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void PopPixelProjection()
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    // Popping the model-view last leaves it as the current matrix mode, as the push does.
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void DrawArc(float radius, float degrees)
{
    // A full ring gets 72 + 2 = 74 vertices, so 73 segments of about 4.9 degrees. For angles from
    // 0 up there are at least two vertices, which keeps the divisor n - 1 above zero.
    const int n = static_cast<int>(degrees / kArcStepDegrees) + 2;
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < n; ++i) {
        const float t = degrees * static_cast<float>(i) / static_cast<float>(n - 1) / kDegreesPerRadian;
        glVertex3f(radius * std::cos(t), radius * std::sin(t), 0.0f);
    }
    glEnd();
}

vec3 SlantedZEnd()
{
    // Comes to about (-19.4, -26.5, 72.9), the same end that Axis computes for a slanted handle.
    return TransformVector(SlantMatrix(), vec3(0, 0, kAxisLength));
}

void DrawHandles(int mode, const HandleNames& names, int highlightedName)
{
    const HandleDrawer draw(names, highlightedName);
    const vec3 x(1, 0, 0);
    const vec3 y(0, 1, 0);
    const vec3 z(0, 0, 1);
    // Scale mode shares no handle with the others. World, local and any other value draw the same
    // unslanted set, so their orientation must come from the caller's model-view matrix.
    if (mode == GizmoScale) {
        draw.Axis(GizmoXScale, 0, kRed, false, Tip::Cylinder);
        draw.Axis(GizmoYScale, 1, kGreen, false, Tip::Cylinder);
        draw.Axis(GizmoZScale, 2, kBlue, true, Tip::ClosedCylinder);
        draw.ScaleTriangle(GizmoXYScale);
        return;
    }
    const bool screen = mode == GizmoScreen;
    if (screen) {
        // Half rings that bulge towards +z: the middle of this arc lands near (-20.7, 0, 77.3),
        // that of the green one near (0, -27.4, 75.2).
        draw.Ring(GizmoXRing, kRed, 180.0f, {{75.0f, y}, {90.0f, z}});
        draw.Ring(GizmoYRing, kGreen, 180.0f, {{110.0f, x}});
    } else {
        draw.Ring(GizmoXRing, kRed, 360.0f, {{90.0f, y}});
        draw.Ring(GizmoYRing, kGreen, 360.0f, {{90.0f, x}});
    }
    draw.Ring(GizmoZRing, kBlue, 360.0f, {});
    draw.Axis(GizmoXAxis, 0, kRed, false, Tip::Cone);
    draw.Axis(GizmoYAxis, 1, kGreen, false, Tip::Cone);
    draw.Axis(GizmoZAxis, 2, kBlue, screen, Tip::Cone);
    draw.Plane(GizmoXYPlane, x, y, vec3(0.8f, 0.8f, 0.0f), kRed, kGreen);
    if (screen)
        return;
    draw.Plane(GizmoXZPlane, x, z, vec3(0.8f, 0.0f, 0.8f), kRed, kBlue);
    // z is passed first so that the edge starting on the z axis is the blue one.
    draw.Plane(GizmoYZPlane, z, y, vec3(0.0f, 0.8f, 0.8f), kBlue, kGreen);
}

float SignedAngleAboutAxis(vec3 a, vec3 b, const vec3& axis)
{
    a.Normalize();
    b.Normalize();
    // Rounding can push the dot product just past 1, where acos would give NaN.
    const float angle = std::acos(std::clamp(a.Dot(b), -1.0f, 1.0f));
    // For a = x, b = y and axis z the cross product points along the axis, giving -90 degrees.
    // Passing the current direction as a therefore makes a counter-clockwise drag positive.
    return a.Cross(b).Dot(axis) > 0.0f ? -angle : angle;
}

vec3 DisplacementAlongAxis(const vec3& e, const vec3& r1, const vec3& r2, const vec3& p, const vec3& axis)
{
    const auto alongAxis = [&axis](const vec3& r) {
        const float c = std::fabs(axis.Dot(r));
        return c > kAlongAxisLow && c < kAlongAxisHigh;
    };
    // Here the cross product below nearly vanishes and the division would blow up.
    if (alongAxis(r1) || alongAxis(r2))
        return vec3(0, 0, 0);
    const auto parameter = [&](const vec3& r) {
        const vec3 ar = axis.Cross(r);
        // The position along the axis of the point closest to the ray. With e = (0, 0, 10), p at
        // the origin, axis x and r = (0.6, 0, -0.8) it is 4.8 / 0.64 = 7.5.
        return (e - p).Cross(r).Dot(ar) / ar.LengthSquared();
    };
    return axis * (parameter(r1) - parameter(r2));
}

vec3 DisplacementInPlane(const vec3& e, const vec3& r1, const vec3& r2, const vec3& p, const vec3& normal)
{
    if (std::fabs(normal.Dot(r1)) < kParallel || std::fabs(normal.Dot(r2)) < kParallel)
        return vec3(0, 0, 0);
    // Plain ray-plane intersection: for e = (0, 0, 10), the plane z = 0 and r = (0.6, 0, -0.8) the
    // factor is -10 / -0.8 = 12.5 and the hit (7.5, 0, 0).
    const auto hit = [&](const vec3& r) { return e + r * (normal.Dot(p - e) / normal.Dot(r)); };
    return hit(r1) - hit(r2);
}

float RotationAboutAxis(const vec3& e, const vec3& r1, const vec3& r2, const vec3& p, const vec3& axis)
{
    if (std::fabs(axis.Dot(r1)) < kParallel || std::fabs(axis.Dot(r2)) < kParallel)
        return 0.0f;
    const auto hit = [&](const vec3& r) { return e + r * (axis.Dot(p - e) / axis.Dot(r)); };
    // Both arms lie in the ring's plane, so their cross product is parallel to the axis and its
    // sign is clear. The result is the shorter way round, at most half a turn.
    return SignedAngleAboutAxis(hit(r1) - p, hit(r2) - p, axis);
}

float EdgeOnRotation(const vec3& near1, const vec3& near2, const vec3& axis, const vec3& viewDirection)
{
    // Removes the part of the axis along the view, which needs a unit viewDirection. An axis
    // pointing straight at the viewer would leave nothing to normalise, so this suits only rings
    // seen nearly edge-on.
    vec3 onScreen = axis - viewDirection * axis.Dot(viewDirection);
    onScreen.Normalize();
    const vec3 d = near1 - near2;
    const vec3 across = d - onScreen * d.Dot(onScreen);
    const float amount = across.Length();
    // Looking along -z with the axis up, a drag d = (3, 4, 0) keeps only (3, 0, 0) and yields +3:
    // dragging right turns the front of the ring right. The size is a length, not an angle.
    return onScreen.Cross(across).Dot(viewDirection) < 0.0f ? -amount : amount;
}

} // namespace Tandrel::TransformGizmo
