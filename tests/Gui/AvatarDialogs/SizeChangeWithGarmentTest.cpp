// A size change on the measurement page with the start-up skirt on the
// avatar, through both doors (the avatar editor's size page and the size
// editor window): the skin grows to the new size over the view timer's
// ticks with the cloth simulating, so that the skin carries the skirt, which
// ends outside the body and still at the hips; a second change while it
// grows heads for both. Without a garment the size changes at once. The
// simulation switched off while the skin grows leaves the cloth at rest and
// the skin still reaches the size the page shows, and the change's end does
// not start the motion.
#include "MainWindow/StartedProgram.h"

#include "Avatar/Avatar.h"
#include "Avatar/SkinController.h"
#include "AvatarDialogs/DialogAvatarSizingController.h"
#include "Cloth/ClothMeasures.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Support/Screenshots.h"

#include <QDoubleSpinBox>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace {

using Tandrel::g_Library;
using TandrelTest::StartedProgram;

// Deeper than this (mm) inside the body counts as through the skin, and
// fewer than this share of the cloth's vertices may be there.
constexpr float kInsideDepth = 1.0f;
constexpr double kInsideShare = 0.01;
// The typed height is this much (cm) above the start-up avatar's.
constexpr double kTallerBy = 10.0;
// ... and the hip girth this much (cm) above.
constexpr double kWiderBy = 4.0;
// The grown skin's height and the body's hip girth are this close to
// their targets (share of them).
constexpr float kHeightTolerance = 0.03f;
constexpr double kGirthTolerance = 0.01;

enum class Door { AvatarEditorPage, SizeEditor };

struct Extent {
    float bottom = 1e9f;
    float top = -1e9f;
};

Extent ExtentOf(const std::vector<vec3>& positions)
{
    Extent extent;
    for (const vec3& p : positions) {
        extent.bottom = std::min(extent.bottom, p.y);
        extent.top = std::max(extent.top, p.y);
    }
    return extent;
}

Extent SkinExtent()
{
    return ExtentOf(g_Library.GetAvatar().GetMainSkinController()->m_Positions);
}

class SizePageProgram : public StartedProgram {
protected:
    DialogAvatarEditor& AvatarEditor() { return *Window().GetAvatarEditor(); }
    DialogAvatarSizingController& SizeEditor() { return *Window().findChild<DialogAvatarSizingController*>(); }

    // The page of the door: the avatar editor through Avatar > Avatar Size
    // Editor, the size editor by a double click on the editor's size tab.
    AvatarSizePage& OpenPage(Door door)
    {
        Window().actionAvatar_Sizing_Controller->setChecked(false);
        Window().actionAvatar_Sizing_Controller->trigger();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&AvatarEditor()));
        if (door == Door::AvatarEditorPage)
            return AvatarEditor();
        QTabBar* tabs = AvatarEditor().avatarEditor->tabBar();
        QTest::mouseDClick(tabs, Qt::LeftButton, {}, tabs->tabRect(DialogAvatarEditor::kSizePage).center());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&SizeEditor()));
        return SizeEditor();
    }
    // Typed over the box's text and committed with Return.
    static void Type(QDoubleSpinBox& box, double value)
    {
        box.setFocus();
        box.selectAll();
        QTest::keyClicks(&box, QString::number(value, 'f', 1));
        QTest::keyClick(&box, Qt::Key_Return);
    }
};

class SizeChangeWithGarment : public SizePageProgram, public ::testing::WithParamInterface<Door> {
protected:
    AvatarSizePage& OpenPage() { return SizePageProgram::OpenPage(GetParam()); }
    void Shot(const char* name)
    {
        if (GetParam() != Door::AvatarEditorPage)
            return;
        Ticks(3);
        QApplication::processEvents();
        TandrelTest::SaveScreenshot(Frame().grab().toImage(), QLatin1String(name));
    }
};

