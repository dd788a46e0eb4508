#include "Avatar/SkinController.h"

#include "Avatar/AvatarFixture.h"
#include "Ingredient/Animation/AnimationTestSupport.h"
#include "Ingredient/Content/MeshFixtures.h"
#include "Ingredient/Scene/LibraryFixture.h"
#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tandrel;

namespace {

class AccessoryTest : public ::testing::Test {
protected:
    void SetUp() override { TandrelTest::MessageBoxes().Clear(); }
    void TearDown() override { TandrelTest::ResetSceneRoot(); }

    // The whole map as one skin's: total records from the first.
    bool Load(const QString& path, size_t total = 1)
    {
        QString reason;
        return m_Accessory.LoadAccMap(path, 0, total, total, reason);
    }
    QString Write(const char* name, const std::string& text)
    {
        const QString path = m_Folder.filePath(QString::fromLatin1(name));
        TandrelTest::WriteFileBytes(path, text);
        return path;
    }

    // An accessory of three vertices following the avatar's body skin.
    void BindAccessory(uint32_t attachNodeId)
    {
        TandrelTest::AddPositionsAndNormals(m_Shape, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        TandrelTest::AddMesh(m_Shape, PrimitiveTriangles, {0, 1, 2});
        m_Accessory.SetAccessory(true);
        m_Accessory.SetAttachNodeId(attachNodeId);
        ASSERT_TRUE(Load(TandrelTest::DataFolder() + QStringLiteral("/acc/shoe.dae"), 3));
        ASSERT_TRUE(m_Accessory.BindShape(&m_Shape));
        m_Accessory.SetJointBindings({}, {}, true);
        m_Accessory.SetJointWeights(std::vector<SkinController::JointWeight>(3));
        m_Accessory.FinishJointResolution();
    }

    QTemporaryDir m_Folder;
    TandrelTest::TestAvatar m_Avatar;
    Shape m_Shape;
    SkinController m_Accessory;
};

} // namespace

TEST_F(AccessoryTest, RecordsPinVerticesToTheBodySkinsTriangles)
{
    BindAccessory(static_cast<uint32_t>(m_Avatar.m_Hips->GetId()));
    ASSERT_EQ(m_Accessory.GetAccessoryTriangles().size(), 3u);
    EXPECT_EQ(m_Accessory.GetAccessoryBodyIds()[0], m_Avatar.m_Skin->GetId());
    m_Accessory.UpdateSkinning(false);
    const SkinController& body = *m_Avatar.m_Skin;
    // (0.5, 0, 0): the middle of the first edge of triangle 0.
    const vec3 middle = (body.GetCorner(0, 0) + body.GetCorner(0, 1)) * 0.5f;
    EXPECT_NEAR((m_Accessory.m_Positions[0] - middle).Length(), 0.0f, 1e-3f);
    EXPECT_NEAR((m_Accessory.m_Positions[1] - body.GetCorner(0, 2)).Length(), 0.0f, 1e-3f);
    // The offset runs along the triangle's normal: the projection inverts it.
    float uv[2] = {0, 0};
    EXPECT_NEAR(body.ClosestPointOnTriangle(10, m_Accessory.m_Positions[2], uv), 2.5f, 1e-3f);
    EXPECT_NEAR(uv[0], 0.25f, 1e-4f);
    EXPECT_NEAR(uv[1], 0.25f, 1e-4f);
    // It follows the body when the hips move.
    m_Avatar.m_Hips->SetLocalMatrix(TandrelTest::Translation(50, TandrelTest::TestAvatar::HipsHeight, 0));
    m_Avatar.m_Skin->UpdateSkinning(false);
    EXPECT_TRUE(m_Accessory.HaveJointsMoved());
    m_Accessory.UpdateSkinning(false);
    EXPECT_NEAR(m_Accessory.m_Positions[0].x, middle.x + 50.0f, 1e-2f);
}

TEST_F(AccessoryTest, WithoutItsAttachNodeTheAccessoryStaysWhereItWasBound)
{
    BindAccessory(0);
    m_Accessory.UpdateSkinning(true);
    EXPECT_EQ(m_Accessory.m_Positions[1], vec3(1, 0, 0));
}

TEST_F(AccessoryTest, TheMapIsReadFromTheAccBesideTheDaeAndOtherPathsAsGiven)
{
    const QString acc = Write("Shoe.acc", "VertexCount: 1|^^|Avatar 3 0.1 0.2 0.3|^^|");
    EXPECT_TRUE(Load(m_Folder.filePath(QStringLiteral("Shoe.DAE"))));
    EXPECT_EQ(m_Accessory.GetAccessoryTriangles(), (std::vector<uint32_t> {3}));
    QFile::copy(acc, m_Folder.filePath(QStringLiteral("Shoe.obj")));
    EXPECT_TRUE(Load(m_Folder.filePath(QStringLiteral("Shoe.obj"))));
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
}

TEST_F(AccessoryTest, NumbersReadWithADotUnderACommaLocale)
{
    const TandrelTest::NumericLocale german("de_DE.UTF-8");
    const QString path = Write("comma.acc", "VertexCount: 1|^^|\r\nAvatar 3 0.25 0.5 1.5|^^|\r\n");
    ASSERT_TRUE(Load(path));
    EXPECT_EQ(m_Accessory.GetAccessoryCoordinates()[0], vec3(0.25f, 0.5f, 1.5f));
}

TEST_F(AccessoryTest, DamagedOrForeignMapsAreRefusedAndKeepTheOldMap)
{
    ASSERT_TRUE(Load(Write("good.acc", "VertexCount: 1|^^|Avatar 3 0.1 0.2 0.3|^^|")));
    const std::string longName(3000, 'n');
    struct Case {
        const char* name;
        std::string text;
        size_t total = 1;
    };
    const Case cases[] = {
        {"none.acc", "VertexCount: 0|^^|"},
        {"no_header.acc", "Avatar 3 0.1 0.2 0.3|^^|"},
        {"outside.acc", "VertexCount: 1|^^|Avatar 999999 0.1 0.2 0.3|^^|"},
        {"negative.acc", "VertexCount: 1|^^|Avatar -1 0.1 0.2 0.3|^^|"},
        {"foreign.acc", "VertexCount: 2|^^|Avatar 3 0.1 0.2 0.3|^^|Stranger 3 0.1 0.2 0.3|^^|", 2},
        {"short.acc", "VertexCount: 2|^^|Avatar 3 0.1 0.2 0.3|^^|", 2},
        {"more_than_the_accessory.acc", "VertexCount: 2|^^|Avatar 3 0.1 0.2 0.3|^^|Avatar 3 0.1 0.2 0.3|^^|"},
        {"no_end.acc", "VertexCount: 1|^^|Avatar 3 0.1 0.2 0.3"},
        {"long_name.acc", "VertexCount: 1|^^|" + longName + " 3 0.1 0.2 0.3|^^|"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(Load(Write(c.name, c.text), c.total)) << c.name;
        EXPECT_EQ(m_Accessory.GetAccessoryTriangles(), (std::vector<uint32_t> {3})) << c.name;
    }
    EXPECT_FALSE(Load(TandrelTest::DataFolder() + QStringLiteral("/acc/broken_short.acc")));
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
    // A missing map is said by the load that needed it, with where it was
    // looked for.
    QString reason;
    EXPECT_FALSE(m_Accessory.LoadAccMap(m_Folder.filePath(QStringLiteral("missing.dae")), 0, 1, 1, reason));
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
    EXPECT_EQ(reason,
        QStringLiteral("ACC file not found. The accessory map was looked for at %1.")
            .arg(m_Folder.filePath(QStringLiteral("missing.acc"))));
    EXPECT_EQ(m_Accessory.GetAccessoryTriangles(), (std::vector<uint32_t> {3}));
}
