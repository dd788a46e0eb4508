/*
 * Drives the 3D view's timer tick without a window and checks what it does to the cloth, the
 * avatar's motion, deferred start-up and waiting image saves. A test sets the run mode, builds a
 * garment or a dressed avatar, calls OnTimer by hand and then looks at the view, at the global
 * library or at the calls a recording main frame has collected. The library, the progress bar and
 * the start-up flag are shared by the whole process, so scopes, destructors and closing lines put
 * such state back. Picking and the numbering of gizmo names are checked without ticks.
 */
#include "GuiBase/View3DBase.h"

#include "Avatar/AvatarFixture.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Animation/DeformableBodyAnimation.h"
#include "Support/TestEnvironment.h"

#include "Cloth/ClothController.h"
#include "Cloth/ClothHooksScope.h"
#include "Cloth/SampleDrape.h"
#include "Common/TDProgressBar.h"
#include "GuiBase/MainFrameBase.h"
#include "GuiBase/RunModeScope.h"
#include "Ingredient/Content/MatMesh.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using Tandrel::SampleDrape;
using Tandrel::View3DBase;
using TandrelTest::RunModeScope;

namespace {

// Progress label and value of each tick while the view prepares the cloth.
std::vector<std::pair<QString, int>> TickThroughPreparation(View3DBase& view)
{
    std::vector<std::pair<QString, int>> ticks;
    // The limit of 60 ticks keeps a preparation that never finishes from hanging the test. The
    // state is read after the tick, so the tick that ends the preparation is left out of the
    // result. The progress bar must exist before this is called.
    for (int k = 0; k < 60; ++k) {
        view.OnTimer();
        if (!view.IsDraping())
            break;
        ticks.emplace_back(g_ProgressBar->Label(), g_ProgressBar->value());
    }
    return ticks;
}

} // namespace

TEST(View3DBase, AnimationTickWithNothingToPlayOnlyWritesTheStatusLine)
{
    RunModeScope mode(0);
    View3DBase view;
    view.OnTimer();
    const QRegularExpressionMatch match = QRegularExpression(
        QStringLiteral(R"(^Speed +[\d.]+ fps F +0 I +0 P +0 S +0 O +0 A +\d+ R +(\d+) T +(\d+) $)"))
                                              .match(view.GetStatusText());
    ASSERT_TRUE(match.hasMatch()) << view.GetStatusText().toStdString();
    // The last two figures of the status line must agree, whatever their value is. The other
    // counters are pinned to 0 by the expression itself.
    EXPECT_EQ(match.captured(1), match.captured(2));
}

TEST(View3DBase, RebuildingFromAnEditorWithoutPatternsLeavesNoCloth)
{
    SampleDrape drape;
    ASSERT_TRUE(drape.Build());
    ASSERT_NE(Tandrel::g_Library.GetClothController(), nullptr);
    Tandrel::PatternEditor empty;
    // The assertion above shows that a cloth was there, so the null pointer below comes from this
    // rebuild and not from a failed set-up.
    drape.GetView().RebuildCloth(empty, false);
    EXPECT_EQ(Tandrel::g_Library.GetClothController(), nullptr);
}

