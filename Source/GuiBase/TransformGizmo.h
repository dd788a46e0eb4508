// The geometry of the 3D view's transform gizmo: the handles drawn in the
// gizmo's own frame (pixels, at a constant size on the screen) and the ray
// arithmetic that turns two mouse rays into a displacement along an axis,
// in a plane or a turn about an axis. The 3D view base draws and drags the
// gizmo with these; nothing here holds state.
#pragma once

#include "Common/Vector.h"

#include <array>

namespace Tandrel {

class Camera;

namespace TransformGizmo {

// Pixels in the gizmo frame.
constexpr float kAxisLength = 80.0f;
constexpr float kTipStart = 70.0f;
constexpr float kTipRadius = 5.0f;
constexpr float kTipHeight = 10.0f;
constexpr float kPlaneSize = 40.0f;
constexpr float kRingRadius = 80.0f;

// The names of the thirteen handles (GizmoHandle order) and the name of
// the handle drawn highlighted (any other value highlights none).
using HandleNames = std::array<int, 13>;

// The handles of a gizmo mode (0 world, 1 screen, 2 local, 3 scale), each
// under its name, in the drawing order of that mode.
void DrawHandles(int mode, const HandleNames& names, int highlightedName);
// Width and height in pixels of a gizmo's pick region, centred on the
// cursor.
constexpr double kPickRegion = 8.0;

// Pushes both matrices and projects the camera's viewport in pixels
// (left = viewport x, bottom = viewport y, depth -1000 to 1000), in pick
// form under the pick region centred on (x, y); the model-view is the
// identity. PopPixelProjection puts both back.
void PushPixelProjection(const Camera& camera, bool pick, int x, int y);
void PopPixelProjection();
// A line strip in the xy plane of trunc(degrees / 5) + 2 vertices from 0 to
// the angle inclusive.
void DrawArc(float radius, float degrees);
// The end of the z axis of the screen and scale modes, tilted for depth.
vec3 SlantedZEnd();

// The angle between a and b (both normalised first), negative when the turn
// from a to b is counter-clockwise about the axis.
float SignedAngleAboutAxis(vec3 a, vec3 b, const vec3& axis);
// Unit rays r1 (current position) and r2 (previous one) from the eye e; p
// is the pivot. Zero when a ray runs along the axis.
vec3 DisplacementAlongAxis(const vec3& e, const vec3& r1, const vec3& r2, const vec3& p, const vec3& axis);
// Zero when a ray runs parallel to the plane through p.
vec3 DisplacementInPlane(const vec3& e, const vec3& r1, const vec3& r2, const vec3& p, const vec3& normal);
// The turn about the axis through p swept between the two rays' hits on
// the plane of the ring; 0 when a ray runs parallel to it.
float RotationAboutAxis(const vec3& e, const vec3& r1, const vec3& r2, const vec3& p, const vec3& axis);
// The ring seen edge-on: the drag on the near plane (from near2 to near1)
// across the axis's direction on the screen, signed by the turn.
float EdgeOnRotation(const vec3& near1, const vec3& near2, const vec3& axis, const vec3& viewDirection);

} // namespace TransformGizmo

} // namespace Tandrel
