// Sizing the shipped avatars by measurements, by target height and waist,
// and the animated size morph.
#include "Avatar/ShippedAvatar.h"

#include "Common/Units.h"

#include <gtest/gtest.h>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

// Joins the avatar fixture with a string parameter, so each TEST_P below runs once for every name
// in kShippedAvatars, while the TEST_F cases use the plain fixture and choose their avatar
// themselves.
class AvatarSizing : public ShippedAvatarTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(AvatarSizing, BindsEveryJointAndWidensTheWaistByItsMeasurement)
{
    ASSERT_TRUE(LoadAvatar(QLatin1String(GetParam())));
    Avatar& avatar = TheAvatar();
    ASSERT_TRUE(avatar.HasSizePresets());
    SkinController* skin = MainSkin();
    EXPECT_EQ(skin->GetName(), QStringLiteral("bodyShape_skin"));
    EXPECT_TRUE(skin->IsBound());
    EXPECT_EQ(skin->GetVertexCount(), 13380u);
    for (uint32_t j = 0; j < skin->GetJointCount(); ++j)
        EXPECT_NE(skin->GetJoint(j), nullptr) << skin->GetJointName(j).toStdString();
    ASSERT_EQ(avatar.GetSizePresets().size(), 3u);
    EXPECT_EQ(avatar.GetSizePresets()[0].size(), 3u);

    // Stands on y = 0 with its top at the body's height.
    const float height = avatar.GetBody().GetHeight();
    EXPECT_NEAR(SkinTop(), height, 10.0f);

    const float waistHeight = avatar.GetBody().GetHeightToWaist();
    // The waist height is read once, before the change, so both girths are taken at the same
    // level.
    const double before = TorsoGirth(waistHeight);
    const float top = SkinTop();
    avatar.SetWaistWidth(avatar.GetBody().GetWaistWidth() + 100.0f);
    const double after = TorsoGirth(waistHeight);
    // The waist measurement grows by 100 mm, so a measured growth of 80 to 120 mm passes.
    EXPECT_NEAR(after - before, 100.0, 20.0);
    // Widening the waist must not make the body taller: the top may shift by less than 5 mm.
    EXPECT_LT(std::abs(SkinTop() - top), 5.0f);
}

TEST_P(AvatarSizing, ATallerTargetMakesATallerSkin)
{
    ASSERT_TRUE(LoadAvatar(QLatin1String(GetParam())));
    Avatar& avatar = TheAvatar();
    const float top = SkinTop();
    // Holds the waist target at the body's present width, so that the height is the one thing the
    // next call changes.
    avatar.SetTargetWaist(avatar.GetBody().GetWaistWidth());
    avatar.SetTargetHeight(avatar.GetBody().GetHeight() + 50.0f);
    EXPECT_NEAR(SkinTop() - top, 50.0f, 10.0f);
    // The measurements are kept in the body and reported in the unit.
    avatar.CollectMeasurements(UnitCentimetre);
    ASSERT_EQ(avatar.GetCollectedMeasurements().size(), 25u);
    // Slot 0 is the height to the neck. The body holds millimetres, so 1450 mm would be reported
    // as 145 cm.
    EXPECT_FLOAT_EQ(avatar.GetCollectedMeasurements()[0], avatar.GetBody().GetHeightToNeck() / 10.0f);
}

INSTANTIATE_TEST_SUITE_P(Shipped, AvatarSizing, ::testing::ValuesIn(kShippedAvatars));

TEST_F(ShippedAvatarTest, MeasurementsSetInInchesAreStoredInMillimetres)
{
    ASSERT_TRUE(LoadAvatar(QStringLiteral("woman_west")));
    Avatar& avatar = TheAvatar();
    // Collecting first fills the list with the body's present values in inches, so the entries not
    // edited below go back in as they were.
    avatar.CollectMeasurements(UnitInch);
    std::vector<float> values = avatar.GetCollectedMeasurements();
    // The girths start at slot 8 of the 25 values, and the waist is girth 5, hence slot 13.
    values[13] += 4.0f; // the waist, 4 in larger
    values[6] = 24.0f; // both arms
    EXPECT_TRUE(avatar.SetMeasurements(values, UnitInch));
    // 24 in times 25.4 is 609.6 mm. The single arm slot is written to both arms, which the next
    // line checks on the right one.
    EXPECT_NEAR(avatar.GetBody().GetArmLength(), 609.6f, 1e-3f);
    EXPECT_NEAR(avatar.GetBody().GetLength(Body::RightArmLength), 609.6f, 1e-3f);
    // SetMeasurements also refreshes the collected list, in the caller's unit, without another
    // call to CollectMeasurements.
    EXPECT_FLOAT_EQ(avatar.GetCollectedMeasurements()[6], 24.0f);
    // A list of 24 values is one short of the 25 expected and is refused.
    EXPECT_FALSE(avatar.SetMeasurements(std::vector<float>(24, 1.0f), UnitInch));
}

TEST_F(ShippedAvatarTest, MeasurementMapSetsOnlyItsNonZeroKeys)
{
    ASSERT_TRUE(LoadAvatar(QStringLiteral("woman_west")));
    Avatar& avatar = TheAvatar();
    const float hip = avatar.GetBody().GetHipWidth();
    // Map values are in centimetres, so 80 becomes 800 mm. A zero means "leave this one alone", so
    // the hip keeps its width instead of collapsing to nothing.
    avatar.ApplyMeasurementMap({{QStringLiteral("WaistWidth"), 80.0f}, {QStringLiteral("HipWidth"), 0.0f}});
    EXPECT_FLOAT_EQ(avatar.GetBody().GetWaistWidth(), 800.0f);
    EXPECT_FLOAT_EQ(avatar.GetBody().GetHipWidth(), hip);
}

