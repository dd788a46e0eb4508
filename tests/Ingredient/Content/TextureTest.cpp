#include "Common/TDGL.h"

#include "Ingredient/Content/Texture.h"

#include "Common/BinaryIO.h"
#include "Common/StringIO.h"
#include "GuiBase/glShader.h"
#include "Ingredient/Content/Image.h"
#include "Ingredient/Content/ImageLibrary.h"
#include "Ingredient/Content/TestPictures.h"
#include "Support/GLTestFixture.h"
#include "Support/TestEnvironment.h"

#include <QDir>
#include <QFile>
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

ScopedFile TempFile()
{
    return ScopedFile(std::tmpfile());
}

ScopedFile FileWithText(const std::string& text)
{
    ScopedFile file = TempFile();
    std::fwrite(text.data(), 1, text.size(), file.get());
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

vec2 Map(const mat3& m, float u, float v)
{
    return {m(0, 0) * u + m(0, 1) * v + m(0, 2), m(1, 0) * u + m(1, 1) * v + m(1, 2)};
}

// A private image library installed for the texture, with a folder of
// pictures; no graphics context, as when a file is read headless.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TandrelTest::DropCurrentContext();
        ASSERT_TRUE(m_Folder.isValid());
        ASSERT_TRUE(WritePng(PathOf("cloth.png"), 4, 4, 24));
        Texture::SetImageLibrary(&m_Library);
    }
    void TearDown() override { Texture::SetImageLibrary(nullptr); }
    QString PathOf(const QString& name) const { return QDir(m_Folder.path()).absoluteFilePath(name); }

    ImageLibrary m_Library;
    QTemporaryDir m_Folder;
};

} // namespace

