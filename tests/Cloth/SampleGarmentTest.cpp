#include "Cloth/SampleGarment.h"

#include "Ingredient/Content/Pan.h"
#include "Ingredient/Scene/Library.h"
#include "PatternEditor/Patterns/Pattern.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using Tandrel::Pattern;
using Tandrel::SampleGarment;
using Tandrel::StandInBody;

TEST(StandInBody, RadiusFollowsTheProfileAndInsideMeansWithinTheFlatSides)
{
    const StandInBody body({{0.0f, 100.0f}, {1000.0f, 200.0f}}, 8, 100.0f);
    EXPECT_FLOAT_EQ(body.RadiusAt(500.0f), 150.0f);
    EXPECT_EQ(body.RadiusAt(-1.0f), 0.0f);
    EXPECT_EQ(body.RadiusAt(1001.0f), 0.0f);
    // An octagon's sides lie at r cos(pi / 8) from the axis.
    const float side = 150.0f * std::cos(3.14159265f / 8.0f);
    struct Case {
        vec3 point;
        bool inside;
    };
    const Case cases[] = {{{0, 500, 0}, true}, {{side - 2.0f, 500, 0}, true}, {{0, 500, side - 0.5f}, false},
        {{150.0f, 500, 0}, false}, {{0, 0.5f, 0}, false}, {{0, 1200, 0}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(body.IsInside(c.point, 1.0f), c.inside) << c.point.x << " " << c.point.y << " " << c.point.z;
}

TEST(SampleGarment, PanelsMeshOnTheBoardAroundTheBodyWithMatchingSeamSides)
{
    SampleGarment garment;
    ASSERT_TRUE(garment.MeshPatterns());
    for (Pattern* pattern : {&garment.GetFront(), &garment.GetBack()}) {
        ASSERT_GT(pattern->GetTriangleCount(), 100u);
        // Coarse enough to drape in seconds.
        EXPECT_LT(pattern->GetMeshVertexCount(), 600u);
        float lowest = 1e9f, highest = -1e9f;
        for (std::uint32_t i = 0; i < pattern->GetMeshVertexCount(); ++i) {
            const vec3& p = pattern->GetParticlePositions()[i];
            EXPECT_FALSE(garment.GetBody().IsInside(p, 0.0f)) << i;
            // On the board's cylinder.
            EXPECT_NEAR(std::sqrt(p.x * p.x + p.z * p.z), SampleGarment::BoardRadius, 1.0f) << i;
            lowest = std::min(lowest, p.y);
            highest = std::max(highest, p.y);
        }
        EXPECT_NEAR(highest, SampleGarment::WaistHeight, 1.0f);
        EXPECT_NEAR(highest - lowest, SampleGarment::PanelHeight, 1.0f);
    }
    // The front faces +z, the back -z.
    EXPECT_GT(garment.GetFront().GetParticlePositions()[0].z, 0.0f);
    EXPECT_LT(garment.GetBack().GetParticlePositions()[0].z, 0.0f);

    // Both sides of each seam have the same points, from the hem up, on the
    // same side of the body: the hem ends lie a short arc apart, the waist
    // ends further.
    const std::vector<SampleGarment::SewnPoint> sewn = garment.CollectSewnPoints();
    ASSERT_GT(sewn.size(), 2 * 10u);
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? 1.0f : -1.0f;
        const std::size_t perSeam = sewn.size() / 2;
        for (std::size_t k = 0; k < perSeam; ++k) {
            const SampleGarment::SewnPoint& s = sewn[side * perSeam + k];
            const vec3 a = s.firstPattern->GetParticlePositions()[s.firstVertex];
            const vec3 b = s.secondPattern->GetParticlePositions()[s.secondVertex];
            EXPECT_GT(a.x * sign, 0.0f);
            EXPECT_GT(b.x * sign, 0.0f);
            EXPECT_NEAR(a.y, b.y, 1.0f) << side << " " << k;
        }
        const SampleGarment::SewnPoint& hem = sewn[side * perSeam];
        const SampleGarment::SewnPoint& waist = sewn[side * perSeam + perSeam - 1];
        const auto gap = [](const SampleGarment::SewnPoint& s) {
            return (s.firstPattern->GetParticlePositions()[s.firstVertex]
                - s.secondPattern->GetParticlePositions()[s.secondVertex])
                .Length();
        };
        EXPECT_LT(gap(hem), 40.0f);
        EXPECT_GT(gap(waist), 150.0f);
    }
}

// The board is listed in the scene root while the garment lives; a pan file
// read meanwhile replaces the list (and deletes the board with it), after
// which the garment must not delete it again (the sanitizer build reports a
// second delete) nor take the file's boards away.
TEST(SampleGarment, ItsBoardLeavesWithItUnlessAPanFileReplacedItFirst)
{
    Tandrel::ElementVector<Tandrel::Pan*>& boards = Tandrel::g_Library.GetPans();
    const int before = boards.Count();
    {
        SampleGarment garment;
        ASSERT_EQ(boards.Count(), before + 1);
        EXPECT_NE(Tandrel::g_Library.FindPanByName(QLatin1String(SampleGarment::BoardName)), nullptr);
    }
    EXPECT_EQ(boards.Count(), before);
    EXPECT_EQ(Tandrel::g_Library.FindPanByName(QLatin1String(SampleGarment::BoardName)), nullptr);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString panFile = folder.filePath(QStringLiteral("boards.pan"));
    {
        SampleGarment garment;
        ASSERT_TRUE(Tandrel::g_Library.WritePanFile(panFile));
        ASSERT_TRUE(Tandrel::g_Library.ReadPanFile(panFile));
        ASSERT_EQ(boards.Count(), before + 1);
    }
    // The file's copy of the board stays; it is the scene root's own.
    ASSERT_EQ(boards.Count(), before + 1);
    Tandrel::Pan* copy = Tandrel::g_Library.FindPanByName(QLatin1String(SampleGarment::BoardName));
    ASSERT_NE(copy, nullptr);
    boards.Erase(copy);
}
