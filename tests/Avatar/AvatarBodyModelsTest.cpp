// Body segments and sizing bodies loaded from COLLADA models.
#include "Avatar/ShippedAvatar.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

// The tests below work on the skin and files of one shipped avatar, which the base fixture
// provides. The first sorts skin weights into segments, the second loads a separate body tree.
class AvatarBodyModels : public WomanWestTest { };

TEST_F(AvatarBodyModels, BodySegmentsComeFromTheSkinWeights)
{
    Avatar& avatar = TheAvatar();
    // Loading appends to this list, as the doubled count at the end shows, so whatever is already
    // in it has to go before the counts below can be compared.
    avatar.GetBodySegments().clear();
    EXPECT_FALSE(avatar.LoadBodySegments(AvatarFile(".pos")));
    EXPECT_TRUE(avatar.GetBodySegments().empty());
    // The upper-case extension checks that the file type is recognised in either case, after the
    // .pos file was refused above.
    ASSERT_TRUE(QFile::copy(AvatarFile(".dae"), Temp("BODY.DAE")));
    ASSERT_TRUE(avatar.LoadBodySegments(Temp("BODY.DAE")));
    // One per joint with an influence (every joint but the head tip and
    // the two last forearm twists).
    std::set<uint32_t> influencing;
    for (const SkinController::JointWeight& weight : MainSkin()->GetJointWeights())
        influencing.insert(weight.m_JointIndices.begin(), weight.m_JointIndices.end());
    const size_t segments = avatar.GetBodySegments().size();
    EXPECT_EQ(segments, influencing.size());
    EXPECT_EQ(segments, MainSkin()->GetJointCount() - 3);
    size_t influences = 0;
    for (const BodySegment& segment : avatar.GetBodySegments()) {
        EXPECT_EQ(segment.m_VertexIndices.size(), segment.m_Weights.size());
        EXPECT_TRUE(std::is_sorted(segment.m_VertexIndices.begin(), segment.m_VertexIndices.end()));
        EXPECT_EQ(segment.m_JointIndex0, -1);
        influences += segment.m_Weights.size();
    }
    size_t expected = 0;
    // A vertex weighted to two joints adds 2 here and has to appear in two segments, so equal
    // totals mean that no influence was lost on the way.
    for (const SkinController::JointWeight& weight : MainSkin()->GetJointWeights())
        expected += weight.m_Count;
    EXPECT_EQ(influences, expected);
    ASSERT_TRUE(avatar.LoadBodySegments(Temp("BODY.DAE")));
    EXPECT_EQ(avatar.GetBodySegments().size(), 2 * segments);
}

TEST_F(AvatarBodyModels, ASizingBodyIsOnlyReadFromADaeFile)
{
    Avatar& avatar = TheAvatar();
    EXPECT_EQ(avatar.LoadBodyForSizing(AvatarFile(".avs")), nullptr);
    Transformer3D* body = avatar.LoadBodyForSizing(AvatarFile(".dae"));
    ASSERT_NE(body, nullptr);
    std::vector<SkinController*> skins;
    body->CollectSkinControllers(skins);
    EXPECT_EQ(skins.size(), 1u);
    // The tree came back as a bare pointer and is disposed of here, after the skins found in it
    // were counted.
    DeleteTransformerChildren(body);
}

} // namespace
