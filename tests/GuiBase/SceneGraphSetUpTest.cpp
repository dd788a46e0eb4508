// The default scene (camera, lights, simulation settings, wind) and the
// animation files the scene graph loads in place of the motion
// controller's instances.
#include "GuiBase/SceneGraph.h"

#include "Avatar/AvatarFixture.h"
#include "Cloth/ClothController.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Content/Camera.h"
#include "Ingredient/Content/Light.h"
#include "Ingredient/Content/WindController.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Scene/LibraryFixture.h"
#include "Ingredient/Scene/Transformer3D.h"
#include "Support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Tandrel;

namespace {

// Looks only at the root's direct children and keeps their order, so a test can address a light by
// its index. The pointers are borrowed from the graph: collect them again after applying a preset
// that replaces the lights.
std::vector<Light*> LightsOf(SceneGraph& graph)
{
    std::vector<Light*> lights;
    for (Transformer* child : graph.GetRoot()->GetChildren()) {
        if (auto* light = dynamic_cast<Light*>(child))
            lights.push_back(light);
    }
    return lights;
}

// Uses non-fatal checks, so a wrong vector reports each differing component at once; the label
// tells which vector it was.
void ExpectVec(const vec3& actual, const vec3& expected, const char* what)
{
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.z, expected.z) << what;
}

// Message boxes and the scene root are shared between tests, so recorded messages are dropped
// before each test and the root is reset after it.
class SceneGraphSetUp : public ::testing::Test {
protected:
    void SetUp() override { TandrelTest::MessageBoxes().Clear(); }
    void TearDown() override { TandrelTest::ResetSceneRoot(); }
};

} // namespace

TEST_F(SceneGraphSetUp, TheDefaultSceneHasItsCameraPresetZeroAndTheWind)
{
    // Held by pointer so that the test can destroy the graph halfway and look at what remains in
    // the library.
    auto graph = std::make_unique<SceneGraph>();
    graph->BuildDefaultScene();
    ASSERT_NE(graph->GetCamera(), nullptr);
    EXPECT_EQ(graph->GetCamera()->GetParent(), graph->GetRoot());
    ExpectVec(graph->GetCamera()->GetEyePosition(), vec3(0.0f, 920.0f, 3000.0f), "eye");

    const std::vector<Light*> lights = LightsOf(*graph);
    ASSERT_EQ(lights.size(), 2u);
    // The order matters here: the light fixed to the eye comes first and casts no shadow, the
    // shadow caster second, and FindShadowLight must return that second object itself.
    EXPECT_TRUE(lights[0]->IsEyeFixed());
    EXPECT_FALSE(lights[0]->CastsShadow());
    EXPECT_TRUE(lights[0]->IsDirectional());
    EXPECT_FLOAT_EQ(lights[0]->GetAmbient().x, 0.4f);
    EXPECT_FLOAT_EQ(lights[0]->GetSpecular().z, 0.2f);
    EXPECT_FLOAT_EQ(lights[0]->GetAmbient().w, 1.0f);
    EXPECT_FALSE(lights[1]->IsEyeFixed());
    EXPECT_TRUE(lights[1]->CastsShadow());
    EXPECT_FLOAT_EQ(lights[1]->GetDiffuse().y, 0.8f);
    EXPECT_EQ(graph->FindShadowLight(), lights[1]);

    WindController* wind = g_Library.GetWindController();
    ASSERT_NE(wind, nullptr);
    EXPECT_TRUE(graph->GetRoot()->GetControllers().Contains(wind));
    const auto& objects = graph->GetRoot()->GetSceneObjects();
    // Compared by address: the root has to list the library's own simulation settings, not a copy
    // of them.
    EXPECT_NE(std::find(objects.begin(), objects.end(), &g_Library.GetSimulationProperties()), objects.end());

    // The scene takes its own wind controller with it.
    graph.reset();
    // From here on the local pointer serves only as a value to search for and must not be
    // dereferenced.
    EXPECT_EQ(g_Library.GetWindController(), nullptr);
    EXPECT_FALSE(g_Library.GetControllers().Contains(wind));
}

