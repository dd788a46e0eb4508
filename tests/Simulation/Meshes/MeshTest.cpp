#include "Simulation/Meshes/Mesh.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <vector>

using Tandrel::Mesh;

namespace {

// Two triangles of the unit square in the z = 0 plane plus a vertex used only
// by a triangle with two coincident corners.
void BuildSquare(Mesh& mesh)
{
    const float coordinates[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 5, 5, 5};
    const uint32_t indices[] = {0, 1, 2, 0, 2, 3, 4, 4, 1};
    mesh.Build(5, coordinates, 3, 3, indices);
}

void ExpectVec(const vec3& actual, const vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class MeshRecord : public ::testing::Test {
protected:
    void SetUp() override { m_File = std::tmpfile(); }
    void TearDown() override { std::fclose(m_File); }
    void WriteText(const char* text)
    {
        std::fputs(text, m_File);
        std::rewind(m_File);
    }

    FILE* m_File = nullptr;
};

} // namespace

TEST(Mesh, BuildReadsEachDimensionAndComputesNormals)
{
    Mesh mesh;
    BuildSquare(mesh);
    EXPECT_EQ(mesh.GetVertexCount(), 5u);
    EXPECT_EQ(mesh.GetTriangleCount(), 3u);
    EXPECT_EQ(mesh.GetIndexCount(), 9u);
    EXPECT_EQ(mesh.m_StaticFriction, 0.8f);
    EXPECT_EQ(mesh.m_KineticFriction, 0.05f);
    EXPECT_FALSE(mesh.m_Prepared);
    ExpectVec(mesh.m_TriangleNormals[0], vec3(0, 0, 1));
    // Two coincident corners: (1, 0, 0), nothing added to its vertices.
    ExpectVec(mesh.m_TriangleNormals[2], vec3(1, 0, 0));
    ExpectVec(mesh.m_VertexNormals[4], vec3(1, 0, 0));
    ExpectVec(mesh.m_VertexNormals[1], vec3(0, 0, 1));

    const float flat[] = {1, 2, 3, 4, 5, 6};
    const uint32_t one[] = {0, 1, 2};
    Mesh plane;
    plane.Build(3, flat, 2, 1, one);
    ExpectVec(plane.m_Positions[1], vec3(3, 4, 0));
    Mesh line;
    line.Build(3, flat, 1, 1, one);
    ExpectVec(line.m_Positions[2], vec3(3, 0, 0));
}

TEST(Mesh, DistanceToTriangleFindsEveryRegion)
{
    Mesh mesh;
    BuildSquare(mesh);
    struct Case {
        vec3 point;
        float s, t, distance;
    };
    // Triangle 0 is (0,0,0), (1,0,0), (1,1,0).
    const Case cases[] = {
        {vec3(0.75f, 0.25f, 2.0f), 0.5f, 0.25f, 2.0f}, // above the interior
        {vec3(0.75f, 0.25f, -3.0f), 0.5f, 0.25f, 3.0f}, // below: unsigned
        {vec3(-1.0f, -1.0f, 0.0f), 0.0f, 0.0f, 1.4142135f}, {vec3(2.0f, -1.0f, 0.0f), 1.0f, 0.0f, 1.4142135f},
        {vec3(1.0f, 2.0f, 0.0f), 0.0f, 1.0f, 1.0f}, // beyond P2 along P1P2
        {vec3(2.0f, 0.5f, 0.0f), 0.5f, 0.5f, 1.0f}, // beside the edge P1P2
        {vec3(0.5f, -1.0f, 0.0f), 0.5f, 0.0f, 1.0f}, // below the edge P0P1
    };
    for (const Case& c : cases) {
        float s = -1, t = -1;
        const float distance = mesh.DistanceToTriangle(0, c.point, s, t);
        EXPECT_NEAR(distance, c.distance, 1e-5f) << c.point.x << " " << c.point.y;
        EXPECT_NEAR(s, c.s, 1e-5f);
        EXPECT_NEAR(t, c.t, 1e-5f);
    }
    float s = -7, t = -7;
    EXPECT_EQ(mesh.DistanceToTriangle(2, vec3(0, 0, 0), s, t), Mesh::NoDistance);
    EXPECT_EQ(s, -7.0f);
}

TEST(Mesh, ConstraintsAndPointsUseTheStoredNormals)
{
    Mesh mesh;
    BuildSquare(mesh);
    vec3 v(1, 2, 3);
    mesh.ConstrainAtTriangle(v, 0, vec3(1, 0, 0));
    ExpectVec(v, vec3(1, 2, 0));
    vec3 point;
    mesh.GetPointOnTriangle(point, 0, vec3(0.25f, 0.25f, 0.5f), 2.0f);
    ExpectVec(point, vec3(0.75f, 0.5f, 2.0f));
    vec3 displacement(9, 9, 9);
    mesh.GetVertexDisplacement(0, displacement);
    ExpectVec(displacement, vec3(0, 0, 0));
}

TEST(Mesh, RemoveMarkedVerticesKeepsOrderAndRemaps)
{
    Mesh mesh;
    BuildSquare(mesh);
    // Drop the degenerate triangle first, as the callers do, then vertex 4.
    mesh.m_Indices.resize(6);
    mesh.m_TriangleNormals.resize(2);
    mesh.RemoveMarkedVertices({false, false, false, false, true}, {0, 1, 2, 3, -1});
    EXPECT_EQ(mesh.GetVertexCount(), 4u);
    ExpectVec(mesh.m_Positions[3], vec3(0, 1, 0));

    Mesh other;
    BuildSquare(other);
    mesh.Append(other);
    EXPECT_EQ(mesh.GetVertexCount(), 9u);
    EXPECT_EQ(mesh.GetTriangleCount(), 5u);
    EXPECT_EQ(mesh.m_Indices[6], 0u);
}

TEST_F(MeshRecord, BinaryAndTextFormsReadTheSameMesh)
{
    Mesh written;
    BuildSquare(written);
    written.WriteBinary(m_File);
    EXPECT_EQ(std::ftell(m_File), 4 + 5 * 12 + 4 + 9 * 4);
    std::rewind(m_File);
    Mesh binary;
    ASSERT_TRUE(binary.Read(m_File, 50));

    FILE* text = std::tmpfile();
    std::fputs("VertexCount: 5\n0.000000 0.000000 0.000000 1.000000 0.000000 0.000000 1.000000 1.000000 0.000000 "
               "0.000000 1.000000 0.000000 5.000000 5.000000 5.000000 \nTriangleCount: 3\n0 1 2 0 2 3 4 4 1 \n",
        text);
    std::rewind(text);
    Mesh fromText;
    ASSERT_TRUE(fromText.Read(text, 49));
    std::fclose(text);

    for (const Mesh* mesh : {&binary, &fromText}) {
        EXPECT_EQ(mesh->m_Positions, written.m_Positions);
        EXPECT_EQ(mesh->m_Indices, written.m_Indices);
        EXPECT_EQ(mesh->m_VertexNormals, written.m_VertexNormals);
        EXPECT_EQ(mesh->m_TriangleNormals, written.m_TriangleNormals);
    }
}

TEST_F(MeshRecord, BrokenRecordsFailAndKeepTheMesh)
{
    struct Case {
        const char* name;
        std::vector<uint32_t> words;
    };
    const uint32_t one = 0x3f800000;
    const Case cases[] = {
        {"vertex count past the end", {1000, one, one, one}},
        {"triangle count past the end", {1, one, one, one, 7, 0, 0, 0}},
        {"index past the vertices", {1, one, one, one, 1, 0, 0, 1}},
        {"cut short", {2, one, one, one}},
    };
    for (const Case& c : cases) {
        FILE* file = std::tmpfile();
        std::fwrite(c.words.data(), 4, c.words.size(), file);
        std::rewind(file);
        Mesh mesh;
        BuildSquare(mesh);
        EXPECT_FALSE(mesh.Read(file, 60)) << c.name;
        EXPECT_EQ(mesh.GetVertexCount(), 5u) << c.name;
        EXPECT_EQ(mesh.GetTriangleCount(), 3u) << c.name;
        std::fclose(file);
    }

    WriteText("VertexCount: 100000\n0 0 0 \nTriangleCount: 0\n\n");
    Mesh mesh;
    EXPECT_FALSE(mesh.Read(m_File, 49));
    EXPECT_EQ(mesh.GetVertexCount(), 0u);
}

TEST_F(MeshRecord, TextFormReadsPointsUnderACommaLocale)
{
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    WriteText("VertexCount: 3\n0.5 0.25 0 1.5 0 0 0 1.5 0 \nTriangleCount: 1\n0 1 2 \n");
    Mesh mesh;
    const bool read = mesh.Read(m_File, 40);
    std::setlocale(LC_NUMERIC, "C");
    ASSERT_TRUE(read);
    ExpectVec(mesh.m_Positions[0], vec3(0.5f, 0.25f, 0.0f));
    ExpectVec(mesh.m_Positions[2], vec3(0.0f, 1.5f, 0.0f));
}
