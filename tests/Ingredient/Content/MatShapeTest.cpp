#include "Ingredient/Content/MatShape.h"

#include "Files/Mesh/ObjLoader.h"
#include "Ingredient/Scene/Library.h"
#include "Ingredient/Content/Material.h"
#include "Ingredient/Content/Shape.h"
#include "Ingredient/Content/Texture.h"
#include "Ingredient/Scene/Transformer3D.h"

#include "Ingredient/Scene/LibraryFixture.h"
#include "Ingredient/Content/RenderFixtures.h"
#include "Ingredient/Content/MeshFixtures.h"
#include "Support/GLTestFixture.h"
#include "Support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Tandrel;
using namespace TandrelTest;

using MatMeshTextures = SceneTest;
using MatShapeObjData = SceneTest;

namespace {

// One triangle list over the right triangle (0,0,0), (1,0,0), (0,1,0) in a
// render shape hanging below a node.
class MatShapeTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        AddPositionsAndNormals(m_Shape, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
        AddMesh(m_Shape, PrimitiveTriangles, {0, 1, 2});
        m_Render = std::make_unique<MatShape>(false, &m_Shape, nullptr);
        m_Render->SetParent(&m_Node);
    }
    void TearDown() override
    {
        m_Render.reset();
        MatMesh::SetKeyboardModifiers(0);
        SceneTest::TearDown();
    }

    MatMesh& Mesh() { return *m_Render->Meshes()[0]; }

    Transformer3D m_Node;
    Shape m_Shape;
    std::unique_ptr<MatShape> m_Render;
};

} // namespace

TEST_F(MatShapeTest, BuildsOneMeshPerIndexedMeshWithTheDefaultMaterial)
{
    EXPECT_EQ(m_Render->GetType(), int(ElementTypeMatShape));
    EXPECT_EQ(m_Render->GetName(), QStringLiteral("Shape"));
    EXPECT_EQ(m_Shape.GetReferenceCount(), 1);
    ASSERT_EQ(m_Render->Meshes().Size(), 1u);
    EXPECT_EQ(Mesh().GetType(), int(ElementTypeMatMesh));
    EXPECT_EQ(Mesh().GetMaterial(), g_Library.GetDefaultMaterial());
    EXPECT_EQ(m_Render->GetPrimitiveCount(), 1u);
    EXPECT_EQ(m_Render->Find(Mesh().GetId()), &Mesh());
    EXPECT_EQ(m_Render->Find(-5), nullptr);
}

TEST_F(MatShapeTest, MaterialCountMustMatchTheMeshes)
{
    std::vector<Material*> none;
    EXPECT_FATAL_CHECK(MatShape(false, &m_Shape, &none));
}

TEST_F(MatShapeTest, HitPicksTheNearestCornerAndReportsTheNode)
{
    struct Case {
        float wb, wc;
        int vertex;
    };
    const Case cases[] = {{0.2f, 0.7f, 2}, {0.1f, 0.1f, 0}, {0.45f, 0.45f, 2}, {0.6f, 0.2f, 1}};
    for (const Case& c : cases) {
        int id = 0;
        Mesh().Pick(vec3 {c.wb, c.wc, 1.0f}, vec3 {0.0f, 0.0f, -1.0f}, &id);
        EXPECT_EQ(Mesh().GetPickedTriangle(), 0);
        EXPECT_EQ(Mesh().GetPickedVertex(), c.vertex) << c.wb << " " << c.wc;
        EXPECT_NEAR(Mesh().GetPickWeights()[0], c.wb, 1e-5f);
        EXPECT_NEAR(Mesh().GetPickPoint().y, c.wc, 1e-5f);
        EXPECT_EQ(id, m_Node.GetId());
        EXPECT_TRUE(Mesh().IsSelected());
    }
}

TEST_F(MatShapeTest, ShiftClickOnASelectedMeshDeselectsAndStillRecordsTheHit)
{
    Mesh().Select();
    MatMesh::SetKeyboardModifiers(0x02000000);
    int id = 0;
    Mesh().Pick(vec3 {0.2f, 0.2f, 1.0f}, vec3 {0.0f, 0.0f, -1.0f}, &id);
    EXPECT_FALSE(Mesh().IsSelected());
    EXPECT_EQ(Mesh().GetPickedTriangle(), 0);

    Mesh().Pick(vec3 {5.0f, 5.0f, 1.0f}, vec3 {0.0f, 0.0f, -1.0f}, &id);
    EXPECT_TRUE(Mesh().IsSelected());
    EXPECT_EQ(Mesh().GetPickedTriangle(), -1);
    EXPECT_EQ(Mesh().GetPickedVertex(), -1);
}

TEST_F(MatShapeTest, SelectionCollectsTheShapeAndItsMeshes)
{
    m_Render->SetSelectedFlag(true);
    Mesh().Select();
    std::vector<Element*> selected;
    m_Render->CollectSelected(selected);
    EXPECT_EQ(selected, (std::vector<Element*> {m_Render.get(), &Mesh()}));
    m_Render->Deselect();
    EXPECT_FALSE(m_Render->IsSelected());
    EXPECT_FALSE(Mesh().IsSelected());
}

TEST_F(MatShapeTest, MeshPositionIsTheMeanOfTheShapeVertices)
{
    const vec3 p = Mesh().GetPosition();
    EXPECT_NEAR(p.x, 1.0f / 3.0f, 1e-6f);
    EXPECT_NEAR(p.y, 1.0f / 3.0f, 1e-6f);
}

