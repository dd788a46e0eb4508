#include "Cloth/ClothController.h"

#include "Cloth/PinnedClothFixture.h"
#include "Common/Paths.h"
#include "Ingredient/Scene/Library.h"
#include "Support/TestEnvironment.h"
#include "Support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Tandrel;
using TandrelTest::PinnedCloth;

namespace {

std::string Int32Bytes(std::int32_t value)
{
    return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
}

// The record with the measurement byte 1, count and values.
std::string WithMeasurements(std::string record, std::int32_t count, int values)
{
    record.back() = '\1';
    record += Int32Bytes(count);
    for (int i = 0; i < values; ++i)
        record += Int32Bytes(0x41200000); // 10.0f
    return record;
}

} // namespace

TEST(ClothControllerRecord, RecordReadBackGivesTheSameSolverAndHoldsThePatterns)
{
    PinnedCloth cloth;
    auto* pin = new Pin(vec2(30, 10), 4);
    cloth.Large().GetPins().PushBack(pin);
    cloth.Large().GetPinOwners().PushBack(pin);
    cloth.Large().GetPinOwners().SetOwns(true);
    const std::string written = cloth.RecordBytes();
    {
        std::unique_ptr<ClothController> controller = cloth.Read(written);
        ASSERT_TRUE(controller->HasValidRecord());
        EXPECT_TRUE(controller->HasStoredCloth());
        EXPECT_EQ(controller->GetPatternList().Size(), 2u);
        EXPECT_EQ(controller->GetSeamLinePairList().Size(), 1u);
        EXPECT_EQ(cloth.Small().GetReferenceCount(), 1);
        EXPECT_EQ(cloth.Pair().GetReferenceCount(), 1);
        EXPECT_NE(controller->GetDefaultTexture(), nullptr);
        EXPECT_FALSE(controller->IsActive());
        EXPECT_EQ(controller->m_ConstraintKinds[8], DeforZelm::ConstraintPinned) << "pins are applied";

        // Written again, the record is the same bytes.
        FILE* file = std::tmpfile();
        ClothController::WriteRecord(file, controller.get(), nullptr);
        std::rewind(file);
        const std::string rewritten = TandrelTest::RemainingBytes(file);
        std::fclose(file);
        DeforZelm solver;
        cloth.BuildSolver(solver);
        solver.PinVertex(8);
        EXPECT_EQ(rewritten, TandrelTest::SolverBytes(solver) + '\0');
    }
    EXPECT_EQ(cloth.Small().GetReferenceCount(), 0);
    EXPECT_EQ(cloth.Pair().GetReferenceCount(), 0);
}

TEST(ClothControllerRecord, VersionGatesTheMeasurementBlock)
{
    // Up to version 64 the record ends with the solver block: the reader
    // leaves the next record's bytes alone. An empty block reads the same
    // in both versions.
    PinnedCloth cloth;
    FILE* out = std::tmpfile();
    DeforZelm().Write(out);
    std::rewind(out);
    const std::string block = TandrelTest::RemainingBytes(out);
    std::fclose(out);
    const std::string next = "NEXT";
    for (const unsigned version : {64u, 65u}) {
        FILE* file = TandrelTest::FileWith(block + (version > 64 ? std::string(1, '\0') : std::string()) + next);
        bool notFitted = true;
        auto controller = cloth.Read(file, notFitted, {}, version);
        EXPECT_TRUE(controller->HasValidRecord()) << version;
        EXPECT_FALSE(notFitted);
        EXPECT_EQ(TandrelTest::RemainingBytes(file), next) << version;
        std::fclose(file);
    }
}

