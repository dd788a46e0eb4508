/*
 * Loads small material libraries with MtlLoader and checks the materials, the map names and the
 * loaded flag that come out. The fixture's Load writes its text to looks.mtl in the test's folder,
 * so an OBJ file written there can name that library. One test uses this to follow a broken
 * library into ObjLoader.
 */
#include "Files/Mesh/MtlLoader.h"

#include "Files/Mesh/ObjLoader.h"

#include "Files/Mesh/MeshFileTest.h"

namespace {

using namespace Tandrel;
using TandrelTest::MeshFileTest;

class MtlLoaderTest : public MeshFileTest {
protected:
    // Each call overwrites looks.mtl and destroys the previous loader, so a reference from an
    // earlier call must not be used after the next one.
    const MtlLoader& Load(const std::string& text)
    {
        m_Loader = std::make_unique<MtlLoader>();
        m_Loader->Load(Write(QStringLiteral("looks.mtl"), text));
        return *m_Loader;
    }

    std::unique_ptr<MtlLoader> m_Loader;
};

TEST_F(MtlLoaderTest, ReadsColoursShininessAlphaAndMapsOfALibrary)
{
    MtlLoader loader;
    loader.Load(Fixture("two materials.mtl"));
    ASSERT_TRUE(loader.IsLoaded());
    ASSERT_EQ(loader.Materials().size(), 2u);

    const MtlMaterial& skin = loader.Materials()[0];
    EXPECT_EQ(skin.m_Name, QStringLiteral("skin"));
    EXPECT_EQ(skin.m_Material.GetName(), QStringLiteral("skin"));
    EXPECT_EQ(skin.m_Folder, TandrelTest::DataFolder() + QStringLiteral("/mesh/"));
    const Material& material = skin.m_Material;
    EXPECT_FLOAT_EQ(material.GetAmbient().y, 0.2f);
    EXPECT_FLOAT_EQ(material.GetAmbient().w, 1.0f);
    EXPECT_FLOAT_EQ(material.GetDiffuse().x, 0.64f);
    EXPECT_FLOAT_EQ(material.GetSpecular().z, 0.5f);
    EXPECT_FLOAT_EQ(material.GetShininess(), 96.078431f);
    EXPECT_FLOAT_EQ(material.GetAlpha(), 0.75f);
    EXPECT_EQ(skin.m_DiffuseMapPath, QStringLiteral("skin picture.png"));
    EXPECT_TRUE(skin.m_AmbientMapPath.isEmpty());

    const MtlMaterial& cloth = loader.Materials()[1];
    EXPECT_FLOAT_EQ(cloth.m_Material.GetAlpha(), 0.25f);
    EXPECT_EQ(cloth.m_AmbientMapPath, QStringLiteral("cloth.png"));
    EXPECT_EQ(cloth.m_AlphaMapPath, QStringLiteral("cloth alpha.png"));
}

TEST_F(MtlLoaderTest, AlphaAndShininessFollowTheStatementsInOrder)
{
    // A negative alpha or shininess marks a value that the row does not check.
    struct Case {
        const char* statements;
        float alpha;
        float shininess;
    };
    // An opacity given by "d" or "dissolve" stands against a later "Tr": 0.5 stays 0.5, while "Tr
    // 0.2" alone gives 0.2. Shininess is held within 1 to 128, so 500 becomes 128 and 0 becomes 1.
    const Case cases[] = {
        {"d 0.5\nTr 0.2\n", 0.5f, -1.0f},
        {"dissolve 0.5\nTr 0.2\n", 0.5f, -1.0f},
        {"Tr 0.2\n", 0.2f, -1.0f},
        {"Tf 0 0 0\n", 0.0f, -1.0f},
        {"Ns 500\n", -1.0f, 128.0f},
        {"Ns 0\n", -1.0f, 1.0f},
        {"Ns 12.5 # comment\n", -1.0f, 12.5f},
    };
    for (const Case& c : cases) {
        const MtlLoader& loader = Load(std::string("newmtl one\n") + c.statements);
        ASSERT_TRUE(loader.IsLoaded()) << c.statements;
        const Material& material = loader.Materials().at(0).m_Material;
        if (c.alpha >= 0.0f) {
            EXPECT_FLOAT_EQ(material.GetAlpha(), c.alpha) << c.statements;
        }
        if (c.shininess >= 0.0f) {
            EXPECT_FLOAT_EQ(material.GetShininess(), c.shininess) << c.statements;
        }
    }
    // Before the first material nothing is changed; "Tf" not all 0 changes
    // nothing.
    const Material defaults;
    // The first two statements have no material to go to. The result is compared with a default
    // Material, so the test holds if the defaults change.
    const MtlLoader& early = Load("Kd 0.1 0.1 0.1\nd 0.3\nnewmtl one\nTf 0 0 1\n");
    EXPECT_FLOAT_EQ(early.Materials()[0].m_Material.GetDiffuse().x, defaults.GetDiffuse().x);
    EXPECT_FLOAT_EQ(early.Materials()[0].m_Material.GetAlpha(), defaults.GetAlpha());
}

TEST_F(MtlLoaderTest, ANumberThatDoesNotReadEndsTheLibraryAndBindsNothing)
{
    // The "Ka" of c has two numbers where three are needed, and reading stops there. By then a, b
    // and c are in the list, which makes 3; d is not reached.
    const std::string text = "newmtl a\nKd 1 0 0\nnewmtl b\nKd 0 1 0\nnewmtl c\nKa 0.5 0.5\nillum 2\nnewmtl d\n";
    const MtlLoader& loader = Load(text);
    EXPECT_FALSE(loader.IsLoaded());
    EXPECT_EQ(loader.Materials().size(), 3u);

    // The face uses a, which was read whole before the break. Its index is still -1, because a
    // library that did not load binds none of its materials, and the model itself loads without a
    // message.
    const ObjLoader obj(
        Write(QStringLiteral("model.obj"), "mtllib looks.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl a\nf 1 2 3\n"), 1.0f,
        true, false, 0, 1, 2, false, false, false, nullptr);
    ASSERT_TRUE(obj.IsLoaded());
    EXPECT_EQ(obj.Meshes()[0].GetMaterialIndex(), -1);
    EXPECT_TRUE(TakeMessages().empty());

    // An infinite number, one that is not a number, and a missing one each end the library.
    for (const char* broken : {"newmtl a\nKd 1 inf 0\n", "newmtl a\nNs nan\n", "newmtl a\nd\n"})
        EXPECT_FALSE(Load(broken).IsLoaded()) << broken;
}

TEST_F(MtlLoaderTest, OnlyRegularFilesAreRead)
{
    // A folder, a device and an absent name go through the same loader in turn. /dev/zero never
    // reaches an end, so a reader that took it for a file would not return.
    MtlLoader loader;
    loader.Load(m_Folder.path());
    EXPECT_FALSE(loader.IsLoaded());
    loader.Load(QStringLiteral("/dev/zero"));
    EXPECT_FALSE(loader.IsLoaded());
    loader.Load(PathOf(QStringLiteral("absent.mtl")));
    EXPECT_FALSE(loader.IsLoaded());
    EXPECT_TRUE(loader.Materials().empty());
}

} // namespace