TEST_F(MatShapeObjData, GroupMaterialIndexOutsideTheConvertedListTakesTheDefault)
{
    ObjLoader reader;
    reader.Positions() = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (int32_t index : {-1, 0, 3}) {
        ObjMesh group;
        group.SetMaterialIndex(index);
        group.FaceSizes() = {3};
        group.PositionIndices() = {0, 1, 2};
        reader.Meshes().push_back(group);
    }
    auto* converted = new Material();
    g_Library.AddMaterial(converted);
    {
        MatShape render(reader, std::vector<Material*> {converted});
        ASSERT_EQ(render.Meshes().Size(), 3u);
        EXPECT_EQ(render.Meshes()[0]->GetMaterial(), g_Library.GetDefaultMaterial());
        EXPECT_EQ(render.Meshes()[1]->GetMaterial(), converted);
        EXPECT_EQ(render.Meshes()[2]->GetMaterial(), g_Library.GetDefaultMaterial());
        EXPECT_TRUE(g_Library.GetShapes().Contains(render.GetShape()));
    }
    ResetSceneRoot();
}

TEST_F(MatMeshTextures, ASecondDiffuseTextureReplacesTheFirst)
{
    Shape shape;
    AddPositionsAndNormals(shape, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    shape.AddSource(MakeSource(2, {0, 0, 1, 0, 0, 1}));
    const uint32_t corners[3] = {0, 1, 2};
    shape.AddMesh(new IndexedMesh(&shape, PrimitiveTriangles, 3, corners, true));
    auto* material = new Material();
    g_Library.AddMaterial(material);
    const std::vector<Material*> materials {material};
    {
        MatShape render(false, &shape, &materials);
        MatMesh& mesh = *render.Meshes()[0];
        auto* first = new Texture(QString(), QString(), TextureKindDiffuse, QString());
        auto* second = new Texture(QString(), QString(), TextureKindDiffuse, QString());
        g_Library.AddTexture(first);
        g_Library.AddTexture(second);
        mesh.SetTexture(first);
        mesh.SetTexture(second);
        EXPECT_EQ(mesh.GetTextureUnits().size(), 1u);
        EXPECT_EQ(material->FindTexture(TextureKindDiffuse), second);
        mesh.RemoveTexturesOfKind(TextureKindDiffuse);
        EXPECT_TRUE(mesh.GetTextureUnits().empty());
        EXPECT_TRUE(material->GetTextures().empty());
    }
    ResetSceneRoot();
}

namespace {

// Two meshes side by side: an opaque red one on the left half and a
// transparent green one on the right half of the framebuffer.
class MatShapeDrawTest : public SceneTest {
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        AddPositionsAndNormals(m_Shape,
            {{0, 0, 0}, {32, 0, 0}, {32, 64, 0}, {0, 64, 0}, {32, 0, 0}, {64, 0, 0}, {64, 64, 0}, {32, 64, 0}});
        AddMesh(m_Shape, PrimitiveTriangles, {0, 1, 2, 0, 2, 3});
        AddMesh(m_Shape, PrimitiveTriangles, {4, 5, 6, 4, 6, 7});
        m_Opaque = new Material();
        m_Opaque->SetDiffuse(vec4 {1, 0, 0, 1});
        m_Opaque->SetAmbient(vec4 {1, 0, 0, 1});
        m_Transparent = new Material();
        m_Transparent->SetDiffuse(vec4 {0, 1, 0, 1});
        m_Transparent->SetAmbient(vec4 {0, 1, 0, 1});
        m_Transparent->SetAlpha(0.5f);
        g_Library.AddMaterial(m_Opaque);
        g_Library.AddMaterial(m_Transparent);
        const std::vector<Material*> materials {m_Opaque, m_Transparent};
        m_Render = std::make_unique<MatShape>(false, &m_Shape, &materials);
    }
    void TearDown() override
    {
        m_Render.reset();
        SceneTest::TearDown();
    }

    // Whether the left and the right half got colour in the pass.
    std::pair<bool, bool> DrawPass(unsigned pass)
    {
        BeginFrame();
        glDisable(GL_LIGHTING);
        glDisable(GL_DEPTH_TEST);
        m_Render->Draw(pass, nullptr);
        const auto left = ReadPixel(16, 32);
        const auto right = ReadPixel(48, 32);
        return {left[0] + left[1] + left[2] > 0, right[0] + right[1] + right[2] > 0};
    }

    Shape m_Shape;
    Material* m_Opaque = nullptr;
    Material* m_Transparent = nullptr;
    std::unique_ptr<MatShape> m_Render;
};

} // namespace

TEST_F(MatShapeDrawTest, PassesFilterByTransparency)
{
    EXPECT_EQ(DrawPass(2), std::make_pair(true, false));
    EXPECT_EQ(DrawPass(1), std::make_pair(false, true));
    EXPECT_EQ(DrawPass(0), std::make_pair(true, true));
}

TEST_F(MatShapeDrawTest, HiddenShapeOrMeshDrawsNothing)
{
    m_Render->Meshes()[0]->SetVisible(false);
    EXPECT_EQ(DrawPass(0), std::make_pair(false, true));
    m_Render->SetPolygonMode(0);
    EXPECT_EQ(DrawPass(0), std::make_pair(false, false));
}

TEST_F(MatShapeDrawTest, PickingPassNamesEachMesh)
{
    GLuint buffer[64] = {};
    BeginFrame();
    glSelectBuffer(64, buffer);
    glRenderMode(GL_SELECT);
    glInitNames();
    glPushName(0);
    m_Render->DrawForPicking();
    const GLint hits = glRenderMode(GL_RENDER);
    ASSERT_EQ(hits, 2);
    // Each record: name count, depth min, depth max, names.
    EXPECT_EQ(buffer[3], GLuint(m_Render->Meshes()[0]->GetId()));
    EXPECT_EQ(buffer[7], GLuint(m_Render->Meshes()[1]->GetId()));
}
