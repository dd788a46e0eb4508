#include "Simulation/Solver/DeforZelm.h"

#include "Simulation/Solver/SolverFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using Tandrel::BendingWing;
using Tandrel::DeforZelm;
using Tandrel::DeforZelmTriangle;
using Tandrel::Spring;
using TandrelTest::BuildSolver;

namespace {

FILE* FileWith(const std::string& text)
{
    FILE* file = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), file);
    std::rewind(file);
    return file;
}

std::string Contents(FILE* file)
{
    std::rewind(file);
    std::string bytes;
    char buffer[4096];
    size_t length = 0;
    while ((length = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
        bytes.append(buffer, length);
    return bytes;
}

template <typename Record> std::string RecordBytes(const Record& record)
{
    FILE* file = std::tmpfile();
    record.Write(file);
    std::string bytes = Contents(file);
    std::fclose(file);
    return bytes;
}

// A square with one seam and one thickness spring and some edited state.
void BuildEditedSolver(DeforZelm& solver)
{
    TandrelTest::SolverInput input = TandrelTest::SquareInput();
    input.seamPairs = {0, 3};
    input.thicknessPairs = {1, 2};
    BuildSolver(solver, input);
    const uint32_t second[] = {1};
    solver.SetLayer(1, second, 2);
    solver.SetFriction(1, second, 0.5f);
    solver.SetPressure(1, second, 0.25f);
    solver.SetBucklingStiffness(1, second, 0.125f);
    solver.SetShrinkageWarp(1, second, 0.9f);
    solver.m_Wings[0].m_StiffnessScale = 2.5f;
    solver.m_Wings[0].m_RestBend = -0.3f;
    solver.m_Springs[2].m_Elastic = true;
    solver.m_Springs[2].m_ElasticityRatio = 0.7f;
    solver.m_Springs[6].m_Active = false;
    solver.PinVertex(1);
    solver.m_ConstraintKinds[2] = DeforZelm::ConstraintSliding;
    solver.m_ConstraintKinds[3] = DeforZelm::ConstraintStuck;
}

void ExpectSameTriangle(const DeforZelmTriangle& a, const DeforZelmTriangle& b)
{
    EXPECT_EQ(a.m_RestArea, b.m_RestArea);
    EXPECT_EQ(a.m_Density, b.m_Density);
    EXPECT_EQ(a.m_StretchWeft, b.m_StretchWeft);
    EXPECT_EQ(a.m_StretchWarp, b.m_StretchWarp);
    EXPECT_EQ(a.m_Shear, b.m_Shear);
    EXPECT_EQ(a.m_InternalDamping, b.m_InternalDamping);
    EXPECT_EQ(a.m_ShrinkageWeft, b.m_ShrinkageWeft);
    EXPECT_EQ(a.m_ShrinkageWarp, b.m_ShrinkageWarp);
    EXPECT_EQ(a.m_BucklingRatio, b.m_BucklingRatio);
    EXPECT_EQ(a.m_Layer, b.m_Layer);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a.m_InverseRest[i], b.m_InverseRest[i]);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a.m_EdgeSprings[i], b.m_EdgeSprings[i]);
    EXPECT_EQ(a.m_Friction, b.m_Friction);
    EXPECT_EQ(a.m_BucklingStiffness, b.m_BucklingStiffness);
    EXPECT_EQ(a.m_Pressure, b.m_Pressure);
}

// The single triangle (0, 0), (10, 0), (0, 10) as an old text state block.
std::string TextState(int version)
{
    std::string text = "VertexCount: 3\n0 0 0 10 0 0 0 10 0 \nTriangleCount: 1\n0 1 2 \n";
    if (version >= 23 && version <= 25)
        text += "InteractiveMesh\n1 1 1 \n1 1 1 \n1 \n/InteractiveMesh\n";
    text += "Constraint: 12 -1 0 0 4 -1 0 0 0 -1 0 0 \n";
    text += version >= 22 ? "DeforZelmVertex: 0 1 0 1 0 1 \n" : "DeforZelmVertex: 0 0 0 \n";
    if (version >= 22)
        text += "DeforZelmEdge: 3 3 3 \n";
    text += "DeforZelmTriangle: ";
    text += version >= 22 ? "50 0.001 1 2 3 4 5 6 0.5 1 " : "50 0.001 1 2 3 ";
    text += "0.1 0 0 0.1 ";
    if (version <= 22)
        text += "0 0 0 ";
    if (version >= 24)
        text += "2 1 0 ";
    text += "\nBendingWingCount: 0\n\nSpringCount: 3\nSeamSpringCount: 0\n";
    text += "0 0 1 100000 0.0001 10 0 1 2 100000 0.0001 14.142 0 0 2 100000 0.0001 10 \n";
    return text;
}

} // namespace

