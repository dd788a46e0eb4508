// Animations: one skeleton motion with a track per readable channel, every
// target form, the refused channels, hold tracks for the still nodes, and
// the sampler inputs of a track.
#include "Common/Collada/ColladaFixture.h"

#include "Common/Collada/DomSourceReader.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Animation/TransformerAnimation.h"

using namespace Tandrel;
using namespace TandrelTest;

namespace {

class ColladaAnimations : public ColladaTest {
protected:
    void TearDown() override
    {
        g_Library.GetMotion().DeleteAllInstances();
        ColladaTest::TearDown();
    }

    const ArticulatedBodyAnimation* Motion() const
    {
        const AnimationController& motion = g_Library.GetMotion();
        if (motion.GetInstanceCount() != 1)
            return nullptr;
        return dynamic_cast<const ArticulatedBodyAnimation*>(motion.GetInstance(0).m_Animation);
    }
    // The tracks driving the node, in list order.
    std::vector<const TransformerAnimation*> Tracks(const char* node) const
    {
        std::vector<const TransformerAnimation*> found;
        const Transformer3D* target = Node(QLatin1String(node));
        for (const TransformerAnimation* track : Motion()->GetTracks()) {
            if (target && track->m_Target == target)
                found.push_back(track);
        }
        return found;
    }
};

TEST_F(ColladaAnimations, EachTargetFormBecomesATrackAndDamagedChannelsAreRefused)
{
    ASSERT_NE(Load("animation_channels.dae"), nullptr);
    ASSERT_NE(Motion(), nullptr);

    // translate.X in centimetres: keys in mm, base vector the element's.
    const auto joint1 = Tracks("joint1");
    ASSERT_EQ(joint1.size(), 1u);
    EXPECT_EQ(joint1[0]->m_Kind, TransformerAnimation::KindTranslation);
    EXPECT_EQ(joint1[0]->m_Component, TransformerAnimation::ComponentX);
    ASSERT_EQ(joint1[0]->m_Keys.size(), 3u);
    EXPECT_FLOAT_EQ(joint1[0]->m_Keys[1].m_Time, 0.5f);
    EXPECT_FLOAT_EQ(joint1[0]->m_Keys[2].m_Matrix[12], 200.0f);
    EXPECT_FLOAT_EQ(joint1[0]->m_BaseVector.x, 100.0f);

    // rotateZ.ANGLE is the third stack entry; angles are not scaled.
    const auto joint2 = Tracks("joint2");
    ASSERT_EQ(joint2.size(), 1u);
    EXPECT_EQ(joint2[0]->m_Kind, TransformerAnimation::KindRotation);
    EXPECT_EQ(joint2[0]->m_Component, TransformerAnimation::ComponentAngle);
    EXPECT_EQ(joint2[0]->m_StackIndex, 2);
    EXPECT_FLOAT_EQ(joint2[0]->m_Keys[1].m_Matrix[12], 45.0f);
    EXPECT_FLOAT_EQ(joint2[0]->m_BaseVector.z, 1.0f);

    // The whole matrix (translations to mm) and the element (3)(1); the
    // element (4)(0) lies outside the matrix.
    const auto joint3 = Tracks("joint3");
    ASSERT_EQ(joint3.size(), 2u);
    EXPECT_EQ(joint3[0]->m_Kind, TransformerAnimation::KindMatrix);
    EXPECT_EQ(joint3[0]->m_Component, TransformerAnimation::ComponentAll);
    EXPECT_FLOAT_EQ(joint3[0]->m_Keys[2].m_Matrix[12], 100.0f);
    EXPECT_EQ(joint3[1]->m_Component, TransformerAnimation::ComponentElement);
    EXPECT_EQ(joint3[1]->m_Column, 3);
    EXPECT_EQ(joint3[1]->m_Row, 1);
    EXPECT_FLOAT_EQ(joint3[1]->m_Keys[2].m_Matrix[12], 20.0f);

    // skew, stride 5 (no values), rotateX.X, a short output and a missing
    // node give no tracks; every node no track drives gets a two-key hold
    // track, which names no node.
    EXPECT_TRUE(Tracks("joint4").empty());
    EXPECT_TRUE(Tracks("still").empty());
    std::vector<Transformer3D*> nodes;
    CollectTransformers(m_Root, nodes);
    size_t holds = 0;
    for (const TransformerAnimation* track : Motion()->GetTracks()) {
        if (track->m_Target)
            continue;
        ++holds;
        EXPECT_EQ(track->m_Kind, TransformerAnimation::KindLocalMatrix);
        ASSERT_EQ(track->m_Keys.size(), 2u);
        EXPECT_FLOAT_EQ(track->m_Keys[1].m_Time, 1.0f);
    }
    EXPECT_EQ(holds, nodes.size() - 3);
    EXPECT_EQ(Motion()->GetTracks().size(), 4 + holds);
    EXPECT_EQ(g_Library.GetMotion().GetCurrentTime(), g_Library.GetMotion().GetStartTime());
}

TEST_F(ColladaAnimations, DocumentsWithoutAnimationsAddNoMotion)
{
    ASSERT_NE(Load("transforms.dae"), nullptr);
    EXPECT_EQ(g_Library.GetMotion().GetInstanceCount(), 0u);
}

TEST(TransformerAnimationSampler, InputsMustMatchTheKeyCount)
{
    DomSourceReader times(nullptr);
    times.m_Kind = DomSourceReader::KindFloats;
    times.m_Count = 2;
    times.m_Floats = {0.0f, 1.0f};
    DomSourceReader names(nullptr);
    names.m_Kind = DomSourceReader::KindNames;
    names.m_Count = 2;
    names.m_Names = {QStringLiteral("STEP"), QStringLiteral("STEP")};

    TransformerAnimation track;
    track.m_Kind = TransformerAnimation::KindTranslation;
    track.m_Component = TransformerAnimation::ComponentX;
    track.ReserveKeys(2);
    EXPECT_TRUE(track.SetInterpolation(QStringLiteral("INPUT"), times, 10.0f));
    EXPECT_TRUE(track.SetInterpolation(QStringLiteral("OUTPUT"), times, 10.0f));
    EXPECT_TRUE(track.SetInterpolation(QStringLiteral("INTERPOLATION"), names, 10.0f));
    EXPECT_FLOAT_EQ(track.m_Keys[1].m_Time, 1.0f);
    EXPECT_FLOAT_EQ(track.m_Keys[1].m_Matrix[12], 10.0f);
    EXPECT_EQ(track.m_Interpolation, TransformerAnimation::Step);

    times.m_Count = 3;
    times.m_Floats.push_back(2.0f);
    EXPECT_FALSE(track.SetInterpolation(QStringLiteral("INPUT"), times, 10.0f));
    EXPECT_FLOAT_EQ(track.m_Keys[1].m_Time, 1.0f);
}

} // namespace
