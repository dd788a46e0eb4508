#include "Ingredient/Animation/TransformerAnimation.h"

#include "Ingredient/Animation/AnimationTestSupport.h"
#include "Ingredient/Animation/BvhData.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

using Tandrel::KeyPose;
using Tandrel::Transformer3D;
using Tandrel::TransformerAnimation;
using TandrelTest::MatricesNear;
using TandrelTest::Translation;

namespace {

constexpr float kPi = 3.1415927f;

// A whole-matrix track with translation keys (time, x).
TransformerAnimation MatrixTrack(Transformer3D* target, std::initializer_list<std::pair<float, float>> keys)
{
    TransformerAnimation track;
    track.m_Kind = TransformerAnimation::KindLocalMatrix;
    track.m_Target = target;
    for (const auto& [time, x] : keys)
        track.m_Keys.emplace_back(time, Translation(x, 0.0f, 0.0f));
    return track;
}

mat4 Offered(Transformer3D& node)
{
    node.ApplyAnimatedMatrix();
    return node.GetLocalMatrix();
}

std::vector<float> Times(const TransformerAnimation& track)
{
    std::vector<float> times;
    for (const KeyPose& key : track.m_Keys)
        times.push_back(key.m_Time);
    return times;
}

} // namespace

TEST(TransformerAnimation, FewerThanTwoKeysLeaveTheTargetAlone)
{
    Transformer3D node;
    node.SetLocalMatrix(Translation(7, 0, 0));
    for (const auto& track : {MatrixTrack(&node, {}), MatrixTrack(&node, {{0.0f, 3.0f}})}) {
        TransformerAnimation copy = track;
        copy.Evaluate(0.0f);
        EXPECT_TRUE(MatricesNear(Offered(node), Translation(7, 0, 0), 0.0f));
    }
}

TEST(TransformerAnimation, EvaluationBlendsAndAKeyTimeGivesThatKey)
{
    Transformer3D node;
    TransformerAnimation track = MatrixTrack(&node, {{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 30.0f}});
    struct Case {
        float t;
        float x;
    };
    for (const Case c : {Case {0.5f, 5.0f}, Case {1.0f, 10.0f}, Case {1.5f, 20.0f}, Case {2.0f, 30.0f}}) {
        track.Evaluate(c.t);
        EXPECT_TRUE(MatricesNear(Offered(node), Translation(c.x, 0, 0), 1e-4f)) << c.t;
    }
}

TEST(TransformerAnimation, KeysOfEqualTimeAreNeverBlended)
{
    Transformer3D node;
    TransformerAnimation track = MatrixTrack(&node, {{0.0f, 0.0f}, {1.0f, 10.0f}, {1.0f, 50.0f}, {2.0f, 60.0f}});
    track.Evaluate(1.0f);
    EXPECT_TRUE(MatricesNear(Offered(node), Translation(10, 0, 0), 1e-5f));
    TransformerAnimation still = MatrixTrack(&node, {{1.0f, 4.0f}, {1.0f, 9.0f}});
    still.Evaluate(1.0f);
    EXPECT_TRUE(MatricesNear(Offered(node), Translation(4, 0, 0), 1e-5f));
}

TEST(TransformerAnimation, AnOfferBeforeTheFirstKeyLosesToOneCoveringTheTime)
{
    Transformer3D node;
    TransformerAnimation early = MatrixTrack(&node, {{2.0f, 100.0f}, {3.0f, 200.0f}});
    TransformerAnimation covering = MatrixTrack(&node, {{0.0f, 0.0f}, {1.0f, 10.0f}});
    // Both orders: the class-3 offer wins over the class-1 one.
    covering.Evaluate(0.5f);
    early.Evaluate(0.5f);
    EXPECT_TRUE(MatricesNear(Offered(node), Translation(5, 0, 0), 1e-5f));
    early.Evaluate(0.5f);
    covering.Evaluate(0.5f);
    EXPECT_TRUE(MatricesNear(Offered(node), Translation(5, 0, 0), 1e-5f));
    // Alone it holds its first key.
    early.Evaluate(0.5f);
    EXPECT_TRUE(MatricesNear(Offered(node), Translation(100, 0, 0), 1e-5f));
}

