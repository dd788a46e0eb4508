#include "Cloth/SampleDrape.h"

#include "Cloth/ClothController.h"
#include "Cloth/ClothHooksScope.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using Tandrel::SampleDrape;

// The whole headless drape of the sample skirt: it is sewn, falls onto the
// stand-in body and comes to rest there.
TEST(SampleDrape, SkirtSettlesOnTheBodyWithClosedSideSeams)
{
    const TandrelTest::ClothHooksScope hooks;
    SampleDrape drape;
    ASSERT_TRUE(drape.Build());
    ASSERT_NE(drape.GetCloth(), nullptr);
    EXPECT_GT(drape.MaxSeamGap(), 100.0f);
    const bool settled = drape.Run(SampleDrape::DefaultMaxTicks, [](const QString&) {});

    // No fold lines: 30 "Draping" ticks at frame x 100 / 30.
    const auto& progress = drape.GetProgressLog();
    ASSERT_EQ(progress.size(), 30u);
    for (std::size_t k = 0; k < progress.size(); ++k) {
        EXPECT_EQ(progress[k].first, QStringLiteral("Draping")) << k;
        EXPECT_EQ(progress[k].second, static_cast<int>(k * 100 / 30)) << k;
    }
    EXPECT_TRUE(QRegularExpression(QStringLiteral(
                    R"(^Speed +\d+\.\d\d fps F +\d+ I +\d+ P +\d+ S +\d+ O +\d+ A +\d+ R +\d+ T +\d+ $)"))
                    .match(drape.GetLastStatusText())
                    .hasMatch())
        << drape.GetLastStatusText().toStdString();

    std::printf("draped seam gap %.2f mm, settled after %d ticks, fastest %.2f mm/s, energy %g nJ\n",
        double(drape.GetDrapedSeamGap()), drape.GetSettleTicks(), double(drape.MaxSpeed()), drape.KineticEnergy());
    EXPECT_TRUE(settled) << drape.GetSettleTicks() << " ticks, fastest " << drape.MaxSpeed() << " mm/s";
    EXPECT_EQ(drape.CountVerticesInsideBody(0.0f), 0);
    // Draping pulled the sides together before the weld made them one.
    EXPECT_LE(drape.GetDrapedSeamGap(), SampleDrape::SeamTolerance);
    EXPECT_LE(drape.MaxSeamGap(), SampleDrape::SeamTolerance);
    // Below what the cloth's weight would gain falling 1 mm (its mass in g
    // times 9800 mm/s^2 times 1 mm).
    double mass = 0.0;
    for (float m : drape.GetCloth()->m_Masses)
        mass += m;
    EXPECT_LT(drape.KineticEnergy(), mass * 9800.0 * 1.0);
    // It hangs from the body: the waist is still at the waist.
    float highest = -1e9f;
    for (const vec3& p : drape.GetCloth()->m_Positions)
        highest = std::max(highest, p.y);
    EXPECT_GT(highest, 900.0f);

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("skirt.obj"));
    ASSERT_TRUE(drape.WriteObj(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int vertices = 0, faces = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        vertices += line.startsWith("v ") ? 1 : 0;
        faces += line.startsWith("f ") ? 1 : 0;
    }
    EXPECT_EQ(vertices, static_cast<int>(drape.GetCloth()->GetVertexCount()));
    EXPECT_EQ(faces, static_cast<int>(drape.GetCloth()->GetTriangleCount()));
}
