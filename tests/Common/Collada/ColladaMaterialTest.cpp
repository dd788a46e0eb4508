// Materials of COLLADA documents: the four shading models, both opaque
// modes, parameters, texture links and the binding to a render shape.
#include "Common/TDGL.h"

#include "Common/Collada/ColladaFixture.h"
#include "Common/Paths.h"
#include "Ingredient/Content/Texture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Tandrel;
using namespace TandrelTest;

namespace {

void ExpectColor(const vec4& actual, const vec4& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    EXPECT_NEAR(actual.w, expected.w, 1e-5f);
}

} // namespace

class ColladaMaterial : public ColladaTest {
protected:
    void SetUp() override
    {
        ColladaTest::SetUp();
        ASSERT_NE(Load("materials.dae"), nullptr);
    }
    Material& Named(const char* name)
    {
        Material* material = MaterialNamed(QString::fromLatin1(name));
        EXPECT_NE(material, nullptr) << name;
        return material ? *material : m_None;
    }
    Material m_None;
};

TEST_F(ColladaMaterial, BlinnShininessIsAGlossinessAndPhongAnExponent)
{
    Material& blinn = Named("blinn");
    EXPECT_NEAR(blinn.GetShininess(), 89.6f, 1e-4f);
    EXPECT_NEAR(blinn.GetBackShininess(), 89.6f, 1e-4f);
    ExpectColor(blinn.GetEmission(), {0.1f, 0.2f, 0.3f, 1});
    ExpectColor(blinn.GetAmbient(), {0.2f, 0.2f, 0.2f, 1});
    ExpectColor(blinn.GetSpecular(), {0.9f, 0.9f, 0.9f, 1});
    EXPECT_NEAR(blinn.GetDiffuse().x, 0.5f, 1e-5f);
    EXPECT_NEAR(blinn.GetBackDiffuse().z, 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(Named("phong").GetShininess(), 128.0f);
}

TEST_F(ColladaMaterial, TransparencyFollowsTheOpaqueMode)
{
    // RGB_ZERO white at full transparency: nothing to draw.
    Material& lambert = Named("lambert");
    EXPECT_EQ(lambert.GetTransparencyMode(), TransparencyAlphaOpacity);
    EXPECT_FLOAT_EQ(lambert.GetAlpha(), 0.0f);
    EXPECT_TRUE(lambert.IsFullyTransparent());
    // RGB_ZERO grey: a constant blend colour with its luminance as alpha.
    Material& constant = Named("constant");
    EXPECT_EQ(constant.GetTransparencyMode(), TransparencyColorTransparency);
    ExpectColor(constant.GetTransparencyColor(), {0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_EQ(constant.GetBlendSource(), GL_ONE_MINUS_CONSTANT_COLOR);
    EXPECT_EQ(constant.GetBlendDestination(), GL_CONSTANT_COLOR);
    ExpectColor(constant.GetEmission(), {0.7f, 0.6f, 0.5f, 1});
    // A_ONE: the colour's alpha times the transparency.
    Material& aone = Named("aone");
    EXPECT_EQ(aone.GetTransparencyMode(), TransparencyAlphaOpacity);
    EXPECT_NEAR(aone.GetAlpha(), 0.2f, 1e-6f);
    EXPECT_EQ(aone.GetBlendSource(), GL_SRC_ALPHA);
    EXPECT_EQ(aone.GetBlendDestination(), GL_ONE_MINUS_SRC_ALPHA);
}

TEST_F(ColladaMaterial, ParametersResolveInTheEffectAndSetparamWins)
{
    Material& param = Named("param");
    EXPECT_NEAR(param.GetDiffuse().x, 0.9f, 1e-6f);
    EXPECT_NEAR(param.GetDiffuse().y, 0.8f, 1e-6f);
    ExpectColor(param.GetAmbient(), {0.4f, 0.5f, 0.6f, 1});
    // The transparent colour names no parameter: black, opaque, A_ONE.
    EXPECT_NEAR(param.GetAlpha(), 0.25f, 1e-6f);
}

TEST_F(ColladaMaterial, SampledTextureTakesTheSamplerSettings)
{
    Material& phong = Named("phong");
    Texture* diffuse = phong.FindTexture(TextureKindDiffuse);
    ASSERT_NE(diffuse, nullptr);
    EXPECT_TRUE(diffuse->GetImagePath().endsWith(QStringLiteral("Collada/textures/checker.png")));
    EXPECT_EQ(diffuse->GetWrapS(), GL_MIRRORED_REPEAT);
    EXPECT_EQ(diffuse->GetWrapT(), GL_CLAMP);
    EXPECT_EQ(diffuse->GetMinFilter(), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(diffuse->GetMagFilter(), GL_NEAREST);
    ExpectColor(diffuse->GetBorderColor(), {0.1f, 0.2f, 0.3f, 0.4f});
    EXPECT_EQ(diffuse->GetCoordinateSetName(), QStringLiteral("CHANNEL1"));
    // The 3ds Max amount replaces the white of a mapped channel.
    EXPECT_NEAR(phong.GetDiffuse().x, 0.8f, 1e-6f);
    // The diffuse map serves as ambient map too.
    EXPECT_NE(phong.FindTexture(TextureKindAmbient), nullptr);
}

TEST_F(ColladaMaterial, TextureLinks)
{
    // A texture naming the image itself still loads, with default sampling.
    Texture* direct = Named("direct").FindTexture(TextureKindDiffuse);
    ASSERT_NE(direct, nullptr);
    EXPECT_EQ(direct->GetWrapS(), GL_REPEAT);
    EXPECT_EQ(direct->GetMagFilter(), GL_LINEAR);
    ExpectColor(Named("direct").GetDiffuse(), {1, 1, 1, 1});
    // An image that is not a file gives no texture and leaves the colour.
    Material& remote = Named("remote");
    EXPECT_TRUE(remote.GetTextures().empty());
    ExpectColor(remote.GetAmbient(), Material().GetAmbient());
    EXPECT_NEAR(remote.GetDiffuse().z, 0.75f, 1e-6f);
    // A transparency map.
    Material& opacity = Named("opacity");
    EXPECT_NE(opacity.FindTexture(TextureKindTransparent), nullptr);
    EXPECT_EQ(opacity.GetTransparencyMode(), TransparencyAlphaOpacity);
    EXPECT_FLOAT_EQ(opacity.GetAlpha(), 1.0f);
    // A material whose effect is missing is not made.
    EXPECT_EQ(MaterialNamed(QStringLiteral("lost")), nullptr);
}

TEST_F(ColladaMaterial, BindingGivesEachSymbolItsMaterialAndTextureUnits)
{
    MatShape* render = RenderShape(Node(QStringLiteral("quad")));
    ASSERT_NE(render, nullptr);
    ASSERT_EQ(render->Meshes().Size(), 3u);
    Material& phong = Named("phong");
    EXPECT_EQ(render->Meshes()[0]->GetMaterial(), &phong);
    EXPECT_EQ(render->Meshes()[1]->GetMaterial(), &Named("blinn"));
    EXPECT_EQ(render->Meshes()[2]->GetMaterial(), g_Library.GetDefaultMaterial());
    // The diffuse map reads CHANNEL1, bound to set 1 (the mesh's second
    // array); the ambient copy has no set name and reads the first.
    ASSERT_EQ(phong.GetTextures().size(), 2u);
    const TextureUnitList& units = render->Meshes()[0]->GetTextureUnits();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0], 1u);
    EXPECT_EQ(units[1], 0u);
}

TEST_F(ColladaMaterial, SketchUpTransparencyMeansOpacity)
{
    ASSERT_NE(Load("sketchup.dae"), nullptr);
    EXPECT_TRUE(m_Loader.IsSketchUp());
    Material* glass = MaterialNamed(QStringLiteral("Translucent_Glass_Blue"));
    ASSERT_NE(glass, nullptr);
    EXPECT_NEAR(glass->GetAlpha(), 0.8f, 1e-6f);
}

namespace {

// The materials fixture written as folder/name with its two picture
// references replaced.
QString WriteMaterialsDocument(
    const QString& folder, const char* name, const QByteArray& checker, const QByteArray& opacity)
{
    QFile fixture(ColladaFixture("materials.dae"));
    EXPECT_TRUE(fixture.open(QIODevice::ReadOnly));
    QByteArray text = fixture.readAll();
    text.replace("<init_from>textures/checker.png</init_from>", "<init_from>" + checker + "</init_from>");
    text.replace("<init_from>./textures/opacity.png</init_from>", "<init_from>" + opacity + "</init_from>");
    EXPECT_TRUE(QDir().mkpath(folder));
    const QString document = QDir(folder).absoluteFilePath(QLatin1String(name));
    QFile written(document);
    EXPECT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(text);
    return document;
}

void CopyPicture(const char* fixture, const QString& to)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(to).path()));
    ASSERT_TRUE(QFile::copy(ColladaFixture(fixture), to)) << to.toStdString();
}

