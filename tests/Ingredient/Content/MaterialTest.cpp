#include "Common/TDGL.h"

#include "Ingredient/Content/Material.h"

#include "Common/BinaryIO.h"
#include "GuiBase/glShader.h"
#include "Ingredient/Scene/ElementVector.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/ImageLibrary.h"
#include "Ingredient/Content/TestPictures.h"
#include "Ingredient/Content/Texture.h"
#include "Support/GLTestFixture.h"
#include "Support/TestEnvironment.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

using namespace Tandrel;
using TandrelTest::WritePng;

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using ScopedFile = std::unique_ptr<FILE, FileCloser>;

ScopedFile FileWithBytes(const std::string& bytes)
{
    ScopedFile file(std::tmpfile());
    std::fwrite(bytes.data(), 1, bytes.size(), file.get());
    std::rewind(file.get());
    return file;
}

std::string ContentsOf(FILE* file)
{
    std::rewind(file);
    std::string text;
    char buffer[256];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    return text;
}

std::string BinaryRecordOf(const Material& material)
{
    ScopedFile file(std::tmpfile());
    material.WriteBinary(file.get());
    return ContentsOf(file.get());
}

std::string MtlOf(const Material& material, bool specular = false, bool opacity = false)
{
    ScopedFile file(std::tmpfile());
    material.WriteMtl(file.get(), specular, opacity, false);
    return ContentsOf(file.get());
}

void PutInt32(std::string& bytes, size_t offset, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
}

int32_t Int32At(const std::string& bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return static_cast<int32_t>(value);
}

// A version-49 text record: front ambient RGB, front diffuse RGB, the
// transparency colour's alpha and the mode vary; everything else is plain.
std::string TextRecord(float ambient, float diffuse, float transparencyAlpha, int mode = 0)
{
    char line[1024];
    std::snprintf(line, sizeof line,
        "Material: %g %g %g 1 0.2 0.2 0.2 1 %g %g %g 1 0.5 0.5 0.5 1 0 0 0 1 0 0 0 1 0 0 0 1 0 0 0 1 "
        "7 7 1 0 0 0 0 %g %d\nTextureCount: 0\n",
        ambient, ambient, ambient, diffuse, diffuse, diffuse, transparencyAlpha, mode);
    return line;
}

ElementVector<Texture*>* g_TextureList = nullptr;

void AddToList(Texture* texture)
{
    g_TextureList->PushBack(texture);
}

void ReleaseFromList(Texture* texture)
{
    texture->ReleaseReference();
    g_TextureList->DeleteUnreferenced();
}

// The scene root's part: an image library and an owning texture list that
// deletes textures nobody references. Headless, as a file is read by a
// batch run.
class MaterialTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TandrelTest::DropCurrentContext();
        TandrelTest::MessageBoxes().Clear();
        ASSERT_TRUE(m_Folder.isValid());
        ASSERT_TRUE(WritePng(PathOf("cloth.png"), 4, 4, 24));
        ASSERT_TRUE(WritePng(PathOf("alpha.png"), 4, 4, 32));
        Texture::SetImageLibrary(&m_Images);
        g_TextureList = &m_Textures;
        Material::SetTextureHooks(AddToList, ReleaseFromList);
    }
    void TearDown() override
    {
        Material::SetTextureHooks(nullptr, nullptr);
        Texture::SetImageLibrary(nullptr);
        g_TextureList = nullptr;
    }
    QString PathOf(const QString& name) const { return QDir(m_Folder.path()).absoluteFilePath(name); }
    // A texture listed in the scene's texture list, as the scene root loads it.
    Texture* LoadTexture(const QString& name, int kind)
    {
        Texture* texture = new Texture(PathOf(name), QString(), kind, QString());
        m_Textures.PushBack(texture);
        return texture;
    }

    QTemporaryDir m_Folder;
    ImageLibrary m_Images;
    ElementVector<Texture*> m_Textures {true};
};

constexpr float kBase = 209.0f / 255.0f;

} // namespace

TEST_F(MaterialTest, NewMaterialHasTheDefaultLook)
{
    const Material material;
    const Material other;
    EXPECT_EQ(material.GetName(), QStringLiteral("Material%1").arg(material.GetId()));
    EXPECT_FLOAT_EQ(material.GetAmbient().x, 209.0f * 216.0f / (255.0f * 255.0f));
    EXPECT_FLOAT_EQ(material.GetDiffuse().z, 209.0f * 233.0f / (255.0f * 255.0f));
    EXPECT_FLOAT_EQ(material.GetAlpha(), 1);
    EXPECT_FLOAT_EQ(material.GetShininess(), 5);
    EXPECT_EQ(material.GetExportRepresentative(), &material);
    EXPECT_FALSE(material.IsAlphaSet());
    EXPECT_FALSE(material.IsTransparent());
    EXPECT_NE(material.GetName(), other.GetName());
    EXPECT_TRUE(material.IsSameAs(other));
}

