// The 3D view's camera navigation figures, the nearest hit of a selection
// buffer and the labels of the colour-map legend, without a window.
#include "GuiBase/View3DBase.h"

#include "Cloth/ClothController.h"
#include "Cloth/ClothHooksScope.h"
#include "Cloth/SampleDrape.h"
#include "Common/SettingsStore.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/Pattern.h"
#include "GuiBase/ViewControlSettingScope.h"
#include "Support/HeadlessMainFrame.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Tandrel::View3DBase;
using TandrelTest::HeadlessMainFrame;

namespace {

using ZoomSettingScope = TandrelTest::ViewControlSettingScope;

// A headless view with its own camera at (0, 0, 1000) looking at the origin.
class Navigation : public ::testing::Test {
protected:
    // The camera belongs to the fixture, and the view is handed a plain pointer to it. The eye
    // lies 1000 from the origin, which is the radius the orbit test computes with.
    void SetUp() override
    {
        m_Camera.SetEyePosition(vec3(0, 0, 1000));
        View().SetCamera(&m_Camera);
        View().SetViewSize(640, 480);
    }
    void TearDown() override
    {
        // The camera is declared after the frame and so destroyed before it. Without this the view
        // would still point at a dead camera while the frame is torn down.
        View().SetCamera(nullptr);
        HeadlessMainFrame::SetInput(0);
    }

    View3DBase& View() { return m_Frame.GetHeadlessView3D(); }
    // The z translation of the view matrix, which a dolly changes.
    float ViewZ() const { return m_Camera.GetLocalMatrix()[14]; }
    // A press and a move by (dx, dy) with the given buttons held.
    void DragBy(int buttons, float dx, float dy)
    {
        // The held buttons are state of the headless frame, not arguments of the mouse calls, so
        // they have to be set before the press. They are cleared again before the release, as
        // after letting go of a real mouse.
        HeadlessMainFrame::SetInput(buttons);
        View().ButtonDown(vec2(100, 100), vec2(100, 100));
        View().MouseMove(vec2(100 + dx, 100 + dy));
        HeadlessMainFrame::SetInput(0);
        View().ButtonUp(vec2(100 + dx, 100 + dy), vec2(100 + dx, 100 + dy));
    }

    HeadlessMainFrame m_Frame;
    Tandrel::Camera m_Camera;
};

constexpr int kZoomButtons = TandrelTest::LEFT_BUTTON | TandrelTest::RIGHT_BUTTON;

} // namespace