TEST_F(TextureTest, NewTextureSamplesWithRepeatAndMipmapsAndIdentityPlacement)
{
    Texture texture(PathOf("cloth.png"), QString());
    ASSERT_TRUE(texture.HasLoadedImage());
    EXPECT_EQ(texture.GetKind(), TextureKindPattern);
    EXPECT_EQ(texture.GetWrapS(), GL_REPEAT);
    EXPECT_EQ(texture.GetWrapT(), GL_REPEAT);
    EXPECT_EQ(texture.GetMinFilter(), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(texture.GetMagFilter(), GL_LINEAR);
    const mat3 m = texture.GetTextureMatrix();
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(m[i], mat3::Identity()[i]) << i;
}

TEST_F(TextureTest, TextureMatrixPlacesAboutTheCentre)
{
    struct Case {
        vec2 offset;
        float rotation;
        vec2 scale;
        vec2 in;
        vec2 out;
    };
    const Case cases[] = {
        {{0, 0}, 0, {2, 2}, {0.5f, 0.5f}, {0.5f, 0.5f}},
        {{0, 0}, 0, {2, 2}, {0, 0}, {-0.5f, -0.5f}},
        {{0, 0}, 90, {1, 1}, {1, 0.5f}, {0.5f, 1}},
        {{0.25f, -1}, 0, {1, 1}, {0, 0}, {0.25f, -1}},
    };
    Texture texture(PathOf("cloth.png"), QString());
    for (const Case& c : cases) {
        texture.SetPlacement(c.offset, c.rotation, c.scale);
        const vec2 out = Map(texture.GetTextureMatrix(), c.in.x, c.in.y);
        EXPECT_NEAR(out.x, c.out.x, 1e-6f) << c.rotation;
        EXPECT_NEAR(out.y, c.out.y, 1e-6f) << c.rotation;
    }
}

TEST_F(TextureTest, TexturesOfOnePathShareOneCountedImage)
{
    auto first = std::make_unique<Texture>(PathOf("cloth.png"), QString());
    const Texture second(PathOf("cloth.png"), QString());
    ASSERT_EQ(m_Library.Count(), 1);
    EXPECT_EQ(first->GetImage(), second.GetImage());
    EXPECT_EQ(second.GetImage()->GetReferenceCount(), 2);
    first.reset();
    EXPECT_EQ(second.GetImage()->GetReferenceCount(), 1);

    const Texture missing(PathOf("none.png"), QString());
    EXPECT_EQ(missing.GetImage(), nullptr);
    EXPECT_TRUE(missing.GetImagePath().isEmpty());
}

TEST_F(TextureTest, CopySharesImageAndPlacementButNotNames)
{
    Texture source(PathOf("cloth.png"), QString(), TextureKindDiffuse, QStringLiteral("uv1"));
    source.SetName(QStringLiteral("named"));
    source.SetPlacement({0.1f, 0.2f}, 30, {2, 3});
    const Texture copy(source);
    EXPECT_NE(copy.GetId(), source.GetId());
    EXPECT_TRUE(copy.GetName().isEmpty());
    EXPECT_TRUE(copy.GetCoordinateSetName().isEmpty());
    EXPECT_EQ(source.GetCoordinateSetName(), QStringLiteral("uv1"));
    EXPECT_EQ(copy.GetKind(), TextureKindDiffuse);
    EXPECT_EQ(copy.GetImage(), source.GetImage());
    EXPECT_EQ(copy.GetImage()->GetReferenceCount(), 2);
    EXPECT_FLOAT_EQ(copy.GetRotation(), 30);
    EXPECT_FLOAT_EQ(copy.GetScale().y, 3);

    const Texture withoutImage(PathOf("none.png"), QString());
    EXPECT_FATAL_CHECK(Texture {withoutImage});
}

TEST_F(TextureTest, BinaryRecordIsSixtyBytesPlusThePath)
{
    Texture texture(PathOf("cloth.png"), QString(), TextureKindSpecular, QString());
    texture.SetPlacement({0.5f, 0.25f}, 45, {2, 4});
    const Texture withoutImage(PathOf("none.png"), QString());
    const struct {
        const Texture* texture;
        long pathBytes;
    } cases[] = {{&texture, static_cast<long>(EncodeStoredText(texture.GetImagePath()).size())}, {&withoutImage, 0}};
    for (const auto& c : cases) {
        ScopedFile file = TempFile();
        c.texture->WriteBinary(file.get());
        // A 10-byte path makes the 70-byte record.
        EXPECT_EQ(std::ftell(file.get()), 60 + c.pathBytes);
        std::fseek(file.get(), 4 + c.pathBytes, SEEK_SET);
        int32_t kind = -1;
        ASSERT_TRUE(ReadInt32(file.get(), kind));
        EXPECT_EQ(kind, c.texture->GetKind());
        std::fseek(file.get(), 56 + c.pathBytes, SEEK_SET);
        float rotation = 0;
        ASSERT_TRUE(ReadFloat(file.get(), rotation));
        EXPECT_FLOAT_EQ(rotation, c.texture->GetRotation());
    }

    ScopedFile file = TempFile();
    texture.WriteBinary(file.get());
    std::rewind(file.get());
    bool whole = false;
    const Texture back(file.get(), m_Folder.path(), 74, &whole);
    EXPECT_TRUE(whole);
    EXPECT_EQ(back.GetImage(), texture.GetImage());
    EXPECT_EQ(back.GetKind(), TextureKindSpecular);
    EXPECT_FLOAT_EQ(back.GetOffset().y, 0.25f);
    EXPECT_FLOAT_EQ(back.GetScale().x, 2);
    EXPECT_FLOAT_EQ(back.GetRotation(), 45);
}

TEST_F(TextureTest, CutRecordIsNotWhole)
{
    Texture texture(PathOf("cloth.png"), QString());
    ScopedFile file = TempFile();
    texture.WriteBinary(file.get());
    const std::string bytes = ContentsOf(file.get());
    for (size_t keep : {size_t(2), size_t(20), bytes.size() - 1}) {
        ScopedFile cut = FileWithText(bytes.substr(0, keep));
        bool whole = true;
        const Texture back(cut.get(), m_Folder.path(), 74, &whole);
        EXPECT_FALSE(whole) << keep;
    }
}

TEST_F(TextureTest, StoredImageNamesAreLookedUpInTheGivenFolderOnly)
{
    // The same picture name inside and outside the folder a record is read
    // from; the record must reach only the one inside.
    ASSERT_TRUE(QDir().mkpath(PathOf("garment")));
    ASSERT_TRUE(QDir().mkpath(PathOf("elsewhere")));
    ASSERT_TRUE(WritePng(PathOf("garment/inside.png"), 4, 4, 24));
    ASSERT_TRUE(WritePng(PathOf("elsewhere/outside.png"), 4, 4, 24));
    // A garment saved with its images copies them into a folder beside it.
    ASSERT_TRUE(QDir().mkpath(PathOf("garment/shirt")));
    ASSERT_TRUE(WritePng(PathOf("garment/shirt/copied.png"), 4, 4, 24));
    const struct {
        QString stored;
        QString found; // empty: no image
    } cases[] = {
        {PathOf("elsewhere/outside.png"), QString()},
        {QStringLiteral("../elsewhere/outside.png"), QString()},
        {QStringLiteral("/home/someone/models/inside.png"), PathOf("garment/inside.png")},
        {QStringLiteral("C:\\Users\\someone\\inside.png"), PathOf("garment/inside.png")},
        {QStringLiteral("inside.png"), PathOf("garment/inside.png")},
        // The copies' folder by the stored folder's name, one level deep.
        {QStringLiteral("/home/someone/shirt/copied.png"), PathOf("garment/shirt/copied.png")},
        {QStringLiteral("D:\\work\\shirt\\copied.png"), PathOf("garment/shirt/copied.png")},
        {QStringLiteral("/home/someone/shirt/../copied.png"), QString()},
        {QStringLiteral("/home/someone/other/copied.png"), QString()},
        {QStringLiteral(".."), QString()},
        {QStringLiteral("NULL"), QString()},
    };
    for (const auto& c : cases) {
        ScopedFile file = TempFile();
        WriteString(file.get(), c.stored);
        for (int i = 0; i < 14; ++i)
            WriteInt32(file.get(), 0);
        std::rewind(file.get());
        bool whole = false;
        const Texture texture(file.get(), PathOf("garment"), 60, &whole);
        EXPECT_TRUE(whole);
        EXPECT_EQ(texture.GetImagePath(), c.found) << c.stored.toStdString();
    }
}

TEST_F(TextureTest, TextRecordReadsWithAPointInAnyLocale)
{
    const std::string path = PathOf("cloth.png").toStdString();
    const struct {
        const char* locale;
        std::string numbers;
        float rotation;
    } cases[] = {
        {"C", "1 10497 10497 9987 9729 0 0 0 0 0 0 1 1 0\n", 0},
        {"de_DE.utf8", "1 10497 10497 9987 9729 0 0 0 0 0 0 1 1 12.5\n", 12.5f},
    };
    for (const auto& c : cases) {
        if (!std::setlocale(LC_NUMERIC, c.locale))
            continue;
        ScopedFile file = FileWithText("\"" + path + "\"" + c.numbers);
        bool whole = false;
        const Texture texture(file.get(), m_Folder.path(), 49, &whole);
        std::setlocale(LC_NUMERIC, "C");
        EXPECT_TRUE(whole) << c.locale;
        EXPECT_TRUE(texture.HasLoadedImage());
        EXPECT_EQ(texture.GetKind(), TextureKindDiffuse);
        EXPECT_EQ(texture.GetWrapS(), GL_REPEAT);
        EXPECT_EQ(texture.GetMinFilter(), GL_LINEAR_MIPMAP_LINEAR);
        EXPECT_EQ(texture.GetMagFilter(), GL_LINEAR);
        EXPECT_FLOAT_EQ(texture.GetScale().x, 1);
        EXPECT_FLOAT_EQ(texture.GetRotation(), c.rotation) << c.locale;
    }
    ScopedFile broken = FileWithText("\"" + path + "\"1 10497 x\n");
    bool whole = true;
    const Texture texture(broken.get(), m_Folder.path(), 49, &whole);
    EXPECT_FALSE(whole);
}

TEST_F(TextureTest, MtlLinesFollowTheKind)
{
    const QString image = PathOf("cloth.png");
    ASSERT_TRUE(WritePng(PathOf("cloth_bump.png"), 2, 2, 24));
    const std::string p = image.toStdString();
    const std::string bump = PathOf("cloth_bump.png").toStdString();
    const struct {
        int kind;
        bool bumpFlag;
        std::string lines;
    } cases[] = {
        {TextureKindPattern, true, "map_Ka " + p + "\nmap_Kd " + p + "\nbump " + bump + "\n"},
        {TextureKindPattern, false, "map_Ka " + p + "\nmap_Kd " + p + "\n"},
        {TextureKindDiffuse, true, "map_Kd " + p + "\nbump " + bump + "\n"},
        {TextureKindAmbient, true, "map_Ka " + p + "\n"},
        {TextureKindSpecular, true, "map_Ks " + p + "\n"},
        {TextureKindTransparent, true, "map_d " + p + "\n"},
        {4, true, ""},
        {5, true, ""},
    };
    for (const auto& c : cases) {
        const Texture texture(image, QString(), c.kind, QString());
        ScopedFile file = TempFile();
        texture.WriteMtl(file.get(), c.bumpFlag);
        EXPECT_EQ(ContentsOf(file.get()), c.lines) << c.kind;
    }
}

TEST_F(TextureTest, BumpNameIsBuiltAroundTheFirstTwoDotsOfThePath)
{
    // "<folder>/v1.2/cloth.png" gives "<folder>/v1_bump.2/cloth".
    ASSERT_TRUE(QDir().mkpath(PathOf("v1.2")));
    ASSERT_TRUE(WritePng(PathOf("v1.2/cloth.png"), 2, 2, 24));
    ASSERT_TRUE(WritePng(PathOf("v1.2/cloth_bump.png"), 2, 2, 24));
    ASSERT_TRUE(WritePng(PathOf("nodot"), 2, 2, 24));
    const Texture dotted(PathOf("v1.2/cloth.png"), QString(), TextureKindDiffuse, QString());
    const Texture undotted(PathOf("nodot"), QString(), TextureKindDiffuse, QString());
    ASSERT_TRUE(undotted.HasLoadedImage());
    for (const Texture* texture : {&dotted, &undotted}) {
        ScopedFile file = TempFile();
        texture->WriteMtl(file.get(), true);
        EXPECT_EQ(ContentsOf(file.get()).find("bump"), std::string::npos);
    }
    ASSERT_TRUE(QDir().mkpath(PathOf("v1_bump.2")));
    ASSERT_TRUE(WritePng(PathOf("v1_bump.2/cloth"), 2, 2, 24));
    ScopedFile file = TempFile();
    dotted.WriteMtl(file.get(), true);
    EXPECT_NE(ContentsOf(file.get()).find("bump " + PathOf("v1_bump.2/cloth").toStdString() + "\n"), std::string::npos);
}

namespace {

class TextureGL : public TandrelTest::GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        ASSERT_TRUE(WritePng(m_Folder.filePath("cloth.png"), 4, 4, 24));
        Texture::SetImageLibrary(&m_Library);
        glActiveTexture(GL_TEXTURE0);
    }
    void TearDown() override { Texture::SetImageLibrary(nullptr); }

    static int Integer(GLenum name)
    {
        GLint value = 0;
        glGetIntegerv(name, &value);
        return value;
    }
    static int Parameter(GLenum name)
    {
        GLint value = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }

    ImageLibrary m_Library;
    QTemporaryDir m_Folder;
};

} // namespace