TEST_P(SizeChangeWithGarment, TheSkinCarriesTheSkirtToATypedHeightAndHipAndWithoutAGarmentTheSizeChangesAtOnce)
{
    Tandrel::Avatar& avatar = g_Library.GetAvatar();
    ASSERT_TRUE(avatar.HasSizePresets());
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    ASSERT_NE(cloth, nullptr) << "the start-up skirt";
    ASSERT_EQ(Tandrel::g_RunMode, 1);
    ASSERT_FALSE(Scene().IsSimulating());
    ASSERT_EQ(Tandrel::CountVerticesInsideSkins(*cloth, kInsideDepth), 0);
    Shot("follow-size-before");

    AvatarSizePage& page = OpenPage();
    QDoubleSpinBox& height = *page.doubleSpinBoxHeight;
    const float startHeight = avatar.GetTargetHeight();
    const double typed = height.value() + kTallerBy;
    const Extent skinBefore = SkinExtent();
    Type(height, typed);
    const float target = avatar.GetTargetHeight();
    ASSERT_NEAR(target, static_cast<float>(typed * 10.0), 0.5f) << "mm";
    ASSERT_GT(target, startHeight);
    EXPECT_LT(std::fabs((SkinExtent().top - SkinExtent().bottom) - (skinBefore.top - skinBefore.bottom)), 1.0f)
        << "the skin does not jump to the new size";
    EXPECT_TRUE(avatar.IsSizeMorphActive());
    EXPECT_TRUE(Scene().IsSimulating()) << "the cloth simulates while the skin grows";
    // A hip girth typed while the skin grows: the skin heads for both.
    auto* hipBox = page.findChild<QDoubleSpinBox*>(QStringLiteral("doubleSpinBoxHip"));
    ASSERT_NE(hipBox, nullptr);
    const double hip = hipBox->value() + kWiderBy;
    Type(*hipBox, hip);

    ASSERT_TRUE(QTest::qWaitFor([&] { return !avatar.IsSizeMorphActive(); }, kStartupWaitMs));
    const Extent skin = SkinExtent();
    EXPECT_NEAR(skin.top - skin.bottom, target, kHeightTolerance * target) << "the skin reached the new height";
    EXPECT_NEAR(avatar.GetBody().GetHipWidth(), hip * 10.0, kGirthTolerance * hip * 10.0)
        << "the body reached the new hip girth";
    const int inside = Tandrel::CountVerticesInsideSkins(*cloth, kInsideDepth);
    EXPECT_LT(inside, kInsideShare * static_cast<double>(cloth->m_Positions.size()))
        << inside << " of " << cloth->m_Positions.size() << " cloth vertices inside the body";
    // Still at the hips: the waistband above the hip line, the hem above
    // the knees' share of the legs.
    const Extent skirt = ExtentOf(cloth->m_Positions);
    EXPECT_GT(skirt.top, skin.bottom + avatar.GetBody().GetHeightToHip()) << "the skirt slid below the hips";
    EXPECT_GT(skirt.bottom, skin.bottom + 0.2f * (skin.top - skin.bottom)) << "the skirt slid down the legs";
    Shot("follow-size-after");

    // Without a garment the skin takes the size at once.
    Window().action_NewFile->trigger();
    ASSERT_EQ(g_Library.GetClothController(), nullptr);
    const double back = height.value() - kTallerBy;
    Type(height, back);
    EXPECT_FALSE(avatar.IsSizeMorphActive());
    const Extent at = SkinExtent();
    EXPECT_NEAR(at.top - at.bottom, back * 10.0, kHeightTolerance * back * 10.0) << "the new size at once";
}

INSTANTIATE_TEST_SUITE_P(BothDoors, SizeChangeWithGarment,
    ::testing::Values(Door::AvatarEditorPage, Door::SizeEditor),
    [](const ::testing::TestParamInfo<Door>& info) {
        return info.param == Door::AvatarEditorPage ? "AvatarEditorPage" : "SizeEditor";
    });

using SizeChangeStopped = SizePageProgram;

