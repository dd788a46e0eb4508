/*
 * Checks LoadVertexCache all the way from a file to the library. One test exports the thirty
 * recorded frames to Maya, PC2 and MDD files, imports them onto the render shape and compares the
 * animation found in g_Library with the recording. The others start imports that cannot succeed
 * and look at what they leave behind: the stored import settings, the motion instances and the
 * messages. Imports in one test share the library, so its motion is emptied before the next one.
 */
#include "Files/Mesh/VertexCacheLoader.h"

#include "Files/Mesh/VertexCacheReaders.h"
#include "Files/Mesh/VertexCacheWriters.h"
#include "Ingredient/Animation/AnimationController.h"
#include "Ingredient/Scene/Library.h"

#include "Files/Mesh/RecordedGarmentFixture.h"

#include <cmath>

namespace {

using namespace Tandrel;
using namespace TandrelTest;

class CacheImport : public RecordedGarmentTest {
protected:
    void SetUp() override
    {
        RecordedGarmentTest::SetUp();
        // Needs the garment that the base SetUp builds. Record leaves it at rest again, and
        // Moved(k) still gives the position of frame k for the comparison.
        Record(30);
    }

    // The one imported animation of the motion; null when there is none.
    const DeformableBodyAnimation* Imported() const
    {
        const AnimationController& motion = g_Library.GetMotion();
        // A second instance gives null as well, so an animation left from an earlier import fails
        // the test instead of passing for the new one. The cast below gives null for an animation
        // of another kind.
        if (motion.GetInstanceCount() != 1)
            return nullptr;
        return dynamic_cast<const DeformableBodyAnimation*>(motion.GetInstance(0).m_Animation);
    }

    // The imported frames are the recorded ones at the expected times.
    void ExpectRecordedFrames(const DeformableBodyAnimation& animation, float timeFactor) const
    {
        // The import is given the render shape, but the animation must drive the cloth controller
        // behind it.
        EXPECT_EQ(animation.GetMesh(), static_cast<InteractiveMesh*>(m_Cloth));
        // A failed ASSERT leaves this method but not the calling test. The counts come first
        // because the loop reads up to index 29.
        ASSERT_EQ(animation.GetFrameTimes().size(), 30u);
        ASSERT_EQ(animation.GetStoredFrameCount(), 30u);
        // ReadFrame writes through a bare pointer, so the buffer must already have room for all
        // vertices of the garment.
        std::vector<vec3> frame(m_Cloth->GetVertexCount());
        // The first, second and last frame. With a time factor of 2, frame 29 is due at 2 * 29 /
        // 30 = 1.933 s, with z 29 mm above rest.
        for (uint32_t k : {0u, 1u, 29u}) {
            EXPECT_NEAR(animation.GetFrameTimes()[k], timeFactor * static_cast<float>(k) * kFrameTime, 1e-4f) << k;
            ASSERT_TRUE(animation.ReadFrame(k, frame.data()));
            const std::vector<vec3> expected = Moved(static_cast<int>(k));
            for (size_t v = 0; v < frame.size(); ++v) {
                EXPECT_NEAR(frame[v].x, expected[v].x, 1e-4f) << k << " " << v;
                EXPECT_NEAR(frame[v].y, expected[v].y, 1e-4f) << k << " " << v;
                EXPECT_NEAR(frame[v].z, expected[v].z, 1e-4f) << k << " " << v;
            }
        }
    }