// The texture of that kind of the material named so that the latest load
// made: every load adds its own materials.
Texture* LatestTexture(const char* material, int kind)
{
    Material* latest = nullptr;
    for (Material* candidate : g_Library.GetMaterials()) {
        if (candidate->GetName() == QLatin1String(material))
            latest = candidate;
    }
    return latest ? latest->FindTexture(kind) : nullptr;
}

} // namespace

// A document names its pictures by where they were saved: they are opened
// there; gone from there, the same name beside the document is the picture
// it means.
TEST_F(ColladaMaterial, APictureIsOpenedWhereTheDocumentSaysElseByItsNameBesideIt)
{
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(folder.isValid() && elsewhere.isValid());
    const QString outside = QDir(elsewhere.path()).absoluteFilePath(QStringLiteral("private.png"));
    CopyPicture("textures/checker.png", outside);
    const QString document = WriteMaterialsDocument(
        folder.path(), "sent.dae", QUrl::fromLocalFile(outside).toEncoded(), "./textures/opacity.png");
    CopyPicture("textures/opacity.png", folder.path() + QStringLiteral("/textures/opacity.png"));

    TandrelTest::MessageBoxes().Clear();
    ASSERT_NE(Load(document), nullptr);
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    const Texture* saved = LatestTexture("phong", TextureKindDiffuse);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetImagePath(), outside);

    ASSERT_TRUE(QFile::remove(outside));
    const QString beside = QDir(folder.path()).absoluteFilePath(QStringLiteral("private.png"));
    CopyPicture("textures/checker.png", beside);
    ASSERT_NE(Load(document), nullptr);
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    const Texture* moved = LatestTexture("phong", TextureKindDiffuse);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetImagePath(), beside);
}

