// The loader's frame: up axes and units, the documents it refuses, and the
// warning for a scene without nodes.
#include "Common/Collada/ColladaFixture.h"
#include "Ingredient/Content/Texture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

// Elements 12 to 14 hold the translation, so this compares position as well as rotation.
void ExpectMatrix(const mat4& actual, const mat4& expected)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "element " << i;
}

// The angle is in radians: 1.5707964 is a quarter turn.
mat4 Rotation(float angle, const vec3& axis)
{
    mat4 m = mat4::Identity();
    m.SetRotation(angle, axis);
    return m;
}

} // namespace

class ColladaLoaderFrame : public ColladaTest {
protected:
    void SetUp() override
    {
        ColladaTest::SetUp();
        // Tests here count messages, so those left from earlier work must not be included.
        MessageBoxes().Clear();
    }
};

TEST_F(ColladaLoaderFrame, ZUpTurnsOnlyTheRootAndCentimetresBecomeMillimetres)
{
    ASSERT_NE(Load("z_up_centimetres.dae"), nullptr);
    EXPECT_EQ(m_Loader.GetUpAxis(), ColladaLoader::UpAxisZ);
    // A turn of -90 degrees about x takes (0, 0, 1) to (0, 1, 0), so the document's up becomes the
    // scene's y.
    ExpectMatrix(m_Root->GetLocalMatrix(), Rotation(-1.5707964f, vec3 {1, 0, 0}));
    Transformer3D* box = Node(QStringLiteral("Box01"));
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->GetLocalMatrix()[12], 10.0f);
    // The vertex data stay in document axes: (0, 0, 10 cm).
    Shape* shape = RenderShape(box)->GetShape();
    // Had the turn been applied to the vertices as well, this corner would be at y = 100 and z =
    // 0, and the root would then turn it twice.
    bool found = false;
    for (uint32_t v = 0; v < shape->GetVertexCount(); ++v)
        found = found || (Position(*shape, v).z == 100.0f && Position(*shape, v).y == 0.0f);
    EXPECT_TRUE(found);
}

TEST_F(ColladaLoaderFrame, XUpTurnsTheRootAboutZ)
{
    ASSERT_NE(Load("x_up_centimetres.dae"), nullptr);
    // A turn of +90 degrees about z takes (1, 0, 0) to (0, 1, 0).
    ExpectMatrix(m_Root->GetLocalMatrix(), Rotation(1.5707964f, vec3 {0, 0, 1}));
}

TEST_F(ColladaLoaderFrame, UnitOfZeroMetresIsIgnoredAndTheCallersScaleMultiplies)
{
    ASSERT_NE(Load("unit_zero.dae"), nullptr);
    ExpectMatrix(m_Root->GetLocalMatrix(), mat4::Identity());
    // A factor of zero would collapse the scene to a point. The offset of 1000 is what one unit
    // gives when it counts as a metre, and the root matrix stays free of any scale.
    EXPECT_FLOAT_EQ(Node(QStringLiteral("Box01"))->GetLocalMatrix()[12], 1000.0f);
    ASSERT_NE(Load("z_up_centimetres.dae", false, 2.5f), nullptr);
    // The 10 mm of the first test times 2.5. Load deletes the previous tree first, so Node finds
    // the new box.
    EXPECT_FLOAT_EQ(Node(QStringLiteral("Box01"))->GetLocalMatrix()[12], 25.0f);
}

TEST_F(ColladaLoaderFrame, RefusedDocumentsGiveNullWithoutAMessage)
{
    // The last three are not well-formed XML; the document parser of the
    // DOM library never came back from them.
    for (const char* name : {"truncated.dae", "no_scene.dae", "missing_visual_scene.dae", "no_such_file.dae",
             "ampersand_in_text.dae", "ampersand_at_end.dae", "bare_ampersand_in_a_cut_document.dae"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Load(name), nullptr);
    }
    EXPECT_TRUE(MessageBoxes().Messages().empty());
    // A refused document must leave no shapes in the library either, not just return null.
    EXPECT_TRUE(g_Library.GetShapes().IsEmpty());
}

TEST_F(ColladaLoaderFrame, SceneWithoutNodesWarns)
{
    // The result is null as for a refused document; only the message tells the two apart.
    EXPECT_EQ(Load("empty_scene.dae"), nullptr);
    ASSERT_EQ(MessageBoxes().Messages().size(), 1u);
    // Only the start and the final full stop are compared, so the text between them may change
    // freely.
    EXPECT_TRUE(MessageBoxes().Messages()[0].text.startsWith(
        QStringLiteral("Failed to load the COLLADA file. In order to solve this problem quickly, please send us the "
                       "file at")));
    EXPECT_TRUE(MessageBoxes().Messages()[0].text.endsWith(QLatin1Char('.')));
}

TEST_F(ColladaLoaderFrame, ReadsPathsWithBlanksAndRelativeImages)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // In a URI a blank must be escaped and "#" starts a fragment, so a path passed on unescaped
    // would be cut at "#1".
    const QString sub = folder.path() + QStringLiteral("/with blank #1");
    ASSERT_TRUE(QDir().mkpath(sub + QStringLiteral("/textures")));
    ASSERT_TRUE(QFile::copy(ColladaFixture("materials.dae"), sub + QStringLiteral("/materials.dae")));
    ASSERT_TRUE(QFile::copy(
        ColladaFixture("textures/checker.png"), sub + QStringLiteral("/textures/checker.png")));
    ASSERT_NE(Load(sub + QStringLiteral("/materials.dae")), nullptr);
    Material* phong = MaterialNamed(QStringLiteral("phong"));
    ASSERT_NE(phong, nullptr);
    Texture* diffuse = phong->FindTexture(TextureKindDiffuse);
    ASSERT_NE(diffuse, nullptr);
    // The picture must come from the copy beside the document, not from the fixture folder. Both
    // paths are cleaned so that "." segments or doubled slashes make no difference.
    EXPECT_EQ(QDir::cleanPath(diffuse->GetImagePath()), QDir::cleanPath(sub + QStringLiteral("/textures/checker.png")));
}

TEST_F(ColladaLoaderFrame, ShippedAvatarLoadsItsBodyMesh)
{
    // This model lies outside the test data, two folders up, so the test depends on the source
    // tree's layout.
    const QString path = DataFolder() + QStringLiteral("/../../Data/Model/Avatar/Body/woman_west/woman_west.dae");
    ASSERT_NE(Load(path), nullptr);
    Transformer3D* skinNode = Node(QStringLiteral("bodyShape_skin"));
    ASSERT_NE(skinNode, nullptr);
    Shape* body = ShapeNamed(QStringLiteral("bodyShape-mesh"));
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->Meshes().Size(), 1u);
    EXPECT_EQ(body->Meshes()[0]->GetKind(), PrimitiveTriangles);
    // Six indices are two triangles: 13378 * 6 = 80268 indices, or 26756 triangles.
    EXPECT_EQ(body->Meshes()[0]->GetIndexCount(), 13378u * 6);
    // Node returns the first match, so the name has to be unique for the type check below to mean
    // this joint.
    EXPECT_EQ(Nodes(QStringLiteral("j_c_hips")).size(), 1u);
    EXPECT_EQ(Node(QStringLiteral("j_c_hips"))->GetType(), ElementTypeJoint);
    EXPECT_NE(MaterialNamed(QStringLiteral("body_skin")), nullptr);
}