TEST_F(ShippedAvatarTest, PresetSelectionWithoutBlendLeavesTheSkin)
{
    ASSERT_TRUE(LoadAvatar(QStringLiteral("woman_west")));
    Avatar& avatar = TheAvatar();
    const float top = SkinTop();
    // With false the preset's height becomes the target but the skin is not rebuilt; the same call
    // with true resizes it.
    avatar.SelectSizePreset(2, 2, false);
    EXPECT_FLOAT_EQ(SkinTop(), top);
    EXPECT_FLOAT_EQ(avatar.GetTargetHeight(), avatar.GetSizePreset(2, 2)->GetHeight());
    avatar.SelectSizePreset(2, 2, true);
    EXPECT_GT(SkinTop(), top + 20.0f);
    // The shipped grid is 3 by 3, so row 3 and column -1 lie outside it and give null.
    EXPECT_EQ(avatar.GetSizePreset(3, 0), nullptr);
    EXPECT_EQ(avatar.GetSizePreset(0, -1), nullptr);
}

// A grid being authored holds bodies without joint frames: the rebuild
// refuses it instead of reaching a frame that is not there.
TEST_F(ShippedAvatarTest, AGridCellWithoutItsBodyModelIsNotSizedFrom)
{
    ASSERT_TRUE(LoadAvatar(QStringLiteral("woman_west")));
    Avatar& avatar = TheAvatar();
    const float top = SkinTop();
    avatar.ResizePresetGrid(3, 4);
    // The grid still counts as size data, so the refusal below comes from the bodies that lack
    // landmarks, not from an avatar without presets.
    ASSERT_TRUE(avatar.HasSizePresets());
    EXPECT_FALSE(avatar.UpdateSize()) << "the new column's bodies have no landmarks";
    // Column 3 is the one just added, so the avatar's body is now a new one that still has its
    // default name.
    avatar.SelectSizePreset(2, 3, false);
    EXPECT_EQ(avatar.GetBody().m_Name, QStringLiteral("Unnamed"));
    // On a complete grid both setters reshape the skin. Here their rebuild has to be refused,
    // leaving the top where it was.
    avatar.SetWaistWidth(900.0f);
    avatar.SetTargetHeight(1900.0f);
    EXPECT_FALSE(avatar.UpdateSize());
    EXPECT_FLOAT_EQ(SkinTop(), top);
}

TEST(AvatarSizeMorph, FourFramesEndAFractionShortAndThenStop)
{
    Avatar avatar;
    std::vector<float> start(25);
    for (size_t i = 0; i < start.size(); ++i)
        start[i] = 10.0f + static_cast<float>(i);
    avatar.SetMeasurements(start, UnitCentimetre);
    std::vector<float> target = start;
    for (float& value : target)
        value += 10.0f;
    // Every value has 10 cm to travel in four frames; the first value goes from 10 towards 20.
    avatar.SetSizeMorphTarget(target, 4.0f);
    std::vector<float> firstStep;
    for (int step = 0; step < 4; ++step) {
        EXPECT_TRUE(avatar.StepSizeMorph(4.0f)) << step;
        if (step == 0)
            firstStep = avatar.GetCollectedMeasurements();
    }
    EXPECT_FALSE(avatar.StepSizeMorph(4.0f));
    for (size_t i = 0; i < start.size(); ++i) {
        EXPECT_FLOAT_EQ(firstStep[i], start[i]) << i;
        // The fraction left over is 0.75 * 0.5 * 0.25 = 0.09375, as when each step closes 0, 1/4,
        // 2/4 and 3/4 of the gap still open. The first value thus ends at 19.0625 instead of 20.
        EXPECT_NEAR(avatar.GetCollectedMeasurements()[i], target[i] - 0.09375f * 10.0f, 1e-4f) << i;
    }
}

TEST(AvatarSizeMorph, AFrameCountOfZeroOrLessEndsAfterOneStep)
{
    for (float frames : {0.0f, -3.0f}) {
        // A new avatar for each count keeps the morph state of one case out of the next.
        Avatar avatar;
        avatar.SetSizeMorphTarget(std::vector<float>(25, 50.0f), frames);
        EXPECT_TRUE(avatar.StepSizeMorph(frames)) << frames;
        EXPECT_FALSE(avatar.StepSizeMorph(frames)) << frames;
    }
}

TEST(AvatarWithoutSizeData, StoresValuesButDoesNotRebuild)
{
    Avatar avatar;
    EXPECT_FALSE(avatar.HasSizePresets());
    EXPECT_FALSE(avatar.UpdateSize());
    // The value is kept in the body although there are no presets to rebuild a skin from.
    avatar.SetWaistWidth(900.0f);
    EXPECT_FLOAT_EQ(avatar.GetBody().GetWaistWidth(), 900.0f);
    EXPECT_FLOAT_EQ(avatar.GetMaxHeight(), 2110.0f);
    EXPECT_FLOAT_EQ(avatar.GetMinHeight(), 1320.0f);
    EXPECT_FLOAT_EQ(avatar.GetMaxWaist(), 1300.0f);
    EXPECT_FLOAT_EQ(avatar.GetMinWaist(), 550.0f);
}

} // namespace
