#include "Ingredient/Content/Shape.h"

#include "Files/Mesh/ObjLoader.h"
#include "Files/Mesh/StlLoader.h"
#include "Ingredient/Scene/Controller.h"
#include "Ingredient/Content/MeshFixtures.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

// 8 cube corners and 6 faces, each face a quad of 4 corners.
const std::vector<vec3> kCubePoints
    = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
const std::vector<uint32_t> kCubeFaces = {0, 3, 2, 1, 4, 5, 6, 7, 0, 1, 5, 4, 2, 3, 7, 6, 1, 2, 6, 5, 0, 4, 7, 3};

// A cube whose normals are the 6 face normals on their own indices (one
// per face) or the positions' own indices.
void BuildCube(Shape& shape, bool faceNormals)
{
    std::vector<float> positions;
    for (const vec3& p : kCubePoints)
        positions.insert(positions.end(), {p.x, p.y, p.z});
    shape.AddSource(MakeSource(3, positions));
    shape.SetPositionSource(0);
    shape.AddSource(faceNormals ? MakeSource(3, {0, 0, -1, 0, 0, 1, 0, -1, 0, 0, 1, 0, 1, 0, 0, -1, 0, 0})
                                : MakeSource(3, std::vector<float>(24, 0.0f)));
    shape.SetNormalSource(1);
    auto* mesh = new IndexedMesh(&shape, PrimitivePolygon);
    mesh->SetIndexCount(24);
    mesh->SetPositionIndices(0, kCubeFaces.data());
    if (faceNormals) {
        std::vector<uint32_t> normals;
        for (uint32_t face = 0; face < 6; ++face)
            normals.insert(normals.end(), 4, face);
        mesh->SetNormalIndices(1, normals.data());
    } else {
        mesh->ShareNormalIndices(1);
    }
    mesh->RunLengths() = std::vector<uint32_t>(6, 4);
    shape.AddMesh(mesh);
}

ObjLoader QuadObj()
{
    ObjLoader reader;
    reader.Positions() = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    reader.TexCoords() = {{0, 0}, {1, 0}, {1, 1}};
    ObjMesh group;
    group.FaceSizes() = {4};
    group.PositionIndices() = {0, 1, 2, 3};
    group.TexCoordIndices() = {0, 1, 2, 2};
    reader.Meshes().push_back(group);
    return reader;
}

class ShapeImport : public ::testing::Test {
protected:
    void SetUp() override { MessageBoxes().Clear(); }
    size_t MessageCount() const { return MessageBoxes().Messages().size(); }
};

} // namespace