TEST(ClothControllerRecord, MeasurementsWithoutAvatarSizeDataLoadButFlagTheGarment)
{
    PinnedCloth cloth;
    auto controller = cloth.Read(cloth.RecordBytes());
    const std::vector<float> measurements(Avatar::MeasurementCount, 10.0f);
    FILE* file = std::tmpfile();
    ClothController::WriteRecord(file, controller.get(), &measurements);
    std::rewind(file);
    const std::string record = TandrelTest::RemainingBytes(file);
    std::fclose(file);
    EXPECT_EQ(record, WithMeasurements(cloth.RecordBytes(), 25, 25));
    controller.reset();

    // No avatar here has size data: the values are read and dropped, and
    // the loader is told to warn.
    const std::string next = "NEXT";
    file = TandrelTest::FileWith(record + next);
    bool notFitted = false;
    controller = cloth.Read(file, notFitted);
    EXPECT_TRUE(controller->HasValidRecord());
    EXPECT_TRUE(notFitted);
    EXPECT_EQ(TandrelTest::RemainingBytes(file), next);
    std::fclose(file);
}

TEST(ClothControllerRecord, DamagedRecordIsRefusedWithAMessageAndChangesNothing)
{
    struct Case {
        const char* name;
        std::function<std::string(PinnedCloth&)> damage;
    };
    const Case cases[] = {
        {"solver block cut short",
            [](PinnedCloth& c) {
                const std::string record = c.RecordBytes();
                return record.substr(0, record.size() / 2);
            }},
        {"measurement byte missing",
            [](PinnedCloth& c) {
                const std::string record = c.RecordBytes();
                return record.substr(0, record.size() - 1);
            }},
        {"measurement count past the file", [](PinnedCloth& c) { return WithMeasurements(c.RecordBytes(), 26, 25); }},
        {"negative measurement count", [](PinnedCloth& c) { return WithMeasurements(c.RecordBytes(), -1, 0); }},
        {"more measurements than the avatar has",
            [](PinnedCloth& c) { return WithMeasurements(c.RecordBytes(), 26, 26); }},
        {"a pattern missing from the vertex sum",
            [](PinnedCloth& c) {
                c.Patterns().RemoveAt(0);
                return c.RecordBytes();
            }},
        {"particle index past the solver",
            [](PinnedCloth& c) {
                std::vector<std::uint32_t> particles(4, 13);
                c.Small().AttachToClothController(0, nullptr, particles.data());
                return c.RecordBytes();
            }},
        {"pin past the pattern mesh",
            [](PinnedCloth& c) {
                c.Small().GetLineList()[0]->GetPins().PushBack(new Pin(0.0f, 4));
                c.Small().GetLineList()[0]->GetOwnedPins().PushBack(c.Small().GetLineList()[0]->GetPins()[0]);
                c.Small().GetLineList()[0]->GetOwnedPins().SetOwns(true);
                return c.RecordBytes();
            }},
        {"seam spring past the solver",
            [](PinnedCloth& c) {
                c.Pair().GetSeamSpringIndices() = {31};
                return c.RecordBytes();
            }},
        {"line spring past the solver",
            [](PinnedCloth& c) {
                c.Large().GetLineList()[2]->GetSpringIndices() = {31};
                return c.RecordBytes();
            }},
        {"pair wings past the solver",
            [](PinnedCloth& c) {
                c.Pair().SetFirstSolverWing(9);
                return c.RecordBytes();
            }},
        {"wing triangle past the solver",
            [](PinnedCloth& c) {
                c.Pair().GetBendingWings()[0].m_SecondTriangle = 10;
                return c.RecordBytes();
            }},
        {"inner shape wing past the solver",
            [](PinnedCloth& c) {
                c.Large().GetInternalShapes()[0]->GetBendingWingIndices() = {9};
                return c.RecordBytes();
            }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        PinnedCloth cloth;
        const std::string bytes = test.damage(cloth);
        TandrelTest::MessageBoxes().Clear();
        auto controller = cloth.Read(bytes);
        EXPECT_FALSE(controller->HasValidRecord());
        EXPECT_EQ(TandrelTest::MessageBoxes().Messages().size(), 1u);
        EXPECT_EQ(controller->GetVertexCount(), 0u);
        EXPECT_TRUE(controller->GetPatternList().IsEmpty());
        EXPECT_TRUE(controller->GetSeamLinePairList().IsEmpty());
        EXPECT_EQ(cloth.Large().GetReferenceCount(), 0);
        EXPECT_EQ(cloth.Pair().GetReferenceCount(), 0);
    }
}

TEST(ClothControllerRecord, GarmentWithPatternsAndNoClothIsReadAsNoStoredCloth)
{
    // Without a cloth the writer leaves the solver block out: the record is
    // the measurement byte alone.
    FILE* out = std::tmpfile();
    ClothController::WriteRecord(out, nullptr, nullptr);
    std::rewind(out);
    EXPECT_EQ(TandrelTest::RemainingBytes(out), std::string(1, '\0'));
    std::fclose(out);

    FILE* empty = std::tmpfile();
    DeforZelm().Write(empty);
    std::rewind(empty);
    const std::string emptyBlock = TandrelTest::RemainingBytes(empty);
    std::fclose(empty);

    struct Case {
        const char* name;
        unsigned version;
        std::string record;
    };
    const Case cases[] = {
        {"no block, no measurements", 75, std::string(1, '\0')},
        {"no block, 25 measurements", 75, WithMeasurements(std::string(1, '\0'), 25, 25)},
        {"no block before version 65: nothing at all", 64, std::string()},
        {"an empty block, as earlier saves wrote it", 75, emptyBlock + '\0'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PinnedCloth cloth;
        TandrelTest::MessageBoxes().Clear();
        FILE* file = TandrelTest::FileWith(c.record);
        bool notFitted = false;
        auto controller = cloth.Read(file, notFitted, {}, c.version);
        EXPECT_TRUE(controller->HasValidRecord());
        EXPECT_FALSE(controller->HasStoredCloth());
        EXPECT_EQ(controller->GetVertexCount(), 0u);
        EXPECT_TRUE(controller->GetPatternList().IsEmpty());
        EXPECT_EQ(cloth.Small().GetReferenceCount(), 0);
        EXPECT_TRUE(TandrelTest::MessageBoxes().Messages().empty());
        EXPECT_TRUE(TandrelTest::RemainingBytes(file).empty()) << "the whole record is read";
        std::fclose(file);
    }
}

TEST(ClothControllerRecord, MergeAppendsTheSecondGarmentBehindTheFirst)
{
    PinnedCloth first;
    PinnedCloth second(100.0f);
    auto current = first.Read(first.RecordBytes());
    auto added = second.Read(second.RecordBytes());
    ASSERT_TRUE(current->HasValidRecord() && added->HasValidRecord());
    const DeforZelm& solver = *current;
    const std::vector<Spring> addedSprings = added->m_Springs;
    const std::uint32_t N = current->GetVertexCount(), S = current->GetSpringCount();
    const std::uint32_t T = current->GetTriangleCount(), W = current->GetWingCount();
    const std::uint32_t E = current->GetEdgeCount();
    ASSERT_EQ(N, 13u);
    ASSERT_EQ(S, 31u);
    ASSERT_EQ(W, 9u);

    current->MergeController(*added);
    EXPECT_EQ(solver.GetVertexCount(), 2 * N);
    EXPECT_EQ(solver.GetSpringCount(), 2 * S);
    EXPECT_EQ(solver.GetTriangleCount(), 2 * T);
    EXPECT_EQ(solver.GetWingCount(), 2 * W);
    EXPECT_EQ(solver.GetEdgeCount(), 2 * E);
    ASSERT_EQ(current->GetPatternList().Size(), 4u);
    EXPECT_EQ(current->GetPatternList()[2], &second.Small());
    EXPECT_EQ(current->GetSeamLinePairList()[1], &second.Pair());
    EXPECT_EQ(second.Small().GetReferenceCount(), 2);
    EXPECT_EQ(second.Small().GetClothController(), current.get());

    // Every index the added garment holds now names its own elements.
    EXPECT_EQ(second.Small().GetParticleIndices()[0], N);
    EXPECT_EQ(second.Large().GetParticleIndices()[8], N + 12);
    EXPECT_EQ(second.Pair().GetSeamSpringIndices(), std::vector<std::int32_t> {static_cast<std::int32_t>(S) + 30});
    EXPECT_EQ(second.Pair().GetFirstSolverWing(), static_cast<std::int32_t>(W));
    EXPECT_EQ(second.Pair().GetBendingWings()[0].m_FirstTriangle, static_cast<std::int32_t>(T) + 1);
    EXPECT_EQ(second.Pair().GetBendingWings()[0].m_SecondTriangle, static_cast<std::int32_t>(T) + 2);
    EXPECT_EQ(second.Large().GetInternalShapes()[0]->GetBendingWingIndices(), std::vector<std::uint32_t> {W + 1});
    EXPECT_EQ(second.Large().GetInternalShapes()[0]->GetLineList()[0]->GetSpringIndices(),
        std::vector<std::int32_t> {static_cast<std::int32_t>(S) + 3});
    EXPECT_EQ(second.Small().GetLineList()[0]->GetSpringIndices(),
        (std::vector<std::int32_t> {static_cast<std::int32_t>(S), -1}));
    EXPECT_EQ(second.Small().GetLineList()[0]->GetParticlePath(), (std::vector<std::uint32_t> {0, 1}))
        << "mesh points are pattern-local";
    // The first garment keeps its numbers.
    EXPECT_EQ(first.Large().GetParticleIndices()[0], 4u);
    EXPECT_EQ(first.Pair().GetFirstSolverWing(), 0);

    for (std::uint32_t k = 0; k < addedSprings.size(); ++k) {
        EXPECT_EQ(solver.m_Springs[S + k].m_VertexA, addedSprings[k].m_VertexA + N) << k;
        EXPECT_EQ(solver.m_Springs[S + k].m_VertexB, addedSprings[k].m_VertexB + N) << k;
    }
    EXPECT_EQ(solver.m_Springs[S + 30].m_Type, Spring::Seam);
    EXPECT_EQ(solver.m_Positions[N], vec3(100, 0, 0));
    added.reset();
    EXPECT_EQ(second.Small().GetReferenceCount(), 1);
}

TEST(ClothControllerRecord, RestPositionDumpListsEveryTriangleCorner)
{
    PinnedCloth cloth;
    cloth.Patterns().RemoveAt(1);
    cloth.Pairs().Clear();
    DeforZelm solver;
    TandrelTest::SolverInput input =
        TandrelTest::FlatInput({{0, 0}, {10, 0}, {0, 10}, {10, 10}}, {0, 1, 3, 0, 3, 2});
    TandrelTest::BuildSolver(solver, input);
    FILE* file = TandrelTest::FileWith(TandrelTest::SolverBytes(solver) + '\0');
    bool notFitted = false;
    auto controller = cloth.Read(file, notFitted);
    std::fclose(file);
    ASSERT_TRUE(controller->HasValidRecord());

    const std::string expected = "Count: 6\n0.000000 0.000000 10.000000 0.000000 10.000000 10.000000 "
                                 "0.000000 0.000000 10.000000 10.000000 0.000000 10.000000 ";
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).absoluteFilePath(QStringLiteral("rest.txt"));
    controller->WriteRestPositions(path);
    EXPECT_EQ(TandrelTest::FileBytes(path), expected);
    controller->WriteRestPositions(QDir(folder.path()).absoluteFilePath(QStringLiteral("missing/rest.txt")));

    // The dump of the 3D view goes to new files of the private temporary
    // folder, never over an existing one.
    const QString dumped = controller->DumpRestPositions();
    const QString again = controller->DumpRestPositions();
    ASSERT_FALSE(dumped.isEmpty());
    EXPECT_NE(dumped, again);
    EXPECT_EQ(QFileInfo(dumped).absolutePath() + QStringLiteral("/"), GetTempFolderPath());
    EXPECT_EQ(TandrelTest::FileBytes(dumped), expected);
    QFile::remove(dumped);
    QFile::remove(again);
}
