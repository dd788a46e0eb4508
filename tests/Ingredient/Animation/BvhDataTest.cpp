#include "Ingredient/Animation/BvhData.h"

#include "Ingredient/Animation/AnimationTestSupport.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>


using Tandrel::BvhData;

namespace {

QString Fixture(const char* name)
{
    return TandrelTest::DataFolder() + QStringLiteral("/bvh/") + QString::fromLatin1(name);
}

std::vector<int> Codes(const BvhData& data)
{
    std::vector<int> codes;
    for (const auto& channel : data.GetChannels())
        codes.push_back(channel->code);
    return codes;
}

} // namespace

TEST(BvhData, ChainReadsJointsChannelCodesColumnsAndFrames)
{
    const BvhData data(Fixture("chain.bvh"));
    ASSERT_TRUE(data.IsLoaded());
    ASSERT_EQ(data.GetJoints().size(), 3u);
    EXPECT_EQ(data.GetJoints()[0]->name, "Hips");
    EXPECT_EQ(data.GetJoints()[1]->name, "Spine");
    EXPECT_EQ(data.GetJoints()[2]->name, "Chest");
    // The root's six, then ZXY and YXZ; columns follow the file order.
    EXPECT_EQ(Codes(data), (std::vector<int> {3, 4, 5, 2, 0, 1, 2, 0, 1, 1, 0, 2}));
    for (int c = 0; c < data.GetChannelTotal(); ++c)
        EXPECT_EQ(data.GetChannels()[static_cast<size_t>(c)]->column, c);
    EXPECT_EQ(data.GetJoints()[1]->channels.front()->column, 6);
    // The end site's OFFSET (150) does not replace the chest's.
    EXPECT_EQ(data.GetJoints()[2]->offset[1], 200.0);
    EXPECT_EQ(data.GetFrameCount(), 3);
    EXPECT_DOUBLE_EQ(data.GetFrameTime(), 0.04);
    EXPECT_DOUBLE_EQ(data.GetValue(2, 1), 920.0);
    EXPECT_DOUBLE_EQ(data.GetValue(2, 6), 20.0);
}

TEST(BvhData, WindowsLineEndsColonsAndCommasAndANameWithBlanks)
{
    const BvhData data(Fixture("left_arm_crlf.bvh"));
    ASSERT_TRUE(data.IsLoaded());
    ASSERT_EQ(data.GetJoints().size(), 2u);
    EXPECT_EQ(data.GetJoints()[1]->name, "Left Arm");
    EXPECT_EQ(data.GetJoints()[1]->offset[0], 150.0);
    EXPECT_EQ(data.GetChannelTotal(), 9);
    EXPECT_DOUBLE_EQ(data.GetValue(1, 6), 45.0);
}

TEST(BvhData, SixteenChannelsMakeAMatrixJointWhateverTheirNames)
{
    const BvhData data(Fixture("matrix_joint.bvh"));
    ASSERT_TRUE(data.IsLoaded());
    std::vector<int> expected;
    for (int code = 6; code <= 21; ++code)
        expected.push_back(code);
    EXPECT_EQ(Codes(data), expected);
}

TEST(BvhData, ZeroFramesLoadWithoutValues)
{
    const BvhData data(Fixture("no_frames.bvh"));
    EXPECT_TRUE(data.IsLoaded());
    EXPECT_EQ(data.GetFrameCount(), 0);
    EXPECT_EQ(data.GetChannelTotal(), 12);
}

TEST(BvhData, NumbersReadWithADotUnderACommaLocale)
{
    const TandrelTest::NumericLocale german("de_DE.UTF-8");
    if (!german.IsActive())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const BvhData data(Fixture("bend_120fps.bvh"));
    ASSERT_TRUE(data.IsLoaded());
    EXPECT_DOUBLE_EQ(data.GetFrameTime(), 0.0083333);
    EXPECT_EQ(data.GetFrameCount(), 61);
    EXPECT_NEAR(data.GetValue(30, 6), 10.0, 1e-9);
}

TEST(BvhData, DamagedFilesAreNotLoaded)
{
    for (const char* name : {"broken/short_frame.bvh", "broken/negative_frames.bvh", "broken/huge_frames.bvh",
             "broken/overflowing_frames.bvh", "broken/channels_before_joint.bvh", "broken/offset_before_joint.bvh",
             "broken/extra_close_brace.bvh", "broken/ends_in_hierarchy.bvh", "broken/huge_channel_count.bvh",
             "broken/no_frame_time.bvh", "missing.bvh"}) {
        const BvhData data(Fixture(name));
        EXPECT_FALSE(data.IsLoaded()) << name;
        EXPECT_TRUE(data.GetJoints().empty()) << name;
        EXPECT_EQ(data.GetFrameCount(), 0) << name;
    }
}