TEST(TransformerAnimation, KindsAndComponentsBuildTheirMatrices)
{
    Transformer3D node;
    const auto valueKeys = [](float a, float b) {
        mat4 first = mat4::Identity(), second = mat4::Identity();
        first[12] = a;
        second[12] = b;
        first[13] = 2 * a;
        second[13] = 2 * b;
        first[14] = 3 * a;
        second[14] = 3 * b;
        return std::vector<KeyPose> {KeyPose(0.0f, first), KeyPose(1.0f, second)};
    };
    struct Case {
        int kind;
        int component;
        mat4 expected;
    };
    const vec3 unitDiagonal = vec3(1.0f, 1.0f, 1.0f) / std::sqrt(3.0f);
    mat4 scaleY = mat4::Identity();
    scaleY.SetDiagonal(vec3(1, 6, 1));
    mat4 scaleAll = mat4::Identity();
    scaleAll.SetDiagonal(vec3(6, 12, 18));
    mat4 element = mat4::Identity();
    element[1 + 4 * 2] = 6.0f;
    const Case cases[] = {
        {TransformerAnimation::KindRotation, TransformerAnimation::ComponentAngle,
            TandrelTest::Rotation(6.0f * kPi / 180.0f, unitDiagonal)},
        {TransformerAnimation::KindTranslation, TransformerAnimation::ComponentX, Translation(6, 1, 1)},
        {TransformerAnimation::KindTranslation, TransformerAnimation::ComponentAll, Translation(6, 12, 18)},
        {TransformerAnimation::KindScale, TransformerAnimation::ComponentY, scaleY},
        {TransformerAnimation::KindScale, TransformerAnimation::ComponentAll, scaleAll},
        {TransformerAnimation::KindMatrix, TransformerAnimation::ComponentElement, element},
    };
    for (const Case& c : cases) {
        TransformerAnimation track(c.kind, valueKeys(4.0f, 8.0f));
        track.m_Target = &node;
        track.m_Component = c.component;
        // The rotation axis, or the components a track leaves untouched.
        track.m_BaseVector = c.kind == TransformerAnimation::KindRotation ? unitDiagonal : vec3(1.0f, 1.0f, 1.0f);
        track.m_Row = 1;
        track.m_Column = 2;
        track.Evaluate(0.5f);
        EXPECT_TRUE(MatricesNear(node.ComposeAnimatedMatrix(), c.expected, 1e-5f)) << c.kind << " " << c.component;
    }
}

TEST(TransformerAnimation, InsertPauseHoldsThePoseAndDelaysTheRest)
{
    // At the first key: (from, K0), (to, K0), (to, K0), (t1 + to - from, K1).
    TransformerAnimation first = MatrixTrack(nullptr, {{0.0f, 0.0f}, {1.0f, 10.0f}});
    first.InsertPause(0.0f, 2.0f);
    EXPECT_EQ(Times(first), (std::vector<float> {0.0f, 2.0f, 2.0f, 3.0f}));
    EXPECT_EQ(first.m_Keys[2].m_Matrix[12], 0.0f);
    EXPECT_EQ(first.m_Keys[3].m_Matrix[12], 10.0f);

    // Inside a segment the held pose is the blend at from.
    TransformerAnimation inside = MatrixTrack(nullptr, {{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}});
    inside.InsertPause(0.5f, 1.5f);
    EXPECT_EQ(Times(inside), (std::vector<float> {0.0f, 0.5f, 1.5f, 2.0f, 3.0f}));
    EXPECT_NEAR(inside.m_Keys[1].m_Matrix[12], 5.0f, 1e-5f);
    EXPECT_NEAR(inside.m_Keys[2].m_Matrix[12], 5.0f, 1e-5f);

    // At or after the last key, or before the first, nothing changes.
    for (const float from : {2.0f, 5.0f, -1.0f}) {
        TransformerAnimation late = MatrixTrack(nullptr, {{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 20.0f}});
        late.InsertPause(from, from + 1.0f);
        EXPECT_EQ(Times(late), (std::vector<float> {0.0f, 1.0f, 2.0f})) << from;
    }
}

