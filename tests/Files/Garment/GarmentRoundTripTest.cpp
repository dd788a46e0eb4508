// The sample skirt on the program's own woman avatar, saved as a garment
// file and as a package, the scene cleared, and reopened: the patterns, the
// cloth and the avatar's measurements come back; a package's pose only when
// asked for.
#include "Files/Garment/GarmentFixture.h"

#include "PatternEditor/Geometry/RecordFile.h"
#include "Support/TestFiles.h"

#include <QFileInfo>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

class GarmentRoundTrip : public GarmentFixture {
protected:
    void SetUp() override
    {
        GarmentFixture::SetUp();
        ASSERT_TRUE(LoadAvatar(QStringLiteral("woman_west")));
        ASSERT_TRUE(TheAvatar().HasSizePresets());
        MessageBoxes().Clear();
    }
    static Transformer3D* Joint(const char* name)
    {
        std::map<QString, Transformer3D*> joints;
        TheAvatar().VisitSkinRootAll(joints);
        const auto found = joints.find(QLatin1String(name));
        return found == joints.end() ? nullptr : found->second;
    }
    // Every measurement 2 cm larger, so that a load has to put them back.
    static void ChangeMeasurements()
    {
        TheAvatar().CollectMeasurements(UnitCentimetre);
        std::vector<float> values = TheAvatar().GetCollectedMeasurements();
        for (float& value : values)
            value += 2.0f;
        TheAvatar().SetMeasurements(values, UnitCentimetre);
    }
};

} // namespace

TEST_F(GarmentRoundTrip, TheSkirtComesBackFromItsFileAndItsPackage)
{
    BuildCloth();
    ASSERT_EQ(Cloth()->GetColliders().front(), static_cast<Mesh*>(MainSkin()));
    const GarmentPicture saved = Picture();
    ASSERT_EQ(saved.measurements.size(), static_cast<std::size_t>(Avatar::MeasurementCount));
    ASSERT_TRUE(m_Frame->SavePacFile(Temp("skirt.pac"), false));
    ASSERT_TRUE(m_Frame->SaveZpacFile(Temp("skirt.zpac")));
    EXPECT_TRUE(MessageTexts().empty());

    // The measurement block closes the file: flag 1, count 25, the values.
    const std::string bytes = FileBytes(Temp("skirt.pac"));
    const std::size_t block = 1 + 4 + 4 * Avatar::MeasurementCount;
    ASSERT_GT(bytes.size(), block);
    const std::vector<std::uint8_t> tail(bytes.end() - static_cast<std::ptrdiff_t>(block), bytes.end());
    EXPECT_EQ(tail[0], 1);
    EXPECT_EQ(Int32At(tail, 1), Avatar::MeasurementCount);
    EXPECT_NEAR(FloatAt(tail, 5), saved.measurements[0], 1e-4f);

    for (const char* name : {"skirt.pac", "skirt.zpac"}) {
        View().ClearCloth();
        Editor().Clear();
        ChangeMeasurements();
        ASSERT_NE(Picture().measurements, saved.measurements);
        ClothId = QStringLiteral("other");
        Load(Temp(name));
        EXPECT_TRUE(MessageTexts().empty()) << name;
        ExpectSame(Picture(), saved, name);
        EXPECT_EQ(ClothId, QStringLiteral("skirt-id")) << name;
        EXPECT_EQ(g_Library.GetFileRecord(SceneFileGarment).FilePath(), Temp(name)) << name;
        EXPECT_FALSE(Editor().IsModified()) << name;
        // The new cloth drapes on the avatar's skin and the ground.
        ASSERT_EQ(Cloth()->GetColliders().size(), 2u) << name;
        EXPECT_EQ(Cloth()->GetColliders()[0], static_cast<Mesh*>(MainSkin())) << name;
        EXPECT_EQ(Cloth()->GetColliders()[1], static_cast<Mesh*>(&g_Library.GetGround())) << name;
    }
}

TEST_F(GarmentRoundTrip, APackagesPoseIsAppliedOnlyWhenAskedAndNeverLeftBehind)
{
    Transformer3D* arm = Joint("j_l_uparm");
    ASSERT_NE(arm, nullptr);
    const mat4 rest = arm->GetLocalMatrix();
    mat4 posed = rest;
    posed(0, 0) = 0.0f;
    posed(1, 0) = 1.0f;
    posed(0, 1) = -1.0f;
    posed(1, 1) = 0.0f;
    arm->SetLocalMatrix(posed);
    BuildCloth();
    ASSERT_TRUE(m_Frame->SaveZpacFile(Temp("posed.zpac")));
    const QString unpackedPose = GetTempFolderPath() + QStringLiteral("posed.pos");

    for (const bool loadPose : {false, true}) {
        ASSERT_EQ(TheAvatar().LoadPoseFile(AvatarFile(".pos"), false, 0), nullptr);
        ASSERT_FLOAT_EQ(arm->GetLocalMatrix()(0, 0), rest(0, 0));
        Load(Temp("posed.zpac"), false, loadPose);
        EXPECT_TRUE(MessageTexts().empty()) << loadPose;
        EXPECT_EQ(Editor().GetPatternList().Size(), 2u) << loadPose;
        const mat4& expected = loadPose ? posed : rest;
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(arm->GetLocalMatrix()[i], expected[i], 1e-3f) << loadPose << " " << i;
        EXPECT_FALSE(QFileInfo::exists(unpackedPose)) << loadPose;
    }
}

// Welding the sewn seams makes the patterns share solver vertices, so the
// patterns name more vertices than the cloth holds; such a garment still
// reads back whole.
TEST_F(GarmentRoundTrip, AClothWithWeldedSeamsComesBack)
{
    BuildCloth();
    const std::uint32_t unwelded = Cloth()->GetVertexCount();
    View().ApplyClothDisplayState(*Cloth());
    ASSERT_LT(Cloth()->GetVertexCount(), unwelded);
    const GarmentPicture saved = Picture();
    for (const char* name : {"welded.pac", "welded.zpac"}) {
        const QString path = Temp(name);
        ASSERT_TRUE(QString::fromLatin1(name).endsWith(QLatin1String("zpac")) ? m_Frame->SaveZpacFile(path)
                                                                               : m_Frame->SavePacFile(path, false));
        View().ClearCloth();
        Editor().Clear();
        Load(path);
        EXPECT_TRUE(MessageTexts().empty()) << name << ": " << (MessageTexts().empty() ? "" : MessageTexts().front().toStdString());
        ASSERT_NE(Cloth(), nullptr) << name;
        ExpectSame(Picture(), saved, name);
        EXPECT_EQ(Cloth()->GetTotalVertexCount(), unwelded) << name;
    }
}