TEST_F(TextureGL, BindingUploadsAHeadlessImageAndSetsItsSampling)
{
    // Loading never uploads, so an image read headless behaves the same:
    // the picture waits for its first bind.
    Texture texture(m_Folder.filePath("cloth.png"), QString());
    ASSERT_TRUE(texture.HasLoadedImage());
    EXPECT_EQ(texture.GetImage()->GetTextureId(), -1);
    texture.BindToUnit(1, nullptr);
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE1);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    ASSERT_GE(texture.GetImage()->GetTextureId(), 0);
    EXPECT_EQ(Integer(GL_TEXTURE_BINDING_2D), texture.GetImage()->GetTextureId());
    EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(Parameter(GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(Parameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR_MIPMAP_LINEAR);
    EXPECT_EQ(Parameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    GLint mode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
}

TEST_F(TextureGL, WithoutImageBindingSwitchesTexturingOff)
{
    Texture texture(m_Folder.filePath("none.png"), QString());
    glEnable(GL_TEXTURE_2D);
    texture.Bind();
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(TextureGL, KindsTheFixedPipelineCannotShowAreSkippedWithoutShader)
{
    Texture specular(m_Folder.filePath("cloth.png"), QString(), TextureKindSpecular, QString());
    specular.BindToUnit(2, nullptr);
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    cwc::glShader shader;
    specular.BindToUnit(2, &shader);
    EXPECT_EQ(Integer(GL_ACTIVE_TEXTURE), GL_TEXTURE2);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
}