TEST(DeforZelmState, WriteThenReadRestoresTheStoredState)
{
    DeforZelm written;
    BuildEditedSolver(written);
    FILE* file = std::tmpfile();
    written.Write(file);
    std::rewind(file);

    DeforZelm read;
    ASSERT_TRUE(read.Read(file, 75, {}, Tandrel::DeforZelmProperties()));
    EXPECT_EQ(std::fgetc(file), EOF);
    std::fclose(file);

    EXPECT_EQ(read.m_Positions, written.m_Positions);
    EXPECT_EQ(read.m_Indices, written.m_Indices);
    EXPECT_EQ(read.GetEdgeCount(), written.GetEdgeCount());
    EXPECT_EQ(read.m_ConstraintKinds, std::vector<int32_t>({0, 12, 0, 0}));
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(read.m_Vertices[i].m_Layer, written.m_Vertices[i].m_Layer);
        EXPECT_EQ(read.m_Vertices[i].m_AttachedCollider, nullptr);
    }
    for (uint32_t e = 0; e < read.GetEdgeCount(); ++e)
        EXPECT_EQ(read.m_Edges[e].m_Layer, written.m_Edges[e].m_Layer);
    ASSERT_EQ(read.m_Triangles.size(), 2u);
    for (size_t t = 0; t < 2; ++t)
        ExpectSameTriangle(read.m_Triangles[t], written.m_Triangles[t]);
    ASSERT_EQ(read.GetWingCount(), 1u);
    EXPECT_EQ(RecordBytes(read.m_Wings[0]), RecordBytes(written.m_Wings[0]));
    ASSERT_EQ(read.GetSpringCount(), written.GetSpringCount());
    for (uint32_t k = 0; k < read.GetSpringCount(); ++k)
        EXPECT_EQ(RecordBytes(read.m_Springs[k]), RecordBytes(written.m_Springs[k])) << k;
    EXPECT_FALSE(read.m_Springs[6].m_Active);
    EXPECT_EQ(read.m_Masses, written.m_Masses);
    EXPECT_EQ(read.m_PreviousVelocities.size(), 4u);
    EXPECT_EQ(read.m_ContactSprings.size(), DeforZelm::ContactSpringChunk);
}

TEST(DeforZelmState, RecordSizesFollowTheVersion)
{
    EXPECT_EQ(RecordBytes(Spring()).size(), 34u);
    EXPECT_EQ(RecordBytes(BendingWing()).size(), 113u);
    EXPECT_EQ(RecordBytes(DeforZelmTriangle()).size(), 80u);
    EXPECT_EQ(Spring::BinarySize(74), 33);
    EXPECT_EQ(BendingWing::BinarySize(67), 109);
    EXPECT_EQ(DeforZelmTriangle::BinarySize(65), 68);
    EXPECT_EQ(DeforZelmTriangle::BinarySize(66), 72);
    EXPECT_EQ(DeforZelmTriangle::BinarySize(72), 76);
}

TEST(DeforZelmState, OlderBinaryRecordsKeepTheDefaultsTheyLack)
{
    // A version-74 spring has no active flag.
    Spring inactive;
    inactive.m_Active = false;
    inactive.m_RestLength = 3.0f;
    std::string bytes = RecordBytes(inactive);
    FILE* file = FileWith(bytes.substr(0, 33));
    Spring spring;
    spring.m_Active = true;
    ASSERT_TRUE(spring.Read(file, 74));
    EXPECT_TRUE(spring.m_Active);
    EXPECT_EQ(spring.m_RestLength, 3.0f);
    std::fclose(file);

    // A version-66 triangle carries friction only.
    DeforZelmTriangle source;
    source.m_Friction = 0.5f;
    source.m_BucklingStiffness = 0.1f;
    source.m_Pressure = 2.0f;
    bytes = RecordBytes(source);
    file = FileWith(bytes.substr(0, 72));
    DeforZelmTriangle triangle;
    ASSERT_TRUE(triangle.Read(file, 66));
    EXPECT_EQ(triangle.m_Friction, 0.5f);
    EXPECT_EQ(triangle.m_BucklingStiffness, 0.8f);
    EXPECT_EQ(triangle.m_Pressure, 0.0f);
    std::fclose(file);

    // Version 67 wings lack the weft weight; versions 50 to 66 start with
    // two skipped values.
    BendingWing wing;
    wing.m_StiffnessScale = 3.0f;
    wing.m_WeftWeight = 0.25f;
    wing.m_RestBend = 0.5f;
    wing.m_Tip2 = 9;
    bytes = RecordBytes(wing);
    file = FileWith(bytes.substr(0, 4) + bytes.substr(8));
    BendingWing version67;
    ASSERT_TRUE(version67.Read(file, 67));
    EXPECT_EQ(version67.m_StiffnessScale, 3.0f);
    EXPECT_EQ(version67.m_WeftWeight, 1.0f);
    EXPECT_EQ(version67.m_RestBend, 0.5f);
    EXPECT_EQ(version67.m_Tip2, 9u);
    std::fclose(file);
    file = FileWith(bytes);
    BendingWing version60;
    ASSERT_TRUE(version60.Read(file, 60));
    EXPECT_EQ(version60.m_StiffnessScale, 1.0f);
    EXPECT_EQ(version60.m_WeftWeight, 1.0f);
    EXPECT_EQ(version60.m_RestBend, 0.5f);
    std::fclose(file);
}

