// The texture gizmo's hover cursors by its turn and the stretch factors of
// its handle drags.
#include "GuiBase/TextureEditGizmo.h"

#include "GuiBase/View3DBase.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/Library.h"

#include <gtest/gtest.h>

#include <cmath>

using Tandrel::TextureEditGizmo;

namespace {

// Where the gizmo's own projection puts a world point.
vec2 Projected(const vec3& point)
{
    const Tandrel::Camera* camera = Tandrel::g_Library.FindCamera();
    return camera ? camera->WorldToScreen(point) : vec2(point.x, point.y);
}

} // namespace

TEST(TextureEditGizmo, TheHoverCursorFollowsTheTurnInSteps)
{
    using Tandrel::InteractionResizeFalling;
    using Tandrel::InteractionResizeHorizontal;
    using Tandrel::InteractionResizeRising;
    using Tandrel::InteractionResizeVertical;
    struct Case {
        float angle;
        int handle;
        int cursor;
    };
    const Case cases[] = {
        {0.0f, TextureEditGizmo::Top, InteractionResizeVertical},
        {0.0f, TextureEditGizmo::TopRight, InteractionResizeRising},
        {0.0f, TextureEditGizmo::Right, InteractionResizeHorizontal},
        {0.0f, TextureEditGizmo::TopLeft, InteractionResizeFalling},
        {30.0f, TextureEditGizmo::Top, InteractionResizeFalling},
        {30.0f, TextureEditGizmo::Right, InteractionResizeRising},
        // Truncated, then the 45-degree bands from 22.
        {21.9f, TextureEditGizmo::Top, InteractionResizeVertical},
        {22.0f, TextureEditGizmo::Top, InteractionResizeFalling},
        {-10.0f, TextureEditGizmo::Top, InteractionResizeVertical},
        {337.0f, TextureEditGizmo::Top, InteractionResizeVertical},
        {336.0f, TextureEditGizmo::Top, InteractionResizeRising},
        {90.0f, TextureEditGizmo::Top, InteractionResizeHorizontal},
        {180.0f, TextureEditGizmo::Bottom, InteractionResizeVertical},
    };
    TextureEditGizmo gizmo;
    for (const Case& c : cases) {
        gizmo.SetAngle(c.angle);
        EXPECT_EQ(gizmo.HandleCursor(gizmo.GetHandleName(c.handle)), c.cursor)
            << "angle " << c.angle << " handle " << c.handle;
    }
    // Any other name cycles as the bottom-right handle.
    gizmo.SetAngle(0.0f);
    EXPECT_EQ(gizmo.HandleCursor(gizmo.GetRingName()), InteractionResizeFalling);
    EXPECT_EQ(gizmo.HandleCursor(-1), InteractionResizeFalling);
}

TEST(TextureEditGizmo, AHandleStretchesByItsDistanceAlongItsOwnDirection)
{
    struct Case {
        float angle;
        int handle;
        vec2 offset; // mouse minus the centre on the screen
        float stretchX;
        float stretchY;
    };
    const float diagonal = 45.0f / std::sqrt(2.0f);
    const Case cases[] = {
        // The bottom handle 180 pixels out along its direction doubles the
        // vertical scale only; sideways motion does not count.
        {0.0f, TextureEditGizmo::Bottom, vec2(0, -180), 1.0f, 2.0f},
        {0.0f, TextureEditGizmo::Bottom, vec2(50, -180), 1.0f, 2.0f},
        // A corner at 45 pixels halves both.
        {0.0f, TextureEditGizmo::TopRight, vec2(diagonal, diagonal), 0.5f, 0.5f},
        // Across the centre to the far side: still positive.
        {0.0f, TextureEditGizmo::Right, vec2(-135, 0), 1.5f, 1.0f},
        // Turned by 90 degrees, the right handle points up the screen.
        {90.0f, TextureEditGizmo::Right, vec2(0, 45), 0.5f, 1.0f},
        {90.0f, TextureEditGizmo::Right, vec2(45, 0), 0.0f, 1.0f},
    };
    TextureEditGizmo gizmo;
    const vec3 centre(120, 80, 0);
    const vec2 screenCentre = Projected(centre);
    for (const Case& c : cases) {
        gizmo.SetAngle(c.angle);
        gizmo.Drag(gizmo.GetHandleName(c.handle), screenCentre + c.offset, centre);
        EXPECT_NEAR(gizmo.GetStretch().x, c.stretchX, 1e-4f) << "angle " << c.angle << " handle " << c.handle;
        EXPECT_NEAR(gizmo.GetStretch().y, c.stretchY, 1e-4f) << "angle " << c.angle << " handle " << c.handle;
    }
}

TEST(TextureEditGizmo, ItsNamesAreItsOwnAndDistinct)
{
    TextureEditGizmo gizmo;
    for (int handle = 0; handle < TextureEditGizmo::kHandleCount; ++handle) {
        EXPECT_TRUE(gizmo.OwnsName(gizmo.GetHandleName(handle)));
        EXPECT_EQ(gizmo.HandleOf(gizmo.GetHandleName(handle)), handle);
        EXPECT_NE(gizmo.GetHandleName(handle), gizmo.GetRingName());
    }
    EXPECT_TRUE(gizmo.OwnsName(gizmo.GetRingName()));
    EXPECT_EQ(gizmo.HandleOf(gizmo.GetRingName()), -1);
    EXPECT_FALSE(gizmo.OwnsName(0));
    // A second gizmo takes fresh names.
    TextureEditGizmo other;
    EXPECT_FALSE(gizmo.OwnsName(other.GetRingName()));
}
