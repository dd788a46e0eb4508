// The node tree of a visual scene: names, transform stacks and local
// matrices, instanced nodes and what the nodes instance.
#include "Common/Collada/ColladaFixture.h"

#include <gtest/gtest.h>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

// Compares element by element with an absolute tolerance of 0.001. At translations of a few
// thousand mm, neighbouring floats lie about 0.00024 apart, so rounding passes while a wrong unit
// or a transposed matrix fails.
void ExpectMatrix(const mat4& actual, const mat4& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-3f) << "element " << i;
}

// The matrix is column-major, so the offset sits in elements 12 to 14, the first three of the last
// column. Arguments are in mm, the unit of the loaded scene.
mat4 Translation(float x, float y, float z)
{
    mat4 m = mat4::Identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

} // namespace

class ColladaSceneGraph : public ColladaTest {
protected:
    void SetUp() override
    {
        ColladaTest::SetUp();
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // m_Root without checking it again.
        ASSERT_NE(Load("transforms.dae"), nullptr);
    }
};

TEST_F(ColladaSceneGraph, RootHoldsTheTopNodesInOrder)
{
    EXPECT_EQ(m_Root->GetName(), QStringLiteral("Collada Root"));
    // Stops here on another count, since the fixed indices 0 and 7 below would then be out of
    // range or name other nodes.
    ASSERT_EQ(m_Root->GetChildren().Size(), 8u);
    EXPECT_EQ(m_Root->GetChildren()[0]->GetName(), QStringLiteral("stacked"));
    EXPECT_EQ(m_Root->GetChildren()[7]->GetName(), QStringLiteral("lookAtCamera"));
    EXPECT_EQ(m_Root->GetChildren()[0]->GetParent(), m_Root);
}

TEST_F(ColladaSceneGraph, TransformElementsStackInDocumentOrder)
{
    Transformer3D* stacked = Node(QStringLiteral("stacked"));
    ASSERT_NE(stacked, nullptr);
    mat4 rotation = mat4::Identity();
    rotation.SetRotation(3.1415927f / 2, vec3 {0, 0, 1});
    // Translation and rotation do not commute, so this checks the order of the product as well as
    // its values.
    ExpectMatrix(stacked->GetLocalMatrix(), Translation(1000, 2000, 3000) * rotation);
    ASSERT_EQ(stacked->GetTransformStack().size(), 2u);
    ExpectMatrix(stacked->GetTransformStack()[0], Translation(1000, 2000, 3000));

    // A rotate of three values is passed over and leaves no entry.
    Transformer3D* shortRotate = Node(QStringLiteral("shortRotate"));
    ASSERT_NE(shortRotate, nullptr);
    ASSERT_EQ(shortRotate->GetTransformStack().size(), 2u);
    mat4 scale = mat4::Identity();
    scale.SetDiagonal(vec3 {2, 2, 2});
    ExpectMatrix(shortRotate->GetTransformStack()[1], scale);
    // With the scale as the right-hand factor the offset stays 1000; the other order would double
    // it to 2000.
    ExpectMatrix(shortRotate->GetLocalMatrix(), Translation(0, 1000, 0) * scale);

    // Row-major matrices become column-major with the translation in mm;
    // a skew adds nothing.
    Transformer3D* matrixNode = Node(QStringLiteral("matrixNode"));
    ASSERT_NE(matrixNode, nullptr);
    EXPECT_EQ(matrixNode->GetTransformStack().size(), 1u);
    ExpectMatrix(matrixNode->GetLocalMatrix(), Translation(250, 500, 750));
}

TEST_F(ColladaSceneGraph, NodeWithoutNameIdOrSidIsNamedAfterItsElementId)
{
    Transformer* unnamed = m_Root->GetChildren()[3];
    // The fallback name carries the element's own id, so the expected text is built from GetId()
    // rather than from a fixed number.
    EXPECT_EQ(unnamed->GetName(), QStringLiteral("noName_%1").arg(unnamed->GetId()));
}

TEST_F(ColladaSceneGraph, InstancedNodeIsCopiedAndOnlyTheLastCopyTakesItsInstances)
{
    const std::vector<Transformer3D*> copies = Nodes(QStringLiteral("sharedPart"));
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->GetParent(), Node(QStringLiteral("firstUse")));
    EXPECT_EQ(copies[1]->GetParent(), Node(QStringLiteral("secondUse")));
    // The copy keeps its own local transform; the parent's is not folded in.
    ExpectMatrix(copies[0]->GetLocalMatrix(), Translation(0, 500, 0));
    // Both uses get the node itself, but the shape hangs on the second copy alone.
    EXPECT_EQ(RenderShape(copies[0]), nullptr);
    ASSERT_NE(RenderShape(copies[1]), nullptr);
    EXPECT_EQ(RenderShape(copies[1])->GetName(), QStringLiteral("sharedPart_Shape"));
}

TEST_F(ColladaSceneGraph, NodeInstancingItsOwnAncestorIsCopiedOnce)
{
    Transformer3D* cycle = Node(QStringLiteral("cycle"));
    ASSERT_NE(cycle, nullptr);
    ASSERT_EQ(cycle->GetChildren().Size(), 1u);
    Transformer* loopA = cycle->GetChildren()[0];
    EXPECT_EQ(loopA->GetName(), QStringLiteral("loopA"));
    ASSERT_EQ(loopA->GetChildren().Size(), 1u);
    EXPECT_EQ(loopA->GetChildren()[0]->GetName(), QStringLiteral("loopB"));
    // The chain is cycle, loopA, loopB. Expansion ends there: loopB gets no further copy of loopA,
    // which would otherwise nest without end.
    EXPECT_EQ(loopA->GetChildren()[0]->GetChildren().Size(), 0u);
}
