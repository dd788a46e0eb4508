// Geometry of COLLADA documents: every primitive kind, the polylist split
// into polygons, and the primitives a damaged document loses.
#include "Common/Collada/ColladaFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

// Compares per axis, in millimetres, since the loader has already scaled the positions.
void ExpectNear(const vec3& a, const vec3& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

struct PrimitiveCase {
    const char* node;
    uint32_t kind; // after the loader's triangulation
    uint32_t indexCount;
};

} // namespace

class ColladaGeometry : public ColladaTest {};

TEST_F(ColladaGeometry, EveryPrimitiveKindBecomesOneMeshOfItsOwn)
{
    ASSERT_NE(Load("primitives.dae"), nullptr);
    // Index counts follow from the triangulation: the strips give 3 + 1 triangles, so 12 indices,
    // and the quad and triangle of Polygons give 2 + 1, so 9. Lines and line strips are not
    // triangulated and keep one index per corner.
    const PrimitiveCase cases[] = {
        {"Tris", PrimitiveTriangles, 6},
        {"Lines", PrimitiveLines, 4},
        {"Strips", PrimitiveTriangles, 12}, // strips of 5 and 3 corners: 3 + 1 triangles
        {"Fans", PrimitiveTriangles, 6},
        {"LineStrips", PrimitiveLineStrip, 3},
        {"Polygons", PrimitiveTriangles, 9}, // a quad and a triangle; the hole is not read
        {"Polylist", PrimitiveTriangles, 9},
    };
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.node);
        // RenderShape passes a missing node on as null, so the check below covers both a lost node
        // and a node without a shape.
        MatShape* render = RenderShape(Node(QString::fromLatin1(c.node)));
        ASSERT_NE(render, nullptr);
        EXPECT_EQ(render->GetName(), QString::fromLatin1(c.node) + QStringLiteral("_Shape"));
        Shape* shape = render->GetShape();
        EXPECT_EQ(shape->GetName(), QString::fromLatin1(c.node) + QStringLiteral("-mesh"));
        ASSERT_EQ(shape->Meshes().Size(), 1u);
        EXPECT_EQ(shape->Meshes()[0]->GetKind(), c.kind);
        EXPECT_EQ(shape->Meshes()[0]->GetIndexCount(), c.indexCount);
        // In a unified mesh one index serves positions and normals alike. The normal checks of the
        // polylist test rely on this when they look up normals through the position indices.
        EXPECT_TRUE(shape->AreAllMeshesUnified());
    }
    EXPECT_TRUE(MessageBoxes().Messages().empty());
}

TEST_F(ColladaGeometry, PolylistTakesPositionsFromEvenAndNormalsFromOddValues)
{
    // vcount 3 4 with stride 2 over p = 1 0 4 1 2 0 | 0 1 1 0 2 1 3 0: the
    // triangle (1, 4, 2) and the quad (0, 1, 2, 3), metres to millimetres.
    ASSERT_NE(Load("primitives.dae"), nullptr);
    Shape* shape = RenderShape(Node(QStringLiteral("Polylist")))->GetShape();
    const IndexedMesh& mesh = *shape->Meshes()[0];
    EXPECT_EQ(mesh.GetMaterialSymbol(), QStringLiteral("Material-material"));
    // The quad (0, 1, 2, 3) is split from its first corner into (0, 1, 2) and (0, 2, 3). With the
    // triangle (1, 4, 2) in front, that makes the nine corners expected here, in drawing order.
    const std::vector<vec3> corners = CornerPositions(*shape, mesh);
    const vec3 expected[] = {{1000, 0, 0}, {2000, 0, 0}, {1000, 1000, 0}, {0, 0, 0}, {1000, 0, 0},
        {1000, 1000, 0}, {0, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}};
    ASSERT_EQ(corners.size(), std::size(expected));
    for (size_t i = 0; i < corners.size(); ++i)
        ExpectNear(corners[i], expected[i]);
    // Normal index per corner: 0 1 0 for the triangle, 1 0 1 0 for the quad.
    const float* normals = shape->GetNormalArray();
    // Normal 0 points to z = 1 and normal 1 to z = -1. A 0 in this table marks a corner that is
    // not compared: both stand for position 2 of the quad, which has normal 1 there but normal 0
    // in the triangle.
    const float expectedZ[] = {1, -1, 1, -1, 1, 0, -1, 0, 1};
    for (size_t i = 0; i < std::size(expectedZ); ++i) {
        if (expectedZ[i] != 0) {
            EXPECT_FLOAT_EQ(normals[3 * mesh.GetPositionIndices()[i] + 2], expectedZ[i]) << "corner " << i;
        }
    }
}