TEST(ShapeBuilder, CubeWithFaceNormalsUnifiesTo24VerticesAndSharedNormalsTo8)
{
    Shape faces;
    BuildCube(faces, true);
    ASSERT_TRUE(faces.UnifyIndices());
    EXPECT_EQ(faces.GetVertexCount(), 24u);
    EXPECT_EQ(faces.GetNormalCount(), 24u);
    const IndexedMesh& unified = *faces.Meshes()[0];
    EXPECT_TRUE(unified.IsUnified());
    EXPECT_EQ(unified.GetNormalIndices(), unified.GetPositionIndices());
    // Corner 4 opens the second face: position 4 with normal (0, 0, 1).
    EXPECT_EQ(PositionAt(faces, 4), kCubePoints[4]);
    EXPECT_EQ(NormalAt(faces, 4), vec3(0, 0, 1));

    Shape shared;
    BuildCube(shared, false);
    ASSERT_TRUE(shared.UnifyIndices());
    EXPECT_EQ(shared.GetVertexCount(), 8u);
    // Numbered in the order the corners first use them: 0, 3, 2, 1, 4, ...
    const std::vector<uint32_t> firstFace(
        shared.Meshes()[0]->GetPositionIndices(), shared.Meshes()[0]->GetPositionIndices() + 8);
    EXPECT_EQ(firstFace, (std::vector<uint32_t> {0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(PositionAt(shared, 1), kCubePoints[3]);
    EXPECT_EQ(shared.GetIndexMap()[1], 1);
}

TEST(ShapeBuilder, UnifyingADrivenShapeMapsToTheFormerPositions)
{
    Shape shape;
    BuildCube(shape, false);
    Controller controller;
    shape.SetOwnerController(&controller);
    ASSERT_TRUE(shape.UnifyIndices());
    const std::vector<int32_t> map(shape.GetIndexMap(), shape.GetIndexMap() + 8);
    EXPECT_EQ(map, (std::vector<int32_t> {0, 3, 2, 1, 4, 5, 6, 7}));

    // Nothing is left to do the second time, the map included.
    const std::vector<uint32_t> before = Corners(*shape.Meshes()[0]);
    ASSERT_TRUE(shape.UnifyIndices());
    EXPECT_EQ(std::vector<int32_t>(shape.GetIndexMap(), shape.GetIndexMap() + 8), map);
    EXPECT_EQ(Corners(*shape.Meshes()[0]), before);
}

TEST(ShapeBuilder, UnifyThenTriangulateGivesOneIndexListForEveryAttribute)
{
    Shape shape;
    BuildCube(shape, true);
    shape.AddSource(MakeSource(2, {0, 0, 1, 0, 1, 1, 0, 1}));
    auto* mesh = shape.Meshes()[0];
    std::vector<uint32_t> texCoords;
    for (uint32_t face = 0; face < 6; ++face)
        texCoords.insert(texCoords.end(), {0, 1, 2, 3});
    mesh->AddAttributeIndices(2, 0, texCoords.data());
    ASSERT_TRUE(shape.UnifyIndices());
    ASSERT_TRUE(shape.Triangulate());
    EXPECT_EQ(mesh->GetKind(), uint32_t(PrimitiveTriangles));
    EXPECT_EQ(mesh->GetIndexCount(), 36u);
    EXPECT_EQ(mesh->GetNormalIndices(), mesh->GetPositionIndices());
    EXPECT_EQ(mesh->GetTexCoordIndices(0), mesh->GetPositionIndices());
    EXPECT_EQ(mesh->GetTexCoordData(0), shape.GetSource(2)->GetData());
    EXPECT_EQ(shape.GetSource(2)->GetCount(), 24u);
}

TEST(ShapeBuilder, ExtractTriangleMeshRefusesLinesAndSharesNewNormals)
{
    Shape lines;
    AddPositionsAndNormals(lines, kCubePoints);
    AddMesh(lines, PrimitiveLines, {0, 1});
    uint32_t vertexCount = 0;
    uint32_t triangleCount = 0;
    vec3* positions = nullptr;
    uint32_t* indices = nullptr;
    EXPECT_FALSE(lines.ExtractTriangleMesh(nullptr, vertexCount, positions, triangleCount, indices, true));
    EXPECT_EQ(positions, nullptr);
    EXPECT_EQ(indices, nullptr);

    Shape cube;
    BuildCube(cube, true);
    Controller controller;
    ASSERT_TRUE(cube.ExtractTriangleMesh(&controller, vertexCount, positions, triangleCount, indices, true));
    EXPECT_EQ(vertexCount, 8u);
    EXPECT_EQ(triangleCount, 12u);
    EXPECT_EQ(indices[3], 0u);
    EXPECT_EQ(indices[4], 2u);
    EXPECT_EQ(indices[5], 1u);
    EXPECT_EQ(cube.GetNormalCount(), 8u);
    EXPECT_EQ(cube.Meshes()[0]->GetNormalIndices(), cube.Meshes()[0]->GetPositionIndices());
    EXPECT_EQ(cube.GetOwnerController(), &controller);
    delete[] positions;
    delete[] indices;
}

TEST(ShapeBuilder, ObjQuadHasTexCoordsAndComputedNormals)
{
    const ObjLoader reader = QuadObj();
    Shape* shape = Shape::CreateFromObj(reader);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Sources().Size(), 3u);
    const IndexedMesh& mesh = *shape->Meshes()[0];
    EXPECT_EQ(mesh.GetKind(), uint32_t(PrimitivePolygon));
    ASSERT_EQ(mesh.GetTexCoordSetCount(), 1u);
    EXPECT_EQ(mesh.GetTexCoordSource(0), 2);
    EXPECT_EQ(mesh.GetTexCoordIndices(0)[3], 2u);
    EXPECT_EQ(NormalAt(*shape, 3), vec3(0, 0, 1));
    delete shape;
}

TEST(ShapeBuilder, StlSolidsBecomePolygonMeshes)
{
    StlLoader reader;
    reader.Positions() = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    StlMesh solid;
    solid.FaceSizes() = {3};
    solid.PositionIndices() = {0, 2, 1};
    reader.Meshes().push_back(solid);
    Shape* shape = Shape::CreateFromStl(reader);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->Sources().Size(), 2u);
    EXPECT_EQ(NormalAt(*shape, 0), vec3(0, 0, -1));
    delete shape;
}

TEST_F(ShapeImport, BrokenFilesAreRejectedWithAMessage)
{
    struct Case {
        const char* what;
        void (*breakIt)(ObjLoader&);
    };
    const Case cases[] = {
        {"no vertices", [](ObjLoader& r) { r.Positions().clear(); }},
        {"face of 2 corners",
            [](ObjLoader& r) {
                r.Meshes()[0].FaceSizes() = {2, 2};
            }},
        {"faces beyond the corners", [](ObjLoader& r) { r.Meshes()[0].FaceSizes() = {5}; }},
        {"position out of range", [](ObjLoader& r) { r.Meshes()[0].PositionIndices()[1] = 4; }},
        {"texture coordinate out of range", [](ObjLoader& r) { r.Meshes()[0].TexCoordIndices()[1] = 3; }},
        {"short texture coordinate list", [](ObjLoader& r) { r.Meshes()[0].TexCoordIndices().pop_back(); }},
    };
    for (const Case& c : cases) {
        ObjLoader reader = QuadObj();
        c.breakIt(reader);
        MessageBoxes().Clear();
        EXPECT_EQ(Shape::CreateFromObj(reader), nullptr) << c.what;
        EXPECT_EQ(MessageCount(), 1u) << c.what;
    }
    StlLoader empty;
    EXPECT_EQ(Shape::CreateFromStl(empty), nullptr);
}

TEST_F(ShapeImport, ShortPolygonAndWideSourceAreRefused)
{
    Shape shape;
    AddPositionsAndNormals(shape, kCubePoints);
    AddMesh(shape, PrimitivePolygon, {0, 1, 0, 1, 2}, {2, 3});
    EXPECT_FALSE(shape.Triangulate());
    EXPECT_EQ(MessageCount(), 1u);
    EXPECT_EQ(shape.Meshes()[0]->GetIndexCount(), 5u);

    shape.AddSource(MakeSource(5, {0, 0, 0, 0, 0}));
    EXPECT_FALSE(shape.UnifyIndices());
    EXPECT_EQ(MessageCount(), 2u);
    EXPECT_FALSE(shape.AreAllMeshesUnified());
}
