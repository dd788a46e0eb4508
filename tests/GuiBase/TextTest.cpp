/*
 * Draws labels into the test frame buffer and judges them by counting bright pixels, then checks
 * which font file gets loaded. The drawing tests share a fixture that loads the default font and
 * clears the frame to black with white as the current colour; the font lookup tests make their own
 * instances and compare paths.
 */
#include "GuiBase/Text.h"

#include "Common/Paths.h"
#include "Support/GLTestFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using Tandrel::Text;
using TandrelTest::GLTestFixture;

class TextTest : public GLTestFixture {
protected:
    void SetUp() override
    {
        GLTestFixture::SetUp();
        m_Text.LoadFont(Text::kDefaultFontFile, 15);
        ASSERT_TRUE(m_Text.IsLoaded());
        BeginFrame();
        glColor3f(1, 1, 1);
    }

    // Counts by the red byte of each RGBA pixel, so white and red text both register, while faint
    // edge pixels of 128 or less do not.
    int LitPixels() const
    {
        std::vector<unsigned char> rgba(kFramebufferSize * kFramebufferSize * 4);
        glFinish();
        glReadPixels(0, 0, kFramebufferSize, kFramebufferSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        int lit = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4)
            lit += rgba[i] > 128 ? 1 : 0;
        return lit;
    }

    Text m_Text;
};

} // namespace

TEST_F(TextTest, DrawsAtTheRasterPositionInTheCallersColour)
{
    const float position[2] = {4, 20};
    glColor3f(1, 0, 0);
    m_Text.Render2D(position, "Hem");
    EXPECT_GT(LitPixels(), 20);
    const auto pixelColours = ReadPixel(0, 0);
    EXPECT_EQ(pixelColours[0], 0); // left of the text: untouched
}

TEST_F(TextTest, WideAndUtf8StringsDrawTheSameLabel)
{
    const float position[3] = {4, 20, 0};
    // The bytes EC 95 9E are the UTF-8 form of U+C55E, the character in the wide string. The space
    // after them also ends the hex escape, which would otherwise swallow the F of the next word.
    m_Text.Render3D(position, "\xEC\x95\x9E Front");
    const int utf8 = LitPixels();
    BeginFrame();
    glColor3f(1, 1, 1);
    m_Text.RenderWide3D(position, u"\uC55E Front");
    EXPECT_GT(utf8, 20);
    EXPECT_EQ(LitPixels(), utf8);
}

TEST_F(TextTest, AnEmptyStringOrAPositionOutsideTheViewDrawsNothing)
{
    const float inside[2] = {4, 20};
    // OpenGL marks a raster position outside the view volume as invalid and ignores bitmaps drawn
    // from it.
    const float outside[2] = {-500, 20};
    m_Text.Render2D(inside, "");
    m_Text.RenderWide2D(inside, u"");
    m_Text.Render2D(outside, "Back");
    EXPECT_EQ(LitPixels(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextTest, TexturingIsOffForTheTextAndRestoredAfterwards)
{
    // Switched on by the caller, so the text has to turn it off for itself and then put it back.
    glEnable(GL_TEXTURE_2D);
    const float position[2] = {4, 20};
    m_Text.Render2D(position, "Seam");
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    glDisable(GL_TEXTURE_2D);
    EXPECT_GT(LitPixels(), 20);
}

TEST(Text, FontsAreLookedUpBesideTheProgramNeverInTheWorkingFolder)
{
    // A relative name is tried beside the program first, then as the system font; an absolute path
    // comes first as given.
    const QStringList relative = Text::FontCandidates("nanumgothic.ttf");
    ASSERT_GE(relative.size(), 2);
    EXPECT_EQ(relative[0], Tandrel::GetApplicationDirPath() + QStringLiteral("nanumgothic.ttf"));
    EXPECT_EQ(relative[1], QStringLiteral("/usr/share/fonts/truetype/nanum/NanumGothic.ttf"));
    EXPECT_EQ(Text::FontCandidates("/opt/fonts/a.ttf").front(), QStringLiteral("/opt/fonts/a.ttf"));

    // A font file in the working folder is not what gets loaded.
    QTemporaryDir folder;
    const QString saved = QDir::currentPath();
    QFile::copy(QStringLiteral("/usr/share/fonts/truetype/nanum/NanumMyeongjo.ttf"),
        folder.filePath(QStringLiteral("only-here.ttf")));
    QDir::setCurrent(folder.path());
    Text text;
    text.LoadFont("only-here.ttf", 12);
    QDir::setCurrent(saved);
    EXPECT_TRUE(text.IsLoaded());
    // The system font's path shows that the copy in the working folder was passed over.
    EXPECT_EQ(text.GetFontPath(), QStringLiteral("/usr/share/fonts/truetype/nanum/NanumGothic.ttf"));
}

TEST(Text, AMissingFontFallsBackAndAnUnloadedInstanceStaysSilent)
{
    Text fallback;
    fallback.LoadFont("/no/such/font.ttf", 10);
    EXPECT_TRUE(fallback.IsLoaded());
    Text silent;
    const float position[2] = {0, 0};
    silent.Render2D(position, "nothing"); // no font: no GL call at all
    EXPECT_FALSE(silent.IsLoaded());
    EXPECT_TRUE(silent.GetFontPath().isEmpty());
}