TEST_F(MaterialTest, IntensitiesAreClampedAndOnlyTheFrontFollowsTheBase)
{
    Material material;
    const vec4 backAmbient = material.GetBackAmbient();
    material.SetAmbientIntensity(1.5f);
    EXPECT_FLOAT_EQ(material.GetAmbientIntensity(), 1);
    material.SetBaseColor({0.5f, 0.25f, 1});
    EXPECT_FLOAT_EQ(material.GetAmbient().y, 0.25f);
    EXPECT_FLOAT_EQ(material.GetDiffuse().x, 0.5f * 233.0f / 255.0f);
    EXPECT_FLOAT_EQ(material.GetBackAmbient().y, backAmbient.y);

    material.SetShininessForFace(GL_FRONT, 0.25f, false);
    EXPECT_FLOAT_EQ(material.GetShininess(), 96);
    EXPECT_FLOAT_EQ(material.GetBackShininess(), 5);
    material.SetShininessForFace(0, 50, true);
    EXPECT_FLOAT_EQ(material.GetShininess(), 96);
    material.SetShininessForFace(GL_FRONT_AND_BACK, 500, true);
    EXPECT_FLOAT_EQ(material.GetBackShininess(), 128);
    material.SetDiffuseForFace(GL_BACK, {1, 1, 1, 0.5f});
    EXPECT_FLOAT_EQ(material.GetBackDiffuse().x, 1);
    EXPECT_FLOAT_EQ(material.GetBackDiffuse().w, 1);
}

TEST_F(MaterialTest, TransparencyFollowsTheMode)
{
    const struct {
        int mode;
        vec4 rgba; // the alpha for modes 0 and 2, the colour for 1 and 3
        bool transparent;
        bool fullyTransparent;
    } cases[] = {
        {0, {0, 0, 0, 1}, false, false},
        {0, {0, 0, 0, 0.99f}, true, false},
        {0, {0, 0, 0, 0}, true, true},
        {1, {0, 0, 0, 1}, false, false},
        {1, {0, 0.01f, 0, 1}, true, false},
        {2, {0, 0, 0, 0}, false, false},
        {2, {0, 0, 0, 1}, true, true},
        {3, {1, 1, 1, 1}, false, false},
        {3, {1, 0.5f, 1, 1}, true, false},
    };
    for (const auto& c : cases) {
        Material material;
        material.SetTransparency(c.mode, GL_SRC_ALPHA, GL_ONE, c.rgba);
        EXPECT_EQ(material.IsTransparent(), c.transparent) << c.mode << " " << c.rgba.y << " " << c.rgba.w;
        EXPECT_EQ(material.IsFullyTransparent(), c.fullyTransparent) << c.mode << " " << c.rgba.w;
    }
    Material inactive;
    inactive.SetDisplayMode(MaterialDisplayInactive);
    EXPECT_TRUE(inactive.IsTransparent());

    Material withAlphaPicture(LoadTexture("alpha.png", TextureKindDiffuse));
    EXPECT_FLOAT_EQ(withAlphaPicture.GetAlpha(), 1);
    EXPECT_TRUE(withAlphaPicture.IsTransparent());

    // A palette picture's transparent colour is its alpha too.
    for (const bool withTransparentColour : {false, true}) {
        FIBITMAP* bitmap = TandrelTest::TwoColourPicture(4, 4, 8, {200, 40, 40, 0}, {40, 200, 40, 0});
        ASSERT_NE(bitmap, nullptr);
        BYTE alphas[] = {255, 0};
        if (withTransparentColour)
            FreeImage_SetTransparencyTable(bitmap, alphas, 2);
        const QString name = withTransparentColour ? QStringLiteral("cut.png") : QStringLiteral("plain.png");
        ASSERT_TRUE(FreeImage_Save(FIF_PNG, bitmap, QFile::encodeName(PathOf(name)).constData(), 0));
        FreeImage_Unload(bitmap);
        Material material(LoadTexture(name, TextureKindPattern));
        EXPECT_EQ(material.IsTransparent(), withTransparentColour);
    }
}