TEST(DeforZelmState, OldTextRecordsScaleTheirUnits)
{
    FILE* file = FileWith("2 0 1 100000 0.0001 0.05 0 0 0\n");
    Spring spring;
    ASSERT_TRUE(spring.Read(file, 14));
    EXPECT_FLOAT_EQ(spring.m_RestLength, 50.0f);
    std::fclose(file);

    file = FileWith("0 0 1 100000 0.0001 0.05 0 0 0\n");
    ASSERT_TRUE(spring.Read(file, 14));
    EXPECT_FLOAT_EQ(spring.m_RestLength, 0.05f);
    std::fclose(file);

    std::string wingText = "0 0 0.5 0 3 2 1 0 1 0 1 2 3 4 5 ";
    for (int i = 0; i < 13; ++i)
        wingText += "100 ";
    wingText += "1 ";
    file = FileWith(wingText);
    BendingWing wing;
    ASSERT_TRUE(wing.Read(file, 36));
    EXPECT_FLOAT_EQ(wing.m_Coefficients[12], 1.0f);
    EXPECT_FLOAT_EQ(wing.m_RestBend, 0.5f);
    EXPECT_EQ(wing.m_Tip2, 3u);
    EXPECT_TRUE(wing.m_Flipped);
    std::fclose(file);
}

TEST(DeforZelmState, TextStateBlocksOfOldVersions)
{
    const struct {
        int version;
        int32_t edgeLayer;
        uint32_t thirdEdgeSpring;
    } cases[] = {{21, 0, 2}, {23, 3, 2}, {24, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        FILE* file = FileWith(TextState(c.version));
        DeforZelm solver;
        ASSERT_TRUE(solver.Read(file, c.version, {}, Tandrel::DeforZelmProperties()));
        std::fclose(file);
        EXPECT_EQ(solver.m_ConstraintKinds, std::vector<int32_t>({12, 0, 0}));
        EXPECT_EQ(solver.m_Edges[2].m_Layer, c.edgeLayer);
        EXPECT_EQ(solver.m_Vertices[1].m_Layer, c.version >= 22 ? 1 : 0);
        // Up to version 23 the edge springs are the triangle's edges.
        EXPECT_EQ(solver.m_Triangles[0].m_EdgeSprings[2], c.thirdEdgeSpring);
        EXPECT_FLOAT_EQ(solver.m_Triangles[0].m_RestArea, 50.0f);
        EXPECT_FLOAT_EQ(solver.m_Triangles[0].m_InverseRest[3], 0.1f);
        EXPECT_EQ(solver.GetSpringCount(), 3u);
        EXPECT_FLOAT_EQ(solver.m_Springs[1].m_RestLength, 14.142f);
    }
}

TEST(DeforZelmState, BrokenBlocksFailAndLeaveTheSolverEmpty)
{
    DeforZelm written;
    BuildEditedSolver(written);
    FILE* file = std::tmpfile();
    written.Write(file);
    const std::string good = Contents(file);
    std::fclose(file);

    // Offsets into the block: mesh 4 + 48 + 4 + 24, constraints 64, layers
    // 16 + 20, triangles 160, then the wing count.
    const size_t wingCountAt = 80 + 64 + 36 + 2 * 80;
    const size_t wingAt = wingCountAt + 4;
    const size_t springCountAt = wingAt + 113;
    const size_t springAt = springCountAt + 4;
    const auto patchWord = [&](size_t at, uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
        return bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut short", good.substr(0, good.size() - 1)},
        {"wing count past the end", patchWord(wingCountAt, 1000000)},
        {"spring count past the end", patchWord(springCountAt, 0x7fffffff)},
        {"wing triangle out of range", patchWord(wingAt + 12 + 16, 2)},
        {"wing tip not on its triangle", patchWord(wingAt + 12, 3)},
        {"wing cross spring out of range", patchWord(wingAt + 12 + 24 + 20, 8)},
        {"spring end out of range", patchWord(springAt + 4, 4)},
        {"triangle edge spring out of range", patchWord(80 + 64 + 36 + 56, 8)},
        {"mesh index out of range", patchWord(4 + 48 + 4, 4)},
    };
    for (const auto& c : cases) {
        FILE* broken = FileWith(c.bytes);
        DeforZelm solver;
        EXPECT_FALSE(solver.Read(broken, 75, {}, Tandrel::DeforZelmProperties())) << c.name;
        std::fclose(broken);
        EXPECT_EQ(solver.GetVertexCount(), 0u) << c.name;
        EXPECT_EQ(solver.GetSpringCount(), 0u) << c.name;
        EXPECT_TRUE(solver.m_Triangles.empty()) << c.name;
        EXPECT_TRUE(solver.m_VertexRecords.empty()) << c.name;
    }

    std::string text = TextState(24);
    text.replace(text.find("BendingWingCount: 0"), 19, "BendingWingCount: 99999");
    FILE* broken = FileWith(text);
    DeforZelm solver;
    EXPECT_FALSE(solver.Read(broken, 24, {}, Tandrel::DeforZelmProperties()));
    std::fclose(broken);
}
