/*
 * Judges the GL helpers by what they leave behind in a real context: pixels, the current quadric
 * and the state of a renderbuffer.
 */
#include "Common/TDGL.h"

#include "Common/GLHelpers.h"

#include "Support/GLTestFixture.h"

using namespace Tandrel;

namespace {
class GLHelpersTest : public TandrelTest::GLTestFixture { };
} // namespace

TEST_F(GLHelpersTest, GlslCheckPassesWithACurrentContext)
{
    EXPECT_TRUE(IsGlslSupported());
}

TEST_F(GLHelpersTest, DiskFillsAroundTheOrigin)
{
    BeginFrame();
    glTranslatef(32, 32, 0);
    glColor3f(1, 1, 1);
    DrawGluDisk(10, 16, true);
    EXPECT_EQ(ReadPixel(32, 32)[0], 255);
    // The centre is at 32 and the radius is 10: 39 is 7 away and filled, 45 is 13 away and not.
    EXPECT_EQ(ReadPixel(39, 32)[0], 255);
    EXPECT_EQ(ReadPixel(45, 32)[0], 0);
    EXPECT_EQ(ReadPixel(32, 20)[0], 0);
}

TEST_F(GLHelpersTest, QuadricIsTheOneSetByTheSceneRoot)
{
    GLUquadric* own = GetGluQuadric();
    ASSERT_NE(own, nullptr);
    GLUquadric* shared = gluNewQuadric();
    SetGluQuadric(shared);
    EXPECT_EQ(GetGluQuadric(), shared);
    // Null brings back the helper's own quadric, and has to be set before the shared one is
    // deleted.
    SetGluQuadric(nullptr);
    EXPECT_EQ(GetGluQuadric(), own);
    gluDeleteQuadric(shared);
}

TEST_F(GLHelpersTest, ReleaseImageBitsDeletesTheRenderBuffer)
{
    GLuint buffer = 0;
    glGenRenderbuffers(1, &buffer);
    // A generated name becomes a renderbuffer only once it is bound.
    glBindRenderbuffer(GL_RENDERBUFFER, buffer);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    ASSERT_TRUE(glIsRenderbuffer(buffer));
    ReleaseImageBits(&buffer);
    EXPECT_FALSE(glIsRenderbuffer(buffer));
}