TEST_F(MaterialTest, SetTextureReplacesTheSameKindInPlace)
{
    Texture* pattern = LoadTexture("cloth.png", TextureKindPattern);
    Texture* first = LoadTexture("cloth.png", TextureKindDiffuse);
    Texture* second = LoadTexture("alpha.png", TextureKindDiffuse);
    Material material;
    material.AddTexture(pattern);
    material.AddTexture(first);
    material.SetTexture(first);
    ASSERT_EQ(material.GetTextures().size(), 2u);
    EXPECT_EQ(first->GetReferenceCount(), 1);

    material.SetTexture(second);
    ASSERT_EQ(material.GetTextures().size(), 2u);
    EXPECT_EQ(material.GetTextures()[1], second);
    EXPECT_EQ(material.FindTexture(TextureKindDiffuse), second);
    // Released through the scene, which deleted the unreferenced first map.
    EXPECT_FALSE(m_Textures.Contains(first));
    EXPECT_EQ(m_Textures.Count(), 2);

    material.AddAmbientMapFromDiffuse();
    material.AddAmbientMapFromDiffuse();
    ASSERT_EQ(material.GetTextures().size(), 3u);
    const Texture* ambient = material.FindTexture(TextureKindAmbient);
    ASSERT_NE(ambient, nullptr);
    EXPECT_EQ(ambient->GetImage(), second->GetImage());
    EXPECT_TRUE(m_Textures.Contains(const_cast<Texture*>(ambient)));

    material.RemoveTexturesOfKind(TextureKindDiffuse);
    ASSERT_EQ(material.GetTextures().size(), 2u);
    EXPECT_EQ(material.GetTextures()[0], pattern);
    EXPECT_EQ(material.GetTextures()[1], ambient);
    material.ClearTextures();
    EXPECT_TRUE(material.GetTextures().empty());
    EXPECT_EQ(pattern->GetReferenceCount(), 0);
}

TEST_F(MaterialTest, CopiesShareOrDeepCopyTheTextures)
{
    Texture* diffuse = LoadTexture("cloth.png", TextureKindDiffuse);
    Material source(diffuse);
    source.SetDisplayMode(MaterialDisplayFrozen);
    source.SetAlpha(0.5f);

    const Material copy(source);
    EXPECT_NE(copy.GetId(), source.GetId());
    EXPECT_EQ(copy.GetTextures()[0], diffuse);
    EXPECT_EQ(diffuse->GetReferenceCount(), 2);
    EXPECT_EQ(copy.GetDisplayMode(), MaterialDisplayFrozen);
    EXPECT_TRUE(copy.IsAlphaSet());

    Material assigned;
    const int id = assigned.GetId();
    assigned = source;
    EXPECT_EQ(assigned.GetId(), id);
    EXPECT_EQ(assigned.GetName(), source.GetName());
    EXPECT_EQ(assigned.GetDisplayMode(), MaterialDisplayNormal);
    EXPECT_FALSE(assigned.IsAlphaSet());
    EXPECT_FLOAT_EQ(assigned.GetAlpha(), 0.5f);
    ASSERT_EQ(assigned.GetTextures().size(), 1u);
    EXPECT_NE(assigned.GetTextures()[0], diffuse);
    EXPECT_EQ(assigned.GetTextures()[0]->GetImage(), diffuse->GetImage());
    EXPECT_TRUE(m_Textures.Contains(assigned.GetTextures()[0]));
    EXPECT_TRUE(assigned.IsSameAs(source));
}

TEST_F(MaterialTest, BinaryRecordLayoutAndOlderVersions)
{
    Material material;
    const std::string record = BinaryRecordOf(material);
    ASSERT_EQ(record.size(), 192u);
    EXPECT_EQ(Int32At(record, 160), 0); // transparency mode
    EXPECT_EQ(Int32At(record, 188), 0); // texture count

    // Version 60: no base colour; the count follows the transparency mode.
    std::string old = record.substr(0, 164) + record.substr(188);
    PutInt32(old, 0, 0x3F000000); // front ambient red 0.5
    ScopedFile file = FileWithBytes(old);
    Material back;
    EXPECT_TRUE(back.Read(file.get(), m_Folder.path(), 60));
    EXPECT_EQ(std::ftell(file.get()), 168);
    EXPECT_FLOAT_EQ(back.GetAmbient().x, 0.5f);
    EXPECT_FLOAT_EQ(back.GetBaseColor().x, kBase);
}

