#include "Cloth/SimulationProperties.h"

#include "Ingredient/Scene/Library.h"
#include "Support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <omp.h>

#include <clocale>
#include <string>

using namespace Tandrel;

namespace {

// The solver settings line of a version 5 file with the given iteration
// counts; everything else at its defaults.
std::string SolverLine(int cgIterations, int selfCollisionIterations)
{
    return "0.033333 500000.000000 1.000000 0.000000 500.000000 0.000000 300.000000 0.000000 -9800.000000 "
           "0.000000 "
        + std::to_string(cgIterations) + " " + std::to_string(selfCollisionIterations)
        + " 0 0.000100 1 1 1 0 1 1 1 0 1 1 0.000000 0.000176\n";
}

class SimulationPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_Folder.isValid()); }
    QString PathOf(const QString& name) const { return QDir(m_Folder.path()).absoluteFilePath(name); }

    QTemporaryDir m_Folder;
};

} // namespace

TEST_F(SimulationPropertiesTest, NewSettingsHaveTheirDefaultNames)
{
    SimulationProperties settings;
    EXPECT_EQ(settings.GetName(), "Simulation Property");
    EXPECT_EQ(settings.GetPresetName(), "Normal");
    EXPECT_FLOAT_EQ(settings.GetFrameTime(), 1.0f / 30.0f);
    EXPECT_EQ(settings.GetSubStepCount(), 1u);
}

TEST_F(SimulationPropertiesTest, LoadClampsFrameTimeSubStepsAndIterations)
{
    struct Case {
        const char* frame;
        int cg;
        int self;
        float frameTime;
        unsigned subSteps;
        int cgExpected;
        int selfExpected;
    };
    const Case cases[] = {
        {"0.000000 0", 0, 0, 0.001f, 1u, 1, 1},
        {"0.020000 1000", 50, 9, 0.02f, 50u, 50, 5},
        {"0.050000 -3", 20, 3, 0.05f, 1u, 20, 3},
    };
    for (const Case& c : cases) {
        const QString path = PathOf("clamp.smp");
        TandrelTest::WriteFileBytes(path, std::string("Version: 5|^^|") + c.frame + "|^^|" + SolverLine(c.cg, c.self));
        SimulationProperties settings;
        settings.Load(path);
        EXPECT_FLOAT_EQ(settings.GetFrameTime(), c.frameTime) << c.frame;
        EXPECT_EQ(settings.GetSubStepCount(), c.subSteps) << c.frame;
        EXPECT_EQ(settings.GetSolverProperties().m_CGIterationCount, c.cgExpected) << c.frame;
        EXPECT_EQ(settings.GetSolverProperties().m_SelfCollisionIterationCount, c.selfExpected) << c.frame;
    }
}

TEST_F(SimulationPropertiesTest, PresetIsNamedAfterItsFile)
{
    for (const char* name : {"Best", "a"}) {
        const QString path = PathOf(QString(name) + ".smp");
        TandrelTest::WriteFileBytes(path, "Version: 5|^^|0.033333 2|^^|" + SolverLine(50, 1));
        SimulationProperties settings;
        settings.Load(path);
        EXPECT_EQ(settings.GetPresetName(), name);
    }
}

TEST_F(SimulationPropertiesTest, VersionFourReadsWithLineBreaks)
{
    const QString path = PathOf("Old.smp");
    TandrelTest::WriteFileBytes(path, "Version: 4\n0.025000 4\n" + SolverLine(70, 2));
    SimulationProperties settings;
    settings.Load(path);
    EXPECT_FLOAT_EQ(settings.GetFrameTime(), 0.025f);
    EXPECT_EQ(settings.GetSubStepCount(), 4u);
    EXPECT_EQ(settings.GetSolverProperties().m_CGIterationCount, 70);
    EXPECT_EQ(settings.GetSolverProperties().m_SelfCollisionIterationCount, 2);
}

TEST_F(SimulationPropertiesTest, MissingFileLeavesEverythingUnchanged)
{
    SimulationProperties settings;
    settings.SetSubStepCount(7);
    settings.Load(PathOf("none.smp"));
    EXPECT_EQ(settings.GetSubStepCount(), 7u);
    EXPECT_EQ(settings.GetPresetName(), "Normal");
}

TEST_F(SimulationPropertiesTest, SavedPresetReadsBackInACommaLocale)
{
    SimulationProperties saved;
    saved.SetTimeStep(0.0125f);
    saved.SetSubStepCount(6);
    saved.GetSolverProperties().m_AirDamping = 2.5f;
    saved.GetSolverProperties().m_CGIterationCount = 33;
    saved.GetSolverProperties().m_AvatarVertexTriangle = true;
    saved.GetSolverProperties().m_AvoidanceStiffness = 0.0005f;
    const QString path = PathOf("Round.smp");

    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    saved.Save(path);
    SimulationProperties loaded;
    loaded.Load(path);
    std::setlocale(LC_NUMERIC, previous.c_str());
    if (!comma)
        GTEST_LOG_(INFO) << "no comma locale installed; checked in the C locale only";

    EXPECT_EQ(TandrelTest::FileBytes(path).find(','), std::string::npos);
    EXPECT_EQ(loaded.GetPresetName(), "Round");
    EXPECT_FLOAT_EQ(loaded.GetFrameTime(), 0.0125f);
    EXPECT_EQ(loaded.GetSubStepCount(), 6u);
    EXPECT_FLOAT_EQ(loaded.GetSolverProperties().m_AirDamping, 2.5f);
    EXPECT_EQ(loaded.GetSolverProperties().m_CGIterationCount, 33);
    EXPECT_TRUE(loaded.GetSolverProperties().m_AvatarVertexTriangle);
    EXPECT_FLOAT_EQ(loaded.GetSolverProperties().m_AvoidanceStiffness, 0.0005f);
}

TEST_F(SimulationPropertiesTest, CpuCountIsLimitedToTheProcessors)
{
    SimulationProperties settings;
    const unsigned processors = static_cast<unsigned>(omp_get_num_procs());
    EXPECT_EQ(settings.SetCpuCount(1000), processors);
    EXPECT_EQ(settings.SetCpuCount(0), 1u);
    EXPECT_EQ(omp_get_max_threads(), 1);
    settings.SetCpuCount(processors);
}