TEST_F(ColladaGeometry, DamagedPrimitivesAreDroppedAndTheRestLoads)
{
    ASSERT_NE(Load("primitive_faults.dae"), nullptr);
    struct Case {
        const char* geometry;
        int meshes; // -1: no shape at all
    };
    // A geometry that loses all its primitives leaves no shape behind, while one that keeps at
    // least one has a shape with just the survivors. TwoTriangleSets shows the second case: 10
    // values cannot be divided into corners of 3, so that set goes and the other two stay.
    const Case cases[] = {
        {"TwoTriangleSets-mesh", 2}, // the third set has 10 values at stride 3
        {"Colors4-mesh", 1},
        {"Normals4-mesh", -1},
        {"TexCoord3-mesh", 1},
        {"ShortArray-mesh", -1}, // 6 values for 3 x 3
        {"IndexOutside-mesh", -1}, // index 7 of 4 positions
        {"VcountPastP-mesh", -1}, // 6 corners, 4 in <p>
        {"EmptyTriangles-mesh", -1},
        {"SharedOffset-mesh", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.geometry);
        Shape* shape = ShapeNamed(QString::fromLatin1(c.geometry));
        if (c.meshes < 0) {
            EXPECT_EQ(shape, nullptr);
            // A dropped geometry has no shape to count meshes on, and the assertion below would
            // end the whole test.
            continue;
        }
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(static_cast<int>(shape->Meshes().Size()), c.meshes);
    }
    // The nodes of dropped geometries carry nothing.
    EXPECT_EQ(RenderShape(Node(QStringLiteral("Normals4"))), nullptr);
    // The counterpart in the same document: a geometry that survived is still attached to its
    // node.
    EXPECT_NE(RenderShape(Node(QStringLiteral("Colors4"))), nullptr);
}

// The shape has two meshes over one position array. Scaling once per mesh would apply the unit
// factor a second time and push the largest coordinate past 1000.
TEST_F(ColladaGeometry, PositionsAreScaledOncePerShape)
{
    ASSERT_NE(Load("primitive_faults.dae"), nullptr);
    Shape* shape = ShapeNamed(QStringLiteral("TwoTriangleSets-mesh"));
    ASSERT_NE(shape, nullptr);
    // Starting at 0 means that only positive coordinates count; z is left out.
    float largest = 0;
    for (uint32_t v = 0; v < shape->GetVertexCount(); ++v)
        largest = std::max({largest, Position(*shape, v).x, Position(*shape, v).y});
    EXPECT_FLOAT_EQ(largest, 1000.0f);
}

// An unusual number of components costs a colour or texture source nothing, whereas the same
// document loses its geometry with four-component normals.
TEST_F(ColladaGeometry, ColourAndTextureSourcesOfOtherSizesAreKept)
{
    ASSERT_NE(Load("primitive_faults.dae"), nullptr);
    Shape* colors = ShapeNamed(QStringLiteral("Colors4-mesh"));
    ASSERT_NE(colors, nullptr);
    EXPECT_EQ(colors->GetColorComponents(), 4);
    Shape* coordinates = ShapeNamed(QStringLiteral("TexCoord3-mesh"));
    ASSERT_NE(coordinates, nullptr);
    EXPECT_EQ(coordinates->Meshes()[0]->GetTexCoordSetCount(), 1u);
}

TEST_F(ColladaGeometry, InputsSharingAnOffsetBothTakeTheIndices)
{
    ASSERT_NE(Load("primitive_faults.dae"), nullptr);
    Shape* shape = ShapeNamed(QStringLiteral("SharedOffset-mesh"));
    ASSERT_NE(shape, nullptr);
    // A negative source means the shape has no normals, so this must hold before the array is
    // read.
    ASSERT_GE(shape->GetNormalSource(), 0);
    const float* normals = shape->GetNormalArray();
    // Normals that point to +z at each vertex show that the second input at the shared offset was
    // read too, not just the first.
    for (uint32_t v = 0; v < shape->GetVertexCount(); ++v)
        EXPECT_FLOAT_EQ(normals[3 * v + 2], 1.0f) << "vertex " << v;
}
