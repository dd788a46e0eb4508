#include "Ingredient/Animation/DeformableBodyAnimation.h"

#include "Cloth/ClothController.h"
#include "Common/Paths.h"
#include "Simulation/Meshes/InteractiveMesh.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

using Tandrel::DeformableBodyAnimation;
using Tandrel::InteractiveMesh;

namespace {

constexpr float kFrameTime = 1.0f / 30.0f;

// Two triangles over four vertices, all at x = value.
void Shape(InteractiveMesh& mesh, float value)
{
    const float coordinates[] = {value, 0, 0, value, 1, 0, value, 0, 1, value, 1, 1};
    const uint32_t indices[] = {0, 1, 2, 1, 3, 2};
    mesh.Build(4, coordinates, 3, 2, indices);
}

void MoveTo(InteractiveMesh& mesh, float value)
{
    for (vec3& p : mesh.m_Positions)
        p.x = value;
}

// A recording of the mesh at x = 0, 10, 20, ... at 0, 1/30, 2/30, ...
std::unique_ptr<DeformableBodyAnimation> Recorded(InteractiveMesh& mesh, int frames)
{
    auto animation = std::make_unique<DeformableBodyAnimation>(&mesh);
    for (int k = 0; k < frames; ++k) {
        MoveTo(mesh, 10.0f * static_cast<float>(k));
        animation->RecordFrame(static_cast<float>(k) * kFrameTime);
    }
    return animation;
}

float PlayedAt(DeformableBodyAnimation& animation, InteractiveMesh& mesh, float t)
{
    animation.SetTime(t, kFrameTime);
    animation.ApplyToTargets();
    return mesh.m_Positions[3].x;
}

} // namespace

TEST(DeformableBodyAnimation, CacheIsNamedByTheAnimationCounter)
{
    const uint32_t before = Tandrel::g_AnimationCounter;
    const DeformableBodyAnimation animation;
    EXPECT_EQ(Tandrel::g_AnimationCounter, before + 1);
    EXPECT_EQ(animation.GetCachePath(),
        Tandrel::GetTempFolderPath() + QStringLiteral("tmp_%1.anm").arg(Tandrel::g_AnimationCounter));
    ASSERT_NE(animation.GetCacheFile(), nullptr);
    EXPECT_TRUE(QFileInfo::exists(animation.GetCachePath()));
    const QString path = animation.GetCachePath();
    {
        const DeformableBodyAnimation second;
        EXPECT_EQ(Tandrel::g_AnimationCounter, before + 2);
    }
    EXPECT_TRUE(QFileInfo::exists(path));
}

TEST(DeformableBodyAnimation, RecordedFramesLieBackToBackInTheCache)
{
    InteractiveMesh mesh;
    Shape(mesh, 0.0f);
    auto animation = Recorded(mesh, 3);
    EXPECT_EQ(animation->GetFrameTimes(), (std::vector<float> {0.0f, kFrameTime, 2 * kFrameTime}));
    // A frame not after the end is dropped.
    animation->RecordFrame(2 * kFrameTime);
    animation->RecordFrame(kFrameTime);
    EXPECT_EQ(animation->GetFrameTimes().size(), 3u);
    std::fflush(animation->GetCacheFile());
    EXPECT_EQ(QFileInfo(animation->GetCachePath()).size(), 3 * 4 * 12);
    EXPECT_EQ(mesh.m_AnimationMode, 1);
    std::vector<vec3> frame(4);
    ASSERT_TRUE(animation->ReadFrame(2, frame.data()));
    EXPECT_EQ(frame[3], vec3(20.0f, 1.0f, 1.0f));
    EXPECT_EQ(animation->GetStartTime(), 0.0f);
    EXPECT_EQ(animation->GetEndTime(), 2 * kFrameTime);
}

