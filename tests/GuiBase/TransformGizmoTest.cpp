// The ray arithmetic of the transform gizmo's drags: along an axis, in a
// plane, about a ring, and a ring seen edge-on.
#include "GuiBase/TransformGizmo.h"

#include <gtest/gtest.h>

#include <cmath>

namespace TG = Tandrel::TransformGizmo;

namespace {

const vec3 kEye(0, 0, 1000);
const vec3 kOrigin(0, 0, 0);

// The unit ray from the eye through a world point.
vec3 RayTo(const vec3& eye, const vec3& point)
{
    vec3 r = point - eye;
    r.Normalize();
    return r;
}

void ExpectNear(const vec3& actual, const vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

} // namespace

TEST(TransformGizmo, AnAxisDragMovesByWhatTheRaysSweepAlongTheAxisOnly)
{
    // From the origin to (10, 5, 0) on the screen plane: only the x part
    // counts for the x axis, only the y part for the y axis.
    const vec3 now = RayTo(kEye, vec3(10, 5, 0));
    const vec3 before = RayTo(kEye, kOrigin);
    ExpectNear(TG::DisplacementAlongAxis(kEye, now, before, kOrigin, vec3(1, 0, 0)), vec3(10, 0, 0));
    ExpectNear(TG::DisplacementAlongAxis(kEye, now, before, kOrigin, vec3(0, 1, 0)), vec3(0, 5, 0));
    // Backwards gives the opposite displacement.
    ExpectNear(TG::DisplacementAlongAxis(kEye, before, now, kOrigin, vec3(1, 0, 0)), vec3(-10, 0, 0));
}

TEST(TransformGizmo, LookingStraightDownTheAxisMovesNothing)
{
    const vec3 eye(1000, 0, 0);
    const vec3 down(-1, 0, 0);
    ExpectNear(TG::DisplacementAlongAxis(eye, down, down, kOrigin, vec3(1, 0, 0)), vec3(0, 0, 0));
    // One of the two rays along the axis is enough.
    ExpectNear(TG::DisplacementAlongAxis(eye, RayTo(eye, vec3(0, 30, 0)), down, kOrigin, vec3(1, 0, 0)), vec3(0, 0, 0));
}

TEST(TransformGizmo, APlaneDragMovesByTheDifferenceOfTheHitsAndNothingForARayAlongThePlane)
{
    const vec3 now = RayTo(kEye, vec3(10, 5, 0));
    const vec3 before = RayTo(kEye, kOrigin);
    ExpectNear(TG::DisplacementInPlane(kEye, now, before, kOrigin, vec3(0, 0, 1)), vec3(10, 5, 0));
    // A plane through a pivot nearer the eye moves less for the same rays.
    ExpectNear(TG::DisplacementInPlane(kEye, now, before, vec3(0, 0, 500), vec3(0, 0, 1)), vec3(5, 2.5f, 0));
    ExpectNear(TG::DisplacementInPlane(kEye, vec3(1, 0, 0), before, kOrigin, vec3(0, 0, 1)), vec3(0, 0, 0));
}

TEST(TransformGizmo, ARingTurnIsTheSignedAngleSweptOnItsPlane)
{
    const float quarter = static_cast<float>(M_PI / 2);
    // From (100, 0) to (0, 100) on the screen, a counter-clockwise sweep
    // about z seen from +z.
    const vec3 now = RayTo(kEye, vec3(0, 100, 0));
    const vec3 before = RayTo(kEye, vec3(100, 0, 0));
    EXPECT_NEAR(TG::RotationAboutAxis(kEye, now, before, kOrigin, vec3(0, 0, 1)), quarter, 1e-4f);
    EXPECT_NEAR(TG::RotationAboutAxis(kEye, before, now, kOrigin, vec3(0, 0, 1)), -quarter, 1e-4f);
    // The ring's plane contains the rays: no turn.
    EXPECT_EQ(TG::RotationAboutAxis(kEye, vec3(0, 1, 0), before, kOrigin, vec3(1, 0, 0)), 0.0f);
    EXPECT_NEAR(TG::SignedAngleAboutAxis(vec3(2, 0, 0), vec3(0, 3, 0), vec3(0, 0, 1)), -quarter, 1e-5f);
}

TEST(TransformGizmo, AnEdgeOnRingTurnsByTheSidewaysDragLength)
{
    // Looking down -z at the x ring: x runs across the screen, so only the
    // vertical part of the drag counts, signed by its direction.
    const vec3 view(0, 0, -1);
    const float up = TG::EdgeOnRotation(vec3(3, 4, 0), vec3(0, 0, 0), vec3(1, 0, 0), view);
    const float down = TG::EdgeOnRotation(vec3(3, -4, 0), vec3(0, 0, 0), vec3(1, 0, 0), view);
    EXPECT_NEAR(std::fabs(up), 4.0f, 1e-5f);
    EXPECT_NEAR(up, -down, 1e-5f);
    EXPECT_EQ(TG::EdgeOnRotation(vec3(3, 0, 0), vec3(0, 0, 0), vec3(1, 0, 0), view), 0.0f);
}