TEST(View3DBase, PreparationFoldsFirstOnlyWithFoldLines)
{
    struct Case {
        bool foldLine;
        int foldingTicks;
    };
    for (const Case& c : {Case {false, 0}, Case {true, 10}}) {
        const TandrelTest::ClothHooksScope hooks;
        RunModeScope mode(1);
        SampleDrape drape;
        Tandrel::Pattern& front = drape.GetGarment().GetFront();
        // The crease is a vertical line on the front piece and is present in both cases. They
        // differ just in its fold value, so the test shows that a line with value 0 does not count
        // as a fold line.
        auto* crease = new Tandrel::Shape2D(
            {{-400.0f, -150.0f}, {-400.0f, 150.0f}}, &front, &drape.GetGarment().GetEditor(), false, false);
        front.AddChild(crease);
        front.GetInternalShapes().PushBack(crease);
        // The crease was made with new and goes into three lists. This one is marked as the owner,
        // and it has to be filled before the build so that the line is part of the garment being
        // meshed.
        front.GetInternalShapeOwners().PushBack(crease);
        front.GetInternalShapeOwners().SetOwns(true);
        crease->SetFoldValue(c.foldLine ? 0.5f : 0.0f);
        ASSERT_TRUE(drape.Build());
        drape.GetView().SetSimulating(true);

        const auto ticks = TickThroughPreparation(drape.GetView());
        // Thirty draping ticks follow the folding ones, which makes 40 with a fold line and 30
        // without.
        const int total = c.foldingTicks + 30;
        ASSERT_EQ(static_cast<int>(ticks.size()), total) << c.foldLine;
        for (int k = 0; k < total; ++k) {
            EXPECT_EQ(ticks[k].first, k < c.foldingTicks ? QStringLiteral("Folding") : QStringLiteral("Draping"));
            // Progress is counted over both stages together and rounded down. With a fold line the
            // first draping tick is k = 10 and shows 10 * 100 / 40 = 25; without one, k = 1 shows
            // 3.
            EXPECT_EQ(ticks[k].second, k * 100 / total) << k;
        }
        // The staged preparation restored the states it saved.
        EXPECT_TRUE(drape.GetCloth()->GetSavedPatternActive().empty());
        EXPECT_TRUE(drape.GetGarment().GetBack().IsSimulationActive());
        // Stopping and starting again starts no new preparation: the cloth
        // is draped and sewn.
        drape.GetView().SetSimulating(false);
        drape.GetView().SetSimulating(true);
        drape.GetView().OnTimer();
        EXPECT_FALSE(drape.GetView().IsDraping());
    }
}

namespace {

// A main frame that records the calls of the tick.
class RecordingFrame : public Tandrel::MainFrameBase {
public:
    void LoadStartupProject() override { calls.push_back("LoadStartupProject"); }
    void RestoreMenuSettings() override { calls.push_back("RestoreMenuSettings"); }
    void ShowAvatarEditorAtStart() override { calls.push_back("ShowAvatarEditorAtStart"); }
    void SetStatusText(const QString&) override { calls.push_back("SetStatusText"); }
    void UpdateToolBar() override { calls.push_back("UpdateToolBar"); }
    void SaveBatchImages(const QString& path, int width, int height, float angle, bool eight, const QString& second,
        int distance, int heightOffset) override
    {
        // The call is noted by name for checks of the order, and its arguments are kept for checks
        // of the values. The leading true sets pending, which tells the tests that a save has
        // arrived.
        calls.push_back("SaveBatchImages");
        saved = {true, path, width, height, angle, eight, second, distance, heightOffset, false};
    }

    std::vector<std::string> calls;
    Tandrel::ImageSaveRequest saved;
};

// The sample skirt hung on the test avatar in a plain 3D view, whose
// colliders are the avatar's skins and the ground.
class DressedAvatar {
public:
    // The preparation ticks report to the global progress bar. One is made here just when none
    // exists, so a bar set up elsewhere stays in use.
    DressedAvatar()
    {
        if (!g_ProgressBar) {
            m_ProgressBar = std::make_unique<TDProgressBar>();
            g_ProgressBar = m_ProgressBar.get();
        }
    }
    // The destructor empties global controllers and clears the view's cloth, so a copy going out
    // of scope would pull the scene away from the original.
    DressedAvatar(const DressedAvatar&) = delete;
    DressedAvatar& operator=(const DressedAvatar&) = delete;
    // The body runs before the members are destroyed, so the motions and the cloth are let go
    // while the avatar, the garment and the view still exist. The global bar pointer is reset just
    // when it is this object's own bar.
    ~DressedAvatar()
    {
        Tandrel::g_Library.GetMotion().DeleteAllInstances();
        Tandrel::g_Library.GetMotion().Reset();
        Tandrel::g_Library.GetClothRecording().DeleteAllInstances();
        m_View.ClearCloth();
        if (g_ProgressBar == m_ProgressBar.get())
            g_ProgressBar = nullptr;
    }

