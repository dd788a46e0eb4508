// The committed arrangement boards and points of each avatar, read with the
// scene root's own pan and arrangement file readers: the counts, the joints
// the boards hang on, and that re-attaching a board to the avatar's joints
// (as loading an avatar does) puts it where the file placed it.
#include "Data/AvatarFiles.h"

#include "Common/TransformMatrices.h"
#include "Ingredient/Content/Arrangement.h"
#include "Ingredient/Content/Pan.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/LibraryFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

constexpr int kBoardCount = 6;
// Front, back and sides of the torso bands, front and back of the limb bands.
constexpr int kPointCount = 16;
const char* const kBoards[kBoardCount] = {"Upper Body", "Lower Body", "Left Arm", "Left Leg", "Right Arm", "Right Leg"};

class AvatarBoardsTest : public ::testing::TestWithParam<AvatarCase> {
protected:
    void TearDown() override { ResetSceneRoot(); }
};

TEST_P(AvatarBoardsTest, PanFileHoldsBandsOnTheAvatarsJoints)
{
    const ColladaDocument doc = ReadCollada(AvatarFile(GetParam().name, ".dae"));
    ASSERT_TRUE(doc.parsed) << doc.error.toStdString();
    ASSERT_TRUE(g_Library.ReadPanFile(AvatarFile(GetParam().name, ".pan")));
    ASSERT_EQ(g_Library.GetPans().Count(), kBoardCount);

    // The avatar's joints at rest, as the loaded skeleton places them.
    std::vector<std::unique_ptr<Transformer3D>> joints;
    Pan::JointMap map;
    for (const ColladaNode& node : doc.nodes) {
        if (node.type != QStringLiteral("JOINT"))
            continue;
        auto joint = std::make_unique<Transformer3D>(node.name);
        joint->SetLocalMatrix(TranslationMatrix(vec3(float(node.world.x), float(node.world.y), float(node.world.z))));
        joint->UpdateWorldMatrix();
        map[node.name] = joint.get();
        joints.push_back(std::move(joint));
    }

    int index = 0;
    for (Pan* pan : g_Library.GetPans()) {
        SCOPED_TRACE(pan->GetName().toStdString());
        EXPECT_EQ(pan->GetName(), QLatin1String(kBoards[index++]));
        ASSERT_TRUE(map.count(pan->GetFirstJointName())) << pan->GetFirstJointName().toStdString();
        ASSERT_TRUE(map.count(pan->GetSecondJointName())) << pan->GetSecondJointName().toStdString();
        EXPECT_GT(pan->GetHeight(), 100.0f);
        EXPECT_GT(pan->GetRadiusX(), 30.0f);
        EXPECT_GT(pan->GetRadiusZ(), 30.0f);
        EXPECT_EQ(int(pan->GetArcLengths().size()), Pan::kProfilePointCount);

        const mat4 stored = pan->GetLocalMatrix();
        pan->AttachToJoints(false, map);
        const mat4& attached = pan->GetLocalMatrix();
        for (int k = 0; k < 16; ++k)
            EXPECT_NEAR(attached[k], stored[k], k >= 12 ? 1e-2f : 1e-4f) << "element " << k;
        // The band stands on its axis: its local y is a unit column.
        EXPECT_NEAR(std::sqrt(stored[4] * stored[4] + stored[5] * stored[5] + stored[6] * stored[6]), 1.0f, 1e-4f);
    }
    // The torso bands stand upright.
    EXPECT_NEAR(g_Library.GetPans()[0]->GetLocalMatrix()[5], 1.0f, 1e-3f);
    EXPECT_NEAR(g_Library.GetPans()[1]->GetLocalMatrix()[5], 1.0f, 1e-3f);
}

TEST_P(AvatarBoardsTest, ArrangementFileHoldsCurvedPointsOnTheBoards)
{
    ASSERT_TRUE(g_Library.ReadPanFile(AvatarFile(GetParam().name, ".pan")));
    ASSERT_TRUE(g_Library.ReadArrangementFile(AvatarFile(GetParam().name, ".arr")));
    ASSERT_EQ(g_Library.GetArrangements().Count(), kPointCount);
    for (const Arrangement* point : g_Library.GetArrangements()) {
        SCOPED_TRACE(point->GetName().toStdString());
        EXPECT_TRUE(point->GetName().startsWith(point->GetBoardName() + QLatin1Char(' ')));
        bool onBoard = false;
        for (const Pan* pan : g_Library.GetPans())
            onBoard = onBoard || pan->GetName() == point->GetBoardName();
        EXPECT_TRUE(onBoard);
        EXPECT_EQ(point->GetArrangementType(), Arrangement::ArrangementCurved);
        EXPECT_GE(point->GetPositionX(), -0.5f);
        EXPECT_LE(point->GetPositionX(), 0.5f);
        EXPECT_GE(point->GetPositionY(), -0.5f);
        EXPECT_LE(point->GetPositionY(), 0.5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Avatars, AvatarBoardsTest, ::testing::ValuesIn(AvatarCases()),
    [](const ::testing::TestParamInfo<AvatarCase>& info) { return std::string(info.param.name); });

} // namespace