TEST(TransformerAnimation, LayoutsTheEvaluationCannotTakeAreRefused)
{
    struct Case {
        int kind, component, row, column, stack;
        bool valid;
    };
    const Case cases[] = {
        {0, 4, 0, 0, 0, true},
        {0, 3, 0, 0, 0, false},
        {1, 2, 0, 0, 0, true},
        {3, 5, 3, 3, 0, true},
        {4, 3, 0, 0, 0, true},
        {5, 3, 0, 0, 0, false},
        {-1, 3, 0, 0, 0, false},
        {3, 6, 0, 0, 0, false},
        {3, 5, 16, 0, 0, false},
        {3, 5, 0, 16, 0, false},
        {3, 5, 0, -1, 0, false},
        {1, 3, 0, 0, TransformerAnimation::MaxStackIndex, true},
        {1, 3, 0, 0, TransformerAnimation::MaxStackIndex + 1, false},
        {1, 3, 0, 0, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransformerAnimation::IsValidLayout(c.kind, c.component, c.row, c.column, c.stack), c.valid)
            << c.kind << " " << c.component << " " << c.row << " " << c.column << " " << c.stack;
}

TEST(TransformerAnimation, BvhJointRotatesInChannelOrderAndMapsAxes)
{
    const Tandrel::BvhData data(TandrelTest::DataFolder() + QStringLiteral("/bvh/chain.bvh"));
    ASSERT_TRUE(data.IsLoaded());
    Transformer3D spine(QStringLiteral("Spine"));
    Tandrel::JointNameMap joints {{QStringLiteral("Spine"), &spine}};
    const Tandrel::BvhJoint& joint = *data.GetJoints()[1];

    // Spine channels Zrotation Xrotation Yrotation, frame 2: z 20 degrees.
    const TransformerAnimation plain(data, joint, 1.0f, 0, 1, 2, false, false, false, joints);
    EXPECT_EQ(plain.m_Target, &spine);
    EXPECT_EQ(plain.m_Kind, TransformerAnimation::KindLocalMatrix);
    ASSERT_EQ(plain.m_Keys.size(), 3u);
    EXPECT_FLOAT_EQ(plain.m_Keys[1].m_Time, 0.04f);
    EXPECT_FLOAT_EQ(plain.m_Keys[2].m_Time, 0.08f);
    mat4 expected = TandrelTest::Rotation(20.0f * kPi / 180.0f, vec3(0, 0, 1));
    expected[13] = 200.0f;
    EXPECT_TRUE(MatricesNear(plain.m_Keys[2].m_Matrix, expected, 1e-5f));

    // Half scale, y and z exchanged, the new z negated.
    const TransformerAnimation mapped(data, joint, 0.5f, 0, 2, 1, false, false, true, joints);
    const mat4& m = mapped.m_Keys[2].m_Matrix;
    EXPECT_FLOAT_EQ(m[12], 0.0f);
    EXPECT_FLOAT_EQ(m[13], 0.0f);
    EXPECT_FLOAT_EQ(m[14], -100.0f);
    // New column 1 is old column 2 (the z axis, unrotated by Rz).
    EXPECT_NEAR(m[4], 0.0f, 1e-6f);
    EXPECT_NEAR(m[6], 1.0f, 1e-6f);
    // New column 2 is old column 1 negated.
    EXPECT_NEAR(m[8], std::sin(20.0f * kPi / 180.0f), 1e-6f);
    EXPECT_NEAR(m[9], -std::cos(20.0f * kPi / 180.0f), 1e-6f);

    // A joint the avatar lacks gives a track without a target.
    Tandrel::JointNameMap none;
    EXPECT_EQ(TransformerAnimation(data, joint, 1.0f, 0, 1, 2, false, false, false, none).m_Target, nullptr);
}

TEST(TransformerAnimation, ZxyChannelsComposeAsRzRxRy)
{
    // Left arm: Zrotation 90 then Xrotation 0 and Yrotation 0 at frame 0.
    const Tandrel::BvhData data(TandrelTest::DataFolder() + QStringLiteral("/bvh/left_arm_crlf.bvh"));
    ASSERT_TRUE(data.IsLoaded());
    Tandrel::JointNameMap joints;
    const TransformerAnimation track(data, *data.GetJoints()[1], 1.0f, 0, 1, 2, false, false, false, joints);
    mat4 expected = TandrelTest::Rotation(kPi / 2.0f, vec3(0, 0, 1));
    expected[12] = 150.0f;
    expected[13] = 300.0f;
    EXPECT_TRUE(MatricesNear(track.m_Keys[0].m_Matrix, expected, 1e-5f));
}

TEST(TransformerAnimation, MatrixJointFillsRowByRow)
{
    const Tandrel::BvhData data(TandrelTest::DataFolder() + QStringLiteral("/bvh/matrix_joint.bvh"));
    ASSERT_TRUE(data.IsLoaded());
    Tandrel::JointNameMap joints;
    const TransformerAnimation track(data, *data.GetJoints()[0], 2.0f, 0, 1, 2, false, false, false, joints);
    EXPECT_TRUE(MatricesNear(track.m_Keys[0].m_Matrix, Translation(10, 12, 14), 0.0f));
}