    Tandrel::ClothController* Cloth() const { return Tandrel::g_Library.GetClothController(); }
    // The plain mean of the cloth's vertices, used to measure how far the garment has moved as a
    // whole. It needs a cloth with at least one vertex, as it divides by their number.
    vec3 ClothCentre() const
    {
        vec3 sum(0, 0, 0);
        for (const vec3& p : Cloth()->m_Positions)
            sum += p;
        return sum / static_cast<float>(Cloth()->m_Positions.size());
    }

    // The declaration order matters: members are destroyed from the last to the first, so the
    // avatar outlives the garment and the view that work with it.
    TandrelTest::TestAvatar m_Avatar;
    Tandrel::SampleGarment m_Garment;
    View3DBase m_View;

private:
    std::unique_ptr<TDProgressBar> m_ProgressBar;
};

} // namespace

TEST(View3DBase, TheDeferredStartUpRunsOnceOnTheFirstTickThatHasAMainFrame)
{
    RunModeScope mode(0);
    // The flag is global, so a tick of a view without a frame must leave it set for the view that
    // gets one later.
    Tandrel::g_StartupPending = true;
    View3DBase headless;
    headless.OnTimer(); // no window yet: start-up keeps waiting
    EXPECT_TRUE(Tandrel::g_StartupPending);
    RecordingFrame frame;
    View3DBase view;
    view.SetMainFrame(&frame);
    view.OnTimer();
    view.OnTimer();
    // The first tick gives the three start-up calls and then the two of an ordinary tick. The
    // second tick adds just the ordinary pair, which shows that start-up is not repeated.
    EXPECT_EQ(frame.calls,
        (std::vector<std::string> {"LoadStartupProject", "RestoreMenuSettings", "ShowAvatarEditorAtStart",
            "SetStatusText", "UpdateToolBar", "SetStatusText", "UpdateToolBar"}));
    EXPECT_FALSE(Tandrel::g_StartupPending);
}

TEST(View3DBase, AnImageSaveJobWaitsForTheSimulationThenStopsItAndSaves)
{
    RunModeScope mode(1);
    Tandrel::g_StartupPending = false;
    SampleDrape drape;
    ASSERT_TRUE(drape.Build());
    RecordingFrame frame;
    View3DBase& view = drape.GetView();
    view.SetMainFrame(&frame);
    view.SetImageSaveRequest(QStringLiteral("/out/shot.png"), 640, 480, 45.0f, true, QStringLiteral("second"), 10, 20);
    // While the simulation is off the tick leaves the request pending. Turning it on lets the very
    // next tick run the job.
    view.SetSimulating(false);
    view.OnTimer();
    EXPECT_TRUE(view.GetImageSaveRequest().pending);
    view.SetSimulating(true);
    view.OnTimer();
    // Nothing is playing, so the motion counts as ended at once.
    ASSERT_TRUE(frame.saved.pending);
    EXPECT_EQ(frame.saved.path, QStringLiteral("/out/shot.png"));
    EXPECT_EQ(frame.saved.width, 640);
    EXPECT_EQ(frame.saved.height, 480);
    EXPECT_EQ(frame.saved.angle, 45.0f);
    EXPECT_TRUE(frame.saved.eightDirections);
    EXPECT_EQ(frame.saved.secondPath, QStringLiteral("second"));
    EXPECT_EQ(frame.saved.distanceOffset, 10);
    EXPECT_EQ(frame.saved.heightOffset, 20);
    // The same tick that saved has also switched the simulation off and ended the preparation, so
    // the images show a cloth that no longer moves.
    EXPECT_FALSE(view.IsSimulating());
    EXPECT_FALSE(view.IsDraping());
    // The frame is declared after the drape and is destroyed first, so the view must forget it
    // before the test ends.
    view.SetMainFrame(nullptr);
}