TEST_F(MaterialTest, TexturesReadHeadlessAreKeptAndSavedAgain)
{
    Material material(LoadTexture("cloth.png", TextureKindPattern));
    material.SetBaseColor({0.1f, 0.2f, 0.3f});
    ScopedFile file = FileWithBytes(BinaryRecordOf(material));
    m_Textures.DeleteUnreferenced();

    ImageLibrary otherImages;
    Texture::SetImageLibrary(&otherImages);
    bool whole = false;
    auto back = std::make_unique<Material>(file.get(), m_Folder.path(), 74, &whole);
    EXPECT_TRUE(whole);
    ASSERT_EQ(back->GetTextures().size(), 1u);
    EXPECT_TRUE(back->GetTextures()[0]->HasLoadedImage());
    EXPECT_EQ(back->GetTextures()[0]->GetImage()->GetTextureId(), -1);
    EXPECT_FLOAT_EQ(back->GetBaseColor().z, 0.3f);
    EXPECT_EQ(BinaryRecordOf(*back).substr(188), BinaryRecordOf(material).substr(188));
    back.reset();
    m_Textures.DeleteUnreferenced();
}

TEST_F(MaterialTest, DamagedRecordsAreRejected)
{
    const std::string good = BinaryRecordOf(Material());
    std::string badMode = good;
    PutInt32(badMode, 160, 7);
    std::string hugeCount = good;
    PutInt32(hugeCount, 188, 0x7FFFFFFF);
    std::string negativeCount = good;
    PutInt32(negativeCount, 188, -1);
    const struct {
        const char* what;
        std::string bytes;
        unsigned version;
        bool message;
    } cases[] = {
        {"unknown mode", badMode, 74, true},
        {"count beyond the file", hugeCount, 74, false},
        {"count read unsigned", negativeCount, 74, false},
        {"cut short", good.substr(0, 100), 74, false},
        {"text with unknown mode", TextRecord(0.4f, 0.65f, 1, 4), 49, true},
        {"text cut short", TextRecord(0.4f, 0.65f, 1).substr(0, 60), 49, false},
    };
    for (const auto& c : cases) {
        TandrelTest::MessageBoxes().Clear();
        ScopedFile file = FileWithBytes(c.bytes);
        Material material;
        EXPECT_FALSE(material.Read(file.get(), m_Folder.path(), c.version)) << c.what;
        EXPECT_EQ(material.GetTransparencyMode(), 0) << c.what;
        EXPECT_TRUE(material.GetTextures().empty()) << c.what;
        EXPECT_FALSE(material.IsTransparent()) << c.what;
        EXPECT_EQ(TandrelTest::MessageBoxes().Messages().size(), c.message ? 1u : 0u) << c.what;
    }
}

TEST_F(MaterialTest, TextRecordsAreUpgradedInAnyLocale)
{
    const struct {
        unsigned version;
        float transparencyAlpha;
        float diffuse;
        float alpha;
        int blendSource;
    } cases[] = {
        {49, 1, 0.65f, 1, GL_ONE},
        {46, 1, 0.65f, 1, GL_ONE},
        {45, 1, 0.85f, 1, GL_ONE},
        {42, 0.3f, 0.85f, 0.3f, GL_SRC_ALPHA},
    };
    for (const char* locale : {"C", "de_DE.utf8"}) {
        for (const auto& c : cases) {
            ScopedFile file = FileWithBytes(TextRecord(0.4f, 0.65f, c.transparencyAlpha));
            if (!std::setlocale(LC_NUMERIC, locale))
                continue;
            Material material;
            const bool whole = material.Read(file.get(), m_Folder.path(), c.version);
            std::setlocale(LC_NUMERIC, "C");
            EXPECT_TRUE(whole) << locale << " " << c.version;
            EXPECT_FLOAT_EQ(material.GetDiffuse().x, c.diffuse) << locale << " " << c.version;
            EXPECT_FLOAT_EQ(material.GetBackDiffuse().x, 0.5f);
            EXPECT_FLOAT_EQ(material.GetAlpha(), c.alpha) << c.version;
            EXPECT_FLOAT_EQ(material.GetTransparencyColor().w, c.version <= 42 ? 1 : c.transparencyAlpha);
            EXPECT_EQ(material.GetBlendSource(), c.blendSource) << c.version;
            EXPECT_FLOAT_EQ(material.GetShininess(), 7);
        }
    }
}

TEST_F(MaterialTest, MtlEntryOfANewMaterialInAnyLocale)
{
    for (const char* locale : {"C", "de_DE.utf8"}) {
        if (!std::setlocale(LC_NUMERIC, locale))
            continue;
        Material material;
        const std::string expected = "newmtl Material" + std::to_string(material.GetId())
            + "\nKa 0.694256 0.694256 0.694256\nKd 0.748897 0.748897 0.748897\nKs 0.000000 0.000000 0.000000\n"
              "Ns 5.000000\nillum 2\nd 1.000000\n";
        EXPECT_EQ(MtlOf(material), expected) << locale;
        material.SetTransparency(1, GL_SRC_ALPHA, GL_ONE, {0.5f, 0.5f, 0.5f, 1});
        EXPECT_EQ(MtlOf(material).find("\nd "), std::string::npos);
    }
    std::setlocale(LC_NUMERIC, "C");
}