TEST(DeformableBodyAnimation, AGarmentRebuiltToAnotherCountEndsTheRecording)
{
    InteractiveMesh mesh;
    Shape(mesh, 0.0f);
    auto animation = Recorded(mesh, 2);
    const float coordinates[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint32_t triangle[] = {0, 1, 2};
    mesh.Build(3, coordinates, 3, 1, triangle);
    animation->RecordFrame(5.0f);
    EXPECT_TRUE(animation->HasVertexCountChanged());
    EXPECT_EQ(animation->GetFrameTimes().size(), 2u);
    EXPECT_EQ(animation->GetStoredFrameCount(), 2u);
    // Playback does not write four positions into a mesh of three.
    PlayedAt(*animation, mesh, 0.5f * kFrameTime);
    EXPECT_EQ(mesh.m_Positions[2], vec3(0.0f, 1.0f, 0.0f));
}

TEST(DeformableBodyAnimation, PlaybackBlendsNeighbouringFramesAndShowsExactFrames)
{
    InteractiveMesh mesh;
    Shape(mesh, 0.0f);
    auto animation = Recorded(mesh, 3);
    EXPECT_NEAR(PlayedAt(*animation, mesh, 0.5f * kFrameTime), 5.0f, 1e-4f);
    EXPECT_EQ(PlayedAt(*animation, mesh, kFrameTime), 10.0f);
    EXPECT_EQ(PlayedAt(*animation, mesh, 2 * kFrameTime), 20.0f);
    // Outside the frames the nearer end frame shows.
    EXPECT_EQ(PlayedAt(*animation, mesh, -1.0f), 0.0f);
    EXPECT_EQ(PlayedAt(*animation, mesh, 9.0f), 20.0f);
}

TEST(DeformableBodyAnimation, PlayingForwardReadsOneFramePerSegmentJumpingBackTwo)
{
    InteractiveMesh mesh;
    Shape(mesh, 0.0f);
    auto animation = Recorded(mesh, 5);
    animation->PrepareFrameBuffers();
    const uint64_t start = animation->GetFrameReadCount();
    PlayedAt(*animation, mesh, 0.5f * kFrameTime);
    EXPECT_EQ(animation->GetFrameReadCount(), start);
    PlayedAt(*animation, mesh, 1.5f * kFrameTime);
    PlayedAt(*animation, mesh, 2.5f * kFrameTime);
    PlayedAt(*animation, mesh, 3.5f * kFrameTime);
    EXPECT_EQ(animation->GetFrameReadCount(), start + 3);
    EXPECT_NEAR(PlayedAt(*animation, mesh, 0.5f * kFrameTime), 5.0f, 1e-4f);
    EXPECT_EQ(animation->GetFrameReadCount(), start + 5);
}

TEST(DeformableBodyAnimation, AnOfferBeforeTheFramesLosesToOneCoveringTheTime)
{
    // The garment keeps the claim of the pass (a plain mesh keeps none).
    Tandrel::ClothController cloth;
    Shape(cloth, 0.0f);
    auto covering = Recorded(cloth, 2);
    auto later = std::make_unique<DeformableBodyAnimation>(&cloth);
    MoveTo(cloth, 100.0f);
    later->RecordFrame(5.0f);
    MoveTo(cloth, 200.0f);
    later->RecordFrame(6.0f);
    for (const bool coveringFirst : {true, false}) {
        DeformableBodyAnimation& first = coveringFirst ? *covering : *later;
        DeformableBodyAnimation& second = coveringFirst ? *later : *covering;
        first.SetTime(0.5f * kFrameTime, kFrameTime);
        second.SetTime(0.5f * kFrameTime, kFrameTime);
        EXPECT_NEAR(cloth.m_Positions[0].x, 5.0f, 1e-4f) << coveringFirst;
        first.ApplyToTargets();
    }
    // Alone, the later one shows its first frame with class 1.
    later->SetTime(0.5f * kFrameTime, kFrameTime);
    EXPECT_EQ(cloth.m_Positions[0].x, 100.0f);
    EXPECT_EQ(cloth.m_ControllerIndex, Tandrel::MatchBefore);
    EXPECT_NEAR(cloth.m_ControllerValue, 5.0f - 0.5f * kFrameTime, 1e-5f);
}

TEST(DeformableBodyAnimation, OneFrameHasNoDataAndPlaysNothing)
{
    InteractiveMesh mesh;
    Shape(mesh, 3.0f);
    auto animation = Recorded(mesh, 1);
    EXPECT_FALSE(animation->HasDataAt(0.0f));
    MoveTo(mesh, 7.0f);
    EXPECT_EQ(PlayedAt(*animation, mesh, 0.0f), 7.0f);
    const DeformableBodyAnimation unbound(nullptr);
    EXPECT_FALSE(unbound.HasDataAt(0.0f));
    EXPECT_FALSE(unbound.IsClothAnimation());
}

TEST(DeformableBodyAnimation, NoPlaybackIntoTheGarmentWhileItSimulates)
{
    Tandrel::ClothController cloth;
    Shape(cloth, 0.0f);
    auto animation = Recorded(cloth, 2);
    EXPECT_TRUE(animation->IsClothAnimation());
    cloth.SetEnabled(true);
    MoveTo(cloth, 50.0f);
    EXPECT_EQ(PlayedAt(*animation, cloth, 0.5f * kFrameTime), 50.0f);
    cloth.SetEnabled(false);
    EXPECT_NEAR(PlayedAt(*animation, cloth, 0.5f * kFrameTime), 5.0f, 1e-4f);
    EXPECT_EQ(cloth.m_ControllerIndex, 0u);
}

TEST(DeformableBodyAnimation, WithoutACacheNoFrameIsStoredOrRead)
{
    InteractiveMesh mesh;
    Shape(mesh, 0.0f);
    // A folder in the way of the next cache file.
    const QString blocked
        = Tandrel::GetTempFolderPath() + QStringLiteral("tmp_%1.anm").arg(Tandrel::g_AnimationCounter + 1);
    ASSERT_TRUE(QDir().mkpath(blocked));
    auto animation = Recorded(mesh, 3);
    QDir().rmdir(blocked);
    EXPECT_EQ(animation->GetCacheFile(), nullptr);
    EXPECT_EQ(animation->GetFrameTimes().size(), 3u);
    EXPECT_EQ(animation->GetStoredFrameCount(), 0u);
    MoveTo(mesh, 77.0f);
    EXPECT_EQ(PlayedAt(*animation, mesh, 0.5f * kFrameTime), 77.0f);
}

TEST(DeformableBodyAnimation, ImportedFramesOfAnotherCountAreRefused)
{
    InteractiveMesh mesh;
    Shape(mesh, 0.0f);
    const std::vector<vec3> frame(3, vec3(1, 2, 3));
    const DeformableBodyAnimation wrong(&mesh, {frame.data(), frame.data()}, {0.0f, 1.0f}, 2, 3);
    EXPECT_EQ(wrong.GetMesh(), nullptr);
    EXPECT_EQ(wrong.GetStoredFrameCount(), 0u);
    const DeformableBodyAnimation morph(&mesh, frame, 1.0f);
    EXPECT_EQ(morph.GetMesh(), nullptr);

    const std::vector<vec3> four(4, vec3(1, 2, 3));
    DeformableBodyAnimation rate(&mesh, {four, four, four}, 0.5f, 3, 4, 0.25f);
    EXPECT_EQ(rate.GetMesh(), &mesh);
    EXPECT_EQ(rate.GetFrameTimes(), (std::vector<float> {0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(rate.GetStoredFrameCount(), 3u);
    EXPECT_EQ(rate.GetEndTime(), 1.0f);
    const DeformableBodyAnimation toFour(&mesh, four, 2.0f);
    EXPECT_EQ(toFour.GetStoredFrameCount(), 2u);
    EXPECT_EQ(toFour.GetEndTime(), 2.0f);
}
