#include "PatternEditor/Patterns/PatternPhysicalProperty.h"

#include "Simulation/Collision/CollisionMeshes.h"
#include "Simulation/Meshes/SkinMesh.h"
#include "Simulation/Solver/DeforZelm.h"
#include "Simulation/Solver/SheetFixture.h"
#include "Support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <numeric>
#include <vector>

using Tandrel::PatternPhysicalProperty;

namespace {

const char* const DefaultFile = "Version: 3\n\"Default\" 0.000300 100000.000000 100000.000000 10000.000000 "
                                "2000.000000 0.000100 0.800000 0.030000 0.800000 2000.000000 0.000000|^^|";

PatternPhysicalProperty DistinctValues()
{
    PatternPhysicalProperty p;
    p.m_Name = QStringLiteral("Anything");
    p.m_Density = 0.000125f;
    p.m_StretchWeft = 1234.5f;
    p.m_StretchWarp = 2345.25f;
    p.m_Shear = 345.5f;
    p.m_BendingWeft = 45.75f;
    p.m_InternalDamping = 0.002f;
    p.m_BucklingRatio = 0.6f;
    p.m_Friction = 0.25f;
    p.m_BucklingStiffness = 0.5f;
    p.m_BendingWarp = 56.5f;
    p.m_Pressure = 1.5f;
    return p;
}

void ExpectSameValues(const PatternPhysicalProperty& a, const PatternPhysicalProperty& b)
{
    EXPECT_FLOAT_EQ(a.m_Density, b.m_Density);
    EXPECT_FLOAT_EQ(a.m_StretchWeft, b.m_StretchWeft);
    EXPECT_FLOAT_EQ(a.m_StretchWarp, b.m_StretchWarp);
    EXPECT_FLOAT_EQ(a.m_Shear, b.m_Shear);
    EXPECT_FLOAT_EQ(a.m_BendingWeft, b.m_BendingWeft);
    EXPECT_FLOAT_EQ(a.m_BendingWarp, b.m_BendingWarp);
    EXPECT_FLOAT_EQ(a.m_InternalDamping, b.m_InternalDamping);
    EXPECT_FLOAT_EQ(a.m_BucklingRatio, b.m_BucklingRatio);
    EXPECT_FLOAT_EQ(a.m_Friction, b.m_Friction);
    EXPECT_FLOAT_EQ(a.m_BucklingStiffness, b.m_BucklingStiffness);
    EXPECT_FLOAT_EQ(a.m_Pressure, b.m_Pressure);
}

class PatternPhysicalPropertyFile : public ::testing::Test {
protected:
    QString PathOf(const char* name) const { return QDir(m_Dir.path()).filePath(QString::fromLatin1(name)); }
    QTemporaryDir m_Dir;
};

} // namespace

TEST_F(PatternPhysicalPropertyFile, DefaultWritesExactBytes)
{
    PatternPhysicalProperty().WriteFile(PathOf("Default.psp"));
    EXPECT_EQ(TandrelTest::FileBytes(PathOf("Default.psp")), DefaultFile);
}

TEST_F(PatternPhysicalPropertyFile, CommaLocaleWritesAndReadsPoints)
{
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    PatternPhysicalProperty().WriteFile(PathOf("Default.psp"));
    const std::string bytes = TandrelTest::FileBytes(PathOf("Default.psp"));
    PatternPhysicalProperty read;
    read.m_Density = 0.0f;
    EXPECT_TRUE(read.ReadFile(PathOf("Default.psp")));
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(bytes, DefaultFile);
    EXPECT_FLOAT_EQ(read.m_Density, 0.0003f);
}

TEST_F(PatternPhysicalPropertyFile, RoundTripKeepsValuesAndTakesFileName)
{
    const PatternPhysicalProperty written = DistinctValues();
    written.WriteFile(PathOf("Silk.psp"));
    PatternPhysicalProperty read;
    read.m_PresetIndex = 7;
    read.ReadFile(PathOf("Silk.psp"));
    EXPECT_EQ(read.m_Name, QStringLiteral("Silk"));
    EXPECT_EQ(read.m_PresetIndex, 7);
    ExpectSameValues(read, written);
}

TEST_F(PatternPhysicalPropertyFile, QuoteInNameIsLeftOut)
{
    PatternPhysicalProperty written = DistinctValues();
    written.m_Name = QStringLiteral("Heavy \"Denim\"");
    written.WriteFile(PathOf("Heavy.psp"));
    EXPECT_EQ(TandrelTest::FileBytes(PathOf("Heavy.psp")).rfind("Version: 3\n\"Heavy Denim\" 0.000125 ", 0), 0u);
    PatternPhysicalProperty read;
    read.ReadFile(PathOf("Heavy.psp"));
    ExpectSameValues(read, written);
}