// A motion removed part way leaves its time line on the controller with
// nothing to play on it: a job that waited for its end would wait forever.
TEST(View3DBase, AnImageSaveJobWaitsForNoMotionThatHasNothingToPlay)
{
    RunModeScope mode(1);
    Tandrel::g_StartupPending = false;
    Tandrel::AnimationController& motion = Tandrel::g_Library.GetMotion();
    motion.SetEnabled(true);
    // The time line runs to 4.5 and stands at 0.3, so a wait that compared just these two times
    // would not be over. The instance count of 0 is what marks the motion as having nothing to
    // play.
    motion.SetEndTime(4.5f);
    motion.SetCurrentTime(0.3f);
    ASSERT_EQ(motion.GetInstanceCount(), 0u);
    RecordingFrame frame;
    View3DBase view;
    view.SetMainFrame(&frame);
    view.SetImageSaveRequest(QStringLiteral("/out/shot.png"), 64, 64, 0.0f, false, QString(), 0, 0);
    view.OnTimer();
    EXPECT_TRUE(frame.saved.pending) << "the job ran at the first tick";
    view.SetMainFrame(nullptr);
    // The motion belongs to the global library, and its leftover time line would otherwise reach
    // later tests.
    motion.Reset();
}

// A motion set to repeat wraps to its start and never stands at its end:
// the job runs once the motion has gone past its end, not before.
TEST(View3DBase, AnImageSaveJobWaitsForOnePassOfARepeatingMotion)
{
    using namespace Tandrel;
    RunModeScope mode(1);
    g_StartupPending = false;
    DressedAvatar scene;
    ASSERT_TRUE(g_Library.GetAvatar().LoadBvhFile(TandrelTest::DataFolder() + QStringLiteral("/bvh/bend_120fps.bvh"),
        false, 1.0f, 0, 1, 2, false, false, false));
    AnimationController& motion = g_Library.GetMotion();
    motion.m_Loop = true;
    motion.SetEnabled(true);
    ASSERT_GT(motion.GetInstanceCount(), 0u);
    ASSERT_GT(motion.GetEndTime(), 0.0f);
    RecordingFrame frame;
    scene.m_View.SetMainFrame(&frame);
    scene.m_View.SetImageSaveRequest(QStringLiteral("/out/shot.png"), 64, 64, 0.0f, false, QString(), 0, 0);
    const float frameTime = g_Library.GetSimulationProperties().GetFrameTime();
    // The number of ticks for one pass, rounded down by the cast, with two more for the lost
    // fraction and the start. The loop below allows three such passes before it gives up.
    const int passTicks = static_cast<int>(motion.GetEndTime() / frameTime) + 2;
    float latest = motion.GetCurrentTime();
    bool wrapped = false;
    for (int tick = 0; tick < 3 * passTicks && !frame.saved.pending; ++tick) {
        scene.m_View.OnTimer();
        // The time normally grows from tick to tick, so a drop below the previous value means that
        // the motion has started again. The flag stays set once a wrap was seen.
        wrapped = wrapped || motion.GetCurrentTime() < latest;
        latest = motion.GetCurrentTime();
        // A save is too early when no wrap has happened and the time is still short of the end.
        // Either a wrap or standing at the end makes it valid.
        EXPECT_FALSE(frame.saved.pending && !wrapped && latest < motion.GetEndTime())
            << "the job ran before the motion's end, at " << latest;
    }
    EXPECT_TRUE(frame.saved.pending) << "the job still waits after three passes of the motion";
    EXPECT_TRUE(wrapped);
    // The frame goes out of scope before the scene does, so the view has to let go of it here.
    scene.m_View.SetMainFrame(nullptr);
    motion.m_Loop = false;
}

TEST(View3DBase, ResettingTheImageSaveJobKeepsTheSecondPath)
{
    View3DBase view;
    EXPECT_FALSE(view.GetImageSaveRequest().pending);
    EXPECT_EQ(view.GetImageSaveRequest().width, 600);
    EXPECT_EQ(view.GetImageSaveRequest().height, 800);
    view.SetImageSaveRequest(QStringLiteral("a.png"), 1, 2, 3.0f, false, QStringLiteral("kept"), 4, 5);
    // The reset brings back the default size of 600 by 800 and clears the path and the offsets,
    // but the second path survives it. A caller that wants a different one has to set it with the
    // next request.
    view.ResetImageSaveRequest();
    const Tandrel::ImageSaveRequest& job = view.GetImageSaveRequest();
    EXPECT_FALSE(job.pending);
    EXPECT_TRUE(job.path.isEmpty());
    EXPECT_EQ(job.width, 600);
    EXPECT_EQ(job.secondPath, QStringLiteral("kept"));
    EXPECT_EQ(job.distanceOffset, 0);
}