TEST_F(Navigation, AWheelNotchAndAOnePixelZoomDragMoveTheViewByTheirDefaults)
{
    const float before = ViewZ();
    View().WheelZoom(120.0f);
    // A positive notch lowers the z translation by its full 120, while one pixel of downward drag
    // raises it by 10. The drag takes a fresh baseline, so the wheel's step does not enter its
    // difference.
    EXPECT_FLOAT_EQ(ViewZ() - before, -120.0f);
    EXPECT_EQ(View().GetInteractionMode(), Tandrel::InteractionZoom);

    const float beforeDrag = ViewZ();
    DragBy(kZoomButtons, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(ViewZ() - beforeDrag, 10.0f);
}

TEST_F(Navigation, ZoomDirectionZeroReversesBothTheWheelAndTheDrag)
{
    // The setting holds until the scope ends with the test. The amounts stay the same and just the
    // signs flip: -120 becomes 120 and 10 becomes -10.
    const ZoomSettingScope direction("ZoomDirection", 0);
    const float before = ViewZ();
    View().WheelZoom(120.0f);
    EXPECT_FLOAT_EQ(ViewZ() - before, 120.0f);
    const float beforeDrag = ViewZ();
    DragBy(kZoomButtons, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(ViewZ() - beforeDrag, -10.0f);
}

TEST_F(Navigation, AZeroOrMissingIncrementZoomsNothingButShowsTheZoomCursor)
{
    // The first value is a stored zero, the second an invalid QVariant that stands for a missing
    // setting. Both must lead to no movement instead of falling back to the default step.
    for (const QVariant& increment : {QVariant(0.0), QVariant()}) {
        const ZoomSettingScope scope("ZoomIncrement", increment);
        const float before = ViewZ();
        View().WheelZoom(120.0f);
        EXPECT_EQ(View().GetInteractionMode(), Tandrel::InteractionZoom);
        HeadlessMainFrame::SetInput(kZoomButtons);
        View().ButtonDown(vec2(10, 10), vec2(10, 10));
        // Thirty pixels down would move the view by 300 at the default of 10 a pixel, so an
        // increment that was ignored would show clearly in the final comparison.
        View().MouseMove(vec2(10, 40));
        EXPECT_EQ(View().GetInteractionMode(), Tandrel::InteractionZoom);
        HeadlessMainFrame::SetInput(0);
        View().ButtonUp(vec2(10, 40), vec2(10, 40));
        EXPECT_FLOAT_EQ(ViewZ(), before);
    }
}

TEST_F(Navigation, WithoutACameraTheWheelOnlyRedrawsAndNothingCanBePicked)
{
    View().SetCamera(nullptr);
    // The counter is read after the camera is taken away, so a redraw caused by that change is not
    // mistaken for the wheel's own.
    const int redraws = m_Frame.GetHeadlessView3D().m_Redraws;
    View().WheelZoom(120.0f);
    EXPECT_EQ(View().GetInteractionMode(), Tandrel::InteractionNone);
    EXPECT_EQ(m_Frame.GetHeadlessView3D().m_Redraws, redraws + 1);
    EXPECT_EQ(View().PickAt(10, 10, Tandrel::PickScene), -1);
}

TEST_F(Navigation, OrbitingWithoutAnAvatarTurnsAboutTheOriginBySevenThousandthsPerPixel)
{
    // The turning centre depends on the avatar, and the figures below hold just for the origin. An
    // avatar left in the global library by another test would stop the test here.
    ASSERT_EQ(Tandrel::g_Library.GetAvatar().GetRootJoint(), nullptr);
    // The rotate binding shows its cursor at the press, before any move.
    HeadlessMainFrame::SetInput(TandrelTest::RIGHT_BUTTON);
    View().ButtonDown(vec2(100, 100), vec2(100, 100));
    EXPECT_EQ(View().GetInteractionMode(), Tandrel::InteractionRotate);
    View().MouseMove(vec2(110, 100));
    HeadlessMainFrame::SetInput(0);
    View().ButtonUp(vec2(110, 100), vec2(0, 0));

    const vec3 eye = m_Camera.GetEyePosition();
    // Ten pixels to the right give -0.07 radians. The eye moves on its circle of radius 1000 from
    // (0, 0, 1000) to about (-69.9, 0, 997.6).
    const float angle = 10 * -0.007f;
    EXPECT_NEAR(eye.x, 1000 * std::sin(angle), 1e-2f);
    EXPECT_NEAR(eye.y, 0.0f, 1e-3f);
    EXPECT_NEAR(eye.z, 1000 * std::cos(angle), 1e-2f);

    // A vertical move tilts about the camera's own x axis, still about the
    // origin.
    HeadlessMainFrame::SetInput(TandrelTest::RIGHT_BUTTON);
    View().ButtonDown(vec2(100, 100), vec2(100, 100));
    View().MouseMove(vec2(100, 120));
    HeadlessMainFrame::SetInput(0);
    View().ButtonUp(vec2(100, 120), vec2(0, 0));
    // The unchanged length shows that the tilt kept the origin as its centre. Twenty pixels are
    // 0.14 radians, which lifts or lowers the eye by about 139.5; the absolute value leaves the
    // direction open.
    EXPECT_NEAR(m_Camera.GetEyePosition().Length(), 1000.0f, 1e-2f);
    EXPECT_NEAR(std::fabs(m_Camera.GetEyePosition().y), 1000 * std::sin(20 * 0.007f), 0.5f);
}

TEST(View3DBase, TheNearestHitIsTheRecordWithTheSmallestMinimumDepth)
{
    // Records of four words: name count, minimum depth, maximum depth, name.
    const std::vector<std::uint32_t> buffer
        = {1, 500, 900, 7, 1, 300, 400, 8, 1, 300, 350, 9, 1, 0xFFFFFFFFu, 0xFFFFFFFFu, 10};
    // Names 8 and 9 share the minimum depth 300, and the earlier record wins. A shorter maximum
    // depth does not break the tie.
    EXPECT_EQ(View3DBase::NearestPickHit(4, buffer), 8);
    EXPECT_EQ(View3DBase::NearestPickHit(1, buffer), 7);
    // A negative hit count gives -1, the answer for no hit, although the buffer still holds
    // records.
    EXPECT_EQ(View3DBase::NearestPickHit(-1, buffer), -1);
    // Depths compare unsigned: the top bit is far, not negative.
    const std::vector<std::uint32_t> far = {1, 0xFFFFFFF0u, 0xFFFFFFF0u, 3, 1, 0x7FFFFFFFu, 0x7FFFFFFFu, 4};
    // Read as a signed number 0xFFFFFFF0 would be -16 and name 3 would win. Unsigned it is larger
    // than 0x7FFFFFFF, so name 4 is the nearer one.
    EXPECT_EQ(View3DBase::NearestPickHit(2, far), 4);
}

TEST(View3DBase, TheLegendLabelsTheColourMapsOnly)
{
    const TandrelTest::ClothHooksScope hooks;
    TandrelTest::AddClothRenderHooks();
    Tandrel::SampleDrape drape;
    ASSERT_TRUE(drape.Build());
    Tandrel::ClothController& cloth = *drape.GetCloth();
    auto& library = Tandrel::g_Library;
    // The ranges, the display mode and the unit live in the global library, so their values are
    // kept here and put back at the end for the tests that follow.
    const float strainMinimum = library.GetStrainMinimum();
    const float strainMaximum = library.GetStrainMaximum();
    const float pressureMinimum = library.GetPressureMinimum();
    const float pressureMaximum = library.GetPressureMaximum();
    const int stressMode = library.GetStressDisplayMode();
    const int unit = library.GetPressureUnit();

    library.SetStrainRange(0.05f, 0.2f);
    library.SetStressDisplayMode(0);
    for (int mode : {Tandrel::ClothControllerDisplayState::DisplayThick,
             Tandrel::ClothControllerDisplayState::DisplayTexture, Tandrel::ClothControllerDisplayState::DisplayFill,
             Tandrel::ClothControllerDisplayState::DisplayWireframe}) {
        cloth.m_DisplayMode = mode;
        EXPECT_TRUE(View3DBase::LegendLabels().empty()) << mode;
    }
    for (int mode : {Tandrel::ClothControllerDisplayState::DisplayStressMap,
             Tandrel::ClothControllerDisplayState::DisplayStrainMap}) {
        cloth.m_DisplayMode = mode;
        // The labels run from the maximum through the middle to the minimum. For 0.05 to 0.2 the
        // middle is 0.125, shown as 12.5%.
        EXPECT_EQ(View3DBase::LegendLabels(),
            (std::vector<QString> {QStringLiteral("20.0%"), QStringLiteral("12.5%"), QStringLiteral("5.0%")}))
            << mode;
    }
    // Pressure in gf/cm2: 0.5 kPa reads 5.10.
    library.SetStressDisplayMode(1);
    library.SetPressureUnit(1);
    library.SetPressureRange(0.0f, 0.5f);
    // The cloth still has the strain map from the last turn of the loop, so it is the library's
    // stress display mode that switches the labels to pressure. One gf/cm2 is 98.0665 Pa, and 500
    // / 98.0665 rounds to 5.10.
    const std::vector<QString> pressure = View3DBase::LegendLabels();
    ASSERT_EQ(pressure.size(), 3u);
    EXPECT_EQ(pressure[0], QStringLiteral("5.10 ") + library.GetPressureUnitName());
    EXPECT_EQ(pressure[2], QStringLiteral("0.00 ") + library.GetPressureUnitName());

    library.SetStrainRange(strainMinimum, strainMaximum);
    library.SetPressureRange(pressureMinimum, pressureMaximum);
    library.SetStressDisplayMode(stressMode);
    library.SetPressureUnit(unit);
}