// Pictures two folders down and one up are found; one found nowhere is
// named in one message, and the rest of the document loads.
TEST_F(ColladaMaterial, PicturesBelowAndAboveTheDocumentAreFoundAndAMissingOneIsNamedOnce)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString model = folder.path() + QStringLiteral("/model");
    const QString down = model + QStringLiteral("/maps/diffuse/checker.png");
    const QString up = folder.path() + QStringLiteral("/pics/opacity.png");
    CopyPicture("textures/checker.png", down);
    CopyPicture("textures/opacity.png", up);
    const QString document
        = WriteMaterialsDocument(model, "model.dae", "maps/diffuse/checker.png", "../pics/opacity.png");

    TandrelTest::MessageBoxes().Clear();
    ASSERT_NE(Load(document), nullptr);
    EXPECT_TRUE(TandrelTest::MessageTexts().empty());
    const Texture* diffuse = LatestTexture("phong", TextureKindDiffuse);
    const Texture* opacity = LatestTexture("opacity", TextureKindTransparent);
    ASSERT_TRUE(diffuse && opacity);
    EXPECT_EQ(diffuse->GetImagePath(), down);
    EXPECT_EQ(opacity->GetImagePath(), up);

    ASSERT_TRUE(QFile::remove(up));
    ASSERT_NE(Load(document), nullptr);
    EXPECT_EQ(TandrelTest::MessageTexts(), std::vector<QString> {NamedFilesNotFoundMessage(document, {up})});
    EXPECT_EQ(LatestTexture("opacity", TextureKindTransparent), nullptr);
    ASSERT_NE(LatestTexture("phong", TextureKindDiffuse), nullptr);
    EXPECT_NE(Node(QStringLiteral("quad")), nullptr);
}

