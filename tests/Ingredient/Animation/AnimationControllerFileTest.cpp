/*
 * Checks that an AnimationController survives being written and read back, as a binary file and as
 * text, and that a failed save or load leaves existing data as it was. Most tests save a
 * controller built in memory, load it into a second one and compare; others load stored files from
 * the test data. Loading finds nodes through the name map m_Joints and the garment through the
 * shared g_Library, so a test that expects cloth frames back creates a SceneCloth first. Failures
 * are counted in the shared message box list.
 */
#include "Ingredient/Animation/AnimationController.h"

#include "Cloth/ClothController.h"
#include "Common/BinaryIO.h"
#include "Common/Paths.h"
#include "Ingredient/Animation/AnimationTestSupport.h"
#include "Ingredient/Animation/ArticulatedBodyAnimation.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/LibraryFixture.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

using namespace Tandrel;
using TandrelTest::MatricesNear;
using TandrelTest::Translation;

namespace {

QString Fixture(const QString& name)
{
    return TandrelTest::DataFolder() + QStringLiteral("/anm/") + name;
}

// Keys every 0.3 s from 0 to 2.7 moving x by 10 per second.
ArticulatedBodyAnimation* EvenMotion(Transformer3D* node)
{
    auto* track = new TransformerAnimation();
    track->m_Kind = TransformerAnimation::KindLocalMatrix;
    track->m_Target = node;
    // The time is a product and not a running sum, so rounding errors do not add up; k = 9 gives
    // the last key at 2.7, the end time that several tests expect.
    for (int k = 0; k < 10; ++k) {
        const float t = 0.3f * static_cast<float>(k);
        track->m_Keys.emplace_back(t, Translation(10.0f * t, 0, 0));
    }
    auto* motion = new ArticulatedBodyAnimation();
    motion->AddTrack(track);
    return motion;
}

// Copies the bytes with memcpy because a field may start at an unaligned offset, such as the
// 4-byte count at offset 17. T must be trivially copyable, and nothing checks the offset, so the
// caller has to know that the string is long enough.
template <typename T> T ValueAt(const std::string& bytes, size_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// A current garment of three vertices in the scene root.
class SceneCloth {
public:
    // The tests create this object before their controllers, so it is destroyed after them and the
    // mesh their animations point to outlasts them.
    SceneCloth()
    {
        m_Cloth = new ClothController();
        const float coordinates[] = {0, 0, 0, 0, 1, 0, 0, 0, 1};
        const uint32_t triangle[] = {0, 1, 2};
        m_Cloth->Mesh::Build(3, coordinates, 3, 1, triangle);
        g_Library.AddController(m_Cloth);
    }
    SceneCloth(const SceneCloth&) = delete;
    SceneCloth& operator=(const SceneCloth&) = delete;
    ~SceneCloth()
    {
        g_Library.ResetAnimationRecords();
        // The library outlives the test, so the garment has to leave it here;
        // AGarmentRecordWithoutItsGarmentIsDropped relies on finding none.
        g_Library.RemoveClothController(m_Cloth);
    }
    ClothController* m_Cloth;
};

// GoogleTest builds a new fixture for every test, so each one has its own empty folder and its own
// nodes; the folder goes with its contents when m_Folder is destroyed.
class AnimationFileTest : public ::testing::Test {
protected:
    void SetUp() override { TandrelTest::MessageBoxes().Clear(); }
    void TearDown() override { TandrelTest::ResetSceneRoot(); }

    QString Path(const char* name) const { return m_Folder.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_Folder;
    Transformer3D m_Spine {QStringLiteral("Spine")};
    Transformer3D m_Chest {QStringLiteral("Chest")};
    JointNameMap m_Joints {{QStringLiteral("Spine"), &m_Spine}, {QStringLiteral("Chest"), &m_Chest}};
};

} // namespace

TEST_F(AnimationFileTest, HeaderLayoutOfVersionFive)
{
    AnimationController controller;
    controller.AddInstance(EvenMotion(&m_Spine), true);
    controller.SetCurrentTime(0.6f);
    controller.m_Loop = true;
    ASSERT_TRUE(controller.SaveAnimFile(Path("header.anm"), false));
    const std::string bytes = TandrelTest::FileBytes(Path("header.anm"));
    // The header is packed without padding: four 4-byte fields, one byte for the loop flag and the
    // 4-byte instance count make 4 * 4 + 1 + 4 = 21 bytes. The size is asserted first because
    // ValueAt reads without a bounds check.
    ASSERT_GT(bytes.size(), 21u);
    EXPECT_EQ(ValueAt<int32_t>(bytes, 0), 5);
    EXPECT_EQ(ValueAt<float>(bytes, 4), 0.0f);
    EXPECT_FLOAT_EQ(ValueAt<float>(bytes, 8), 2.7f);
    EXPECT_FLOAT_EQ(ValueAt<float>(bytes, 12), 0.6f);
    EXPECT_EQ(bytes[16], 1);
    EXPECT_EQ(ValueAt<uint32_t>(bytes, 17), 1u);
    EXPECT_EQ(g_Library.GetFileRecord(SceneFileMotion).FilePath(), Path("header.anm"));
}

TEST_F(AnimationFileTest, SavingAPlayRegionClipsKeysWithInterpolatedBoundaries)
{
    AnimationController controller;
    controller.AddInstance(EvenMotion(&m_Spine), true);
    controller.SetStartTime(1.0f);
    controller.SetEndTime(2.0f);
    ASSERT_TRUE(controller.SaveAnimFile(Path("region.anm"), false));
    EXPECT_EQ(controller.GetStartTime(), 1.0f);
    AnimationController loaded;
    ASSERT_TRUE(loaded.LoadAnimFile(Path("region.anm"), m_Joints));
    ASSERT_EQ(loaded.GetInstanceCount(), 1u);
    const auto* motion = dynamic_cast<const ArticulatedBodyAnimation*>(loaded.GetInstance(0).m_Animation);
    ASSERT_NE(motion, nullptr);
    const std::vector<KeyPose>& keys = motion->GetTracks()[0]->m_Keys;
    // The keys around the region are at 0.9, 1.2, 1.5, 1.8 and 2.1, so 1.0 and 2.0 fall between
    // keys and get keys of their own. At 1.0 the position lies a third of the way from x = 9 to x
    // = 12, which is 10; at 2.0 it lies two thirds of the way from 18 to 21, which is 20.
    const float expected[] = {1.0f, 1.2f, 1.5f, 1.8f, 2.0f};
    ASSERT_EQ(keys.size(), std::size(expected));
    for (size_t k = 0; k < keys.size(); ++k) {
        EXPECT_NEAR(keys[k].m_Time, expected[k], 1e-5f) << k;
        EXPECT_NEAR(keys[k].m_Matrix[12], 10.0f * expected[k], 1e-4f) << k;
    }
    EXPECT_EQ(motion->GetTracks()[0]->m_Target, &m_Spine);
}

TEST_F(AnimationFileTest, InstancesOutsideTheRangeAreLeftOutAndCounted)
{
    AnimationController controller;
    controller.AddInstance(EvenMotion(&m_Spine), false);
    // The offset of 10 puts this motion at 10 to 12.7, wholly past the range of 0 to 3 set below.
    controller.AddInstanceAt(EvenMotion(&m_Chest), 10.0f, false);
    controller.SetStartTime(0.0f);
    controller.SetEndTime(3.0f);
    ASSERT_TRUE(controller.SaveAnimFile(Path("outside.anm"), false));
    EXPECT_EQ(ValueAt<uint32_t>(TandrelTest::FileBytes(Path("outside.anm")), 17), 1u);
    AnimationController loaded;
    ASSERT_TRUE(loaded.LoadAnimFile(Path("outside.anm"), m_Joints));
    EXPECT_EQ(loaded.GetInstanceCount(), 1u);
    // Saving the whole range takes both and keeps the play region.
    ASSERT_TRUE(controller.SaveAnimFile(Path("whole.anm"), true));
    EXPECT_EQ(ValueAt<uint32_t>(TandrelTest::FileBytes(Path("whole.anm")), 17), 2u);
    EXPECT_EQ(controller.GetEndTime(), 3.0f);
}

TEST_F(AnimationFileTest, AKeyJustInsideTheToleranceIsWrittenWithoutABoundary)
{
    AnimationController controller;
    controller.AddInstance(EvenMotion(&m_Spine), true);
    controller.SetStartTime(0.6f + 0.000005f);
    controller.SetEndTime(0.9f);
    ASSERT_TRUE(controller.SaveAnimFile(Path("tolerance.anm"), false));
    AnimationController loaded;
    ASSERT_TRUE(loaded.LoadAnimFile(Path("tolerance.anm"), m_Joints));
    const auto* motion = dynamic_cast<const ArticulatedBodyAnimation*>(loaded.GetInstance(0).m_Animation);
    ASSERT_EQ(motion->GetTracks()[0]->m_Keys.size(), 2u);
    // The time tells the two outcomes apart: without the tolerance there would also be two keys,
    // but the first would be an interpolated one at 0.600005, which is too far from 0.6 for
    // EXPECT_FLOAT_EQ.
    EXPECT_FLOAT_EQ(motion->GetTracks()[0]->m_Keys[0].m_Time, 0.6f);
}

TEST_F(AnimationFileTest, EveryVersionPlainAndCompressedLoads)
{
    const SceneCloth cloth;
    for (const char* name : {"motion_and_cloth_v1.anm", "motion_and_cloth_v2.anm", "motion_and_cloth_v3.anm",
             "motion_and_cloth_v4.anm", "motion_and_cloth_v5.anm", "motion_and_cloth_v2_gzip.anm",
             "motion_and_cloth_v5_gzip.anm"}) {
        AnimationController controller;
        ASSERT_TRUE(controller.LoadAnimFile(Fixture(QString::fromLatin1(name)), m_Joints)) << name;
        ASSERT_EQ(controller.GetInstanceCount(), 2u) << name;
        const auto* motion = dynamic_cast<const ArticulatedBodyAnimation*>(controller.GetInstance(0).m_Animation);
        ASSERT_NE(motion, nullptr) << name;
        ASSERT_EQ(motion->GetTracks().size(), 3u);
        EXPECT_EQ(motion->GetTracks()[0]->m_Target, &m_Spine);
        EXPECT_EQ(motion->GetTracks()[1]->m_Target, &m_Chest);
        // A track that finds no node stays in the motion with a null target, so the track count is
        // still 3, and the last check of the test shows that this raises no message.
        EXPECT_EQ(motion->GetTracks()[2]->m_Target, nullptr);
        const auto* frames = dynamic_cast<const DeformableBodyAnimation*>(controller.GetInstance(1).m_Animation);
        ASSERT_NE(frames, nullptr) << name;
        EXPECT_EQ(frames->GetMesh(), cloth.m_Cloth) << name;
        EXPECT_EQ(frames->GetFrameTimes(), (std::vector<float> {0.0f, 0.5f, 1.0f})) << name;
        EXPECT_TRUE(controller.m_Loop) << name;
        // Version 1 stores no times: the range follows the instances.
        EXPECT_FLOAT_EQ(controller.GetCurrentTime(), std::strstr(name, "v1") ? -1.0f : 0.25f) << name;
        EXPECT_EQ(controller.GetEndTime(), 1.0f) << name;
    }
    EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
}

TEST_F(AnimationFileTest, AGarmentRecordWithoutItsGarmentIsDropped)
{
    // No SceneCloth is created here. The absent garment costs only its own record: the load still
    // succeeds and the motion is kept.
    AnimationController controller;
    ASSERT_TRUE(controller.LoadAnimFile(Fixture(QStringLiteral("motion_and_cloth_v5.anm")), m_Joints));
    EXPECT_EQ(controller.GetInstanceCount(), 1u);
    EXPECT_TRUE(controller.HasMotion());
}

TEST_F(AnimationFileTest, DamagedFilesAreRefusedAndChangeNothing)
{
    const SceneCloth cloth;
    for (const char* name : {"version0.anm", "bad_kind.anm", "rotation_without_angle.anm", "bad_row.anm",
             "bad_column.anm", "bad_stack.anm", "huge_key_count.anm", "huge_track_count.anm",
             "huge_instance_count.anm", "huge_frames.anm", "negative_frames.anm", "mixed_counts_v4.anm",
             "truncated.anm", "long_name.anm"}) {
        // Each file meets a controller that already has one motion, the time 0.3 and the end 2.7;
        // a loader that altered it before finding the damage would fail the checks below.
        AnimationController controller;
        controller.AddInstance(EvenMotion(&m_Spine), true);
        controller.SetCurrentTime(0.3f);
        TandrelTest::MessageBoxes().Clear();
        EXPECT_FALSE(controller.LoadAnimFile(Fixture(QStringLiteral("broken/") + QString::fromLatin1(name)), m_Joints))
            << name;
        EXPECT_EQ(controller.GetInstanceCount(), 1u) << name;
        EXPECT_EQ(controller.GetCurrentTime(), 0.3f) << name;
        EXPECT_FLOAT_EQ(controller.GetEndTime(), 2.7f) << name;
        EXPECT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u) << name;
    }
}

TEST_F(AnimationFileTest, ANewerVersionAndAMissingFileAreReported)
{
    AnimationController controller;
    EXPECT_FALSE(controller.LoadAnimFile(Fixture(QStringLiteral("broken/version6.anm")), m_Joints));
    ASSERT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u);
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages()[0].text,
        "Failed to load because this file was created by higher version.");
    TandrelTest::MessageBoxes().Clear();
    EXPECT_FALSE(controller.LoadAnimFile(Path("missing.anm"), m_Joints));
    ASSERT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u);
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages()[0].text, Path("missing.anm"));
}