TEST_F(MaterialTest, MtlExtraMapsRepeatNoMapAlreadyWritten)
{
    Material material(LoadTexture("cloth.png", TextureKindDiffuse));
    material.AddTexture(LoadTexture("alpha.png", TextureKindSpecular));
    const std::string cloth = PathOf("cloth.png").toStdString();
    const std::string alpha = PathOf("alpha.png").toStdString();
    const std::string withSpecular = MtlOf(material, true, false);
    const std::string maps = withSpecular.substr(withSpecular.find("map_"));
    EXPECT_EQ(maps, "map_Kd " + cloth + "\nmap_Ks " + alpha + "\nmap_Ks " + cloth + "\n");

    const std::string withOpacity = MtlOf(material, false, true);
    EXPECT_EQ(withOpacity.substr(withOpacity.find("map_")),
        "map_Kd " + cloth + "\nmap_Ks " + alpha + "\nmap_d " + alpha + "\n");
}

namespace {

class MaterialGL : public TandrelTest::GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        ASSERT_TRUE(WritePng(m_Folder.filePath("cloth.png"), 4, 4, 24));
        Texture::SetImageLibrary(&m_Images);
        for (int unit = 0; unit < 2; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glEnable(GL_TEXTURE_2D);
        }
        glActiveTexture(GL_TEXTURE0);
    }
    void TearDown() override
    {
        for (int unit = 0; unit < 2; ++unit) {
            glActiveTexture(GL_TEXTURE0 + unit);
            glDisable(GL_TEXTURE_2D);
        }
        glActiveTexture(GL_TEXTURE0);
        Texture::SetImageLibrary(nullptr);
    }
    static bool TexturingOnUnit(int unit)
    {
        glActiveTexture(GL_TEXTURE0 + unit);
        return glIsEnabled(GL_TEXTURE_2D);
    }
    static GLint BoundOnUnit(int unit)
    {
        glActiveTexture(GL_TEXTURE0 + unit);
        GLint name = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
        return name;
    }

    QTemporaryDir m_Folder;
    ImageLibrary m_Images;
};

} // namespace

TEST_F(MaterialGL, FixedPipelineBindsAPictureUsedTwiceOnItsLastUnitOnly)
{
    Texture diffuse(m_Folder.filePath("cloth.png"), QString(), TextureKindDiffuse, QString());
    Texture ambient(m_Folder.filePath("cloth.png"), QString(), TextureKindAmbient, QString());
    {
        Material material(&diffuse);
        material.AddTexture(&ambient);
        material.Apply(true, nullptr);
        EXPECT_FALSE(TexturingOnUnit(0));
        EXPECT_TRUE(TexturingOnUnit(1));
        EXPECT_EQ(BoundOnUnit(1), diffuse.GetImage()->GetTextureId());

        GLfloat colour[4] = {};
        glGetMaterialfv(GL_BACK, GL_DIFFUSE, colour);
        EXPECT_FLOAT_EQ(colour[0], material.GetDiffuse().x);

        material.Apply(false, nullptr);
        EXPECT_FALSE(TexturingOnUnit(1));
    }
}

TEST_F(MaterialGL, InactiveAndFrozenMaterialsDrawInTheirStateColours)
{
    const struct {
        int mode;
        float ambientBlue;
        float diffuseAlpha;
        float shaderFlag;
    } cases[] = {{MaterialDisplayInactive, 0.4f, 0.4f, 0}, {MaterialDisplayFrozen, 0.91f, 1, 1}};
    cwc::glShader shader;
    for (const auto& c : cases) {
        Material material;
        material.SetDisplayMode(c.mode);
        glFogf(GL_FOG_START, 0.5f);
        material.Apply(true, &shader);
        GLfloat colour[4] = {};
        glGetMaterialfv(GL_FRONT, GL_AMBIENT, colour);
        EXPECT_FLOAT_EQ(colour[2], c.ambientBlue) << c.mode;
        glGetMaterialfv(GL_FRONT, GL_DIFFUSE, colour);
        EXPECT_FLOAT_EQ(colour[3], c.diffuseAlpha) << c.mode;
        GLfloat flag = -1;
        glGetFloatv(GL_FOG_START, &flag);
        EXPECT_FLOAT_EQ(flag, c.shaderFlag) << c.mode;
        EXPECT_FALSE(TexturingOnUnit(0));
    }
}