TEST_F(SceneGraphSetUp, PresetsReplaceTheLightsAndOtherValuesKeepThem)
{
    SceneGraph graph;
    graph.BuildDefaultScene();
    // Set before the preset is applied, because the test wants to see lights created later pick
    // the flag up.
    graph.SetShowLight(true);
    graph.ApplyLightPreset(2);
    std::vector<Light*> lights = LightsOf(graph);
    ASSERT_EQ(lights.size(), 3u);
    EXPECT_FALSE(lights[0]->CastsShadow());
    EXPECT_FALSE(lights[1]->CastsShadow());
    EXPECT_TRUE(lights[2]->CastsShadow());
    EXPECT_FLOAT_EQ(lights[2]->GetDiffuse().z, 0.6f);
    EXPECT_FLOAT_EQ(lights[1]->GetDiffuse().y, 0.2f);
    for (const Light* light : lights)
        EXPECT_TRUE(light->IsVisible()); // the show-light flag applies to the new lights

    graph.ApplyLightPreset(1);
    lights = LightsOf(graph);
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_FLOAT_EQ(lights[0]->GetAmbient().x, 0.8f);

    // Values without a preset must leave the scene alone. The lists hold pointers, so equality
    // means the very same light objects in the same order, not lights with equal colours.
    for (const int preset : {7, -1, 4}) {
        graph.ApplyLightPreset(preset);
        EXPECT_EQ(LightsOf(graph), lights) << preset;
    }
    graph.AttachLight(nullptr);
    EXPECT_EQ(LightsOf(graph), lights);
}

namespace {

QString AnimationFixture(const char* name)
{
    return TandrelTest::DataFolder() + QStringLiteral("/anm/") + QLatin1String(name);
}

// The test avatar, whose joints Spine and Chest the fixtures' motions
// drive, and a garment of three vertices for their cloth frames.
class SceneGraphAnimation : public SceneGraphSetUp {
protected:
    void SetUp() override
    {
        SceneGraphSetUp::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        m_Avatar = std::make_unique<TandrelTest::TestAvatar>();
        // Handed to the library as a raw pointer; TearDown takes it out again through
        // RemoveClothController and does not delete it here.
        m_Cloth = new ClothController();
        // The vertices (0,0,0), (0,1,0) and (0,0,1) form a single triangle in the plane x = 0.
        const float coordinates[] = {0, 0, 0, 0, 1, 0, 0, 0, 1};
        const uint32_t triangle[] = {0, 1, 2};
        m_Cloth->Mesh::Build(3, coordinates, 3, 1, triangle);
        g_Library.AddController(m_Cloth);
    }
    // Instances and animation records go first, while the garment and the joints they drive still
    // exist. The cloth and the avatar follow, and the scene root is reset last.
    void TearDown() override
    {
        g_Library.GetMotion().DeleteAllInstances();
        g_Library.ResetAnimationRecords();
        g_Library.RemoveClothController(m_Cloth);
        m_Avatar.reset();
        SceneGraphSetUp::TearDown();
    }
    // The range a fresh controller gives the fixture.
    static std::pair<float, float> RangeOf(const QString& path, bool clothRange)
    {
        // Loads the same file against the same skin joints in a separate controller, so the
        // expected range does not depend on the state of the shared motion controller.
        JointNameMap joints;
        CollectTransformersByName(g_Library.GetAvatar().GetSkinRoot(), joints);
        AnimationController controller;
        // A non-fatal check, since the ASSERT macros return without a value and cannot be used in
        // a function that returns one.
        EXPECT_TRUE(controller.LoadAnimFile(path, joints));
        if (clothRange)
            controller.UpdateClothTimeRange();
        else
            controller.UpdateTimeRange();
        return {controller.GetStartTime(), controller.GetEndTime()};
    }