    static VertexCacheImport Settings(float scale, const MeshAxes& axes)
    {
        VertexCacheImport settings;
        settings.m_Scale = scale;
        settings.m_Axes = axes;
        return settings;
    }
    static VertexCacheImport TimeScaled(float timeScale)
    {
        VertexCacheImport settings;
        settings.m_TimeScale = timeScale;
        return settings;
    }
};

TEST_F(CacheImport, ExportedCachesComeBackAsTheRecordedFrames)
{
    const QString maya = PathOf(QStringLiteral("skirt.mc"));
    const QString pc2 = PathOf(QStringLiteral("skirt.pc2"));
    const QString mdd = PathOf(QStringLiteral("skirt.mdd"));
    // The end frame is included, so 0 to 29 exports thirty frames.
    ASSERT_TRUE(ExportMayaCache(maya, {m_Render}, m_Recording.get(), 0, 29, m_Options));
    ASSERT_TRUE(ExportPointCache2(pc2, {m_Render}, m_Recording.get(), 0, 29, m_Options));
    ASSERT_TRUE(ExportMdd(mdd, {m_Render}, m_Recording.get(), 0, 29, m_Options));

    ASSERT_TRUE(LoadVertexCache(VertexCacheKind::Maya, maya, m_Render, TimeScaled(1.0f), g_Library));
    ASSERT_NE(Imported(), nullptr);
    ExpectRecordedFrames(*Imported(), 1.0f);
    g_Library.GetMotion().DeleteAllInstances();

    // Default settings are enough here: their frame rate puts the samples 1/30 s apart, as they
    // were recorded.
    ASSERT_TRUE(LoadVertexCache(VertexCacheKind::PointCache2, pc2, m_Render, {}, g_Library));
    ASSERT_NE(Imported(), nullptr);
    ExpectRecordedFrames(*Imported(), 1.0f);
    g_Library.GetMotion().DeleteAllInstances();

    // The file stores z negated; the import turns it back. A time scale of
    // two doubles the frame times.
    ASSERT_TRUE(LoadVertexCache(VertexCacheKind::Mdd, mdd, m_Render, TimeScaled(2.0f), g_Library));
    ASSERT_NE(Imported(), nullptr);
    ExpectRecordedFrames(*Imported(), 2.0f);
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(CacheImport, TheImportIsRecordedEvenWhenTheCacheDoesNotFitTheTarget)
{
    // The three-vertex fixture does not fit the garment: no animation, no
    // message, but the settings and file are kept for the next import.
    const QString path = DataFolder() + QStringLiteral("/mesh/three-points.pc2");
    // The three axes differ and the signs are mixed, so settings stored in the wrong order would
    // show up in the checks below.
    VertexCacheImport settings = Settings(2.5f, MeshAxes(2, 0, 1, true, false, true));
    settings.m_FrameRate = 24.0f;
    // False says that no animation was made, not that nothing changed: the import record is
    // written all the same.
    EXPECT_FALSE(LoadVertexCache(VertexCacheKind::PointCache2, path, m_Render, settings, g_Library));
    EXPECT_EQ(g_Library.GetMotion().GetInstanceCount(), 0u);
    EXPECT_TRUE(TakeMessages().empty());

    const AnimationImportSettings& record = g_Library.GetAnimationImport();
    EXPECT_EQ(record.m_CacheFile.FilePath(), path);
    EXPECT_EQ(record.m_TargetName, m_Render->GetName());
    EXPECT_EQ(record.m_Scale, 2.5f);
    EXPECT_EQ(record.m_FrameRate, 24.0f);
    EXPECT_EQ(record.m_Axes[0], 2);
    EXPECT_EQ(record.m_Axes[1], 0);
    EXPECT_EQ(record.m_Axes[2], 1);
    EXPECT_TRUE(record.m_Negate[0]);
    EXPECT_FALSE(record.m_Negate[1]);
    EXPECT_TRUE(record.m_Negate[2]);
}

TEST_F(CacheImport, AMissingTargetOrFileOrAnAxisPastZToTwoImportsNothing)
{
    const QString path = DataFolder() + QStringLiteral("/mesh/three-points.mdd");
    const QString before = g_Library.GetAnimationImport().m_CacheFile.FilePath();
    // The null target fails without a message; the single message taken below belongs to the
    // missing file. Neither call may touch the import record.
    EXPECT_FALSE(LoadVertexCache(VertexCacheKind::Mdd, path, nullptr, {}, g_Library));
    EXPECT_FALSE(LoadVertexCache(VertexCacheKind::Mdd, PathOf(QStringLiteral("none.mdd")), m_Render, {}, g_Library));
    EXPECT_EQ(g_Library.GetAnimationImport().m_CacheFile.FilePath(), before);
    // The file that is not there says so.
    EXPECT_EQ(TakeMessages(), std::vector<QString> {QStringLiteral("Failed to load file")});

    // Axes run from 0 for x to 2 for z, so 3 is refused. A cache that merely does not fit its
    // target stays silent, as the test above shows, so the one message is about the axes.
    EXPECT_FALSE(LoadVertexCache(
        VertexCacheKind::Mdd, path, m_Render, Settings(1.0f, MeshAxes(0, 3, 2, false, false, false)), g_Library));
    EXPECT_EQ(g_Library.GetMotion().GetInstanceCount(), 0u);
    EXPECT_EQ(TakeMessages().size(), 1u);
}

} // namespace