// A picture named as Windows tools write it, with backslashes (the DOM keeps
// no such reference) or a drive and forward slashes, or by a file URI of
// this machine, is read where the reference's own text says, decoded once,
// with a file scheme or without, else found by its name beside the
// document; one found nowhere is named once, as written.
TEST_F(ColladaMaterial, APictureNamedWithBackslashesOrAFileUriIsReadOrNamedOnce)
{
    struct Case {
        const char* reference;
        const char* picture; // where the picture lies under the folder; null for nowhere
        const char* found; // the path it is read from, or named by when found nowhere (a drive path as is)
    };
    const Case cases[] = {
        {"..\\pics\\red.png", "pics/red.png", "pics/red.png"},
        {"file://..\\pics\\red.png", "pics/red.png", "pics/red.png"},
        {"..\\pics\\red.png", nullptr, "pics/red.png"},
        {"C:\\Art\\pics\\red.png", "model/pics/red.png", "model/pics/red.png"},
        {"C:/Art/pics/red.png", "model/pics/red.png", "model/pics/red.png"},
        {"C:/Art/pics/red.png", nullptr, "C:/Art/pics/red.png"},
        // Letters beyond ASCII are no URI either.
        {"pics/r\u00f8d.png", "model/pics/r\u00f8d.png", "model/pics/r\u00f8d.png"},
        {"r%C3%B6d.png", "model/r\u00f6d.png", "model/r\u00f6d.png"},
        // A "%" without two hex digits is no escape; one escape is decoded
        // once.
        {"..\\maps\\50%grey.png", "maps/50%grey.png", "maps/50%grey.png"},
        {"pics/100%2541.png", "model/pics/100%41.png", "model/pics/100%41.png"},
        // A file URI of this machine, with no host or "localhost" ("@" is
        // the folder's absolute path).
        {"file://localhost@/pics/red.png", "pics/red.png", "pics/red.png"},
        {"file://LocalHost@/pics/red.png", "pics/red.png", "pics/red.png"},
        {"file://@/pics/red.png", "pics/red.png", "pics/red.png"},
        // Escapes that give a NUL or bytes that are no UTF-8 name no file
        // by them: the reference is taken as written.
        {"red%00.png", nullptr, "model/red%00.png"},
        {"r%F6d.png", nullptr, "model/r%F6d.png"},
        {"r%F6d%20x.png", "model/r%F6d%20x.png", "model/r%F6d%20x.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        QFile fixture(ColladaFixture("backslash/model/triangle.dae"));
        ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
        QByteArray text = fixture.readAll();
        ASSERT_TRUE(text.contains("<init_from>..\\pics\\red.png</init_from>"));
        const QByteArray reference = QByteArray(c.reference).replace('@', QFile::encodeName(folder.path()));
        text.replace(
            "<init_from>..\\pics\\red.png</init_from>", QByteArray("<init_from>") + reference + "</init_from>");
        ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("model"))));
        const QString document = folder.filePath(QStringLiteral("model/triangle.dae"));
        QFile written(document);
        ASSERT_TRUE(written.open(QIODevice::WriteOnly));
        written.write(text);
        written.close();
        if (c.picture)
            CopyPicture("backslash/pics/red.png", folder.filePath(QString::fromUtf8(c.picture)));
        const QString found = QString::fromUtf8(c.found);
        const QString expected = found.size() > 1 && found[1] == QLatin1Char(':') ? found : folder.filePath(found);

        TandrelTest::MessageBoxes().Clear();
        ASSERT_NE(Load(document), nullptr);
        ASSERT_NE(Node(QStringLiteral("triangle")), nullptr);
        const Texture* red = LatestTexture("red", TextureKindDiffuse);
        if (c.picture) {
            EXPECT_TRUE(TandrelTest::MessageTexts().empty());
            EXPECT_EQ(red != nullptr ? red->GetImagePath().toStdString() : "no texture", expected.toStdString());
        } else {
            EXPECT_EQ(red, nullptr);
            EXPECT_EQ(
                TandrelTest::MessageTexts(), std::vector<QString> {NamedFilesNotFoundMessage(document, {expected})});
        }
    }
}