TEST_F(PatternPhysicalPropertyFile, OlderVersionsKeepValuesTheyLack)
{
    TandrelTest::WriteFileBytes(PathOf("Old.psp"), "Version: 1\n\"x\" 0.1 2 3 4 5 6 0.7\n");
    TandrelTest::WriteFileBytes(PathOf("Two.psp"), "Version: 2\n\"x\" 0.1 2 3 4 5 6 0.7 0.8 0.9 10|^^|");
    PatternPhysicalProperty before = DistinctValues();

    PatternPhysicalProperty one = before;
    one.ReadFile(PathOf("Old.psp"));
    EXPECT_EQ(one.m_Name, QStringLiteral("Old"));
    EXPECT_FLOAT_EQ(one.m_BendingWeft, 5.0f);
    EXPECT_FLOAT_EQ(one.m_BendingWarp, 5.0f);
    EXPECT_FLOAT_EQ(one.m_InternalDamping, 6.0f);
    EXPECT_FLOAT_EQ(one.m_BucklingRatio, 0.7f);
    EXPECT_FLOAT_EQ(one.m_Friction, before.m_Friction);
    EXPECT_FLOAT_EQ(one.m_BucklingStiffness, before.m_BucklingStiffness);
    EXPECT_FLOAT_EQ(one.m_Pressure, before.m_Pressure);

    PatternPhysicalProperty two = before;
    two.ReadFile(PathOf("Two.psp"));
    EXPECT_FLOAT_EQ(two.m_Friction, 0.8f);
    EXPECT_FLOAT_EQ(two.m_BucklingStiffness, 0.9f);
    EXPECT_FLOAT_EQ(two.m_BendingWarp, 10.0f);
    EXPECT_FLOAT_EQ(two.m_Pressure, before.m_Pressure);
}

TEST_F(PatternPhysicalPropertyFile, MissingFileChangesNothing)
{
    PatternPhysicalProperty p = DistinctValues();
    EXPECT_FALSE(p.ReadFile(PathOf("Missing.psp")));
    EXPECT_EQ(p.m_Name, QStringLiteral("Anything"));
    ExpectSameValues(p, DistinctValues());
    DistinctValues().WriteFile(PathOf("no/such/folder/x.psp"));
}

TEST(PatternPhysicalPropertyData, ShippedDefaultPresetMatchesDefaults)
{
    const QString path
        = QDir::cleanPath(QStringLiteral(TANDREL_TEST_DATA_DIR "/../../Data/Model/Cloth/PSP/Default.psp"));
    EXPECT_EQ(TandrelTest::FileBytes(path), DefaultFile);
}

namespace {

QString ShippedPreset(const char* name)
{
    return QDir::cleanPath(
        QStringLiteral(TANDREL_TEST_DATA_DIR "/../../Data/Model/Cloth/PSP/") + QLatin1String(name) + ".psp");
}

// A 150 mm square of the fabric dropped flat onto a sphere of 30 mm radius
// from just above it, two seconds of draping: the mean height of its four
// free corners. At this size the overhang is a few bending lengths long, as
// in a drape test, so that bending against weight decides how far it falls.
float DrapedCornerHeight(const PatternPhysicalProperty& fabric)
{
    const float radius = 30.0f;
    const float side = 150.0f;
    const vec3 centre(0.5f * side, radius, -0.5f * side);
    Tandrel::SkinMesh sphere;
    TandrelTest::BuildSphereSkin(sphere, radius, 30, 30, centre);

    const std::uint32_t n = 17;
    Tandrel::DeforZelm solver;
    TandrelTest::BuildSheet(solver, n, side, TandrelTest::SheetPlane::Horizontal);
    for (std::uint32_t i = 0; i < solver.GetVertexCount(); ++i) {
        solver.m_Positions[i].y += 2.0f * radius + 10.0f;
        solver.m_PreviousPositions[i].y += 2.0f * radius + 10.0f;
    }
    solver.UpdateNormals();
    std::vector<std::uint32_t> all(solver.GetTriangleCount());
    std::iota(all.begin(), all.end(), 0u);
    const auto count = static_cast<std::uint32_t>(all.size());
    solver.SetDensity(count, all.data(), fabric.m_Density);
    solver.SetStretchWeft(count, all.data(), fabric.m_StretchWeft);
    solver.SetStretchWarp(count, all.data(), fabric.m_StretchWarp);
    solver.SetShear(count, all.data(), fabric.m_Shear);
    solver.SetBendingWeft(count, all.data(), fabric.m_BendingWeft);
    solver.SetBendingWarp(count, all.data(), fabric.m_BendingWarp);
    solver.SetBucklingRatio(count, all.data(), fabric.m_BucklingRatio);
    solver.SetBucklingStiffness(count, all.data(), fabric.m_BucklingStiffness);
    solver.SetInternalDamping(count, all.data(), fabric.m_InternalDamping);
    solver.SetFriction(count, all.data(), fabric.m_Friction);
    solver.AddCollider(&sphere);

    for (int frame = 0; frame < 60; ++frame)
        solver.Step(2);
    EXPECT_TRUE(TandrelTest::AllFinite(solver.m_Positions));
    const std::uint32_t corners[] = {0, n - 1, n * (n - 1), n * n - 1};
    float height = 0.0f;
    for (const std::uint32_t corner : corners)
        height += solver.m_Positions[corner].y;
    return height / 4.0f;
}

} // namespace

TEST(PatternPhysicalPropertyData, ShippedFabricsDrapeInTheOrderOfTheirStiffness)
{
    // Over the same sphere the free overhang of silk falls furthest and
    // that of denim least; cotton and wool hang in between.
    struct Draped {
        const char* name;
        float height;
    };
    std::vector<Draped> draped;
    for (const char* name : {"Silk", "Cotton", "Wool", "Denim"}) {
        SCOPED_TRACE(name);
        PatternPhysicalProperty fabric;
        fabric.ReadFile(ShippedPreset(name));
        ASSERT_EQ(fabric.m_Name, QLatin1String(name));
        draped.push_back({name, DrapedCornerHeight(fabric)});
    }
    for (const Draped& middle : {draped[1], draped[2]}) {
        EXPECT_LT(draped[0].height, middle.height) << "silk below " << middle.name;
        EXPECT_GT(draped[3].height, middle.height) << "denim above " << middle.name;
    }
}