TEST_F(AnimationFileTest, AFailedSaveIsReportedAndLeavesTheOldFile)
{
    AnimationController controller;
    controller.AddInstance(EvenMotion(&m_Spine), true);
    // A folder where the file should go cannot be replaced.
    const QString target = Path("occupied.anm");
    ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inside")));
    EXPECT_FALSE(controller.SaveAnimFile(target, false));
    EXPECT_TRUE(QDir(target + QStringLiteral("/inside")).exists());
    EXPECT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u);
    // Only files are counted, so the target folder does not matter; a leftover partial or
    // temporary file would.
    EXPECT_EQ(QDir(m_Folder.path()).entryList(QDir::Files).size(), 0);
    EXPECT_FALSE(controller.SaveAnimFile(Path("no/such/folder/motion.anm"), false));
}

TEST_F(AnimationFileTest, RecordedFramesSurviveASaveAndLoad)
{
    const SceneCloth cloth;
    auto* recorded = new DeformableBodyAnimation(cloth.m_Cloth);
    for (int k = 0; k < 4; ++k) {
        for (vec3& p : cloth.m_Cloth->m_Positions)
            p.z = static_cast<float>(k);
        recorded->RecordFrame(0.1f * static_cast<float>(k));
    }
    AnimationController controller;
    controller.AddInstance(recorded, true);
    ASSERT_TRUE(controller.SaveAnimFile(Path("cloth.anm"), true));
    AnimationController loaded;
    ASSERT_TRUE(loaded.LoadAnimFile(Path("cloth.anm"), m_Joints));
    const auto* frames = dynamic_cast<const DeformableBodyAnimation*>(loaded.GetInstance(0).m_Animation);
    ASSERT_NE(frames, nullptr);
    ASSERT_EQ(frames->GetStoredFrameCount(), 4u);
    EXPECT_EQ(frames->GetFrameTimes(), recorded->GetFrameTimes());
    // ReadFrame gets a bare pointer, so each buffer must have room for all three vertices of the
    // garment.
    std::vector<vec3> a(3), b(3);
    for (uint32_t k = 0; k < 4; ++k) {
        ASSERT_TRUE(frames->ReadFrame(k, a.data()));
        ASSERT_TRUE(recorded->ReadFrame(k, b.data()));
        EXPECT_EQ(a, b) << k;
    }
}