TEST_F(SizeChangeStopped, SimulateOffDuringTheChangeStillBringsTheTypedSizeTheSkirtStaysAndTheMotionStaysPut)
{
    Tandrel::Avatar& avatar = g_Library.GetAvatar();
    ASSERT_TRUE(avatar.HasSizePresets());
    Tandrel::ClothController* cloth = g_Library.GetClothController();
    ASSERT_NE(cloth, nullptr) << "the start-up skirt";
    ASSERT_EQ(Tandrel::g_RunMode, 1);
    // The shipped motion on the avatar, Play Motion then switched off.
    ImportShippedMotion();
    ASSERT_TRUE(g_Library.GetMotion().HasMotion());
    // The tool bar follows at the next ticks.
    Ticks(3);
    ASSERT_TRUE(Window().action_MotionStart->isChecked());
    Window().action_MotionStart->trigger();
    ASSERT_FALSE(Window().action_MotionStart->isChecked()) << "Play Motion is off";
    const Tandrel::AnimationController& motion = g_Library.GetMotion();
    const float motionTime = motion.GetCurrentTime();
    const std::size_t clothVertices = cloth->m_Positions.size();

    AvatarSizePage& page = OpenPage(Door::AvatarEditorPage);
    QDoubleSpinBox& height = *page.doubleSpinBoxHeight;
    const double typed = height.value() + kTallerBy;
    const float skinBefore = SkinExtent().top - SkinExtent().bottom;
    Type(height, typed);
    ASSERT_TRUE(avatar.IsSizeMorphActive());
    ASSERT_TRUE(Scene().IsSimulating());
    const std::vector<float> target = avatar.GetSizeMorphTarget();
    ASSERT_EQ(target.size(), 25u);

    // Simulate pressed once the skin has begun to grow, well within the
    // change's frames.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return SkinExtent().top - SkinExtent().bottom > skinBefore + 2.0f; }, kStartupWaitMs));
    Window().action_SimStop->trigger();
    ASSERT_FALSE(Scene().IsSimulating());
    ASSERT_TRUE(avatar.IsSizeMorphActive()) << "stopped before the change ended";

    EXPECT_TRUE(QTest::qWaitFor([&] { return !avatar.IsSizeMorphActive(); }, kStartupWaitMs))
        << "the change goes on with the cloth at rest";
    avatar.CollectMeasurements(3);
    const std::vector<float> reached = avatar.GetCollectedMeasurements();
    ASSERT_EQ(reached.size(), target.size());
    for (std::size_t i = 0; i < target.size(); ++i)
        EXPECT_NEAR(reached[i], target[i], 0.01f) << "measurement " << i << " (cm)";
    EXPECT_DOUBLE_EQ(height.value(), typed) << "the page shows the size the body has";
    const Extent skin = SkinExtent();
    EXPECT_NEAR(skin.top - skin.bottom, typed * 10.0, kHeightTolerance * typed * 10.0);

    // Simulated again: the skirt stays on the grown body, and the motion,
    // with Play Motion off, does not move.
    Window().action_SimStop->trigger();
    ASSERT_TRUE(Scene().IsSimulating());
    Ticks(20);
    EXPECT_EQ(g_Library.GetClothController(), cloth);
    EXPECT_EQ(cloth->m_Positions.size(), clothVertices);
    const Extent skirt = ExtentOf(cloth->m_Positions);
    EXPECT_GT(skirt.top, skin.bottom + avatar.GetBody().GetHeightToHip()) << "the skirt slid below the hips";
    EXPECT_GT(skirt.bottom, skin.bottom + 0.2f * (skin.top - skin.bottom)) << "the skirt slid down the legs";
    const int inside = Tandrel::CountVerticesInsideSkins(*cloth, kInsideDepth);
    EXPECT_LT(inside, kInsideShare * static_cast<double>(clothVertices))
        << inside << " of " << clothVertices << " cloth vertices inside the body";
    EXPECT_EQ(motion.GetCurrentTime(), motionTime) << "the motion moved while Play Motion was off";
    EXPECT_FALSE(Window().action_MotionStart->isChecked());
}

} // namespace