    QTemporaryDir m_Folder;
    std::unique_ptr<TandrelTest::TestAvatar> m_Avatar;
    ClothController* m_Cloth = nullptr;
    // As a member it is destroyed only after TearDown, so the scene root is reset while this graph
    // still exists.
    SceneGraph m_Graph;
};

} // namespace

TEST_F(SceneGraphAnimation, AnAnimationFileReplacesTheInstancesAndStartsAtItsRange)
{
    AnimationController& motion = g_Library.GetMotion();
    // The upper-case suffix shows that the file type is recognised regardless of case.
    const QString capitals = m_Folder.filePath(QStringLiteral("WALK.ANM"));
    ASSERT_TRUE(QFile::copy(AnimationFixture("motion_and_cloth_v5.anm"), capitals));
    for (const bool clothRange : {false, true}) {
        // Each pass starts with no instances and a disabled controller, so the two instances and
        // the active state found below must come from LoadAnimation.
        motion.DeleteAllInstances();
        motion.SetEnabled(false);
        m_Graph.LoadAnimation(capitals, QStringLiteral("NULL"), 1.0f, 0, 1, 2, false, false, false, clothRange, false,
            30.0f, 1.0f);
        EXPECT_TRUE(TandrelTest::MessageTexts().empty()) << clothRange;
        ASSERT_EQ(motion.GetInstanceCount(), 2u) << clothRange;
        EXPECT_TRUE(motion.IsActive()) << clothRange;
        EXPECT_TRUE(motion.m_Loop) << clothRange;
        const auto [start, end] = RangeOf(capitals, clothRange);
        // Exact comparison of floats is fine: both sides come from the same file through the same
        // kind of range update.
        EXPECT_EQ(motion.GetStartTime(), start) << clothRange;
        EXPECT_EQ(motion.GetEndTime(), end) << clothRange;
        EXPECT_EQ(motion.GetCurrentTime(), start) << clothRange;
    }
}

TEST_F(SceneGraphAnimation, ADamagedFileKeepsTheInstancesThereWere)
{
    AnimationController& motion = g_Library.GetMotion();
    m_Graph.LoadAnimFile(AnimationFixture("motion_and_cloth_v5.anm"), false);
    ASSERT_EQ(motion.GetInstanceCount(), 2u);
    // The address and the time identify the state before the failures; a reload of equal content
    // would still show up as another animation object.
    const Animation* first = motion.GetInstance(0).m_Animation;
    const float time = motion.GetCurrentTime();
    for (const char* name : {"broken/truncated.anm", "broken/version6.anm", "broken/bad_kind.anm"}) {
        // Cleared in each pass, so that the single message counted below belongs to this file.
        TandrelTest::MessageBoxes().Clear();
        m_Graph.LoadAnimFile(AnimationFixture(name), true);
        EXPECT_EQ(TandrelTest::MessageTexts().size(), 1u) << name;
        // Fatal, because the next check reads instance 0 and needs it to exist.
        ASSERT_EQ(motion.GetInstanceCount(), 2u) << name;
        EXPECT_EQ(motion.GetInstance(0).m_Animation, first) << name;
        EXPECT_EQ(motion.GetCurrentTime(), time) << name;
    }
    // Another suffix loads nothing.
    TandrelTest::MessageBoxes().Clear();
    // Unlike a damaged .anm file, which reports once, a name with another suffix is passed over
    // without a message, and the first instance stays.
    m_Graph.LoadAnimation(AnimationFixture("motion_and_cloth_v5.anm") + QStringLiteral(".xml"), QString(), 1.0f, 0,
        1, 2, false, false, false, true, false, 30.0f, 1.0f);
    EXPECT_EQ(motion.GetInstance(0).m_Animation, first);
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
}