TEST_F(AnimationFileTest, TextFormKeepsMotionsMergedAndStartingAtZero)
{
    // The German number format has a decimal comma. The text must use points all the same, as the
    // expected head with 0.000000 shows; the object has to live through both writing and reading.
    const TandrelTest::NumericLocale german("de_DE.UTF-8");
    const SceneCloth cloth;
    AnimationController controller;
    controller.AddInstance(EvenMotion(&m_Spine), false);
    auto* second = EvenMotion(&m_Chest);
    // The keys now run from -1.0 to 1.7, and the offset of 0.5 makes that -0.5 to 2.2 on the time
    // line, so this motion begins before zero.
    second->ShiftKeys(-1.0f);
    controller.AddInstanceAt(second, 0.5f, false);
    // A recorded garment has no text record and must not take an instance
    // line.
    auto* frames = new DeformableBodyAnimation(cloth.m_Cloth);
    frames->RecordFrame(0.0f);
    frames->RecordFrame(1.0f);
    controller.AddInstance(frames, true);
    controller.m_Loop = true;
    FILE* file = std::tmpfile();
    ASSERT_TRUE(controller.WriteText(file));
    std::rewind(file);
    char head[160] = {};
    ASSERT_GT(std::fread(head, 1, sizeof head - 1, file), 0u);
    // rfind with position 0 matches at the front only, so this is a prefix test. The count is 2
    // although the controller holds three instances, as the garment is not written.
    EXPECT_EQ(std::string(head).rfind("0.000000 4.200000 1 0|^^|AnimationInstanceCount: 2|^^|", 0), 0u) << head;

    std::rewind(file);
    AnimationController loaded;
    // The writer loops and the reader does not; the last check shows that the writer's flag is not
    // carried over.
    loaded.m_Loop = false;
    ASSERT_TRUE(loaded.ReadText(file, 2, m_Joints));
    std::fclose(file);
    ASSERT_EQ(loaded.GetInstanceCount(), 1u);
    const auto* motion = dynamic_cast<const ArticulatedBodyAnimation*>(loaded.GetInstance(0).m_Animation);
    ASSERT_NE(motion, nullptr);
    // The two written motions come back as one instance that holds both tracks, one for each node.
    EXPECT_EQ(motion->GetTracks().size(), 2u);
    EXPECT_EQ(motion->GetStartTime(), 0.0f);
    EXPECT_NEAR(motion->GetEndTime(), 3.7f, 1e-5f);
    EXPECT_EQ(loaded.GetCurrentTime(), 0.0f);
    EXPECT_FALSE(loaded.m_Loop);
}

TEST_F(AnimationFileTest, MalformedTextChangesNothing)
{
    // One controller meets all three texts in turn: a track record that cannot be read, a huge
    // instance count with nothing behind it, and no numbers at all. A change made by one text
    // would show up in the checks after it.
    AnimationController controller;
    controller.AddInstance(EvenMotion(&m_Spine), true);
    for (const char* text : {"0.0 1.0 0 0|^^|AnimationInstanceCount: 1|^^|AnimationInstanceStartTime: 0.0|^^|"
                             "Animation: 1 0.0 1.0|^^|\"Spine\" 0 9 3 1 0 0 ",
             "0.0 1.0 0 0|^^|AnimationInstanceCount: 2000000000|^^|", "garbage"}) {
        FILE* file = std::tmpfile();
        std::fputs(text, file);
        std::rewind(file);
        EXPECT_FALSE(controller.ReadText(file, 2, m_Joints)) << text;
        std::fclose(file);
        EXPECT_EQ(controller.GetInstanceCount(), 1u);
        EXPECT_TRUE(controller.HasMotion());
    }
}