TEST(View3DBase, GizmoPickNamesComeFromTheElementCounterAndNeverCollide)
{
    // Taking an id uses it up, so the ids given out while the view was built lie strictly between
    // the two values.
    const int before = Tandrel::Element::TakeNextId();
    View3DBase view;
    // With before = 100 the view takes 101 to 123 and after is 124: 124 - 100 - 1 = 23. The root
    // is then 101, the texture gizmo has 102 to 110 and the transform gizmo 111 to 123.
    const int after = Tandrel::Element::TakeNextId();
    // The root node, nine texture-gizmo names and thirteen transform-gizmo
    // names, the last of them consecutive.
    EXPECT_EQ(after - before - 1, 1 + 9 + 13);
    EXPECT_EQ(Tandrel::Element::FindElement(before + 1), view.GetRoot());
    int gizmoNames = 0;
    int textureNames = 0;
    for (int name = before + 2; name < after; ++name) {
        gizmoNames += view.IsGizmoName(name) ? 1 : 0;
        textureNames += view.GetTextureGizmo().OwnsName(name) ? 1 : 0;
        // A gizmo name is a bare number with no element behind it, so a lookup finds nothing. This
        // keeps a pick on a handle apart from a pick on a scene element.
        EXPECT_EQ(Tandrel::Element::FindElement(name), nullptr);
        EXPECT_EQ(view.IsGizmoName(name), name >= after - 13);
    }
    EXPECT_EQ(gizmoNames, 13);
    EXPECT_EQ(textureNames, 9);
}

TEST(View3DBase, ClothRecordedOnAMovingAvatarReplaysFrameForFrameFromItsFile)
{
    using namespace Tandrel;
    RunModeScope mode(1);
    DressedAvatar scene;
    ASSERT_TRUE(scene.m_Garment.MeshPatterns());
    scene.m_View.RebuildCloth(scene.m_Garment.GetEditor(), false);
    ASSERT_NE(scene.Cloth(), nullptr);
    ASSERT_EQ(scene.Cloth()->GetColliders().size(), 2u);
    // The cast turns the skin into its Mesh base, so both sides of the comparison have the same
    // pointer type. The skin comes first in the list of colliders.
    EXPECT_EQ(scene.Cloth()->GetColliders()[0], static_cast<Mesh*>(scene.m_Avatar.m_Skin));
    scene.m_View.SetSimulating(true);
    TickThroughPreparation(scene.m_View);
    ASSERT_FALSE(scene.m_View.IsDraping());
    for (int k = 0; k < 5; ++k)
        scene.m_View.OnTimer();

    // The motion is loaded after the preparation and five further ticks, so the cloth is already
    // hanging on the avatar when the movement begins.
    ASSERT_TRUE(g_Library.GetAvatar().LoadBvhFile(TandrelTest::DataFolder() + QStringLiteral("/bvh/bend_120fps.bvh"),
        false, 1.0f, 0, 1, 2, false, false, false));
    // Both starting positions are taken before recording begins, as the ticks below move the skin
    // and the cloth away from them.
    const vec3 skinBefore = scene.m_Avatar.m_Skin->m_Positions[0];
    const vec3 clothBefore = scene.ClothCentre();
    ToggleClothRecording(scene.m_View, true);
    AnimationController& motion = g_Library.GetMotion();
    ASSERT_TRUE(motion.IsRecording());
    // The count bounds the loop, should the recording not stop by itself, and is then checked
    // against the length of the motion, with some room for the first and last tick.
    int ticks = 0;
    // The recording ends with the motion.
    while (motion.IsRecording() && ticks < 60) {
        scene.m_View.OnTimer();
        ++ticks;
    }
    EXPECT_FALSE(motion.IsRecording());
    EXPECT_FALSE(motion.IsAnyMotionEnabled());
    EXPECT_FALSE(scene.Cloth()->IsActive());
    EXPECT_GE(ticks, 15);
    EXPECT_LE(ticks, 17);

    // The skin followed the hips 60 mm along x, the cloth the skin.
    EXPECT_NEAR(scene.m_Avatar.m_Skin->m_Positions[0].x - skinBefore.x, 60.0f, 0.5f);
    // The cloth is dragged along by contact and may lag behind the skin, so it is asked for just
    // over half of the 60 mm.
    EXPECT_GT(scene.ClothCentre().x - clothBefore.x, 30.0f);

    std::vector<DeformableBodyAnimation*> recorded;
    motion.CollectClothAnimations(recorded);
    ASSERT_EQ(recorded.size(), 1u);
    const DeformableBodyAnimation& frames = *recorded[0];
    EXPECT_EQ(frames.GetVertexCount(), scene.Cloth()->GetVertexCount());
    ASSERT_GE(frames.GetStoredFrameCount(), 15u);
    // Each stored frame needs its own time, since the replay below looks frames up by these times.
    EXPECT_EQ(frames.GetStoredFrameCount(), frames.GetFrameTimes().size());
    // The finished clip now belongs to the motion controller, and the controller used while
    // recording holds no instances any more.
    EXPECT_EQ(g_Library.GetClothRecording().GetInstanceCount(), 0u);

    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("recorded.anm"));
    motion.UpdateTimeRange();
    ASSERT_TRUE(scene.m_View.SaveAnimationFile(path, true));
    // The loader is given the avatar's joints by name, so the tracks in the file can be matched to
    // the joints of this avatar.
    JointNameMap joints;
    g_Library.GetAvatar().VisitSkinRootAll(joints);
    // A second controller reads the file, so its frames cannot come from the clip that is still
    // held in memory by the first one.
    AnimationController replay;
    ASSERT_TRUE(replay.LoadAnimFile(path, joints));
    std::vector<DeformableBodyAnimation*> loaded;
    replay.CollectClothAnimations(loaded);
    ASSERT_EQ(loaded.size(), 1u);
    ASSERT_EQ(loaded[0]->GetFrameTimes(), frames.GetFrameTimes());
    replay.UpdateTimeRange();
    std::vector<vec3> expected(frames.GetVertexCount());
    for (uint32_t k = 0; k < frames.GetStoredFrameCount(); ++k) {
        // Setting the time on the loaded controller writes the vertices of the live cloth, while
        // the expected ones are read from the recorded clip. They are compared exactly, so the
        // file must keep the positions without any rounding.
        replay.SetTime(AnimationController::AllAnimations, frames.GetFrameTimes()[k], 0.0f);
        ASSERT_TRUE(frames.ReadFrame(k, expected.data()));
        ASSERT_EQ(scene.Cloth()->m_Positions, expected) << "frame " << k;
    }
}

TEST(View3DBase, PickFollowsTheFirstSelectedClothPiece)
{
    const TandrelTest::ClothHooksScope hooks;
    TandrelTest::AddClothRenderHooks();
    SampleDrape drape;
    ASSERT_TRUE(drape.Build());
    View3DBase& view = drape.GetView();
    EXPECT_FALSE(view.IsSimulating());
    view.SetSimulating(true);
    EXPECT_TRUE(view.IsSimulating());
    view.SetSimulating(false);

    Tandrel::Pattern& back = drape.GetGarment().GetBack();
    back.Select();
    // Selecting a piece does not update the view by itself in this test; the picked id is read
    // after this call, which takes it from the current selection. The id is that of the piece's
    // cloth mesh, not of the pattern.
    view.SyncPickedObject();
    const Tandrel::MatMesh* mesh = back.GetMatMesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(view.GetPickedElementId(), mesh->GetId());
    // Nothing selected any more: the picked cloth piece is let go.
    back.DeselectAll();
    view.SyncPickedObject();
    // An id of 0 means that nothing is picked. Without the second sync the view would be left with
    // the mesh of a piece that is no longer selected.
    EXPECT_EQ(view.GetPickedElementId(), 0);
}
